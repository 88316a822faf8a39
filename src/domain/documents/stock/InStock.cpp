/*
 * Supplies the goods receipt's SQL texts and the rules that turn grid text into amounts, messages
 * and stored lines. Cell texts are read through ReadNumber and ReadQty, which answer nothing
 * instead of 0 for text they cannot read. CheckRows and Lines judge a row by the same function,
 * problemOf, so the message shown before a save and the refusal during it cannot drift apart. The
 * statements only give text; StoreKind hands the one for saved lines to the document store
 * together with the table names.
 */
#include "domain/documents/stock/InStock.h"

#include <QRegularExpression>

#include "base/errors/DbError.h"
#include "base/run/RunState.h"
#include "domain/lookups/DocumentAmounts.h"

namespace InStock {

using CattyTael::Fixed;

// EXISTS rather than a join on the lines keeps a receipt with five lines to one entry.
QString ListSql() {
  return QStringLiteral(
      "SELECT H.OrderID || '（' || FORMAT(H.OrderDate, 'yyyy/mm/dd') || '）' || "
      "CASE H.Active WHEN 0 THEN '（作廢）' ELSE '' END AS ListField, H.OrderID AS BoundColumn "
      "FROM OR_HeadInStock AS H WHERE EXISTS (SELECT 1 FROM OR_DetailInStock AS D WHERE D.OrderID = H.OrderID)");
}

// MIN over an empty table still answers one row, holding NULL, so the caller has to test the value
// and not the presence of a row.
QString FirstNumberSql() { return QStringLiteral("SELECT MIN(OrderID) FROM OR_HeadInStock"); }

QString FindSql() {
  return QStringLiteral(
      "SELECT H.OrderID AS 單據代碼, FORMAT(H.OrderDate, 'yyyy/mm/dd') AS 單據日期, C.SupplierName AS 廠商名稱, "
      "CASE H.Active WHEN 0 THEN '作廢' ELSE '' END AS 作廢, H.Note AS 單據備註 "
      "FROM BF_Supplier AS C INNER JOIN OR_HeadInStock AS H ON C.SupplierID = H.SupplierID ORDER BY H.OrderID");
}

// The 20 is OrderType written out, and the table and key are those FindSql joins on; they have to
// change together.
QString FindCountSql() {
  return DocumentLines::PartnerCountSql(20, QStringLiteral("BF_Supplier"), QStringLiteral("SupplierID"));
}

// The outer joins keep a saved line in the result even when its product, unit or note is gone.
// Without a conversion factor for the unit, the stock is taken unchanged.
QString LinesSql() {
  // The stock is looked up per line: both engines then read only that product's balances.
  return QStringLiteral(
      "SELECT D.ProductID, P.ProductName, MU.MeasurementUnitName, D.MeasurementUnitID, "
      "FORMAT(D.Cost, '0.######') AS 成本, GetFinalQty(D.CurrentOrdQty, D.MeasurementUnitID) AS 訂量, "
      "GetFinalQty((SELECT PS.StockQty FROM VSM_ProductStock AS PS WHERE PS.ProductID = D.ProductID) "
      "* COALESCE(MTS.TransformFactor, 1), D.MeasurementUnitID) AS 存量, "
      "GetFinalQty(D.Qty, D.MeasurementUnitID) AS 入庫量, '' AS 小計金額, OIN.OrderItemNote, D.OrderItemNoteID "
      "FROM OR_DetailInStock AS D "
      "LEFT JOIN BF_Product AS P ON P.ProductID = D.ProductID "
      "LEFT JOIN BC_MeasurementUnit AS MU ON MU.MeasurementUnitID = D.MeasurementUnitID "
      "LEFT JOIN BC_OrderItemNote AS OIN ON OIN.OrderItemNoteID = D.OrderItemNoteID "
      "LEFT JOIN V_MeasurementUnitFromSystemDefault AS MTS ON MTS.ToUnitID = D.MeasurementUnitID "
      "WHERE D.OrderID = ? ORDER BY D.ItemNo");
}

// The inner query brings demand and stock into the supply unit before they are subtracted: a
// demand of 10 with a stock of 6 at a factor of 0.5 leaves 10 - 3 = 7 to receive. A product
// without a stock row counts as 0, one without a cost gets NULL. Only the demand is filtered, so a
// product whose stock covers it still comes back, with zero or less to receive.
QString ProposalSql() {
  // The stock and the cost of each product demanded are looked up per product, and the
  // stock, turned into the supply unit, is worked out once for both columns that use it.
  return QStringLiteral(
      "SELECT X.ProductID, X.ProductName, X.UnitName, X.UnitID, CAST(X.Cost AS INTEGER) AS 成本, "
      "GetFinalQtyRoundUp(X.OrdQty, X.UnitID) AS 訂量, GetFinalQty(X.Stock, X.UnitID) AS 存量, "
      "GetFinalQtyRoundUp(X.OrdQty - X.Stock, X.UnitID) AS 入庫量, '' AS 小計金額, '' AS 品項備註名稱, "
      "'' AS 品項備註代碼 "
      "FROM (SELECT V.ProductID AS ProductID, V.ProductName AS ProductName, "
      "V.FinalMeasurementUnitName AS UnitName, V.FinalMeasurementUnitID AS UnitID, V.OrdQty AS OrdQty, "
      "COALESCE((SELECT PS.StockQty FROM VSM_ProductStock AS PS WHERE PS.ProductID = V.ProductID), 0) "
      "* COALESCE(MFS.TransformFactor, 1) AS Stock, "
      "(SELECT ROUND(PC.FinalCost, 0) FROM V_ProductCostInSupplier AS PC WHERE PC.ProductID = V.ProductID) AS Cost "
      "FROM V_CustomerOrderInSupplierPrdtGroup AS V "
      "LEFT JOIN V_MeasurementUnitFromSystemDefault AS MFS ON MFS.ToUnitID = V.FinalMeasurementUnitID "
      "WHERE V.SupplierID = ? AND V.OrdQty > 0) AS X "
      "ORDER BY X.ProductID");
}

// The condition on S.SupplierID also drops products without a matching supplier, despite the outer
// join. A product whose InActive is NULL counts as active.
QString ProductPickerSql() {
  return QStringLiteral(
      "SELECT P.ProductID AS 產品編號, P.ProductName AS 產品名稱, S.SupplierName AS 供應廠商, "
      "PC.ProductCategoryName AS 產品類別 "
      "FROM BF_Product AS P LEFT JOIN BF_Supplier AS S ON S.SupplierID = P.SupplierID "
      "LEFT JOIN BC_ProductCategory AS PC ON PC.ProductCategoryID = P.ProductCategoryID "
      "WHERE S.SupplierID = ? AND ((P.InActive <> 1) OR (P.InActive IS NULL)) "
      "ORDER BY P.SupplierID, P.ProductCategoryID, P.ProductID");
}

QString ItemNotePickerSql() {
  return QStringLiteral(
      "SELECT OrderItemNoteID AS 流水編號, OrderItemNote AS 單據品項備註 FROM BC_OrderItemNote "
      "WHERE ((InActiveInStock IS NULL) OR (InActiveInStock = 0)) ORDER BY SortOrder, OrderItemNote");
}

// ROUND stands inside the cast, so 12.7 gives 13 however the cast itself treats a fraction.
QString CostSql() {
  return QStringLiteral("SELECT CAST(ROUND(FinalCost, 0) AS INTEGER) FROM V_ProductCostInSupplier WHERE ProductID = ?");
}

QString StockInUnitSql() {
  return QStringLiteral(
      "SELECT GetFinalQty(PS.StockQty * COALESCE((SELECT M.TransformFactor FROM V_MeasurementUnitFromSystemDefault AS M "
      "WHERE M.ToUnitID = CAST(? AS INTEGER)), 1), CAST(? AS INTEGER)) FROM VSM_ProductStock AS PS WHERE PS.ProductID = ?");
}

QString OrderedInUnitSql() {
  return QStringLiteral(
      "SELECT GetFinalQtyRoundUp(V.OrdQty, V.FinalMeasurementUnitID) FROM V_CustomerOrderInSupplierPrdtGroup AS V "
      "WHERE V.SupplierID = ? AND V.ProductID = ? AND V.FinalMeasurementUnitID = CAST(? AS INTEGER) AND V.OrdQty > 0");
}

std::optional<double> ReadNumber(const QString& text) {
  static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
  const QString t = text.trimmed();
  if (!number.match(t).hasMatch()) return std::nullopt;
  return t.toDouble();
}

// The unit decides how the text is read, so it must be known first. Catty/tael text comes back as
// a number of catties.
std::optional<double> ReadQty(const QString& text, qint16 unitID) {
  if (modSystem_ZORIV::IsCattyTaelUnit(unitID)) {
    bool ok = false;
    const double catty = modSystem_ZORIV::ConvertCattyTaelToCatty(text.trimmed(), QString(), &ok);
    if (!ok) return std::nullopt;
    return catty;
  }
  return ReadNumber(text);
}

namespace {

int amountDecimals() { return DocumentAmounts::Decimals(modSystem_ZORIV::RoundLengthAmount); }

}  // namespace

std::optional<Fixed> LineAmount(const QString& costText, const QString& unitText, const QString& qtyText) {
  const std::optional<double> cost = ReadNumber(costText);
  if (!cost) return std::nullopt;
  const std::optional<double> qty = ReadQty(qtyText, UnitOf(unitText));
  if (!qty) return std::nullopt;
  return DocumentAmounts::LineAmount(double(float(*cost)), *qty, amountDecimals());
}

QString AmountText(Fixed amount) {
  return amount == 0 ? QString() : DocumentAmounts::AmountText(amount, amountDecimals());
}

QString TotalText(const QList<std::optional<Fixed>>& amounts) {
  return DocumentAmounts::TotalText(amounts, amountDecimals(), false);
}

namespace {

// A problem with the unit points at column 2, although the code it complains about is read from
// column 3.
constexpr int colUnitName = 2, colCost = 4, colQty = 7;

struct Problem {
  QString text;
  int column = -1;
};

// Answers the first problem in the order unit, cost, quantity; the quantity comes last because
// reading it needs a valid unit. A cost of 0 passes, a quantity of 0 does not.
Problem problemOf(const GridRow& r) {
  const QString unit = r.unitText;
  const std::optional<double> unitNumber = ReadNumber(unit);
  if (!unitNumber) return {QStringLiteral("「計量單位代碼：") + unit + QStringLiteral("」並非數值"), colUnitName};
  if (UnitOf(unit) <= 0) return {QStringLiteral("「計量單位代碼：") + unit + QStringLiteral("」不得小於零"), colUnitName};
  const std::optional<double> cost = ReadNumber(r.costText);
  if (!cost) return {QStringLiteral("「成本：") + r.costText + QStringLiteral("」並非數值"), colCost};
  if (*cost < 0) return {QStringLiteral("「成本：") + r.costText + QStringLiteral("」不得小於零"), colCost};
  const QString qty = r.qtyText;
  if (qty.isEmpty()) return {QStringLiteral("入庫量並未輸入"), colQty};
  const qint16 unitID = UnitOf(unit);
  const std::optional<double> q = ReadQty(qty, unitID);
  if (!q)
    return {modSystem_ZORIV::IsCattyTaelUnit(unitID) ? QStringLiteral("「入庫量： ") + qty + QStringLiteral(" 」輸入不正確")
                                                      : QStringLiteral("「入庫量：") + qty + QStringLiteral("」並非數值"),
            colQty};
  if (*q <= 0) return {QStringLiteral("「入庫量：") + qty + QStringLiteral("」不得小於零"), colQty};
  return {};
}

}  // namespace

QString RowProblem(const GridRow& row) { return problemOf(row).text; }

// The answer points into the list passed in, so that list must outlive the Check and must not be a
// temporary.
Check CheckRows(const QList<GridRow>& rows, const QSet<QString>& products) {
  const QString head = QStringLiteral("單據明細不正確\r\n\r\n");
  bool any = false;
  for (const GridRow& r : rows) {
    if (!products.contains(r.productID)) continue;
    const Problem p = problemOf(r);
    if (!p.text.isEmpty())
      return {&r, head + QStringLiteral("產品名稱：") + r.productName + QStringLiteral("\r\n") + p.text, p.column};
    any = true;
  }
  if (!any) return {nullptr, head + QStringLiteral("不存在任何有效的明細資料"), -1};
  return {};
}

// Unlike CheckRows, which refuses a row with an empty quantity, this passes over it. The number
// grows only for rows that are kept, so three rows with the middle one empty are stored as 1 and
// 2.
QList<modConn::Fields> Lines(const QList<GridRow>& rows, const QSet<QString>& products, const QString& orderID) {
  QList<modConn::Fields> lines;
  int itemNo = 0;
  for (const GridRow& r : rows) {
    if (!products.contains(r.productID) || r.qtyText.isEmpty()) continue;
    // Past this check the cost and the quantity are known to read, which is what allows both to be
    // dereferenced below without a test.
    if (const QString problem = RowProblem(r); !problem.isEmpty())
      throw DbError(0, problem, QStringLiteral("InStock::Lines"));
    const qint16 unit = UnitOf(r.unitText);
    ++itemNo;
    modConn::Fields f{{QStringLiteral("OrderID"), orderID},
                      {QStringLiteral("ItemNo"), itemNo},
                      {QStringLiteral("ProductID"), r.productID},
                      {QStringLiteral("MeasurementUnitID"), int(unit)},
                      {QStringLiteral("Cost"), double(float(*ReadNumber(r.costText)))},
                      {QStringLiteral("Qty"), *ReadQty(r.qtyText, unit)}};
    // Shown beside the line for the user's information: stored when they read in its unit,
    // never a reason for the save to fail.
    if (const std::optional<double> stock = ReadQty(r.stockText, unit))
      f << modConn::Field{QStringLiteral("CurrentStockQty"), *stock};
    if (const std::optional<double> ordered = ReadQty(r.ordQtyText, unit))
      f << modConn::Field{QStringLiteral("CurrentOrdQty"), *ordered};
    const int note = UnitOf(r.noteIDText);
    if (note > 0) f << modConn::Field{QStringLiteral("OrderItemNoteID"), note};
    lines << f;
  }
  return lines;
}

DocumentStore::Kind StoreKind() {
  DocumentStore::Kind k = DocumentStore::Kind::of(OrderType, QStringLiteral("OR_HeadInStock"), QStringLiteral("OR_DetailInStock"),
                                                  QStringLiteral("SupplierID"), LinesSql());
  k.partnerRows = MasterRows::Kind::Supplier;
  // Lines of products that no longer exist are passed over.
  k.linesNeedProducts = true;
  return k;
}

}  // namespace InStock
