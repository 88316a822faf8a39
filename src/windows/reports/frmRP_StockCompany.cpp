/*
 * Shows the stock view as one grid with a totals row under it. gridStatement and totalsStatement
 * each give sixteen fields that line up one by one with columns(), and stockSetup and exportSpec
 * refer to them by index from 0. A field added or moved in one place must therefore be added or
 * moved in all of them.
 */
#include "windows/reports/frmRP_StockCompany.h"

#include <QLabel>
#include <QRadioButton>

#include "domain/lookups/DocumentAmounts.h"
#include "domain/modules/modSystem_ZORIV.h"

namespace {

ReportForm::Setup stockSetup() {
  ReportForm::Setup s;
  s.title = QStringLiteral("公司庫存表");
  s.gridTop = 1560;
  s.gridHeight = 7572;
  s.cols = 16;
  s.totals = ReportForm::Totals::Always;
  // The stock values at cost and at price, the two fields that totalsStatement sums.
  s.totalsCols = {10, 11};
  // The product name stands before the product code in this grid, hence key 1 and name 0.
  s.keyCol = 1;
  s.nameCol = 0;
  s.cattyDisplay = false;  // the stock arrives as the server's display text
  // The supplier name and the category name.
  s.unsortedCols = {12, 14};
  return s;
}

// Sets the digits of the cost and price columns alone; stockValue keeps its own fixed single
// decimal.
int amountDecimals() { return DocumentAmounts::Decimals(modSystem_ZORIV::RoundLengthAmount); }

// A stock value: the stock and the unit value each to one decimal, their product to one
// decimal, written with thousands separators.
QString stockValue(const char* value) {
  // Stock 2.26 at cost 3.14 becomes 2.3 * 3.1 = 7.13, then 7.1 before the mask is applied. The
  // column name goes in as SQL text and not as a parameter, so pass nothing but constants, as
  // gridStatement does.
  return QStringLiteral("FORMAT(ROUND(ROUND(CAST(V.StockQty AS NUMERIC), 1) * ROUND(CAST(V.%1 AS NUMERIC), 1), 1), "
                        "'###,##0')")
      .arg(QLatin1String(value));
}

}  // namespace

frmRP_StockCompany::frmRP_StockCompany(QWidget* parent) : ReportForm(stockSetup(), parent) {
  setObjectName(QStringLiteral("frmRP_StockCompany"));
  // The subtotal method: only the sum, never shown.
  QLabel* method = addLabel("SSPanel2", QStringLiteral("小計方式"), 6360, 1080);
  QRadioButton* sum = addOption("ssoSubTitleSum", QStringLiteral("累加總計"), 7920, 1080);
  QRadioButton* avg = addOption("ssoSubTitleAvg", QStringLiteral("平均值"), 9480, 1080);
  sum->setChecked(true);
  for (QWidget* w : {static_cast<QWidget*>(method), static_cast<QWidget*>(sum), static_cast<QWidget*>(avg)}) w->setVisible(false);
  Form_Load();
}

QString frmRP_StockCompany::gridStatement(modConn::Params&) {
  // Both %1 marks below take this number, since arg() replaces each occurrence of the lowest
  // marker. It works on the first literal alone, before the pieces are joined.
  const int n = amountDecimals();
  // Every stock row stays, with or without its supplier and category rows.
  return QStringLiteral(
             "SELECT V.ProductName, V.ProductID, V.FinalMeasurementUnitName, V.FinalMeasurementUnitID, "
             "ROUND(CAST(V.FinalCost AS NUMERIC), %1) AS 成本, ROUND(CAST(V.FinalPrice AS NUMERIC), %1) AS 售價, "
             "V.InQty, V.OutQty, V.STQty, V.StockQtyText AS 庫存量, ")
             .arg(n) +
         stockValue("FinalCost") + QStringLiteral(" AS 庫存成本, ") + stockValue("FinalPrice") +
         QStringLiteral(" AS 庫存售價, S.SupplierName, V.SupplierID, PC.ProductCategoryName, V.ProductCategoryID "
                        "FROM VSM_ProductStock AS V "
                        "LEFT JOIN BF_Supplier AS S ON S.SupplierID = V.SupplierID "
                        "LEFT JOIN BC_ProductCategory AS PC ON PC.ProductCategoryID = V.ProductCategoryID");
}

QString frmRP_StockCompany::totalsStatement(modConn::Params&) {
  // The empty texts hold the places of the columns without a total. The sums use unrounded
  // figures: stock 2.26 at cost 3.14 adds 7.0964 here, while its row is worked out from 7.1.
  // Having no GROUP BY, the statement returns one row even for an empty view, with null sums.
  return QStringLiteral(
      "SELECT '' AS T0, '' AS T1, '' AS T2, '' AS T3, '' AS T4, '' AS T5, '' AS T6, '' AS T7, '' AS T8, '' AS T9, "
      "SUM(V.StockQty * V.FinalCost) AS T10, SUM(V.StockQty * V.FinalPrice) AS T11, "
      "'' AS T12, '' AS T13, '' AS T14, '' AS T15 FROM VSM_ProductStock AS V");
}

QList<ReportForm::Column> frmRP_StockCompany::columns() const {
  const Qt::Alignment grid = {}, centre = Qt::AlignHCenter, right = Qt::AlignRight;
  // The columns of width 0 still keep their place, because the indexes used elsewhere count them.
  return {
      {QStringLiteral("產品名稱"), 1500, grid, false},
      {QStringLiteral("產品代碼"), 1400, grid, false},
      {QStringLiteral("單位名稱"), 1200, centre, false},
      {QStringLiteral(""), 0, grid, false},
      {QStringLiteral("成本"), 1000, right, false},
      {QStringLiteral("售價"), 1000, right, false},
      {QStringLiteral("入庫量"), 0, right, false},
      {QStringLiteral("出貨量"), 0, right, false},
      {QStringLiteral("盤點量"), 0, right, false},
      {QStringLiteral("庫存量"), 1300, right, false},
      {QStringLiteral("庫存成本"), 1300, right, false},
      {QStringLiteral("庫存售價"), 1300, right, false},
      {QStringLiteral("供應商"), 1600, grid, true},
      {QStringLiteral(""), 0, grid, false},
      {QStringLiteral("產品類別"), 1600, grid, true},
      {QStringLiteral(""), 0, grid, false},
  };
}

ReportForm::ExportSpec frmRP_StockCompany::exportSpec() {
  ExportSpec e;
  e.mask = 24117;
  // The price and the quantities received, shipped and counted.
  e.formattedCols = {5, 6, 7, 8};
  e.numberCols = {4, 5, 6, 7, 8, 9, 10, 11};  // cost, price, the quantities, the stock's values
  return e;
}
