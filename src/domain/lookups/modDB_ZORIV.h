#pragma once
// modDB_ZORIV, the firm's database questions, lives in three headers:
//   domain/lookups/modDB_ZORIV.h     this one: codes that exist, the pickers' statements
//   domain/lookups/DomainLookups.h   names, units, payment types, prices, stock, product codes
//   domain/lookups/DocumentNumbers.h GetNewOrderID, the next document number
//
// Small read-only questions about the firm's master data that the windows ask while a user
// types: whether a code exists, and the statement behind the supplier and customer pickers.
// Every typed code or text reaches the server as a bound value.
#include <QString>

#include "data/database/modConn.h"

namespace modDB_ZORIV {

// A picker statement together with the values bound to its "?" marks.
struct LookupSQL {
  QString sql;
  modConn::Params params;
  bool isEmpty() const { return sql.isEmpty(); }
};

// The statement of the supplier (lookupType 32) or customer (31) picker: code and name under
// the headings 廠商代碼 and 廠商名稱, limited to the codes that begin with codePrefix
// (trimmed; empty lists every row). Any other lookup type has no statement.
// No caller passes a filterText; it adds no condition.
LookupSQL GetLookupSQL(qint16 lookupType, const QString& codePrefix, const QString& filterText = QString());

// Whether a supplier with exactly this code exists. A code that does not have the supplier
// code length is absent without asking the server; the comparison is by exact text.
bool IsExistSupplier(const QString& supplierID);

// The text that a LIKE pattern must hold so that a typed text matches only itself
// (its "%", "_" and escape characters escaped with "!", the pattern's ESCAPE character).
QString EscapeLike(const QString& typed);

}  // namespace modDB_ZORIV
