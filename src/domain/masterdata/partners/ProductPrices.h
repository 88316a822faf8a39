#pragma once
// How prices and costs are read from what a user typed and shown again: the leading number
// of a text (the rest ignored, nothing at all reading as 0) and the shortest text of a
// number kept in single precision.
#include <QString>

namespace ProductPrices {

// The number at the start of a text: blanks skipped, an optional sign, digits with at most
// one decimal point; 0 when the text starts with no number.
double LeadingNumber(const QString& text);
// The number rounded to single precision, written as the shortest text that reads back as
// that single-precision number ("12.5", "30", "-3").
QString SingleText(double value);

}  // namespace ProductPrices
