#include "windows/documents/stock/frmOR_InStock.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

#include "base/platform/ModalSeam.h"
#include "base/run/RunState.h"
#include "data/database/modDB.h"
#include "domain/documents/shared/DocumentLines.h"
#include "domain/lookups/DomainLookups.h"
#include "domain/lookups/modDB_ZORIV.h"
#include "uikit/input/modUI.h"
#include "uikit/platform/CellEditor.h"
#include "uikit/platform/FlexGrid.h"
#include "uikit/platform/Twips.h"
#include "values/numbers/CattyTael.h"
#include "windows/documents/shared/DocumentPrint.h"

namespace {

// The grid's columns.
constexpr int colProductID = 0;
constexpr int colProductName = 1;
constexpr int colUnitName = 2;
constexpr int colUnitID = 3;
constexpr int colCost = 4;
constexpr int colOrdQty = 5;
constexpr int colStock = 6;
constexpr int colQty = 7;
constexpr int colAmount = 8;
constexpr int colNote = 9;
constexpr int colNoteID = 10;
constexpr int emptyRows = 39;
constexpr int totalsRow = 1;

DocumentForm::Setup inStockSetup() {
  DocumentForm::Setup s;
  s.formName = QStringLiteral("frmOR_InStock");
  s.designCaption = QStringLiteral("廠商入庫單");
  s.store = InStock::StoreKind();
  s.listSql = InStock::ListSql();
  s.countKeptByDatabase = true;
  s.firstNumberSql = InStock::FirstNumberSql();
  s.findSql = InStock::FindSql();
  s.findCountSql = InStock::FindCountSql();
  s.captionLineCount = true;
  s.buttons = DocumentForm::standardButtons(false);
  s.buttons.first().caption = QStringLiteral("　新增　");
  s.createdWidth = s.openedWidth = 14832;
  s.createdHeight = s.openedHeight = 9828;
  s.partnerLabel = QStringLiteral("供應廠商");
  s.partnerBoxName = QStringLiteral("txtSupplierID");
  s.partnerNameName = QStringLiteral("sspSupplierName");
  s.partnerButtonName = QStringLiteral("cmdSelectSupplier");
  s.partnerFieldType = modUI::FieldType::SupplierCode;
  s.nullifyPartnerText = QStringLiteral("廠商名稱：");
  s.nameColumn = colProductName;
  // Add mode first, then the supplier: a closed picker leaves the receipt open for a typed code.
  s.newStart = DocumentForm::NewStart::Window;
  s.partnerButtonWhileAdding = true;
  const auto right = Qt::AlignRight | Qt::AlignVCenter;
  using Cell = DocumentForm::Cell;
  using Need = DocumentForm::RowNeed;
  using Typing = DocumentForm::Typing;
  // The cost, then the quantity of the line; the quantity and the note then go down a line, to
  // its product name when it has no code. A cost is the whole number its text begins with (0
  // for a text without one); a quantity is kept as typed, for the save check to judge.
  DocumentForm::CellRole cost{Cell::Text, Need::InUse, Typing::Digits, Need::InUse,
                              QStringLiteral("txtBuffCost"), modUI::FieldType::Quantity, 6};
  cost.accept = [](const QString& typed) -> std::optional<QString> { return DocumentLines::PriceFromTyped(typed); };
  cost.next = {0, colQty};
  const DocumentForm::Next down{1, -1, Need::Coded, colProductName};
  DocumentForm::CellRole qty{Cell::Quantity, Need::InUse, Typing::Digits, Need::InUse,
                             QStringLiteral("txtBuffQty"), modUI::FieldType::WholeNumber, 6};
  qty.next = down;
  DocumentForm::CellRole note{Cell::ItemNote, Need::InUse};
  note.notePickerSql = InStock::ItemNotePickerSql();
  note.noteIdColumn = colNoteID;
  note.next = down;
  // A new line starts with a letter: a digit opens the code only over a line's code.
  s.columns = {{QStringLiteral("產品代碼"), 1200, Qt::AlignLeft | Qt::AlignVCenter, true,
                {Cell::ProductCode, Need::Any, Typing::LettersAnywhere, Need::InUse}},
               {QStringLiteral("產品名稱"), 1400, Qt::AlignLeft | Qt::AlignVCenter, false, {Cell::ProductPicker}},
               {QStringLiteral("單位"), 1100, Qt::AlignCenter},
               {QString(), 0},
               {QStringLiteral("成本"), 1000, right, true, cost},
               {QStringLiteral("目前訂量"), 1100, right},
               {QStringLiteral("目前存量"), 1100, right},
               {QStringLiteral("入庫量"), 1100, right, true, qty},
               {QStringLiteral("小計金額"), 1300, right},
               {QStringLiteral("備註"), 1500, Qt::AlignLeft | Qt::AlignVCenter, true, note},
               {QString(), 0}};
  s.emptyRows = emptyRows;
  s.amountColumn = colAmount;
  s.totalsRow = totalsRow;
  s.product.code = colProductID;
  s.product.next = colQty;
  s.product.pickerSql = InStock::ProductPickerSql();
  return s;
}

const QString kCheckTitle = QStringLiteral("儲存檢查");

}  // namespace

frmOR_InStock::frmOR_InStock(QWidget* parent) : DocumentForm(inStockSetup(), parent) {
  txtSupplierID = txtPartnerID;
  sspSupplierName = sspPartnerName;
  cmdSelectSupplier = cmdSelectPartner;
  // The supplier box also refuses, when it is left, a code that names no supplier.
  modUI::Attach(txtSupplierID, modUI::FieldType::SupplierCode)->setGrid(flxMain);
  TypingLimit::apply(txtSupplierID, modSystem_ZORIV::FixedLengthSupplierID);

  SSPanel1->setGeometry(Twips::rect(7200, 840, 1572, 372));
  txtOrderDate->setGeometry(Twips::rect(8760, 840, 1692, 372));
  cmdSelectOrderDate->setGeometry(Twips::rect(10440, 840, 372, 372));
  txtSupplierID->setGeometry(Twips::rect(1680, 1320, 1212, 396));
  SSPanel3->setGeometry(Twips::rect(7200, 1320, 1572, 372));
  sspOperatorName->setGeometry(Twips::rect(8760, 1320, 2052, 372));
  SSPanel5->setGeometry(Twips::rect(7200, 1800, 1572, 372));
  txtNote->setGeometry(Twips::rect(8760, 1800, 2052, 372));
  flxMain->setGeometry(Twips::rect(120, 2280, 11052, 7092));
  lstMain->setGeometry(Twips::rect(11280, 840, 3372, 8688));

  // The totals row stays under the headings.
  flxMain->setFixedRows(2);

  // Printed as stored: the header comes from the receipt's own row, not from the boxes.
  setPrintHandler([](const PrintedDocument& d) {
    const QString supplier =
        modDB::GetScalarString(QStringLiteral("SELECT SupplierID FROM OR_HeadInStock WHERE OrderID = ?"), {d.orderID});
    const QString date = modDB::GetScalarString(
        QStringLiteral("SELECT FORMAT(OrderDate, 'yyyy/mm/dd') FROM OR_HeadInStock WHERE OrderID = ?"), {d.orderID});
    DocumentPrint::PrintInStock({d.orderID, supplier, date, modDB_ZORIV::GetSupplierName(supplier)});
  });
  Form_Load();
  txtBuffCost = columnEditor(colCost);
  txtBuffQty = columnEditor(colQty);
}

// ---- The supplier ----

void frmOR_InStock::readSupplierUnit(const QString& code) {
  QString name;
  SupplierUnitID_ = modDB_ZORIV::GetPartnerUnit(modDB_ZORIV::TargetSupplier, code, &name);
  SupplierUnitIsCatty_ = modSystem_ZORIV::IsCattyTaelUnit(SupplierUnitID_);
}

void frmOR_InStock::startNewDocument() {
  cmdSelectPartner_Click();
  if (txtSupplierID->text().isEmpty()) modUI::SetFocusTextBox(txtSupplierID, true);
}

bool frmOR_InStock::cmdSelectPartner_Click() {
  if (!IsAddNew_) return false;
  QString code;
  if (!choosePartner(code)) return false;
  // Put in the box as the program does: its change proposes the lines, also for the
  // supplier that the box held already.
  setPartnerText(code);
  CurrentPartnerID_ = code;
  modUI::SetFocusGrid(flxMain, true);
  return true;
}

void frmOR_InStock::partnerChanged(const QString& text) {
  if (!IsAddNew_) return;
  const QString code = text.trimmed().toUpper();
  if (!modDB_ZORIV::IsExistSupplier(code)) {
    // No supplier (also while a code is being typed): no number, and the lines stay.
    sspOrderID->clear();
    return;
  }
  CurrentPartnerID_ = code;
  readSupplierUnit(code);
  LoadSupplierOrderItems();
  FlexInitialize(1);
  FlexRefreshBackColor();
}

modConn::Params frmOR_InStock::productPickerParams() const { return {CurrentPartnerID_}; }

// ---- The proposal and the amounts ----

void frmOR_InStock::LoadSupplierOrderItems() {
  FlexFillLines(InStock::ProposalSql(), {CurrentPartnerID_}, [this] {
    if (SupplierUnitIsCatty_) FlexShowCattyTael();
  });
}

void frmOR_InStock::FlexShowCattyTael() {
  for (int r = flxMain->FixedRows(); r < flxMain->Rows(); ++r) {
    if (flxMain->TextMatrix(r, colProductID).isEmpty() || !FlexRowIsCatty(r)) continue;
    for (int c : {colQty, colOrdQty, colStock}) {
      const std::optional<double> plain = InStock::ReadNumber(flxMain->TextMatrix(r, c));
      if (plain) flxMain->setTextMatrix(r, c, modSystem_ZORIV::ConvertCattyToCattyTael(*plain));
    }
  }
}

std::optional<CattyTael::Fixed> frmOR_InStock::lineAmount(int Row) const {
  return InStock::LineAmount(flxMain->TextMatrix(Row, colCost), flxMain->TextMatrix(Row, colUnitID),
                             flxMain->TextMatrix(Row, colQty));
}

QString frmOR_InStock::amountText(CattyTael::Fixed amount) const { return InStock::AmountText(amount); }

QString frmOR_InStock::totalText(const QList<std::optional<CattyTael::Fixed>>& amounts) const {
  return InStock::TotalText(amounts);
}

// ---- Saving ----

bool frmOR_InStock::FormSaveCheckHeader() {
  // A new receipt is stored only under an existing supplier's code: Ctrl+S never passes
  // through the supplier box's own check.
  if (!IsAddNew_) return true;
  const QString code = txtSupplierID->text().trimmed().toUpper();
  QString problem;
  if (code.isEmpty()) problem = QStringLiteral("「廠商代碼」尚未輸入\r\n\r\n請重新輸入");
  else if (!modDB_ZORIV::IsExistSupplier(code))
    problem = partnerMissingText(code);
  if (problem.isEmpty()) {
    CurrentPartnerID_ = code;
    return true;
  }
  Modal::msgBox(problem, Modal::Icon::Warning, kCheckTitle);
  if (txtSupplierID->isEnabled()) modUI::SetFocusTextBox(txtSupplierID, true);
  return false;
}

QList<InStock::GridRow> frmOR_InStock::gridRows() const {
  QList<InStock::GridRow> rows;
  for (int r = flxMain->FixedRows(); r < flxMain->Rows(); ++r)
    rows << InStock::GridRow{r,
                             flxMain->TextMatrix(r, colProductID),
                             flxMain->TextMatrix(r, colProductName),
                             flxMain->TextMatrix(r, colUnitID),
                             flxMain->TextMatrix(r, colCost),
                             flxMain->TextMatrix(r, colOrdQty),
                             flxMain->TextMatrix(r, colStock),
                             flxMain->TextMatrix(r, colQty),
                             flxMain->TextMatrix(r, colNoteID)};
  return rows;
}

namespace {

QSet<QString> existingProducts(const QList<InStock::GridRow>& rows) {
  QStringList codes;
  for (const InStock::GridRow& r : rows) codes << r.productID;
  return DocumentLines::ExistingProducts(codes);
}

}  // namespace

bool frmOR_InStock::FormSaveCheckLines() {
  const QList<InStock::GridRow> rows = gridRows();
  const InStock::Check check = InStock::CheckRows(rows, existingProducts(rows));
  if (check.text.isEmpty()) return true;
  // The row stays as typed, pointed at for correction.
  Modal::msgBox(check.text, Modal::Icon::Warning, kCheckTitle);
  if (check.row) flxMain->setCurrent(check.row->row, check.column);
  modUI::SetFocusGrid(flxMain, false);
  return false;
}

QList<modConn::Fields> frmOR_InStock::FormSaveLines(const QString& number) {
  const QList<InStock::GridRow> rows = gridRows();
  return InStock::Lines(rows, existingProducts(rows), number);
}

// ---- Grid ----

void frmOR_InStock::productFilled(int Row, bool found) {
  const QString code = flxMain->TextMatrix(Row, colProductID);
  if (found) {
    // The cost, the demand and the stock of the product now on the line, each in its unit:
    // never those of the product the line held before.
    const int unit = flxMain->TextMatrix(Row, colUnitID).toInt();
    const QString cost = modDB::GetScalarString(InStock::CostSql(), {code});
    flxMain->setTextMatrix(Row, colCost, cost.isEmpty() ? QStringLiteral("0") : cost);
    flxMain->setTextMatrix(Row, colOrdQty,
                           modDB::GetScalarString(InStock::OrderedInUnitSql(), {CurrentPartnerID_, code, unit}));
    flxMain->setTextMatrix(Row, colStock, modDB::GetScalarString(InStock::StockInUnitSql(), {unit, unit, code}));
  } else {
    for (int c : {colQty, colOrdQty, colStock}) flxMain->setTextMatrix(Row, c, QString());
  }
  GridGrowth(Row);
  FlexRefreshRowAmount(Row);
  FlexRefreshSubTotal();
}
