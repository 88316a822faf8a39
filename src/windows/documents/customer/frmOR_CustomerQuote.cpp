/*
 * Runs a customer quotation on top of DocumentForm: quoteSetup describes the columns and editors
 * to the base class, and the overrides add the customer check, the price check and the rows to
 * save. While a quotation is being added, customerFixed_ steers the flow: the customer may be
 * picked or typed until a pick that shows a name, or the first product found, fixes it, and from
 * then on the picker refuses. The price check and the save both read the grid through gridRows, so
 * they work from the same rows.
 */
#include "windows/documents/customer/frmOR_CustomerQuote.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/platform/ModalSeam.h"
#include "base/run/RunState.h"
#include "data/database/modDB.h"
#include "domain/documents/customer/CustomerQuote.h"
#include "domain/lookups/DomainLookups.h"
#include "domain/lookups/SettlementPeriods.h"
#include "uikit/input/modUI.h"
#include "uikit/platform/CellEditor.h"
#include "uikit/platform/FlexGrid.h"
#include "windows/documents/shared/DocumentPrint.h"

namespace {

// The grid's columns.
constexpr int colProductID = 0;
constexpr int colProductName = 1;
constexpr int colUnitName = 2;
// A column with no heading and width 0: it carries the unit's ID for gridRows and is not meant to
// be seen.
constexpr int colUnitID = 3;
constexpr int colPrice = 4;
constexpr int colItemNote = 5;
constexpr int gridCols = 6;
constexpr int emptyRows = 40;

// A free function, because the base class constructor needs the finished setup before any member
// of this window exists.
DocumentForm::Setup quoteSetup() {
  DocumentForm::Setup s;
  s.formName = QStringLiteral("frmOR_CustomerQuote");
  s.designCaption = QStringLiteral("客戶報價單");
  s.store = CustomerQuote::StoreKind();
  s.listSql = CustomerQuote::ListSql();
  s.countKeptByDatabase = true;
  s.firstNumberSql = CustomerQuote::FirstNumberSql();
  s.findSql = CustomerQuote::FindSql();
  s.findCountSql = CustomerQuote::FindCountSql();
  s.buttons = DocumentForm::standardButtons(false);
  s.nameColumn = colProductName;
  // Add mode first, the customer afterwards: a closed picker leaves the quotation open.
  s.newStart = DocumentForm::NewStart::Window;
  s.partnerButtonWhileAdding = true;
  const auto right = Qt::AlignRight | Qt::AlignVCenter;
  using Cell = DocumentForm::Cell;
  using Need = DocumentForm::RowNeed;
  using Typing = DocumentForm::Typing;
  // A price in whole dollars, at least 1 and at most four digits: corrected in its editor, not
  // lost at the save; written as the stored price reads back ("0120" is 120). Entered, the
  // next line's price, or its code when it holds no product.
  DocumentForm::CellRole price{Cell::Text, Need::InUse, Typing::Digits, Need::InUse,
                               QStringLiteral("txtBuffPrice"), modUI::FieldType::Quantity, 4};
  // An empty result means the price was refused and priceAccepted has already told the user;
  // otherwise the result is the text to keep.
  price.accept = [](const QString& typed) -> std::optional<QString> {
    if (!frmOR_CustomerQuote::priceAccepted(typed)) return std::nullopt;
    return QString::number(CustomerQuote::PriceOf(typed));
  };
  price.next = {1, -1, Need::InUse, colProductID};
  // The entries stand in the order of the col constants: colPrice is 4, so the price is the fifth
  // entry. Moving one here means renumbering there.
  s.columns = {{QStringLiteral("產品代碼"), 1500, Qt::AlignLeft | Qt::AlignVCenter, true,
                {Cell::ProductCode, Need::Any, Typing::Characters}},
               {QStringLiteral("產品名稱"), 1500, Qt::AlignLeft | Qt::AlignVCenter, false, {Cell::ProductPicker}},
               {QStringLiteral("單位"), 1100},
               {QString(), 0},
               {QStringLiteral("單價"), 1000, right, true, price},
               {QStringLiteral("品項備註"), 0}};
  s.emptyRows = emptyRows;
  s.product.code = colProductID;
  s.product.next = colPrice;
  s.product.pickerSql = CustomerQuote::ProductPickerSql();
  return s;
}

// Rows without a product are passed on as well. Each carries its grid row number, so that a bad
// price can be traced back to its cell.
QList<CustomerQuote::GridRow> gridRows(const FlexGrid* grid) {
  QList<CustomerQuote::GridRow> rows;
  for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
    rows << CustomerQuote::GridRow{r, grid->TextMatrix(r, colProductID), grid->TextMatrix(r, colProductName),
                                   grid->TextMatrix(r, colUnitID), grid->TextMatrix(r, colPrice)};
  return rows;
}

}  // namespace

frmOR_CustomerQuote::frmOR_CustomerQuote(QWidget* parent) : DocumentForm(quoteSetup(), parent) {
  txtCustomerID = txtPartnerID;
  sspCustomerName = sspPartnerName;
  cmdSelectCustomer = cmdSelectPartner;
  TypingLimit::apply(txtCustomerID, modSystem_ZORIV::FixedLengthCustomerID);
  // The handler captures nothing: it prints what d carries, whatever the window's boxes show by
  // then.
  setPrintHandler([](const PrintedDocument& d) {
    DocumentPrint::PrintCustomerQuote({d.orderID, d.partnerID, d.orderDate, d.partnerName});
  });
  Form_Load();
  // Still null while Form_Load runs, so nothing called from there may use it.
  txtBuffPrice = columnEditor(colPrice);
}

// ---- Starting a quotation ----

void frmOR_CustomerQuote::startNewDocument() {
  // Cleared before the picker opens: left true by the quotation before, it would make
  // cmdSelectPartner_Click refuse at once.
  customerFixed_ = false;
  cmdSelectPartner_Click();
  // A successful pick has already moved the focus to the grid. Without a fixed customer the code
  // has to be typed, so the focus goes to its box.
  if (!customerFixed_ && txtCustomerID->isEnabled() && txtCustomerID->isVisible())
    modUI::SetFocusTextBox(txtCustomerID, true);
}

bool frmOR_CustomerQuote::cmdSelectPartner_Click() {
  if (!IsAddNew_ || customerFixed_) return false;
  QString code;
  if (!choosePartner(code)) return false;
  setPartnerText(code);
  CurrentPartnerID_ = code;
  // A pick fixes the customer only when the header ends up with both a code and a name; otherwise
  // the picker can be used again.
  if (!sspCustomerName->text().isEmpty() && !txtCustomerID->text().isEmpty()) fixCustomer();
  modUI::SetFocusGrid(flxMain, true);
  return true;
}

// Holds until startNewDocument clears the flag for the next quotation.
void frmOR_CustomerQuote::fixCustomer() {
  customerFixed_ = true;
  lockPartner();
}

// A blank code is answered without asking the database. The callers show the text under their own
// titles.
QString frmOR_CustomerQuote::customerProblem() const {
  const QString code = txtCustomerID->text();
  if (code.trimmed().isEmpty()) return QStringLiteral("「客戶代碼」尚未輸入\r\n\r\n請重新輸入");
  if (!modDB_ZORIV::IsExistCustomer(code)) return partnerMissingText(code);
  return QString();
}

QString frmOR_CustomerQuote::partnerMissingText(const QString&) const {
  return QStringLiteral("「客戶代碼」輸入不正確\r\n\r\n請重新輸入");
}

bool frmOR_CustomerQuote::readyForLines() {
  if (!IsAddNew_ || customerFixed_) return true;
  // A line's unit follows its customer: lines are typed for a customer that exists, and
  // that customer then stays.
  const QString problem = customerProblem();
  if (!problem.isEmpty()) {
    Modal::msgBox(problem, Modal::Icon::Warning, QStringLiteral("客戶代碼檢查"));
    modUI::SetFocusTextBox(txtCustomerID, true);
    return false;
  }
  // The typed code becomes the current customer here but is not fixed yet: productFilled does that
  // once a product is found, so a mistyped product code still leaves the customer open.
  CurrentPartnerID_ = txtCustomerID->text();
  return true;
}

// ---- Saving ----

bool frmOR_CustomerQuote::FormSaveCheckHeader() {
  // A new quotation is stored under its customer's code: never under none or an unknown one.
  if (!IsAddNew_) return true;
  // The same test as in readyForLines, made again so that the save does not depend on lines having
  // been typed first.
  const QString problem = customerProblem();
  if (problem.isEmpty()) return true;
  Modal::msgBox(problem, Modal::Icon::Warning, QStringLiteral("儲存檢查"));
  if (txtCustomerID->isEnabled()) modUI::SetFocusTextBox(txtCustomerID, true);
  return false;
}

bool frmOR_CustomerQuote::FormSaveCheckLines() {
  // Kept in a local because bad points to one of its rows and is read until the end of the method.
  const QList<CustomerQuote::GridRow> rows = gridRows(flxMain);
  const CustomerQuote::GridRow* bad = CustomerQuote::FirstBadPrice(rows);
  if (!bad) return true;
  // A line without a valid price is pointed out, never left out of the quotation unseen.
  Modal::msgBox(QStringLiteral("單據明細不正確\r\n\r\n產品名稱：") + bad->productName + QStringLiteral("\r\n「單價： ") +
                    bad->priceText + QStringLiteral(" 」輸入不正確"),
                Modal::Icon::Warning, QStringLiteral("儲存檢查"));
  flxMain->setCurrent(bad->row, colPrice);
  modUI::SetFocusGrid(flxMain, false);
  return false;
}

QList<modConn::Fields> frmOR_CustomerQuote::FormSaveLines(const QString& number) {
  return CustomerQuote::Lines(gridRows(flxMain), number);
}

// ---- Lines ----

bool frmOR_CustomerQuote::priceAccepted(const QString& price) {
  // Static, so that the delivery window applies the same rule to its own prices. A price of 0 is
  // refused, 1 is the lowest accepted.
  if (CustomerQuote::PriceOf(price) >= 1) return true;
  Modal::msgBox(QStringLiteral("「單價」輸入不正確\r\n\r\n請重新輸入"), Modal::Icon::Warning, QStringLiteral("單價檢查"));
  return false;
}

void frmOR_CustomerQuote::productFilled(int Row, bool found) {
  // A price left in the row would belong to the product that stood there before.
  if (!found) flxMain->setTextMatrix(Row, colPrice, QString());
  else if (IsAddNew_ && !customerFixed_) fixCustomer();
}
