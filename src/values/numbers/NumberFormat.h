#pragma once
// The one writer of formatted numbers and dates: the SQLite engine's FORMAT and the printed
// layouts write by it, so a figure reads the same on paper and in a statement's answer.
#include <QString>
#include <QVariant>
#include <optional>

namespace NumberFormat {
// FORMAT(value, pattern) as both engines give it: a number by a pattern of "#", "0", ","
// and "." (half away from zero), or a date by the tokens yyyy, yy, mm, m, dd, d, hh, h, nn,
// n, ss, s (letter case ignored; mm is the month, nn the minutes). A null value, a value
// the pattern does not fit or a date that cannot be read gives a null QVariant.
QVariant format(const QVariant& value, const QString& pattern);

// The short way for numbers, where one pattern writes a statement's every row: the pattern read
// once, each value written into a buffer without allocating, the same text as format() above.
struct NumberPattern {
  int intMin = 0;   // "0"s before the point: whole digits always written
  bool group = false;
  int fracMin = 0;  // "0"s after the point
  int fracMax = 0;  // all places after the point
};
// The number pattern of an ASCII text; nullopt when it is none, or longer than 64 characters
// (format() writes those).
std::optional<NumberPattern> readNumberPattern(const char* text, int size);
// Writes v by the pattern into out, which has room for kNumberTextSize bytes; answers the
// length of the text, or -1 where format() gives Null.
constexpr int kNumberTextSize = 128;
int writeNumber(double v, const NumberPattern& pattern, char* out);
}  // namespace NumberFormat
