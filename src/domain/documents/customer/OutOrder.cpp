/*
 * Serves deliveries to customers: it builds the statements that list, find and load them, and
 * turns grid rows into the fields to be stored. Cell text passes through ReadPrice and ReadQty,
 * which answer nullopt for unreadable text; the amounts, the row checks and the stored lines rest
 * on them. FirstProblem names the kind of row on which Lines would throw, so it belongs before it.
 * StoreKind gives the document store two callbacks that tie a delivery to its customer order:
 * saving marks the order as delivered, and nullifying the delivery opens it again.
 */
#include "domain/documents/customer/OutOrder.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include "base/errors/DbError.h"
#include "base/run/RunState.h"
#include "data/database/StepRunner.h"
#include "domain/documents/customer/CustomerQuote.h"
#include "domain/lookups/DocumentAmounts.h"
#include "values/numbers/NumberFormat.h"

namespace OutOrder {

using CattyTael::Fixed;

namespace {

// The stock (and price) of one line's product, looked up per line: both engines then read
// only that product's rows, where a join with the whole view would work out every product's.
QString lineStockSql() { return QStringLiteral("SELECT PS.StockQty FROM VSM_ProductStock AS PS WHERE PS.ProductID = D.ProductID"); }

}  // namespace

QString ListSql() {
  return QStringLiteral(
      "SELECT H.OrderID || '[' || FORMAT(H.OrderDate, 'yyyy/mm/dd') || ']' || "
      "CASE H.Active WHEN 0 THEN '（作廢）' ELSE '' END AS ListField, H.OrderID AS BoundColumn "
      "FROM OR_HeadOutOrder AS H WHERE EXISTS (SELECT 1 FROM OR_DetailOutOrder AS D WHERE D.OrderID = H.OrderID)");
}

QString FirstNumberSql() { return QStringLiteral("SELECT MIN(OrderID) FROM OR_HeadOutOrder"); }

QString FindSql() {
  return QStringLiteral(
      "SELECT H.OrderID AS 單據代碼, FORMAT(H.OrderDate, 'yyyy/mm/dd') AS 單據日期, C.CustomerName AS 客戶名稱, "
      "CASE H.Active WHEN 0 THEN '作廢' ELSE '' END AS 作廢, H.Note AS 單據備註 "
      "FROM BF_Customer AS C INNER JOIN OR_HeadOutOrder AS H ON C.CustomerID = H.CustomerID ORDER BY H.OrderID");
}

QString FindCountSql() {
  return DocumentLines::PartnerCountSql(30, QStringLiteral("BF_Customer"), QStringLiteral("CustomerID"));
}

// The stock is multiplied by the factor found for the line's unit, or by 1 when that unit has no
// factor row. The left joins keep a line even when its product, unit or note is missing.
QString LinesSql() {
  return QStringLiteral(
             "SELECT D.ProductID, P.ProductName, MU.MeasurementUnitName, D.MeasurementUnitID, "
             "FORMAT(D.Price, '###,##0.######') AS 售價, "
             "GetFinalQty(D.CurrentOrdQty, D.MeasurementUnitID) AS 訂量, GetFinalQty((") +
         lineStockSql() +
         QStringLiteral(
             ") * COALESCE(MTS.TransformFactor, 1), D.MeasurementUnitID) AS 存量, "
             "GetFinalQty(D.Qty, D.MeasurementUnitID) AS 出貨量, '' AS 小計金額, OIN.OrderItemNote, D.OrderItemNoteID "
             "FROM OR_DetailOutOrder AS D "
             "LEFT JOIN BF_Product AS P ON P.ProductID = D.ProductID "
             "LEFT JOIN BC_MeasurementUnit AS MU ON MU.MeasurementUnitID = D.MeasurementUnitID "
             "LEFT JOIN BC_OrderItemNote AS OIN ON OIN.OrderItemNoteID = D.OrderItemNoteID "
             "LEFT JOIN V_MeasurementUnitFromSystemDefault AS MTS ON MTS.ToUnitID = D.MeasurementUnitID "
             "WHERE D.OrderID = ? ORDER BY D.ItemNo");
}

// Turns an order's active lines into proposed delivery lines, in the same eleven column positions
// as LinesSql, so one grid can take either. The delivered quantity starts as the ordered one.
// Stock is multiplied by the unit's factor and price divided by it: with factor 2, a stock of 100
// at 50 shows as 200 at 25.
QString OrderLinesSql() {
  return QStringLiteral(
             "SELECT D.ProductID, P.ProductName, MU.MeasurementUnitName, D.MeasurementUnitID, "
             "FORMAT(ROUND((SELECT PPS.FinallPrice FROM V_ProductPriceInSystemDefaultUnit AS PPS "
             "WHERE PPS.ProductID = D.ProductID) / COALESCE(MFS.TransformFactor, 1), 0), '###,##0') AS 售價, "
             "GetFinalQty(D.Qty, D.MeasurementUnitID) AS 訂量, GetFinalQty((") +
         lineStockSql() +
         QStringLiteral(
             ") * COALESCE(MFS.TransformFactor, 1), D.MeasurementUnitID) AS 存量, "
             "GetFinalQty(D.Qty, D.MeasurementUnitID) AS 出貨量, '' AS 小計金額, '' AS 備註, '' AS 備註代碼 "
             "FROM OR_HeadCustomerOrder AS H INNER JOIN OR_DetailCustomerOrder AS D ON H.OrderID = D.OrderID "
             "LEFT JOIN BF_Product AS P ON P.ProductID = D.ProductID "
             "LEFT JOIN BC_MeasurementUnit AS MU ON MU.MeasurementUnitID = D.MeasurementUnitID "
             "LEFT JOIN V_MeasurementUnitFromSystemDefault AS MFS ON MFS.ToUnitID = D.MeasurementUnitID "
             "WHERE H.OrderID = ? AND D.ItemActive = 1 ORDER BY D.ItemNo");
}

// COUNT(H.OrderID) passes over Nulls, so a customer the left join finds no order for shows 0 and
// not 1.
QString CustomerPickerSql() {
  return QStringLiteral(
      "SELECT C.CustomerID AS 客戶代碼, C.CustomerName AS 客戶名稱, COUNT(H.OrderID) AS 訂單筆數 "
      "FROM BF_Customer AS C LEFT JOIN V_CustomerOrderInCustomer AS H ON C.CustomerID = H.CustomerID "
      "GROUP BY C.CustomerID, C.CustomerName ORDER BY C.CustomerID");
}

// Joining the lines leaves out orders that have none; the grouping then folds the several rows of
// one order back into one.
QString OpenOrdersSql() {
  return QStringLiteral(
      "SELECT H.OrderID AS 單據代碼, FORMAT(H.OrderDate, 'yyyy/mm/dd') AS 單據日期 "
      "FROM OR_HeadCustomerOrder AS H INNER JOIN OR_DetailCustomerOrder AS D ON H.OrderID = D.OrderID "
      "WHERE H.Active = 1 AND COALESCE(H.IsCompleteOutOrder, 0) = 0 AND H.CustomerID = ? "
      "GROUP BY H.OrderID, H.OrderDate ORDER BY H.OrderID");
}

// ProductID comes last in the sort, so products that tie on the other keys still appear in a fixed
// order.
QString ProductPickerSql() {
  return QStringLiteral(
      "SELECT P.ProductID AS 產品編號, P.ProductName AS 產品名稱, S.SupplierName AS 供應廠商, "
      "PC.ProductCategoryName AS 產品類別 "
      "FROM BF_Product AS P LEFT JOIN BF_Supplier AS S ON S.SupplierID = P.SupplierID "
      "LEFT JOIN BC_ProductCategory AS PC ON PC.ProductCategoryID = P.ProductCategoryID "
      "WHERE ((P.InActive <> 1) OR (P.InActive IS NULL)) "
      "ORDER BY P.SupplierID, P.ProductCategoryID, P.SortOrder, P.ProductID");
}

QString ItemNotePickerSql() {
  return QStringLiteral(
      "SELECT OrderItemNoteID AS 流水編號, OrderItemNote AS 單據品項備註 FROM BC_OrderItemNote "
      "WHERE ((InActiveOutOrder IS NULL) OR (InActiveOutOrder = 0)) ORDER BY SortOrder, OrderItemNote");
}

QString ActiveOrderCountSql() {
  return QStringLiteral("SELECT COUNT(*) FROM OR_HeadCustomerOrder WHERE Active = 1 AND OrderID = ?");
}

QString OrderCustomerSql() { return QStringLiteral("SELECT CustomerID FROM OR_HeadCustomerOrder WHERE OrderID = ?"); }

// Bind the unit first and the product second. The price is rounded to whole units as in
// OrderLinesSql, so a line added by hand and one taken from an order are priced alike.
QString LinePriceSql() {
  return QStringLiteral(
      "SELECT FORMAT(ROUND(PPS.FinallPrice / COALESCE(MFS.TransformFactor, 1), 0), '###,##0') "
      "FROM V_ProductPriceInSystemDefaultUnit AS PPS "
      "LEFT JOIN V_MeasurementUnitFromSystemDefault AS MFS ON MFS.ToUnitID = ? "
      "WHERE PPS.ProductID = ?");
}

// Matches the order only if it is active, belongs to the customer, is unmarked or already marked
// by this same delivery, and no other active delivery names it. Letting its own mark pass means
// saving the same delivery again is not refused.
QString MarkOrderSql() {
  // The row's own mark is tested as well as the deliveries: a delivery saved meanwhile by
  // another workstation may not be visible to this statement, but its mark on the row is.
  return QStringLiteral(
      "UPDATE OR_HeadCustomerOrder SET IsCompleteOutOrder = 1, OutOrderID = ? "
      "WHERE OrderID = ? AND Active = 1 AND CustomerID = ? "
      "AND (COALESCE(IsCompleteOutOrder, 0) = 0 OR OutOrderID = ?) "
      "AND NOT EXISTS (SELECT 1 FROM OR_HeadOutOrder AS O WHERE O.Active = 1 AND O.OrderID <> ? "
      "AND O.CustomerOrderID = ?) "
      "AND EXISTS (SELECT 1 FROM OR_HeadOutOrder AS D WHERE D.OrderID = ? AND D.Active = 1)");
}

// Parameters bind by position: the delivery fills places 1, 4, 5 and 7, the order 2 and 6, the
// customer 3. A change to the conditions in MarkOrderSql must be followed here.
modConn::Params MarkOrderParams(const QString& deliveryID, const QString& orderID, const QString& customerID) {
  return {deliveryID, orderID, customerID, deliveryID, deliveryID, orderID, deliveryID};
}

QString NullifySql() {
  return QStringLiteral("UPDATE OR_HeadOutOrder SET Active = 0, IdUserNullify = ?, TimeNullify = GETDATE() WHERE OrderID = ?");
}

// Selects by the delivery's number, so orders marked by other deliveries keep their mark.
QString ReopenOrdersSql() {
  return QStringLiteral("UPDATE OR_HeadCustomerOrder SET OutOrderID = '', IsCompleteOutOrder = 0 WHERE OutOrderID = ?");
}

// Commas are removed wherever they stand, so "1,234.5" reads as 1234.5. ".5" and "5." are
// accepted, while an exponent such as "1e3" is refused. Zero and negative prices pass here; the
// lower limit is set in FirstProblem.
std::optional<double> ReadPrice(const QString& text) {
  static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
  QString t = text.trimmed();
  t.remove(QLatin1Char(','));
  if (!number.match(t).hasMatch()) return std::nullopt;
  return t.toDouble();
}

// Keeps a readable 0 apart from unreadable text: the row checks quietly drop the first and report
// the second.
std::optional<double> ReadQty(const QString& text, qint16 unitID) {
  bool ok = false;
  const double qty = modMain::ParseQtyByUnit(text.trimmed(), unitID, &ok);
  if (!ok) return std::nullopt;
  return qty;
}

// Text that is no price comes back exactly as typed, so the user can still see and correct it.
QString ShownPrice(const QString& text) {
  const std::optional<double> price = ReadPrice(text);
  if (!price) return text;
  const QVariant shown = NumberFormat::format(*price, QStringLiteral("###,##0.######"));
  return shown.isNull() ? text : shown.toString();
}

namespace {

// Read afresh at each call, so line amounts, their text and the total all follow the same current
// setting.
int amountDecimals() { return modSystem_ZORIV::RoundLengthAmount; }

}  // namespace

// An unreadable price or quantity gives nullopt and not 0, which keeps a line without an amount
// distinct from one worth 0.
std::optional<Fixed> LineAmount(const QString& priceText, const QString& unitText, const QString& qtyText) {
  const std::optional<double> price = ReadPrice(priceText);
  if (!price) return std::nullopt;
  const std::optional<double> qty = ReadQty(qtyText, UnitOf(unitText));
  if (!qty) return std::nullopt;
  return DocumentAmounts::LineAmount(*price, *qty, amountDecimals());
}

QString AmountText(Fixed amount) { return DocumentAmounts::AmountText(amount, amountDecimals()); }

QString TotalText(const QList<std::optional<Fixed>>& amounts) {
  return DocumentAmounts::TotalText(amounts, amountDecimals());
}

// The unit is not tested here, so a row with a product and a quantity but no unit is reported by
// FirstProblem and not silently left out.
bool IsCandidate(const GridRow& row, const QSet<QString>& products) {
  return !row.productID.isEmpty() && products.contains(row.productID) && !row.qtyText.trimmed().isEmpty();
}

// The unit is checked first because the quantity can only be read in a known unit. The price
// matters only above a quantity of 0, since other rows are not stored. The row pointer in the
// result refers to the caller's list.
Problem FirstProblem(const QList<GridRow>& rows, const QSet<QString>& products) {
  for (const GridRow& r : rows) {
    if (!IsCandidate(r, products)) continue;
    const qint16 unit = UnitOf(r.unitText);
    if (unit <= 0) return {&r, RowProblem::Unit};
    const std::optional<double> qty = ReadQty(r.qtyText, unit);
    if (!qty) return {&r, RowProblem::Qty};
    if (*qty > 0 && CustomerQuote::PriceOf(PriceFromTyped(r.priceText)) < 1) return {&r, RowProblem::Price};
  }
  return {};
}

// Unreadable quantities are simply not counted here, whereas Lines throws on them. Run after
// FirstProblem has found nothing, the count covers every candidate with a quantity above 0.
int KeptLines(const QList<GridRow>& rows, const QSet<QString>& products) {
  int kept = 0;
  for (const GridRow& r : rows) {
    if (!IsCandidate(r, products)) continue;
    const std::optional<double> qty = ReadQty(r.qtyText, UnitOf(r.unitText));
    if (qty && *qty > 0) ++kept;
  }
  return kept;
}

// Builds the stored lines in grid order. Quantities 2, 0 and 3 give two lines, numbered 1 and 2.
QList<modConn::Fields> Lines(const QList<GridRow>& rows, const QSet<QString>& products, const QString& orderID) {
  QList<modConn::Fields> lines;
  int itemNo = 0;
  for (const GridRow& r : rows) {
    if (!IsCandidate(r, products)) continue;
    const qint16 unit = UnitOf(r.unitText);
    const std::optional<double> qty = unit > 0 ? ReadQty(r.qtyText, unit) : std::nullopt;
    if (!qty) throw DbError(0, QStringLiteral("出貨量無法讀取：") + r.qtyText, QStringLiteral("OutOrder::Lines"));
    // Skipped before the price is read, so a row with quantity 0 and no price does not throw.
    if (*qty <= 0) continue;
    const std::optional<double> price = ReadPrice(r.priceText);
    if (!price) throw DbError(0, QStringLiteral("售價不是數字：") + r.priceText, QStringLiteral("OutOrder::Lines"));
    ++itemNo;
    // The price goes through single precision before it is bound: whole prices up to 16777216 stay
    // exact, while a fraction such as 0.1 is stored as its nearest float.
    modConn::Fields f{{QStringLiteral("OrderID"), orderID},
                      {QStringLiteral("ItemNo"), itemNo},
                      {QStringLiteral("ProductID"), r.productID},
                      {QStringLiteral("MeasurementUnitID"), int(unit)},
                      {QStringLiteral("Price"), double(float(*price))},
                      {QStringLiteral("Qty"), *qty}};
    // Left out, the two columns stay Null: a line added by hand has no ordered quantity.
    const std::optional<double> ordered = ReadQty(r.ordQtyText, unit);
    if (ordered && *ordered > 0) f << modConn::Field{QStringLiteral("CurrentOrdQty"), *ordered};
    // UnitOf serves as a plain integer reader here; an empty cell gives 0, which leaves the note
    // column out.
    const int note = UnitOf(r.noteIDText);
    if (note > 0) f << modConn::Field{QStringLiteral("OrderItemNoteID"), note};
    lines << f;
  }
  return lines;
}

DocumentStore::Kind StoreKind() {
  DocumentStore::Kind k = DocumentStore::Kind::of(OrderType, QStringLiteral("OR_HeadOutOrder"), QStringLiteral("OR_DetailOutOrder"),
                                                  QStringLiteral("CustomerID"), LinesSql());
  // Lines of products that no longer exist are passed over.
  k.linesNeedProducts = true;
  // A delivery of a customer order marks the order delivered: refused (the order's number
  // in the refusal) when the order is no longer to be taken.
  k.saveSteps = [](StepRunner& run, const QString& number, QString* refusal) {
    // Both values come from the stored delivery, not from the window, so the head row must already
    // be written under this number when the step runs.
    QString order, customer;
    if (!run([&] {
          QSqlQuery& q = modConn::Run(
              QStringLiteral("SELECT CustomerOrderID, CustomerID FROM OR_HeadOutOrder WHERE OrderID = ?"), {number});
          if (q.next()) {
            order = q.value(0).toString().trimmed();
            customer = q.value(1).toString();
          }
          // Releases the result set before the update below uses the connection.
          q.finish();
        }))
      return false;
    // A delivery made without a customer order has nothing to mark and counts as done.
    if (order.isEmpty()) return true;
    long changed = 0;
    // Exactly one order must change. A count of 0 means that a condition of MarkOrderSql failed,
    // for instance because another delivery has taken the order meanwhile.
    if (!run([&] { changed = modConn::ExecuteSQL(MarkOrderSql(), MarkOrderParams(number, order, customer)); }))
      return false;
    // A step passed over already makes the commit roll everything back.
    if (!run.skipped() && changed != 1) *refusal = order;
    // A refusal also returns true: the return value tells only whether the steps ran, and the
    // refusal travels in the string.
    return true;
  };
  // Nullifying a delivery reopens the orders it marked.
  k.nullifySteps = [](StepRunner& run, const QString& number, QString*) {
    // The number of rows is not checked, because a delivery without an order rightly reopens none.
    return run([&] { modConn::ExecuteSQL(ReopenOrdersSql(), {number}); });
  };
  return k;
}

}  // namespace OutOrder
