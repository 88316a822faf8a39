#pragma once
struct sqlite3;

namespace SqliteFunctions {
// Registers the server functions the program's statements call (GetFinalQty,
// GetFinalQtyRoundUp, FORMAT) on one SQLite connection. Answers false on failure.
bool registerAll(sqlite3* db);
}
