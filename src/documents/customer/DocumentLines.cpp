/*
 * Two stateless helpers: a lenient reader of whole numbers from grid text, and the fixed statement
 * behind a product picker.
 */
#include "documents/customer/DocumentLines.h"

#include <QRegularExpression>

namespace DocumentLines {

// "5 kg" gives 5 and "-3" gives -3, so callers still test for above 0; "40000" outgrows qint16 and
// gives 0.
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
      "WHERE ((P.InActive <> 1) OR (P.InActive IS NULL)) ORDER BY P.SupplierID, P.ProductCategoryID");
}

}  // namespace DocumentLines
