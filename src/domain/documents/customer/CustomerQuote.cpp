/*
 * Supplies the customer quotation's SQL, reads whole-dollar prices and turns grid rows into the
 * field lists that are stored. IsLine picks the rows and PriceOf judges their prices;
 * FirstBadPrice and Lines use both, so a list that passes the first does not throw in the second.
 * StoreKind describes the tables to the document store.
 */
#include "domain/documents/customer/CustomerQuote.h"

#include <QRegularExpression>

#include "base/errors/DbError.h"

namespace CustomerQuote {

QString ListSql() {
  return QStringLiteral(
      "SELECT H.OrderID || CASE H.Active WHEN 0 THEN '（作廢）' ELSE '' END AS ListField, H.OrderID AS BoundColumn "
      "FROM OR_HeadCustomerQuote AS H WHERE EXISTS (SELECT 1 FROM OR_DetailCustomerQuote AS D WHERE D.OrderID = H.OrderID)");
}

QString FirstNumberSql() { return QStringLiteral("SELECT MIN(OrderID) FROM OR_HeadCustomerQuote"); }

QString FindSql() {
  return QStringLiteral(
      "SELECT H.OrderID AS 單據代碼, FORMAT(H.OrderDate, 'yyyy/mm/dd') AS 單據日期, C.CustomerName AS 客戶名稱, "
      "CASE H.Active WHEN 0 THEN '作廢' ELSE '' END AS 作廢, H.Note AS 單據備註 "
      "FROM BF_Customer AS C INNER JOIN OR_HeadCustomerQuote AS H ON C.CustomerID = H.CustomerID ORDER BY H.OrderID");
}

QString FindCountSql() {
  return DocumentLines::PartnerCountSql(1, QStringLiteral("BF_Customer"), QStringLiteral("CustomerID"));
}

// The left joins keep a line whose product or unit is missing, and the constant empty
// OrderItemNote only fills the sixth grid column.
QString LinesSql() {
  return QStringLiteral(
      "SELECT D.ProductID, P.ProductName, MU.MeasurementUnitName, D.MeasurementUnitID, D.Price, '' AS OrderItemNote "
      "FROM OR_DetailCustomerQuote AS D LEFT JOIN BF_Product AS P ON P.ProductID = D.ProductID "
      "LEFT JOIN BC_MeasurementUnit AS MU ON MU.MeasurementUnitID = D.MeasurementUnitID "
      "WHERE D.OrderID = ? ORDER BY D.ItemNo");
}

// Only digits pass: " 120 " gives 120, while "1,200" and "12.5" give 0. Reading into 64 bits first
// lets 2147483648 be refused instead of wrapping.
int PriceOf(const QString& text) {
  static const QRegularExpression whole(QStringLiteral("^\\d+$"));
  const QString t = text.trimmed();
  if (!whole.match(t).hasMatch()) return 0;
  bool ok = false;
  const qlonglong n = t.toLongLong(&ok);
  return (ok && n >= 1 && n <= 2147483647) ? int(n) : 0;
}

// The price is left out of the test on purpose: a row with product and unit but an empty price is
// still a line, so FirstBadPrice reports it.
bool IsLine(const GridRow& row) { return !row.productID.isEmpty() && UnitOf(row.unitText) > 0; }

const GridRow* FirstBadPrice(const QList<GridRow>& rows) {
  for (const GridRow& r : rows)
    if (IsLine(r) && PriceOf(r.priceText) < 1) return &r;
  return nullptr;
}

QList<modConn::Fields> Lines(const QList<GridRow>& rows, const QString& orderID) {
  QList<modConn::Fields> lines;
  int itemNo = 0;
  for (const GridRow& r : rows) {
    if (!IsLine(r)) continue;
    const int price = PriceOf(r.priceText);
    // One bad price abandons the whole list, so no partial set of lines reaches the caller.
    if (price < 1)
      throw DbError(DbError::E_STATEMENT, QStringLiteral("price not valid: ") + r.priceText,
                    QStringLiteral("CustomerQuote::Lines"));
    ++itemNo;
    lines << modConn::Fields{{QStringLiteral("OrderID"), orderID},
                             {QStringLiteral("ItemNo"), itemNo},
                             {QStringLiteral("ProductID"), r.productID},
                             {QStringLiteral("MeasurementUnitID"), int(UnitOf(r.unitText))},
                             {QStringLiteral("Price"), price}};
  }
  return lines;
}

DocumentStore::Kind StoreKind() {
  DocumentStore::Kind k = DocumentStore::Kind::of(OrderType, QStringLiteral("OR_HeadCustomerQuote"), QStringLiteral("OR_DetailCustomerQuote"),
                                                  QStringLiteral("CustomerID"), LinesSql());
  // A quoted product may be deleted: the quotation keeps its code.
  k.productsGuarded = false;
  return k;
}

}  // namespace CustomerQuote
