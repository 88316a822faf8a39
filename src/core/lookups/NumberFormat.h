#pragma once
// The one writer of formatted numbers and dates: the SQLite engine's FORMAT and the printed
// layouts write by it, so a figure reads the same on paper and in a statement's answer.
#include <QString>
#include <QVariant>

namespace NumberFormat {
// FORMAT(value, pattern) as both engines give it: a number by a pattern of "#", "0", ","
// and "." (half away from zero), or a date by the tokens yyyy, yy, mm, m, dd, d, hh, h, nn,
// n, ss, s (letter case ignored; mm is the month, nn the minutes). A null value, a value
// the pattern does not fit or a date that cannot be read gives a null QVariant.
QVariant format(const QVariant& value, const QString& pattern);
}  // namespace NumberFormat
