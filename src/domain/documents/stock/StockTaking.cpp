/*
 * Supplies the stock-taking document's SQL texts and the arithmetic that ties its adjustment to
 * the stock after it. Quantities are held as Fixed values and turned into text only for display or
 * storage, so repeated edits do not add up rounding errors. Recompute derives one of the two
 * linked cells from the other, and Lines later stores the exact adjustment kept in the row's
 * values, not the text of the cell.
 */
#include "domain/documents/stock/StockTaking.h"

#include "base/run/RunState.h"
#include "domain/documents/shared/DocumentLines.h"
#include "values/numbers/CattyTael.h"

namespace StockTaking {

QString StockRoom() { return QStringLiteral("ZZZZ"); }

QString ListSql() {
  return QStringLiteral(
      "SELECT H.OrderID || CASE H.Active WHEN 0 THEN '（作廢）' ELSE '' END AS ListField, H.OrderID AS BoundColumn "
      "FROM OR_HeadStockTaking AS H WHERE EXISTS (SELECT 1 FROM OR_DetailStockTaking AS D WHERE D.OrderID = H.OrderID)");
}

QString FirstNumberSql() { return QStringLiteral("SELECT MIN(OrderID) FROM OR_HeadStockTaking"); }

QString FindSql() {
  return QStringLiteral(
      "SELECT OrderID AS 單據代碼, FORMAT(OrderDate, 'yyyy/mm/dd') AS 單據日期, "
      "CASE Active WHEN 0 THEN '作廢' ELSE '' END AS 作廢, Note AS 單據備註 FROM OR_HeadStockTaking ORDER BY OrderID");
}

// SUM over no rows is NULL, which COALESCE turns into 0. The 60 has to match the order type these
// documents are counted under.
QString FindCountSql() {
  return QStringLiteral(
      "SELECT COALESCE(SUM(DocumentCount), 0) FROM VSM_PartnerDocumentCount WHERE OrderType = 60");
}

// With nothing adjusted yet, the stock after adjustment starts as the same text as the current
// stock. The last column gives the plain number beside that text, for calculating. Products
// without a stock row are left out by the inner join.
QString ProductsSql() {
  return QStringLiteral(
      "SELECT P.ProductID, P.ProductName, S.FinalMeasurementUnitName, S.FinalMeasurementUnitID, P.Price, "
      "S.StockQtyText AS 目前存量, 0 AS 單據盤點量, '' AS 調整量, "
      "S.StockQtyText AS 調整後存量, '' AS 備註, S.StockQty "
      "FROM BF_Product AS P INNER JOIN VSM_ProductStock AS S ON S.ProductID = P.ProductID "
      "WHERE P.InActive = 0 OR P.InActive IS NULL ORDER BY P.SortOrder, P.SupplierID, P.ProductName, P.ProductID");
}

// STQty is read three times: twice as text in the line's unit and once as the plain number. With a
// factor of 0.5, a stock of 10 shows as 5.
QString LinesSql() {
  // The stock is held in the product's stock unit; a line in another unit (the default unit
  // moved since) sees it converted into its own.
  return QStringLiteral(
      "SELECT D.ProductID, P.ProductName, MU.MeasurementUnitName, D.MeasurementUnitID, P.Price AS 售價, "
      "GetFinalQty(S.StockQty * COALESCE(T.TransformFactor, 1), D.MeasurementUnitID) AS 目前存量, "
      "GetFinalQty(D.STQty, D.MeasurementUnitID) AS 單據調整量, GetFinalQty(D.STQty, D.MeasurementUnitID) AS 調整量, "
      "'' AS 調整後存量, D.ItemNote, S.StockQty * COALESCE(T.TransformFactor, 1) AS StockQty, D.STQty, D.ItemActive "
      "FROM OR_DetailStockTaking AS D "
      "LEFT JOIN BF_Product AS P ON P.ProductID = D.ProductID "
      "LEFT JOIN VSM_ProductStock AS S ON S.ProductID = D.ProductID "
      "LEFT JOIN BC_MeasurementUnit AS MU ON MU.MeasurementUnitID = D.MeasurementUnitID "
      "LEFT JOIN SC_MeasurementUnitTransform AS T ON T.FromUnitID = S.FinalMeasurementUnitID "
      "AND T.ToUnitID = D.MeasurementUnitID "
      "WHERE D.OrderID = ? ORDER BY D.ItemNo");
}

QString ProductCodesSql() { return QStringLiteral("SELECT ProductID FROM BF_Product"); }

namespace {

double toDouble(Fixed v) { return DecimalText(v).toDouble(); }

}  // namespace

// Null and unreadable values give nothing rather than 0, so an unknown quantity stays distinct
// from a real zero.
std::optional<Fixed> Exact(const QVariant& value) {
  if (value.isNull() || !value.isValid()) return std::nullopt;
  bool ok = false;
  const double d = value.toString().trimmed().toDouble(&ok);
  if (!ok) return std::nullopt;
  return CattyTael::toFixed(d);
}

QString DecimalText(Fixed value) { return CattyTael::fixedText(value, 0, CattyTael::kFixedDecimals); }

QString QtyText(Fixed value, qint16 unitID) {
  const auto text = CattyTael::quantityText(toDouble(value), unitID, CattyTael::effectiveSeparator(QString(), modSystem_ZORIV::UnitSeparateString),
                                            modSystem_ZORIV::RoundLengthQty);
  return text.value_or(QString());
}

// Ties go to the even digit: with no decimals, 2.5 gives 2 and 3.5 gives 4.
QString FixedDecimals(Fixed value, int decimals) {
  const int n = CattyTael::clampRoundLength(decimals);
  return CattyTael::fixedText(CattyTael::roundFixed(value, n, CattyTael::Rounding::HalfEven), n, n);
}

std::optional<Fixed> Typed(const QString& text, qint16 unitID) {
  bool ok = false;
  const double v = modMain::ParseQtyByUnit(text, unitID, &ok);
  if (!ok) return std::nullopt;
  return CattyTael::toFixed(v);
}

// The part of the current stock that this document's saved line already accounts for; a line
// stored as inactive counts as 0.
Fixed StoredInStock(const RowValues& v) { return v.storedActive && v.stored ? *v.stored : Fixed(0); }

// The target is the column to work out, not the one typed in. The stored adjustment is taken out
// of the stock, so that it is not counted twice: with a stock of 10 and a stored 2, typing 15 as
// the stock after gives 2 + (15 - 10) = 7, and typing 7 as the adjustment gives 7 + 10 - 2 = 15.
Recomputed Recompute(int target, const QString& typed, qint16 unitID, const RowValues& values,
                     const QString& adjustText, const QString& afterText) {
  const Fixed c = values.stock.value_or(Fixed(0));
  const Fixed s = StoredInStock(values);
  const std::optional<Fixed> t = Typed(typed, unitID);
  Recomputed r{adjustText, afterText, std::nullopt};
  if (target == colAdjust) {  // the stock after adjustment was typed: the adjustment follows
    r.afterText = typed;
    if (t) {
      r.adjust = s + (*t - c);
      r.adjustText = QtyText(*r.adjust, unitID);
    } else {
      r.adjustText.clear();
    }
  } else {  // the adjustment was typed: the stock after it follows
    r.adjustText = typed;
    r.adjust = t;
    // An unreadable adjustment counts as 0 for this text only; r.adjust stays without a value.
    r.afterText = QtyText(t.value_or(Fixed(0)) + c - s, unitID);
  }
  return r;
}

QList<modConn::Fields> Lines(const QList<GridRow>& rows, const QSet<QString>& products, const QString& orderID) {
  QList<modConn::Fields> lines;
  int itemNo = 0;
  for (const GridRow& r : rows) {
    if (r.productID.size() != modSystem_ZORIV::FixedLengthProductID || !products.contains(r.productID)) continue;
    const qint16 unit = DocumentLines::UnitOf(r.unitText);
    if (unit <= 0) continue;
    ++itemNo;
    bool active = false;
    std::optional<Fixed> qty;
    // An edit takes precedence over what was loaded, and an edited row without a readable
    // adjustment becomes inactive. A row neither edited nor loaded is still stored, as inactive
    // and without a quantity.
    if (r.values.edited) {
      active = r.values.adjust.has_value();
      qty = r.values.adjust;
    } else if (r.values.loaded) {
      active = r.values.storedActive;
      qty = r.values.stored;
    }
    modConn::Fields f{{QStringLiteral("OrderID"), orderID},
                      {QStringLiteral("ItemNo"), itemNo},
                      {QStringLiteral("ProductID"), r.productID},
                      {QStringLiteral("MeasurementUnitID"), int(unit)}};
    // Sent as decimal text, which spares the value a detour through a double.
    if (active && qty) f << modConn::Field{QStringLiteral("STQty"), DecimalText(*qty)};
    f << modConn::Field{QStringLiteral("ItemActive"), active ? 1 : 0}
      << modConn::Field{QStringLiteral("ItemNote"), r.itemNote.isNull() ? QStringLiteral("") : r.itemNote};
    lines << f;
  }
  return lines;
}

// StockRoomID takes the place a partner's key has in other documents, and partnerRows is emptied
// because no partner table stands behind it.
DocumentStore::Kind StoreKind() {
  DocumentStore::Kind k = DocumentStore::Kind::of(OrderType, QStringLiteral("OR_HeadStockTaking"), QStringLiteral("OR_DetailStockTaking"),
                                                  QStringLiteral("StockRoomID"), LinesSql());
  k.partnerRows = std::nullopt;
  // Lines of products that no longer exist are passed over.
  k.linesNeedProducts = true;
  return k;
}

}  // namespace StockTaking
