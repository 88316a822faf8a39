/*
 * Converts a quantity and its unit price between two units, working from text to text.
 * TransformFactor fetches the pair's factor from the database, and Calculate then does the
 * arithmetic without touching it. Calculate reads its input through ReadNumber or the catty/tael
 * parser and writes its results through PlainNumber and GroupedWhole.
 */
#include "domain/calculator/UnitQtyCalculation.h"

#include <QLocale>
#include <cmath>

#include "base/run/RunState.h"
#include "data/database/modDB.h"
#include "values/numbers/CattyTael.h"

namespace UnitQtyCalculation {

bool ReadNumber(const QString& text, double* value) {
  bool ok = false;
  const double v = QLocale::c().toDouble(text.trimmed(), &ok);
  if (!ok || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

QString PlainNumber(double v) {
  if (v == 0 || !std::isfinite(v)) return QStringLiteral("0");
  QString s = QString::number(v, 'g', 15);
  if (s.contains(QLatin1Char('e'))) {
    // Written out in full: the same 15 significant digits, no exponent.
    const int exponent = int(std::floor(std::log10(std::fabs(v))));
    // 0.00001234 has exponent -5, so it is written with 14 + 5 = 19 decimals and then trimmed back
    // to "0.00001234".
    s = QString::number(v, 'f', qMax(0, 14 - exponent));
    if (s.contains(QLatin1Char('.'))) {
      while (s.endsWith(QLatin1Char('0'))) s.chop(1);
      if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
  }
  return s;
}

QString GroupedWhole(double v) {
  const auto fixed = CattyTael::toFixed(v);
  if (!fixed) return QString();
  return CattyTael::fixedText(CattyTael::roundFixed(*fixed, 0, CattyTael::Rounding::HalfEven), 0, 0, true);
}

std::optional<double> TransformFactor(int fromUnit, int toUnit) {
  const double f = modDB::GetScalarDouble(
      QStringLiteral("SELECT TransformFactor FROM SC_MeasurementUnitTransform WHERE FromUnitID = ? AND ToUnitID = ?"),
      {fromUnit, toUnit});
  // No row reads as 0; a factor of 0 converts nothing either.
  if (f == 0 || !std::isfinite(f)) return std::nullopt;
  return f;
}

Result Calculate(const Input& in, std::optional<double> factor) {
  Result r;
  double qty = 0;
  if (in.fromUnit == modSystem_ZORIV::CattyUnitID) {
    r.sourceIsCatty = true;
    qty = modSystem_ZORIV::ConvertCattyTaelToCatty(in.qtyText);  // refused text reads as 0
    r.qtyCattyFrom = PlainNumber(qty);
  } else if (!ReadNumber(in.qtyText, &qty)) {
    qty = 0;
    r.qtyTextReset = true;
  }
  double price = 0;
  const bool priceRead = ReadNumber(in.priceText, &price);
  r.targetIsCatty = in.toUnit == modSystem_ZORIV::CattyUnitID;
  if (!factor) {
    // No factor for the pair: nothing can be converted, and nothing is shown as if it had.
    r.qtyTo.clear();
    r.qtyCattyTo.clear();
    r.priceTo = QString();
    r.amountTo = QString();
    return r;
  }
  r.converted = true;
  const double qtyTo = qty * *factor;
  if (priceRead) {
    // The price is divided by the factor that multiplies the quantity, so the amount holds: with
    // factor 2, 3 at 10 becomes 6 at 5, still 30.
    const double priceTo = price / *factor;
    r.priceTo = PlainNumber(priceTo);
    r.amountTo = GroupedWhole(qtyTo * priceTo);
  }
  if (r.targetIsCatty) {
    r.qtyCattyTo = PlainNumber(qtyTo);
    r.qtyTo = modSystem_ZORIV::ConvertCattyToCattyTael(qtyTo);
  } else {
    r.qtyTo = PlainNumber(qtyTo);
  }
  return r;
}

}  // namespace UnitQtyCalculation
