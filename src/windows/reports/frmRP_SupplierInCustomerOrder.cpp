/*
 * Sets the demand for each product of one supplier beside its stock, with the customers' shares in
 * the last column. gridStatement stores the supplier code in supplier_ and selects that last
 * column as empty text; afterFill then fetches the shares for the same code and writes them into
 * the rows by product code. gridStatement therefore has to run before afterFill. The texts come
 * from one grouped query, gathered per product in customerOrderQtyTexts.
 */
#include "windows/reports/frmRP_SupplierInCustomerOrder.h"

#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

#include "data/database/StepRunner.h"
#include "data/database/modDB.h"
#include "domain/modules/modSystem_ZORIV.h"
#include "uikit/platform/FlexGrid.h"
#include "windows/reports/SupplierCriterion.h"

namespace {

ReportForm::Setup demandSetup() {
  ReportForm::Setup s;
  s.title = QStringLiteral("供應廠商產品訂購分析表");
  s.width = 13788;
  s.height = 9180;
  s.gridTop = 1440;
  s.gridWidth = 13692;
  s.gridHeight = 7692;
  s.cols = 7;
  s.keyCol = 0;
  s.nameCol = 1;
  s.unitCol = 3;
  // Stock and total ordered; the ID of the unit they are counted in is in column 3, which has
  // width 0.
  s.qtyCols = {4, 5};
  s.clearKeepsRows = true;
  return s;
}

}  // namespace

frmRP_SupplierInCustomerOrder::frmRP_SupplierInCustomerOrder(QWidget* parent) : ReportForm(demandSetup(), parent) {
  setObjectName(QStringLiteral("frmRP_SupplierInCustomerOrder"));
  addLabel("SSPanel1", QStringLiteral("供應廠商"), 120, 840);
  txtSupplierID = addTextBox("txtSupplierID", 1800, 840, 1212, 396);
  sspSupplierName = addPanel("sspSupplierName", 3000, 840, 2772);
  cmdSelectSupplier = addButton("cmdSelectSupplier", 5760, 840);
  SupplierCriterion::attach(this, txtSupplierID, sspSupplierName, cmdSelectSupplier, true);
  Form_Load();
}

QString frmRP_SupplierInCustomerOrder::gridStatement(modConn::Params& params) {
  // Kept so that afterFill asks for the supplier the rows were selected by, even if the box has
  // been edited since. The condition stays for an empty code too: this report has no form for all
  // suppliers.
  supplier_ = SupplierCriterion::code(txtSupplierID);
  params << supplier_;
  // Every demand row stays, with or without a stock row or a factor to the supplier's unit.
  return QStringLiteral(
      "SELECT V.ProductID, V.ProductName, V.FinalMeasurementUnitName, V.FinalMeasurementUnitID, "
      "CASE WHEN MFS.ToUnitID IS NULL THEN CAST(CAST(ROUND(CAST(PS.StockQty AS NUMERIC), 0) AS INTEGER) AS VARCHAR(40)) "
      "ELSE GetFinalQty(PS.StockQty * MFS.TransformFactor, V.FinalMeasurementUnitID) END AS 庫存量, "
      "GetFinalQty(V.OrdQty, V.FinalMeasurementUnitID) AS 總需求量, '' AS 個別客戶訂購量 "
      "FROM V_CustomerOrderInSupplierPrdtGroup AS V "
      "LEFT JOIN VSM_ProductStock AS PS ON PS.ProductID = V.ProductID "
      "LEFT JOIN V_MeasurementUnitFromSystemDefault AS MFS ON MFS.ToUnitID = V.FinalMeasurementUnitID "
      "WHERE V.SupplierID = ?");
}

QString frmRP_SupplierInCustomerOrder::customerTextStatement() {
  // customerOrderQtyTexts reads these fields by position, so their order is fixed. The unit is
  // part of the grouping, so a customer who ordered one product in two units gets two entries.
  // SortOrder is grouped only to be allowed in ORDER BY.
  return QStringLiteral(
      "SELECT V.CustomerID, C.CustomerNameShort, SUM(V.Qty) AS Qty, V.MeasurementUnitID, V.MeasurementUnitName, "
      "V.ProductID "
      "FROM BF_Customer AS C INNER JOIN V_CustomerOrderInSuppier AS V ON C.CustomerID = V.CustomerID "
      "WHERE V.SupplierID = ? "
      "GROUP BY V.ProductID, V.CustomerID, C.SortOrder, C.CustomerNameShort, V.MeasurementUnitID, V.MeasurementUnitName "
      "ORDER BY V.ProductID, C.SortOrder, C.CustomerNameShort, V.CustomerID, V.MeasurementUnitID");
}

QHash<QString, QString> frmRP_SupplierInCustomerOrder::customerOrderQtyTexts(const QString& SupplierID) {
  QHash<QString, QStringList> entries;
  modConn::Guard guard;
  if (!modConn::OpenConnection()) return {};
  StepRunner run(QStringLiteral("例外程序：\tGetCustomerOrderQtyText"));
  run([&] {
    // Should the step run more than once, each run starts from nothing; otherwise the entries
    // would double.
    entries.clear();
    QSqlQuery& q = modConn::Run(customerTextStatement(), {SupplierID});
    while (q.next()) {
      const double qty = modDB::FieldToDouble(q.value(2));
      // Quantities in the catty unit are written in catty and tael, those in other units as plain
      // numbers.
      const bool catty = modDB::FieldToLong(q.value(3)) == modSystem_ZORIV::CattyUnitID;
      const QString qtyText =
          catty ? modSystem_ZORIV::ConvertCattyToCattyTael(qty, QString()) : modSystem_ZORIV::PlainQtyText(qty);
      entries[modDB::FieldToString(q.value(5))]
          << modDB::FieldToString(q.value(1)) + QStringLiteral("=") + qtyText + QStringLiteral("（") +
                 modDB::FieldToString(q.value(4)) + QStringLiteral("）");
    }
    // The query object is borrowed from modConn by reference, so its result set is released here,
    // before the connection is closed.
    q.finish();
  });
  modConn::CloseConnection();
  QHash<QString, QString> texts;
  // The hash has no order of its own, but each list keeps the order of the query. Entries 甲=5（箱）
  // and 乙=3（箱） become 甲=5（箱）；乙=3（箱）.
  for (auto e = entries.cbegin(); e != entries.cend(); ++e) texts.insert(e.key(), e.value().join(QStringLiteral("；")));
  return texts;
}

void frmRP_SupplierInCustomerOrder::afterFill() {
  // Fetched once for the whole grid, not once per row.
  const QHash<QString, QString> texts = customerOrderQtyTexts(supplier_);
  for (int r = flxMain->FixedRows(); r < flxMain->Rows(); ++r) {
    const QString product = flxMain->TextMatrix(r, 0);
    // Rows without a product code are left alone. A product without an entry gets an empty cell,
    // as value() then returns an empty text.
    if (!product.isEmpty()) flxMain->setTextMatrix(r, 6, texts.value(product));
  }
}

QList<ReportForm::Column> frmRP_SupplierInCustomerOrder::columns() const {
  const Qt::Alignment grid = {}, centre = Qt::AlignHCenter, right = Qt::AlignRight;
  return {
      {QStringLiteral("產品代碼"), 1100, grid, false},   {QStringLiteral("產品名稱"), 1300, grid, false},
      {QStringLiteral("單位名稱"), 1200, centre, false}, {QStringLiteral(""), 0, grid, false},
      {QStringLiteral("庫存量"), 1100, right, false},    {QStringLiteral("總訂購量"), 1100, right, false},
      {QStringLiteral("個別客戶訂購量"), 8000, grid, false},
  };
}

ReportForm::ExportSpec frmRP_SupplierInCustomerOrder::exportSpec() {
  ExportSpec e;
  e.mask = 6133;
  // The unit ID, the stock and the total ordered.
  e.formattedCols = {3, 4, 5};
  e.alwaysText = true;
  e.numberCols = {4, 5};  // stock and ordered quantity, kept as text by the text format
  e.formatAgain = false;
  e.alignRightCols = {4, 3};
  e.titleLines = {title(), QString(), QStringLiteral("供應商名稱：") + sspSupplierName->text()};
  return e;
}
