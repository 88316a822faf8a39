/*
 * Composes the statements behind the supplier and customer pickers and checks whether a supplier
 * code exists. GetLookupSQL runs nothing: it returns the text with its bound values, after
 * trimming the typed prefix and passing it through EscapeLike.
 */
#include "domain/lookups/modDB_ZORIV.h"

#include "base/run/RunState.h"
#include "data/database/modDB.h"

namespace modDB_ZORIV {

namespace {

// Leading and trailing spaces only, as the windows trim what was typed.
QString trimSpaces(const QString& s) {
  int a = 0, b = s.size();
  while (a < b && s.at(a) == u' ') ++a;
  while (b > a && s.at(b - 1) == u' ') --b;
  return s.mid(a, b - a);
}

}  // namespace

QString EscapeLike(const QString& typed) {
  QString out;
  out.reserve(typed.size());
  for (const QChar c : typed) {
    // "A_1%" becomes "A!_1!%". The "!" itself is doubled too, or a typed one would escape the
    // character after it.
    if (c == u'!' || c == u'%' || c == u'_') out += u'!';
    out += c;
  }
  return out;
}

LookupSQL GetLookupSQL(qint16 lookupType, const QString& codePrefix, const QString& filterText) {
  Q_UNUSED(filterText);
  const QString prefix = trimSpaces(codePrefix);
  QString key;
  LookupSQL stmt;
  switch (lookupType) {
    case 31:
      key = QStringLiteral("CustomerID");
      stmt.sql = QStringLiteral("SELECT CustomerID AS 廠商代碼, CustomerName AS 廠商名稱 FROM BF_Customer ");
      break;
    case 32:
      key = QStringLiteral("SupplierID");
      stmt.sql = QStringLiteral("SELECT SupplierID AS 廠商代碼, SupplierName AS 廠商名稱 FROM BF_Supplier ");
      break;
    default:
      // The statement is still empty here, so isEmpty() tells the caller that the type has no
      // picker.
      return stmt;
  }
  if (!prefix.isEmpty()) {
    // The typed prefix is a value, never pattern syntax: "_" is a valid code character.
    stmt.sql += QStringLiteral("WHERE ") + key + QStringLiteral(" LIKE ? ESCAPE '!' ");
    // The closing "%" is added after escaping, so it stays the pattern's only wildcard.
    stmt.params << EscapeLike(prefix) + QStringLiteral("%");
  }
  return stmt;
}

bool IsExistSupplier(const QString& supplierID) {
  if (supplierID.size() != modSystem_ZORIV::FixedLengthSupplierID) return false;
  const QString found =
      modDB::GetScalarString(QStringLiteral("SELECT SupplierID FROM BF_Supplier WHERE SupplierID = ?"), {supplierID});
  // A server collation may match texts that differ in case, so the code read back is compared once
  // more.
  return found == supplierID;
}

}  // namespace modDB_ZORIV
