#pragma once
#include <QString>
#include <QVariant>

struct sqlite3;

namespace SqliteFunctions {
// Registers the server functions the program's statements call (GetFinalQty,
// GetFinalQtyRoundUp, FORMAT and the clock GETDATE) on one SQLite connection, and ROUND on
// exact decimals in place of SQLite's binary one. Answers false on failure.
bool registerAll(sqlite3* db);

// FORMAT(value, pattern) as both engines give it: a number by a pattern of "#", "0", ","
// and "." (half away from zero), or a date by the tokens yyyy, yy, mm, m, dd, d, hh, h, nn,
// n, ss, s (letter case ignored; mm is the month, nn the minutes). A null value, a value
// the pattern does not fit or a date that cannot be read gives a null QVariant.
QVariant format(const QVariant& value, const QString& pattern);
}
