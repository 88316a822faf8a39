#pragma once
// Converting a quantity and a unit price from one weight unit into another with the factors
// the database keeps (a quantity in the target unit is the quantity in the source unit
// times TransformFactor). Quantities of the catty are catty/tael text.
#include <QString>
#include <optional>

namespace UnitQtyCalculation {

struct Input {
  int fromUnit = 0;
  int toUnit = 0;
  QString priceText;
  QString qtyText;
};

struct Result {
  // Source side.
  bool sourceIsCatty = false;
  QString qtyCattyFrom;      // the source quantity as decimal catties (source unit 5)
  bool qtyTextReset = false; // the quantity text read as no number: the box shows "0"
  // Target side; a text left without a value keeps what the window showed.
  bool converted = false;    // a conversion factor exists for the pair
  bool targetIsCatty = false;
  QString qtyTo;             // catty/tael text for unit 5, else a plain decimal number
  QString qtyCattyTo;        // decimal catties (target unit 5)
  std::optional<QString> priceTo;
  std::optional<QString> amountTo;
};

// The factor from one unit into another; nullopt when the database has no row for the
// pair (or its factor is 0, which converts nothing). Throws DbError.
std::optional<double> TransformFactor(int fromUnit, int toUnit);

// The conversion with a known factor (nullopt: the pair cannot be converted).
Result Calculate(const Input& in, std::optional<double> factor);

// A number as the calculator reads one: surrounding spaces allowed, "." as the decimal point.
bool ReadNumber(const QString& text, double* value);
// A plain decimal number: no digit grouping, at most 15 significant digits, no exponent.
QString PlainNumber(double v);
// Whole units with digit grouping ("###,##0"), a half going to the even neighbour.
QString GroupedWhole(double v);

}  // namespace UnitQtyCalculation
