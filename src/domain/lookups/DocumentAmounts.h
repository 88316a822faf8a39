#pragma once
// The amounts of a document's lines and its totals row, as every document window, list and
// printed document computes them on the client. Pure: the caller passes the decimals
// (modSystem_ZORIV::RoundLengthAmount).
#include <QList>
#include <QString>
#include <optional>

#include "values/numbers/CattyTael.h"

namespace DocumentAmounts {

using CattyTael::Fixed;

// The decimals an amount keeps: RoundLengthAmount within what an exact amount can hold.
int Decimals(int roundLengthAmount);
// A line's amount: price times quantity, rounded half away from zero to the decimals; none
// when the product is beyond what an amount can hold.
std::optional<Fixed> LineAmount(double price, double qty, int decimals);
// An amount as a line shows it: grouped, with exactly the decimals.
QString AmountText(Fixed amount, int decimals);
// The totals row: the sum of the lines' amounts, grouped as the lines are (or plainly, when
// group is false); empty when no line has an amount.
QString TotalText(const QList<std::optional<Fixed>>& amounts, int decimals, bool group = true);

}  // namespace DocumentAmounts
