/*
 * Lists customer order lines with their suppliers, for one supplier or, with no code given, for
 * all of them. The constructor builds the supplier box and the two sort options before it calls
 * Form_Load; gridStatement later reads both to make the SQL. The twelve selected fields stand in
 * the order of columns(), and the column indexes in orderItemsSetup and exportSpec count along
 * that same order from 0, so the four change together.
 */
#include "windows/reports/frmRP_CustomerOrderInSupplier.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

#include "uikit/platform/Twips.h"
#include "windows/reports/SupplierCriterion.h"

namespace {

ReportForm::Setup orderItemsSetup() {
  ReportForm::Setup s;
  s.title = QStringLiteral("客戶訂購產品單據明細表");
  s.width = 15204;
  s.height = 9816;
  s.gridTop = 2040;
  s.gridWidth = 15132;
  s.gridHeight = 7692;
  s.cols = 12;
  s.clearKeepsRows = true;
  s.cattyDisplay = false;       // the server renders catty lines' quantities
  s.sortTypes = {0, 10};         // the order date sorts as a date
  return s;
}

}  // namespace

frmRP_CustomerOrderInSupplier::frmRP_CustomerOrderInSupplier(QWidget* parent)
    : ReportForm(orderItemsSetup(), parent) {
  setObjectName(QStringLiteral("frmRP_CustomerOrderInSupplier"));
  addLabel("SSPanel1", QStringLiteral("供應廠商"), 120, 840);
  txtSupplierID = addTextBox("txtSupplierID", 1800, 840, 1212, 396);
  sspSupplierName = addPanel("sspSupplierName", 3000, 840, 2772);
  cmdSelectSupplier = addButton("cmdSelectSupplier", 5760, 840);
  auto* frame = new QGroupBox(QStringLiteral("排序方式"), this);
  frame->setObjectName(QStringLiteral("SSFrame1"));
  frame->setGeometry(Twips::rect(12000, 720, 3132, 1212));
  ssoSortByOrderID = addOption("ssoSortByOrderID", QStringLiteral("單據代碼(&O)"), 120, 240, 1692, 372, frame);
  ssoSortByProductID = addOption("ssoSortByProductID", QStringLiteral("產品代碼(&P)"), 120, 720, 1692, 372, frame);
  ssoSortByOrderID->setChecked(true);
  // The box, the name panel and the button must all exist by now, as their pointers are handed
  // over here.
  SupplierCriterion::attach(this, txtSupplierID, sspSupplierName, cmdSelectSupplier);
  // Called from this body because virtual calls made in ReportForm's own constructor would not
  // reach this class's overrides.
  Form_Load();
}

void frmRP_CustomerOrderInSupplier::showEvent(QShowEvent* e) {
  // Opened, the window stands in the top left corner of the main window at its working size.
  if (!e->spontaneous()) {
    // Inside an MDI area the subwindow around the form has the position and size, so that is what
    // moves. Spontaneous show events, such as a restore from the minimised state, are left out so
    // that the user's own placement survives them.
    QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
    frame->move(0, 0);
    frame->resize(Twips::px(15276), Twips::px(10176));
  }
  ReportForm::showEvent(e);
}

QString frmRP_CustomerOrderInSupplier::gridStatement(modConn::Params& params) {
  QString sql = QStringLiteral(
      "SELECT OrderID, FORMAT(OrderDate, 'yyyy/mm/dd') AS 單據日期, CustomerID, CustomerName, ProductID, ProductName, "
      "MeasurementUnitName, GetFinalQty(Qty, MeasurementUnitID) AS 訂購量, SupplierID, SupplierName, "
      "FinalMeasurementUnitName, GetFinalQty(FinalQty, FinalMeasurementUnitID) AS 供應量 "
      "FROM V_CustomerOrderInSuppier");
  const QString code = SupplierCriterion::code(txtSupplierID);
  // Condition and parameter are added together or not at all, which keeps the number of ? marks
  // equal to the number of parameters.
  if (!code.isEmpty()) {
    sql += QStringLiteral(" WHERE SupplierID = ?");
    params << code;
  }
  // The leading space separates the clause from the view name or the ? before it. The second key
  // settles the order of lines that share the first.
  sql += ssoSortByOrderID->isChecked() ? QStringLiteral(" ORDER BY OrderID, ProductID")
                                       : QStringLiteral(" ORDER BY ProductID, OrderID");
  return sql;
}

QList<ReportForm::Column> frmRP_CustomerOrderInSupplier::columns() const {
  const Qt::Alignment grid = {}, left = Qt::AlignLeft, centre = Qt::AlignHCenter, right = Qt::AlignRight;
  return {
      {QStringLiteral("單據代碼"), 1800, left, true},  {QStringLiteral("單據日期"), 1300, grid, true},
      {QStringLiteral("客戶代碼"), 1100, left, true},  {QStringLiteral("客戶名稱"), 1300, grid, true},
      {QStringLiteral("產品代碼"), 1100, left, false}, {QStringLiteral("產品名稱"), 1200, grid, false},
      {QStringLiteral("訂購單位"), 1100, centre, false}, {QStringLiteral("訂購量"), 1100, right, false},
      {QStringLiteral("廠商代碼"), 1100, left, true},  {QStringLiteral("廠商名稱"), 1300, grid, true},
      {QStringLiteral("供應單位"), 1100, centre, false}, {QStringLiteral("供應量"), 1100, right, false},
  };
}

ReportForm::ExportSpec frmRP_CustomerOrderInSupplier::exportSpec() {
  ExportSpec e;
  e.mask = 0;
  e.formatAgain = false;
  e.numberCols = {7, 11};  // ordered and supplied quantities
  e.titleLines = {title(), QString(), QStringLiteral("廠商名稱：") + sspSupplierName->text()};
  return e;
}
