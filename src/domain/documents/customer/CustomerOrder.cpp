/*
 * Supplies the customer order's SQL and turns its grid rows into the field lists that are stored.
 * IsStored decides which rows count, and both FirstUnreadable and Lines go by it, so the check and
 * the save see the same rows. StoreKind bundles the table names and LinesSql for the document
 * store.
 */
#include "domain/documents/customer/CustomerOrder.h"

#include <QRegularExpression>

#include "values/numbers/CattyTael.h"

namespace CustomerOrder {

QString ListSql() {
  return QStringLiteral(
      "SELECT H.OrderID || CASE H.Active WHEN 0 THEN '（作廢）' ELSE '' END AS ListField, H.OrderID AS BoundColumn "
      "FROM OR_HeadCustomerOrder AS H WHERE EXISTS (SELECT 1 FROM OR_DetailCustomerOrder AS D WHERE D.OrderID = H.OrderID)");
}

QString FirstNumberSql() { return QStringLiteral("SELECT MIN(OrderID) FROM OR_HeadCustomerOrder"); }

QString FindSql() {
  return QStringLiteral(
      "SELECT H.OrderID AS 單據代碼, FORMAT(H.OrderDate, 'yyyy/mm/dd') AS 單據日期, C.CustomerName AS 客戶名稱, "
      "CASE H.Active WHEN 0 THEN '作廢' ELSE '' END AS 作廢, H.Note AS 單據備註 "
      "FROM BF_Customer AS C INNER JOIN OR_HeadCustomerOrder AS H ON C.CustomerID = H.CustomerID ORDER BY H.OrderID");
}

// The 10 here must stay equal to OrderType, or the count would be taken for another kind of
// document.
QString FindCountSql() {
  return DocumentLines::PartnerCountSql(10, QStringLiteral("BF_Customer"), QStringLiteral("CustomerID"));
}

QString LinesSql() {
  return QStringLiteral(
      "SELECT D.ProductID, P.ProductName, MU.MeasurementUnitName, D.MeasurementUnitID, "
      "GetFinalQty(D.Qty, D.MeasurementUnitID) AS Qty "
      "FROM OR_DetailCustomerOrder AS D LEFT JOIN BF_Product AS P ON P.ProductID = D.ProductID "
      "LEFT JOIN BC_MeasurementUnit AS MU ON MU.MeasurementUnitID = D.MeasurementUnitID "
      "WHERE D.OrderID = ? ORDER BY D.ItemNo");
}

// The inner join drops lines whose product is gone, while LinesSql keeps them with an empty name.
QString BarcodeSql() {
  return QStringLiteral(
      "SELECT D.ProductID AS 產品代碼, P.ProductName AS 產品名稱, D.Qty AS 數量 "
      "FROM BF_Product AS P INNER JOIN OR_DetailCustomerOrder AS D ON P.ProductID = D.ProductID "
      "WHERE D.OrderID = ? AND (D.ItemActive = 1) AND (P.IsPrintBarCode = 1) ORDER BY D.ItemNo");
}

// The quantity is not trimmed: a cell holding only spaces still counts as stored and is left to
// the quantity check to judge.
bool IsStored(const GridRow& row) {
  return !row.productID.isEmpty() && UnitOf(row.unitText) > 0 && !row.qtyText.isEmpty();
}

// The result points into the caller's list, so it holds only while that list lives unchanged.
const GridRow* FirstUnreadable(const QList<GridRow>& rows) {
  for (const GridRow& r : rows)
    if (IsStored(r) && !modMain::IsValidQtyByUnit(r.qtyText, UnitOf(r.unitText))) return &r;
  return nullptr;
}

QList<modConn::Fields> Lines(const QList<GridRow>& rows, const QString& orderID) {
  QList<modConn::Fields> lines;
  int itemNo = 0;
  for (const GridRow& r : rows) {
    if (!IsStored(r)) continue;
    // Counted after the skip, so numbers have no gaps: a stored row, a blank one and another
    // stored one give 1 and 2.
    ++itemNo;
    const qint16 unit = UnitOf(r.unitText);
    lines << modConn::Fields{{QStringLiteral("OrderID"), orderID},
                             {QStringLiteral("ItemNo"), itemNo},
                             {QStringLiteral("ProductID"), r.productID},
                             {QStringLiteral("MeasurementUnitID"), int(unit)},
                             {QStringLiteral("Qty"), modSystem_ZORIV::ParseQty(unit, r.qtyText)},
                             {QStringLiteral("ColumnIndex"), 0},
                             {QStringLiteral("RowIndex"), itemNo}};
  }
  return lines;
}

// Should several active deliveries name the order, the one with the lowest number is returned.
QString TakingDeliverySql() {
  return QStringLiteral(
      "SELECT OrderID FROM OR_HeadOutOrder WHERE Active = 1 AND CustomerOrderID = ? ORDER BY OrderID LIMIT 1");
}

DocumentStore::Kind StoreKind() {
  return DocumentStore::Kind::of(OrderType, QStringLiteral("OR_HeadCustomerOrder"), QStringLiteral("OR_DetailCustomerOrder"),
                                 QStringLiteral("CustomerID"), LinesSql());
}

}  // namespace CustomerOrder
