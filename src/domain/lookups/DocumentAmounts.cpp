/*
 * Multiplies price and quantity as doubles, then moves to exact decimals for rounding, adding and
 * display, with one clamp on the decimals throughout.
 */
#include "domain/lookups/DocumentAmounts.h"

#include <QtGlobal>

namespace DocumentAmounts {

int Decimals(int roundLengthAmount) { return qBound(0, roundLengthAmount, CattyTael::kFixedDecimals); }

std::optional<Fixed> LineAmount(double price, double qty, int decimals) {
  const std::optional<Fixed> product = CattyTael::toFixed(price * qty);
  if (!product) return std::nullopt;
  return CattyTael::roundFixed(*product, Decimals(decimals), CattyTael::Rounding::HalfAwayFromZero);
}

QString AmountText(Fixed amount, int decimals) {
  const int d = Decimals(decimals);
  return CattyTael::fixedText(amount, d, d, true);
}

QString TotalText(const QList<std::optional<Fixed>>& amounts, int decimals, bool group) {
  Fixed sum = 0;
  bool any = false;
  for (const std::optional<Fixed>& a : amounts)
    if (a) {
      sum += *a;
      // Tells a zero sum from no amounts: 5 and -5 give a zero text, a list of empty entries gives
      // none.
      any = true;
    }
  if (!any) return QString();
  const int d = Decimals(decimals);
  return CattyTael::fixedText(sum, d, d, group);
}

}  // namespace DocumentAmounts
