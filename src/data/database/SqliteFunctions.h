#pragma once
#include <QString>

struct sqlite3;

namespace SqliteFunctions {
// Registers the server functions the program's statements call (GetFinalQty,
// GetFinalQtyRoundUp, FORMAT and the clock GETDATE) on one SQLite connection, and ROUND on
// exact decimals in place of SQLite's binary one. Answers false on failure.
bool registerAll(sqlite3* db);
// FORMAT writes by NumberFormat::format (values/numbers/NumberFormat.h).
}
