/*
 * Answers whether the SQLite handle it is given is non-null.
 */
#include "core/database/SqliteFunctions.h"

#include <sqlite3.h>

namespace SqliteFunctions {

bool registerAll(sqlite3* db) {
  return db != nullptr;
}

}  // namespace SqliteFunctions
