/*
 * Runs a delivery note that can be filled from a customer's order. The path is customer, order,
 * lines: choosing a customer opens the order picker, and an order picked or typed goes through
 * takeCustomerOrder, which loads its lines into the grid. There orderCustomer_ and takenOrder_
 * record whose order was loaded and which one. While a delivery is being added, a different
 * customer drops the order with its lines, and a save is refused when the order box names another
 * order than the loaded one. Prices, amounts and stored lines are worked out by OutOrder from the
 * grid's text.
 */
#include "windows/documents/customer/frmOR_OutOrder.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>

#include "base/platform/ModalSeam.h"
#include "base/run/RunState.h"
#include "data/database/modDB.h"
#include "domain/lookups/DomainLookups.h"
#include "domain/lookups/SettlementPeriods.h"
#include "uikit/input/modUI.h"
#include "uikit/pickers/frmAP_ModSelectItem.h"
#include "uikit/pickers/frmAP_ModSelectRecord.h"
#include "uikit/pickers/modUI_ZORIV.h"
#include "uikit/platform/CellEditor.h"
#include "uikit/platform/FlexGrid.h"
#include "uikit/platform/Twips.h"
#include "values/numbers/CattyTael.h"
#include "windows/documents/customer/frmOR_CustomerQuote.h"
#include "windows/documents/shared/DocumentPrint.h"

namespace {

// The grid's columns.
constexpr int colProductID = 0;
// The numbers are positions in the s.columns list of outOrderSetup; both have to change together.
constexpr int colProductName = 1;
constexpr int colUnitName = 2;
constexpr int colUnitID = 3;
constexpr int colPrice = 4;
constexpr int colOrdQty = 5;
constexpr int colStock = 6;
constexpr int colQty = 7;
constexpr int colAmount = 8;
constexpr int colNote = 9;
// Zero width: the note picker writes the note's ID here, and gridRows hands this ID to the save,
// not the text shown in colNote.
constexpr int colNoteID = 10;
constexpr int cols = 11;
constexpr int emptyRows = 39;
// Row 0 holds the headings and row 1 the totals, so the first line is grid row 2. The
// constructor's two fixed rows must agree with this.
constexpr int totalsRow = 1;

DocumentForm::Setup outOrderSetup() {
  DocumentForm::Setup s;
  s.formName = QStringLiteral("frmOR_OutOrder");
  s.designCaption = QStringLiteral("客戶送貨單");
  s.store = OutOrder::StoreKind();
  s.listSql = OutOrder::ListSql();
  s.countKeptByDatabase = true;
  s.firstNumberSql = OutOrder::FirstNumberSql();
  s.findSql = OutOrder::FindSql();
  s.findCountSql = OutOrder::FindCountSql();
  s.captionLineCount = true;
  s.buttons = DocumentForm::standardButtons(false);
  s.printShortcut = false;
  s.createdWidth = 14352;
  s.createdHeight = 9444;
  s.openedWidth = 14448;
  s.openedHeight = 9828;
  s.nameColumn = colProductName;
  // Add mode first, then the customer and its order.
  s.newStart = DocumentForm::NewStart::Window;
  s.partnerButtonWhileAdding = true;
  const auto right = Qt::AlignRight | Qt::AlignVCenter;
  using Cell = DocumentForm::Cell;
  using Need = DocumentForm::RowNeed;
  using Typing = DocumentForm::Typing;
  // Along a line: the price, the quantity, the note, then the next line's code. A price shown
  // grouped ("1,200") is read as the whole number it shows; as the quotation's, it is whole
  // dollars, at least 1, corrected in its editor rather than at the save.
  DocumentForm::CellRole price{Cell::Text, Need::InUse, Typing::Digits, Need::Coded,
                               QStringLiteral("txtBuffPrice"), modUI::FieldType::Quantity, 6};
  // The inner price is the text under test, not the cell role of the same name. "1,200" is checked
  // as 1200 and then written back through ShownPrice; an empty result means the user has already
  // been told.
  price.accept = [](const QString& typed) -> std::optional<QString> {
    const QString price = OutOrder::PriceFromTyped(typed);
    if (!frmOR_CustomerQuote::priceAccepted(price)) return std::nullopt;
    return OutOrder::ShownPrice(price);
  };
  // The first number counts rows downwards: 0 stays on the line, while the 1 given for the note
  // below goes to the next line.
  price.next = {0, colQty};
  DocumentForm::CellRole qty{Cell::Quantity, Need::InUse, Typing::Digits, Need::Coded,
                             QStringLiteral("txtBuffQty"), modUI::FieldType::Quantity, 6};
  qty.next = {0, colNote};
  DocumentForm::CellRole note{Cell::ItemNote, Need::InUse};
  note.notePickerSql = OutOrder::ItemNotePickerSql();
  note.noteIdColumn = colNoteID;
  note.next = {1, colProductID};
  // Every column within the grid's frame, beside its vertical scroll bar: 備註 shows whole and
  // the code never scrolls out of view.
  s.columns = {{QStringLiteral("產品代碼"), 1200, Qt::AlignLeft | Qt::AlignVCenter, true,
                {Cell::ProductCode, Need::Any, Typing::Characters}},
               {QStringLiteral("產品名稱"), 1500, Qt::AlignLeft | Qt::AlignVCenter, false, {Cell::ProductPicker}},
               {QStringLiteral("單位"), 1000, Qt::AlignCenter},
               {QString(), 0},
               {QStringLiteral("售價"), 1000, right, true, price},
               {QStringLiteral("單據訂量"), 1000, right},
               {QStringLiteral("目前存量"), 1000, right},
               {QStringLiteral("出貨量"), 1000, right, true, qty},
               {QStringLiteral("小計金額"), 1200, right},
               {QStringLiteral("備註"), 1400, Qt::AlignLeft | Qt::AlignVCenter, true, note},
               {QString(), 0}};
  s.emptyRows = emptyRows;
  s.amountColumn = colAmount;
  s.totalsRow = totalsRow;
  s.product.code = colProductID;
  s.product.next = colPrice;
  s.product.pickerSql = OutOrder::ProductPickerSql();
  return s;
}

QFont boxFont() {
  QFont f(QStringLiteral("Arial"));
  f.setPointSize(12);
  return f;
}

// A picker is disposed on every way out of the procedure that made it.
template <class Picker>
struct Disposer {
  // A reference, so the Disposer must be declared after its picker: locals are destroyed in
  // reverse order, and Dispose then still finds the picker alive.
  Picker& p;
  ~Disposer() { p.Dispose(); }
};

const QString kCheckTitle = QStringLiteral("儲存檢查");

}  // namespace

frmOR_OutOrder::frmOR_OutOrder(QWidget* parent) : DocumentForm(outOrderSetup(), parent) {
  txtCustomerID = txtPartnerID;
  sspCustomerName = sspPartnerName;
  cmdSelectCustomer = cmdSelectPartner;
  // Enter in the customer box is the window's own: the shared handling, then the order picker.
  modUI::Attach(txtCustomerID, modUI::FieldType::CustomerCode,
                modUI::TextBoxBehaviour::GotFocus | modUI::TextBoxBehaviour::KeyPress);
  TypingLimit::apply(txtCustomerID, modSystem_ZORIV::FixedLengthCustomerID);

  SSPanel4 = addPanel(QStringLiteral("SSPanel4"), QStringLiteral("訂單編號"), 120, 1800, 1572, 372);
  txtCustomerOrderID = new QLineEdit(this);
  txtCustomerOrderID->setObjectName(QStringLiteral("txtCustomerOrderID"));
  txtCustomerOrderID->setFont(boxFont());
  txtCustomerOrderID->setGeometry(Twips::rect(1680, 1800, 2052, 372));
  // An order chosen, its lines are what comes next.
  modUI::Attach(txtCustomerOrderID, modUI::FieldType::FreeCode,
                modUI::TextBoxBehaviour::GotFocus | modUI::TextBoxBehaviour::KeyPress)
      ->setGrid(flxMain);
  TypingLimit::apply(txtCustomerOrderID, 12);
  // Without the filter, Enter would not load the order and leaving the box would not check it.
  txtCustomerOrderID->installEventFilter(this);
  cmdSelectCustomerOrder = new QPushButton(QStringLiteral("..."), this);
  cmdSelectCustomerOrder->setObjectName(QStringLiteral("cmdSelectCustomerOrder"));
  cmdSelectCustomerOrder->setGeometry(Twips::rect(3720, 1800, 372, 372));
  placeControls();

  modUI::ConnectPickerButton(txtCustomerOrderID, cmdSelectCustomerOrder, "cmdSelectCustomerOrder_Click",
                             [this] { return cmdSelectCustomerOrder_Click(); });

  // The totals row stays under the headings.
  flxMain->setFixedRows(2);
  setPrintHandler([](const PrintedDocument& d) {
    DocumentPrint::PrintOutOrder({d.orderID, d.partnerID, d.orderDate, d.partnerName});
  });
  // Called once the order box and its button exist, because subFormClear, showHeader and
  // lockPartner use them without a null test.
  Form_Load();
  // Both editor pointers are null until Form_Load has returned.
  txtBuffPrice = columnEditor(colPrice);
  txtBuffQty = columnEditor(colQty);
}

void frmOR_OutOrder::placeControls() { placeBesideList(2292, 2052); }

// ---- Header ----

void frmOR_OutOrder::subFormClear() {
  DocumentForm::subFormClear();
  txtCustomerOrderID->clear();
  // The markers go with the box. A leftover takenOrder_ would let the same number, typed into the
  // next delivery, pass the save check although its lines were not loaded.
  orderCustomer_.clear();
  takenOrder_.clear();
}

void frmOR_OutOrder::showHeader(const Recordset& rs) {
  DocumentForm::showHeader(rs);
  txtCustomerOrderID->setText(modDB::FieldToString(rs.value(QStringLiteral("CustomerOrderID"))));
  // A stored delivery counts as loaded: takenOrder_ equals the box, so the comparison in
  // FormSaveCheckHeader passes when it is saved again.
  orderCustomer_ = CurrentPartnerID_;
  takenOrder_ = txtCustomerOrderID->text().trimmed();
}

void frmOR_OutOrder::lockPartner() {
  DocumentForm::lockPartner();
  // The customer and the customer order of a saved delivery are fixed.
  txtCustomerOrderID->setEnabled(false);
  cmdSelectCustomerOrder->setEnabled(false);
}

void frmOR_OutOrder::startNewDocument() {
  // A new delivery owes nothing to the document shown before it: no customer, no order.
  CurrentPartnerID_.clear();
  orderCustomer_.clear();
  // The focus is set before the picker opens. A choice moves it on to the grid; a closed picker
  // does not.
  modUI::SetFocusTextBox(txtCustomerID);
  // No customer chosen leaves the window in add mode with an empty customer box.
  cmdSelectPartner_Click();
}

void frmOR_OutOrder::partnerChanged(const QString&) {
  // The lines of an order belong to its customer: another customer drops them.
  if (!IsAddNew_ || txtCustomerOrderID->text().isEmpty()) return;
  // takeCustomerOrder keeps orderCustomer_ trimmed and in upper case, so " a01" still counts as
  // "A01" and keeps the lines. For an order typed but not loaded, orderCustomer_ is empty, and
  // entering a customer code drops the number.
  if (txtCustomerID->text().trimmed().toUpper() == orderCustomer_) return;
  dropCustomerOrder();
}

// Returns true when the key is used up. Enter is; Backspace and the arrows get the shared handling
// and then still reach the box; other keys pass straight through.
bool frmOR_OutOrder::txtCustomerID_KeyDown(QKeyEvent* e) {
  const int key = e->key();
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  if (!enter && key != Qt::Key_Backspace && key != Qt::Key_Left && key != Qt::Key_Right) return false;
  // The window may be gone when the shared handling returns. The pointer is then null, and no
  // member may be touched any more.
  QPointer<frmOR_OutOrder> self = this;
  modUI::TextBoxKeyDown(key, e->modifiers(), modUI::FieldType::CustomerCode, txtCustomerID, nullptr, nullptr, nullptr,
                        QString(), flxMain);
  if (!self) return true;
  if (!enter) return false;
  const QString code = txtCustomerID->text().trimmed().toUpper();
  // Enter on an unknown code, or outside editing, opens no order picker but is still used up.
  if (IsEditing_ && modDB_ZORIV::IsExistCustomer(code)) {
    // Set first, because the order picker lists the orders of CurrentPartnerID_.
    CurrentPartnerID_ = code;
    guarded("txtCustomerID_KeyDown", [this] { cmdSelectCustomerOrder_Click(); });
  }
  return true;
}

bool frmOR_OutOrder::cmdSelectPartner_Click() {
  QString code;
  {
    // The block ends the customer picker before the order picker opens, so only the chosen code
    // outlives it.
    frmAP_ModSelectRecord picker(this);
    Disposer<frmAP_ModSelectRecord> disposer{picker};
    picker.setSelectCommandText(OutOrder::CustomerPickerSql());
    picker.Show();
    if (picker.Selected()) code = picker.SelectValue();
  }
  // A picker closed without a choice changes nothing: customer, order and lines stay as they were.
  if (code.isEmpty()) return false;
  CurrentPartnerID_ = code;
  setPartnerText(code);
  // The result is left aside: a customer chosen without an order is still a choice, and the method
  // returns true.
  cmdSelectCustomerOrder_Click();
  modUI::SetFocusGrid(flxMain, true);
  return true;
}

// Three ways out. With no open order for the customer, the order shown and its lines are dropped;
// with orders listed but none chosen, everything stays; with one chosen, its lines are loaded.
// Only the last returns true.
bool frmOR_OutOrder::cmdSelectCustomerOrder_Click() {
  QString taken;
  bool none = false;
  {
    frmAP_ModSelectItem picker(this);
    Disposer<frmAP_ModSelectItem> disposer{picker};
    picker.ShowSelect(OutOrder::OpenOrdersSql(), QStringLiteral("選擇客戶訂購單"), false, {CurrentPartnerID_});
    none = picker.RecordCount() == 0;
    if (!none && picker.SelectedCount() > 0) taken = picker.SelectedValue(0);
  }
  if (none) dropCustomerOrder();
  else if (!taken.isEmpty()) takeCustomerOrder(taken);
  return !taken.isEmpty();
}

void frmOR_OutOrder::takeCustomerOrder(const QString& number) {
  txtCustomerOrderID->setText(number);
  orderCustomer_ = CurrentPartnerID_.trimmed().toUpper();
  // Trimmed, because the save check compares it with the trimmed text of the box.
  takenOrder_ = number.trimmed();
  LoadCustomerOrderItems(number);
}

// Box, markers and lines go together, so that no line outlives the order it came from.
void frmOR_OutOrder::dropCustomerOrder() {
  txtCustomerOrderID->clear();
  orderCustomer_.clear();
  takenOrder_.clear();
  FlexInitialize(0);
  FlexRefreshBackColor();
}

// Returns an empty text when the order can be used. Existence is tested first, since an unknown
// number has no owner to compare. The owner must equal CurrentPartnerID_ exactly, so callers need
// that field up to date.
QString frmOR_OutOrder::customerOrderProblem(const QString& number) {
  const QString head = QStringLiteral("客戶訂購單之單據代碼不正確\r\n\r\n此「單據代碼： ") + number;
  if (modDB::GetScalarLong(OutOrder::ActiveOrderCountSql(), {number}) <= 0)
    return head + QStringLiteral(" 」不存在，或者已作廢\r\n請重新輸入");
  const QString owner = modDB::GetScalarString(OutOrder::OrderCustomerSql(), {number});
  if (owner != CurrentPartnerID_)
    return head + QStringLiteral(" 」不屬於目前所選定的客戶\r\n目前的單據客戶代碼：") + CurrentPartnerID_ +
           QStringLiteral("\r\n客戶訂購單客戶代碼：") + owner;
  return QString();
}

bool frmOR_OutOrder::txtCustomerOrderID_Validate() {
  const QString number = txtCustomerOrderID->text().trimmed();
  // An empty box is valid, as a delivery needs no order. The flag answers a second call made while
  // the message is still open, so that one wrong number does not raise a second message.
  if (validatingOrder_ || number.isEmpty()) return true;
  const QString problem = customerOrderProblem(number);
  if (problem.isEmpty()) return true;
  // Stays set until the focus is back in the box, because both the message and the refocusing can
  // cause focus changes that ask for this check again.
  validatingOrder_ = true;
  Modal::msgBox(problem, Modal::Icon::Warning, QStringLiteral("客戶訂購單據代碼欄位檢核"));
  modUI::SetFocusTextBox(txtCustomerOrderID, true);
  validatingOrder_ = false;
  return false;
}

void frmOR_OutOrder::txtCustomerOrderID_KeyDown() {
  const QString number = txtCustomerOrderID->text().trimmed();
  if (number.isEmpty()) {
    // The focus moves on only after a choice; a closed picker leaves it in the empty box.
    if (cmdSelectCustomerOrder_Click()) modUI::MoveOnAfterChoice(txtCustomerOrderID);
    return;
  }
  // The number is checked before its lines come in.
  if (!txtCustomerOrderID_Validate()) return;
  // Enter on the number already loaded reads its lines into the grid again.
  takeCustomerOrder(number);
}

bool frmOR_OutOrder::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    const int key = k->key();
    // The result is returned directly, so key presses in the customer box do not reach
    // DocumentForm::eventFilter from here.
    if (watched == txtCustomerID) return txtCustomerID_KeyDown(k);
    if (watched == txtCustomerOrderID && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
      guarded("txtCustomerOrderID_KeyDown", [this] { txtCustomerOrderID_KeyDown(); });
      return true;
    }
  }
  if (watched == txtCustomerOrderID && e->type() == QEvent::FocusOut) {
    // Switching to another window or opening a popup does not count as leaving the box, so neither
    // starts the check.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
    // Checked once the focus has moved, so that the message and the focus put back do not
    // run inside the focus change itself.
    if (IsEditing_ && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
      QMetaObject::invokeMethod(
          this,
          [this] {
            // Tested again because editing may have ended, or the box may have been locked,
            // between the focus change and this queued call.
            if (IsEditing_ && txtCustomerOrderID->isEnabled())
              guarded("txtCustomerOrderID_Validate", [this] { txtCustomerOrderID_Validate(); });
          },
          Qt::QueuedConnection);
  }
  return DocumentForm::eventFilter(watched, e);
}

// ---- Save ----

modConn::Fields frmOR_OutOrder::newHeaderColumns() {
  // Trimmed the same way as in FormSaveCheckHeader, so the number stored is the number that was
  // checked.
  return {{QStringLiteral("CustomerOrderID"), txtCustomerOrderID->text().trimmed()}};
}

QList<OutOrder::GridRow> frmOR_OutOrder::gridRows() const {
  QList<OutOrder::GridRow> rows;
  // Starts below the headings and the totals row, so the totals are not taken for a line. Each row
  // keeps its grid number for pointing out errors.
  for (int r = flxMain->FixedRows(); r < flxMain->Rows(); ++r)
    rows << OutOrder::GridRow{r,
                              flxMain->TextMatrix(r, colProductID),
                              flxMain->TextMatrix(r, colProductName),
                              flxMain->TextMatrix(r, colUnitID),
                              flxMain->TextMatrix(r, colPrice),
                              flxMain->TextMatrix(r, colOrdQty),
                              flxMain->TextMatrix(r, colQty),
                              flxMain->TextMatrix(r, colNoteID)};
  return rows;
}

// The codes of all rows go into one lookup. The line check and the save both use it, so they judge
// the rows by the same rule.
QSet<QString> frmOR_OutOrder::existingProducts(const QList<OutOrder::GridRow>& rows) const {
  QStringList codes;
  for (const OutOrder::GridRow& r : rows) codes << r.productID;
  return DocumentLines::ExistingProducts(codes);
}

bool frmOR_OutOrder::FormSaveCheckHeader() {
  // What the order box's check tests is tested again here: a delivery is stored only for an
  // existing customer and for an order in force of that customer.
  CurrentPartnerID_ = txtCustomerID->text().trimmed().toUpper();
  auto refuse = [](const QString& text, QLineEdit* box) {
    Modal::msgBox(text, Modal::Icon::Warning, kCheckTitle);
    if (box && box->isEnabled()) modUI::SetFocusTextBox(box, true);
    return false;
  };
  // The customer is tested before the order, because customerOrderProblem compares the order's
  // owner with CurrentPartnerID_.
  if (CurrentPartnerID_.isEmpty()) return refuse(QStringLiteral("「客戶代碼」尚未輸入\r\n\r\n請重新輸入"), txtCustomerID);
  if (!modDB_ZORIV::IsExistCustomer(CurrentPartnerID_))
    return refuse(partnerMissingText(CurrentPartnerID_), txtCustomerID);
  // An empty order box skips both order tests, and the delivery is saved without an order.
  const QString order = txtCustomerOrderID->text().trimmed();
  if (!order.isEmpty())
    if (const QString problem = customerOrderProblem(order); !problem.isEmpty())
      return refuse(problem, txtCustomerOrderID);
  // The lines shown must be the lines of the order that the save will mark.
  if (!order.isEmpty() && order != takenOrder_)
    return refuse(QStringLiteral("此「單據代碼： ") + order + QStringLiteral(" 」的品項尚未載入\r\n\r\n") +
                      QStringLiteral("請於「客戶訂購單」欄位按 Enter 載入品項"),
                  txtCustomerOrderID);
  return true;
}

bool frmOR_OutOrder::FormSaveCheckLines() {
  // Must live as long as bad, whose row points into this list.
  const QList<OutOrder::GridRow> rows = gridRows();
  const QSet<QString> products = existingProducts(rows);
  const OutOrder::Problem bad = OutOrder::FirstProblem(rows, products);
  if (bad.row) {
    // A row that cannot be stored as it stands is pointed out, never dropped or misread.
    QString text = QStringLiteral("單據明細不正確\r\n\r\n第 ") + QString::number(bad.row->row - flxMain->FixedRows() + 1) +
                   QStringLiteral(" 列　產品名稱：") + bad.row->productName + QStringLiteral("\r\n");
    // The quantity is the default: a problem that is neither the unit nor the price is reported,
    // and the cell selected, as one of the quantity.
    int col = colQty;
    if (bad.problem == OutOrder::RowProblem::Unit) {
      text += QStringLiteral("「單位」不正確，此列無法儲存");
      col = colUnitName;
    } else if (bad.problem == OutOrder::RowProblem::Price) {
      text += QStringLiteral("「單價： ") + bad.row->priceText + QStringLiteral(" 」輸入不正確");
      col = colPrice;
    } else {
      text += QStringLiteral("「出貨量： ") + bad.row->qtyText + QStringLiteral(" 」輸入不正確");
    }
    Modal::msgBox(text, Modal::Icon::Warning, kCheckTitle);
    flxMain->setCurrent(bad.row->row, col);
    modUI::SetFocusGrid(flxMain, false);
    return false;
  }
  // No bad row does not mean there is something to store: when every row would be left out, only a
  // header would be saved.
  if (OutOrder::KeptLines(rows, products) == 0) {
    Modal::msgBox(QStringLiteral("「單據明細」尚未輸入\r\n\r\n請輸入出貨量大於 0 的品項"), Modal::Icon::Warning, kCheckTitle);
    modUI::SetFocusGrid(flxMain, true);
    return false;
  }
  return true;
}

// Reads the grid and looks up the products afresh, by the same two calls as FormSaveCheckLines.
QList<modConn::Fields> frmOR_OutOrder::FormSaveLines(const QString& number) {
  const QList<OutOrder::GridRow> rows = gridRows();
  return OutOrder::Lines(rows, existingProducts(rows), number);
}

bool frmOR_OutOrder::FormSave() {
  // The order can change between the header check and the transaction, for example when another
  // delivery ships it, so a refusal is possible even after the check has passed. Other failures
  // get no message here.
  const bool saved = DocumentForm::FormSave();
  // Told after the transaction has been rolled back, so that no lock waits on the user.
  if (!saved && saveOutcome_ == DocumentStore::Outcome::Refused)
    Modal::msgBox(QStringLiteral("客戶訂購單無法出貨\r\n\r\n此「訂單編號： ") + txtCustomerOrderID->text().trimmed() +
                      QStringLiteral(" 」已作廢、不屬於此客戶，或者已由其它送貨單出貨\r\n本送貨單未儲存"),
                  Modal::Icon::Warning, kCheckTitle);
  return saved;
}

// ---- Grid ----

void frmOR_OutOrder::LoadCustomerOrderItems(const QString& OrderID) {
  FlexFillLines(OutOrder::OrderLinesSql(), {OrderID});
  // The caption shows the number of lines (captionLineCount), so it is refreshed after the grid
  // has been filled.
  subFormCaption();
  FlexInitialize(1);
  FlexRefreshBackColor();
}

// The unit ID goes in beside price and quantity. The result is optional, as a row may have no
// amount.
std::optional<CattyTael::Fixed> frmOR_OutOrder::lineAmount(int Row) const {
  return OutOrder::LineAmount(flxMain->TextMatrix(Row, colPrice), flxMain->TextMatrix(Row, colUnitID),
                              flxMain->TextMatrix(Row, colQty));
}

void frmOR_OutOrder::productFilled(int Row, bool found) {
  if (found) {
    // A weight product takes the customer's unit; its price and stock are in that unit.
    const QString unit = flxMain->TextMatrix(Row, colUnitID);
    // The unit cell must already be filled, since price and stock are both looked up by it; a
    // blank unit is read as 0. A price typed earlier is overwritten, while the quantity is kept.
    flxMain->setTextMatrix(Row, colPrice, modDB::GetScalarString(OutOrder::LinePriceSql(), {unit.toInt(), flxMain->TextMatrix(Row, colProductID)}));
    flxMain->setTextMatrix(Row, colStock, modDB_ZORIV::GetProductStockQty(flxMain->TextMatrix(Row, colProductID), qint16(unit.toInt())));
  } else {
    // Without a product, the quantity is emptied too, unlike when one product replaces another.
    for (int c : {colQty, colPrice, colStock}) flxMain->setTextMatrix(Row, c, QString());
  }
  GridGrowth(Row);
  // The row's amount comes before the total, so that the total is not taken from the old amount.
  FlexRefreshRowAmount(Row);
  FlexRefreshSubTotal();
}

void frmOR_OutOrder::cellDone(int row, int col) {
  // Leaving a note moves the view, not the selection: the grid's current cell, which need not be
  // the one passed in, is brought to the top. The last row has no line after it, so the view
  // stays.
  if (col == colNote && row + 1 < flxMain->Rows()) flxMain->scrollTo(flxMain->currentIndex(), QAbstractItemView::PositionAtTop);
}
