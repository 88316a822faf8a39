/*
 * Fits the shared document form to customer orders. orderSetup hands the base class the
 * statements, columns and typing rules, and the overrides add what is particular to an order: the
 * number of the delivery that met it, the check of its quantities and the refusal to nullify it
 * once delivered. The line check and the saved lines both read the grid through gridRows, so they
 * see the same cells. The refusal also has one source, takenRefusal, asked by nullifyRefusal and
 * again inside the steps of nullifySteps.
 */
#include "windows/documents/customer/frmOR_CustomerOrder.h"

#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>

#include "data/database/modDB.h"
#include "data/database/StepRunner.h"
#include "uikit/input/modUI.h"
#include "values/numbers/CattyTael.h"
#include "domain/lookups/DomainLookups.h"
#include "uikit/platform/CellEditor.h"
#include "uikit/platform/FlexGrid.h"
#include "base/platform/ModalSeam.h"
#include "base/run/RunState.h"
#include "domain/documents/customer/CustomerOrder.h"
#include "windows/documents/customer/frmAP_BarcodePrint.h"
#include "windows/documents/shared/DocumentPrint.h"

namespace {

// The grid's columns.
constexpr int colProductID = 0;
constexpr int colProductName = 1;
constexpr int colUnitName = 2;
constexpr int colUnitID = 3;
constexpr int colQty = 4;
constexpr int emptyRows = 40;

DocumentForm::Setup orderSetup() {
  DocumentForm::Setup s;
  s.formName = QStringLiteral("frmOR_CustomerOrder");
  s.designCaption = QStringLiteral("客戶訂購單");
  s.store = CustomerOrder::StoreKind();
  s.listSql = CustomerOrder::ListSql();
  s.countKeptByDatabase = true;
  s.firstNumberSql = CustomerOrder::FirstNumberSql();
  s.findSql = CustomerOrder::FindSql();
  s.findCountSql = CustomerOrder::FindCountSql();
  s.buttons = DocumentForm::standardButtons(true);
  s.nameColumn = colProductName;
  s.wrapFirstColumn = colProductID;
  s.wrapLastColumn = colQty;
  using Cell = DocumentForm::Cell;
  using Need = DocumentForm::RowNeed;
  using Typing = DocumentForm::Typing;
  // A quantity is typed to six characters; entered, the next line's quantity, or its code when
  // it holds no product.
  DocumentForm::CellRole qty{Cell::Quantity, Need::InUse, Typing::Digits, Need::InUse,
                             QStringLiteral("txtBuffQty"), modUI::FieldType::Quantity, 6};
  qty.next = {1, -1, Need::InUse, colProductID};
  // The entries must stand in the order of the col constants, which index them. The fourth has no
  // caption and width 0: it is colUnitID, kept out of sight but read back by gridRows for each
  // line.
  s.columns = {{QStringLiteral("產品代碼"), 1500, Qt::AlignLeft | Qt::AlignVCenter, true,
                {Cell::ProductCode, Need::Any, Typing::Characters}},
               {QStringLiteral("產品名稱"), 1500, Qt::AlignLeft | Qt::AlignVCenter, false, {Cell::ProductPicker}},
               {QStringLiteral("單位"), 1100},
               {QString(), 0},
               {QStringLiteral("數量"), 1000, Qt::AlignRight | Qt::AlignVCenter, true, qty}};
  s.emptyRows = emptyRows;
  s.product.code = colProductID;
  s.product.next = colQty;
  s.product.pickerSql = CustomerOrder::ProductPickerSql();
  return s;
}

}  // namespace

frmOR_CustomerOrder::frmOR_CustomerOrder(QWidget* parent) : DocumentForm(orderSetup(), parent) {
  // Second names for the base form's partner controls: both names reach the same object, so a
  // change through one shows through the other.
  txtCustomerID = txtPartnerID;
  sspCustomerName = sspPartnerName;
  cmdSelectCustomer = cmdSelectPartner;
  SSPanel4 = addPanel(QStringLiteral("SSPanel4"), QStringLiteral("已出貨之單號"), 120, 1800, 1572, 372);
  sspOutOrderID = addPanel(QStringLiteral("sspOutOrderID"), QString(), 1680, 1800, 2052, 372);
  sspOutOrderID->setToolTip(QStringLiteral("顯示此訂購單是否已有相對應之出貨單滿足訂購需求，"
                                           "若已被滿足之此訂購單將不再被計算於入庫建議量中"));
  setButtonAction(QStringLiteral("Barcode"), [this] { subFormBarcode(); });
  setPrintHandler([](const PrintedDocument& d) {
    DocumentPrint::PrintCustomerOrder({d.orderID, d.partnerID, d.orderDate, d.partnerName});
  });
  Form_Load();
  txtBuffQty = columnEditor(colQty);
}

void frmOR_CustomerOrder::subFormClear() {
  DocumentForm::subFormClear();
  // Without this the panel could go on showing the delivery number of the order displayed before.
  sspOutOrderID->clear();
}

void frmOR_CustomerOrder::showHeader(const Recordset& rs) {
  DocumentForm::showHeader(rs);
  sspOutOrderID->setText(modDB::FieldToString(rs.value(QStringLiteral("OutOrderID"))));
}

namespace {

// Why an order cannot be nullified: a delivery in force took it ("" when none did).
QString takenRefusal(const QString& number) {
  QString delivery;
  // The number is copied out before finish() ends the query, and finish() runs whether or not a
  // row came. No row and an empty number both leave delivery empty, and so do not stop the
  // nullifying.
  QSqlQuery& q = modConn::Run(CustomerOrder::TakingDeliverySql(), {number});
  if (q.next()) delivery = modDB::FieldToString(q.value(0));
  q.finish();
  if (delivery.isEmpty()) return QString();
  return QStringLiteral("客戶訂購單無法作廢\r\n\r\n此訂購單已由「送貨單編號： ") + delivery +
         QStringLiteral(" 」出貨\r\n請先作廢該送貨單");
}

}  // namespace

QString frmOR_CustomerOrder::nullifyRefusal(const QString& number) { return takenRefusal(number); }

bool frmOR_CustomerOrder::nullifySteps(StepRunner& run, const QString& number, QString* refusal) {
  // Asked again after the order's own row is held: a delivery saved meanwhile has committed
  // by now.
  if (!run([&] { *refusal = takenRefusal(number); })) return false;
  // False has two meanings for the caller: with a text in *refusal, a delivery took the order;
  // from the return above, the step itself did not succeed.
  return refusal->isEmpty();
}

modConn::Fields frmOR_CustomerOrder::newHeaderColumns() { return {{QStringLiteral("IsCompleteOutOrder"), 0}}; }

namespace {

// Takes every row below the fixed ones, blank lines included, and stores the grid's own row number
// with each, so that a faulty line can be found again in the grid.
QList<CustomerOrder::GridRow> gridRows(const FlexGrid* grid) {
  QList<CustomerOrder::GridRow> rows;
  for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
    rows << CustomerOrder::GridRow{r, grid->TextMatrix(r, colProductID), grid->TextMatrix(r, colProductName),
                                   grid->TextMatrix(r, colUnitID), grid->TextMatrix(r, colQty)};
  return rows;
}

}  // namespace

QList<modConn::Fields> frmOR_CustomerOrder::FormSaveLines(const QString& number) {
  return CustomerOrder::Lines(gridRows(flxMain), number);
}

bool frmOR_CustomerOrder::FormSaveCheckLines() {
  const QList<CustomerOrder::GridRow> rows = gridRows(flxMain);
  // The result points into rows, so the list has to stay alive and unchanged while bad is in use;
  // passing a temporary list here would leave it dangling.
  const CustomerOrder::GridRow* bad = CustomerOrder::FirstUnreadable(rows);
  if (!bad) return true;
  // A quantity that does not read is never stored as another number: the line is pointed out.
  Modal::msgBox(QStringLiteral("單據明細不正確\r\n\r\n產品名稱：") + bad->productName + QStringLiteral("\r\n「數量： ") +
                    bad->qtyText + QStringLiteral(" 」輸入不正確"),
                Modal::Icon::Warning, QStringLiteral("儲存檢查"));
  // bad->row is the grid's row and not the place in the list; the two differ by the number of
  // fixed rows.
  flxMain->setCurrent(bad->row, colQty);
  modUI::SetFocusGrid(flxMain, false);
  return false;
}

// ---- Lines ----

void frmOR_CustomerOrder::productFilled(int Row, bool found) {
  // A code that finds no product also clears the quantity, so none stays behind on a line without
  // a product.
  if (!found) flxMain->setTextMatrix(Row, colQty, QString());
}

// Only the order's number is passed and the list is queried by it, so edits in this grid that are
// not saved yet do not appear there.
void frmOR_CustomerOrder::subFormBarcode() { frmAP_BarcodePrint::PrintByInStock(CurrentOrderID_); }
