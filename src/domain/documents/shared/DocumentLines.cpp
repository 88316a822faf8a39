/*
 * Turns what a document grid holds as text into values the save can use, and builds two SQL texts
 * for the pickers. The text readers and the SQL builders are pure functions without shared state;
 * only the product look-up goes to the database, on the shared connection, which it opens and
 * closes itself. Unreadable text yields 0 or "0" instead of an error, so callers must treat zero
 * as "nothing usable".
 */
#include "domain/documents/shared/DocumentLines.h"

#include <QRegularExpression>

#include "base/run/RunState.h"
#include "data/database/Recordset.h"
#include "data/database/modConn.h"
#include "data/database/modDB.h"

namespace DocumentLines {

// Text after the number is ignored, so " 12 abc" gives 12. The range check comes before the cast:
// "40000" reads as an int but gives 0 rather than wrapping to a negative unit.
qint16 UnitOf(const QString& text) {
  static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?\\d+)"));
  const QRegularExpressionMatch m = leading.match(text);
  if (!m.hasMatch()) return 0;
  bool ok = false;
  const int n = m.captured(1).toInt(&ok);
  return (ok && n >= -32768 && n <= 32767) ? qint16(n) : 0;
}

QString ProductPickerSql() {
  return QStringLiteral(
      "SELECT P.ProductID AS 產品編號, P.ProductName AS 產品名稱, S.SupplierName AS 供應廠商, "
      "PC.ProductCategoryName AS 產品類別 "
      "FROM BF_Product AS P LEFT JOIN BF_Supplier AS S ON S.SupplierID = P.SupplierID "
      "LEFT JOIN BC_ProductCategory AS PC ON PC.ProductCategoryID = P.ProductCategoryID "
      "WHERE ((P.InActive <> 1) OR (P.InActive IS NULL)) ORDER BY P.SupplierID, P.ProductCategoryID, P.ProductID");
}

QSet<QString> ExistingProducts(const QStringList& codes) {
  QStringList asked;
  for (const QString& c : codes)
    if (c.size() == modSystem_ZORIV::FixedLengthProductID && !asked.contains(c)) asked << c;
  // With no code of the right length there is nothing to ask, and the connection is not opened.
  QSet<QString> found;
  if (asked.isEmpty()) return found;
  modConn::Guard guard;
  if (!modConn::OpenConnection()) return found;
  // Bounds the parameters bound in one statement: 450 distinct codes go out as 200, 200 and 50.
  constexpr int chunk = 200;
  for (int i = 0; i < asked.size(); i += chunk) {
    const QStringList part = asked.mid(i, chunk);
    QStringList marks;
    modConn::Params params;
    for (const QString& c : part) {
      marks << QStringLiteral("?");
      params << c;
    }
    Recordset rs = modConn::OpenRecordset(
        QStringLiteral("SELECT ProductID FROM BF_Product WHERE ProductID IN (%1)").arg(marks.join(QStringLiteral(", "))),
        params);
    for (; !rs.atEnd(); rs.moveNext()) found.insert(modDB::FieldToString(rs.value(0)));
    rs.close();
  }
  modConn::CloseConnection();
  return found;
}

// The inner join drops counts kept for partners that no longer exist, and COALESCE turns the NULL
// sum of no rows into 0. Table and key are pasted in as text, so they must be names from code, not
// user input.
QString PartnerCountSql(int orderType, const QString& partnerTable, const QString& partnerKey) {
  return QStringLiteral("SELECT COALESCE(SUM(K.DocumentCount), 0) FROM VSM_PartnerDocumentCount AS K "
                        "INNER JOIN %1 AS C ON C.%2 = K.PartnerID WHERE K.OrderType = %3")
      .arg(partnerTable, partnerKey)
      .arg(orderType);
}

// Decimals are cut, not rounded: "1,200.50" gives "1200", and "-007" gives "-7". Digits too long
// for 64 bits come back as typed.
QString PriceFromTyped(const QString& text) {
  static const QRegularExpression leading(QStringLiteral("^-?\\d+"));
  QString t = text.trimmed();
  t.remove(QLatin1Char(','));
  const QRegularExpressionMatch m = leading.match(t);
  if (!m.hasMatch()) return QStringLiteral("0");
  const QString digits = m.captured(0);
  // Written as a plain number: no leading zeros, no "-0".
  bool ok = false;
  const qlonglong n = digits.toLongLong(&ok);
  return ok ? QString::number(n) : digits;
}

}  // namespace DocumentLines
