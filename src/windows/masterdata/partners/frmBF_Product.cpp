/*
 * Shows, edits, checks and deletes products on top of MasterDataForm, which handles the columns
 * bound in the constructor. Price, cost, unit and category are not bound: showRecord fills them,
 * FormClear resets them and recordColumns hands them back for the save, so a change to one of
 * these fields usually touches all three. The supplier box drives its name label through
 * textChanged, whether the code is typed, picked or loaded. Before a save FormSaveCheck tests the
 * entries and, for an existing product, asks ProductRules about the unit. A deletion runs its rule
 * and the delete in one transaction and reports a refusal afterwards.
 */
#include "windows/masterdata/partners/frmBF_Product.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>

#include "base/platform/ModalSeam.h"
#include "base/run/RunState.h"
#include "data/database/StepRunner.h"
#include "data/database/modDB.h"
#include "domain/lookups/DomainLookups.h"
#include "domain/lookups/modDB_ZORIV.h"
#include "domain/masterdata/partners/ProductPrices.h"
#include "domain/masterdata/partners/ProductRules.h"
#include "uikit/input/modUI.h"
#include "uikit/pickers/modUI_ZORIV.h"
#include "uikit/platform/Twips.h"
#include "uikit/platform/WindowCore.h"

namespace {

const QString kBreak = QStringLiteral("\r\n");

// Collects the settings in which this window differs from other master-data windows; the base
// constructor receives them before any widget of this window exists.
MasterDataForm::Setup productSetup() {
  MasterDataForm::Setup s;
  s.designCaption = QStringLiteral("產品主檔");
  s.table = QStringLiteral("BF_Product");
  s.keyColumn = QStringLiteral("ProductID");
  s.nameColumn = QStringLiteral("ProductName");
  // Read a page at a time in the order of the code, as the list is scrolled.
  s.listSql = QStringLiteral("SELECT ProductID || '：' || ProductName AS ListField, ProductID FROM BF_Product");
  s.pagedList = true;
  // Whichever product the server reads first.
  s.firstKeySql = QStringLiteral("SELECT ProductID FROM BF_Product LIMIT 1");
  // The keys are the names of the commands whose tool tips are replaced.
  s.toolTips = {{QStringLiteral("AddNew"), QStringLiteral("新增一筆產品主檔（快速鍵：Ctrl + N）")},
                {QStringLiteral("Modify"), QStringLiteral("修改目前的產品資料（快速鍵：F2）")},
                {QStringLiteral("Delete"), QStringLiteral("刪除目前這筆產品資料（快速鍵：Delete）")}};
  s.addCaptionKeepsShown = false;
  s.trimName = false;           // the name is stored as typed
  s.deletedShowsName = false;   // "已刪除 [code] "
  s.addAudit = false;           // products record their modifications only
  s.checkTitle = QStringLiteral("儲存檢核");
  return s;
}

}  // namespace

frmBF_Product::frmBF_Product(QWidget* parent) : MasterDataForm(productSetup(), parent) {
  setObjectName(QStringLiteral("frmBF_Product"));
  setFixedSize(Twips::px(12108), Twips::px(7764));
  lstMain->setGeometry(Twips::rect(9360, 720, 2652, 6960));
  QFrame* panel = editPanel();
  // The panel starts at 720 twips, level with the list; the coordinates of the fields below are
  // relative to the panel, not to the window.
  panel->setGeometry(Twips::rect(0, 720, 9252, 6852));
  // The tabbed container the edit panel lies on: one page, the fields over it.
  SSTab1 = new QTabWidget(panel);
  SSTab1->setObjectName(QStringLiteral("SSTab1"));
  // With its tab bar hidden the single page serves only as a background.
  SSTab1->tabBar()->hide();
  SSTab1->addTab(new QWidget, QString());
  SSTab1->setGeometry(0, 0, panel->width(), panel->height());
  // The tab widget and the fields are children of the same panel, so it is sent to the bottom of
  // the stack to keep it from covering them.
  SSTab1->lower();

  const QFont boxFont(QStringLiteral("新細明體"), 12);
  QFont codeFont(QStringLiteral("Arial"), 12);
  auto label = [this](const char* name, const QString& text, int left, int top) {
    return addLabel(name, text, left, top, 1452);
  };
  auto box = [this](const char* name, const QFont& font, int left, int top, int width, int maxLength) {
    return addTextBox(name, font, left, top, width, maxLength);
  };
  auto combo = [panel](const char* name, int left, int top, int width) {
    auto* c = new QComboBox(panel);
    c->setObjectName(QString::fromLatin1(name));
    c->setGeometry(Twips::rect(left, top, width, 384));
    return c;
  };
  QPalette blue;
  blue.setColor(QPalette::Text, QColor(0, 0, 255));

  label("lblProductID", QStringLiteral("產品代碼"), 120, 480);
  // The typing limit is the fixed code length, so a code can be too short but not too long;
  // FormSaveCheck catches the short one.
  txtProductID = box("txtProductID", codeFont, 1680, 480, 1572, modSystem_ZORIV::FixedLengthProductID);
  txtProductID->setPalette(blue);
  label("lblProductName", QStringLiteral("產品名稱"), 120, 960);
  txtProductName = box("txtProductName", boxFont, 1680, 960, 1572, 6);
  label("lblSupplierID", QStringLiteral("供應商"), 120, 1440);
  txtSupplierID = box("txtSupplierID", codeFont, 1680, 1440, 1572, modSystem_ZORIV::FixedLengthSupplierID);
  txtSupplierID->setPalette(blue);
  sspSupplierName = addLabel("sspSupplierName", QString(), 3300, 1440, 3012);
  sspSupplierName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  cmdSelectSupplier = new QPushButton(QStringLiteral("..."), panel);
  cmdSelectSupplier->setObjectName(QStringLiteral("cmdSelectSupplier"));
  cmdSelectSupplier->setGeometry(Twips::rect(6360, 1440, 372, 372));
  label("lblProductCategory", QStringLiteral("產品類別"), 120, 1920);
  cmbProductCategory = combo("cmbProductCategory", 1680, 1920, 2532);
  addLine(120, 2400, 9000);
  label("lblPrice", QStringLiteral("售價"), 120, 2520);
  txtPrice = box("txtPrice", boxFont, 1680, 2520, 1452, 6);
  txtPrice->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label("lblMeasurementUnit", QStringLiteral("計量單位"), 4800, 2520);
  cmbMeasurementUnit = combo("cmbMeasurementUnit", 6360, 2520, 1812);
  label("lblCost", QStringLiteral("成本"), 120, 3000);
  txtCost = box("txtCost", boxFont, 1680, 3000, 1452, 6);
  txtCost->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  addLine(120, 3480, 9000);
  // The display order and the default-item flag are created and bound although they are hidden, so
  // their values still travel with the record.
  label("lblSortOrder", QStringLiteral("排序值"), 120, 3600)->hide();
  txtSortOrder = box("txtSortOrder", boxFont, 1680, 3600, 1452, 4);
  txtSortOrder->hide();
  label("lblIsLoadDefaultItem", QStringLiteral("預設項目"), 120, 4080)->hide();
  sscIsLoadDefaultItem = addCheckBox("sscIsLoadDefaultItem", QStringLiteral("訂購單預設載入此產品項目"), 1680, 4080, 3012);
  sscIsLoadDefaultItem->hide();
  addLine(120, 4560, 9000);
  label("lblIsPrintBarCode", QStringLiteral("是否列印條碼"), 120, 4680);
  sscIsPrintBarCode = addCheckBox("sscIsPrintBarCode", QString(), 1680, 4680, 372);
  label("lblInActive", QStringLiteral("顯示設定"), 120, 5160);
  sscInActive = addCheckBox("sscInActive", QStringLiteral("停用此產品"), 1680, 5160, 3012);
  sscInActive->setToolTip(QStringLiteral("停用此產品可保留原有的紀錄，但在新的單據中將不會被載入"));
  label("lblNote", QStringLiteral("備註"), 120, 5640);
  txtNote = box("txtNote", boxFont, 1680, 5640, 3012, 32);

  using B = modUI::TextBoxBehaviour;
  // The code box takes only the GotFocus and KeyPress behaviours, while the supplier box takes the
  // default set and steps back to the name box. The price boxes add KeyDown.
  modUI::Attach(txtProductID, modUI::FieldType::ProductCode, B::GotFocus | B::KeyPress);
  modUI::Attach(txtSupplierID, modUI::FieldType::SupplierCode)->setPrevBox(txtProductName);
  for (QLineEdit* b : {txtPrice, txtCost}) modUI::Attach(b, modUI::FieldType::Price, B::GotFocus | B::KeyPress | B::KeyDown);
  modUI::Attach(txtSortOrder, modUI::FieldType::WholeNumber, B::GotFocus | B::KeyPress);
  modUI::SetTypingLimit(txtPrice, 6);
  modUI::SetTypingLimit(txtCost, 6);
  // The filter sees both code boxes lose the focus, which is where eventFilter trims and
  // upper-cases them.
  for (QLineEdit* b : {txtProductID, txtSupplierID}) b->installEventFilter(this);

  // Keeps currentName_ equal to the text of the box, whether it was typed or set by the program.
  connect(txtProductName, &QLineEdit::textChanged, this, [this](const QString& t) { currentName_ = t; });
  // textChanged also fires for setText, so loading a record, picking a supplier or normalising the
  // code refreshes the name label without a separate call. The lookup runs through guarded under
  // the name of this handler.
  connect(txtSupplierID, &QLineEdit::textChanged, this,
          [this](const QString& t) { guarded("txtSupplierID_Change", [&] { supplierChanged(t); }); });
  modUI::ConnectPickerButton(txtSupplierID, cmdSelectSupplier, "cmdSelectSupplier_Click",
                             [this] { return selectSupplier(); });

  setKeyBox(txtProductID);
  setNameBox(txtProductName);
  bindText(QStringLiteral("SupplierID"), txtSupplierID, true);
  bindNumber(QStringLiteral("SortOrder"), txtSortOrder, false);
  bindCheck(QStringLiteral("IsLoadDefaultItem"), sscIsLoadDefaultItem);
  bindCheck(QStringLiteral("IsPrintBarCode"), sscIsPrintBarCode);
  bindCheck(QStringLiteral("InActive"), sscInActive);
  bindTextAsTyped(QStringLiteral("Note"), txtNote);
  // The supplier and the unit are held by the save against their deletion at another workstation.
  holdNamedRow(QStringLiteral("SupplierID"), MasterRows::Kind::Supplier, txtSupplierID, &supplierMissingText);
  // The unit combo is registered here for the save even though its value is written by
  // recordColumns and not through a binding.
  holdNamedRow(QStringLiteral("MeasurementUnitID"), MasterRows::Kind::Unit, cmbMeasurementUnit, QStringLiteral("計量單位"));
  presetText(txtSortOrder, QStringLiteral("100"));
  presetComboKey(cmbMeasurementUnit, [] { return QString::number(modSystem_ZORIV::DefaultUnitID); });
  setFirstFocus(txtProductID, nullptr);
  // Comes last because everything registered above must be in place before the window loads its
  // lists and records.
  Form_Load();
}

// ---- lists ----

void frmBF_Product::loadCombos() {
  subLoadMeasurementUnit();
  subLoadProductCategory();
}

// Weight units come first, then the display order decides. The number is stored as text in the
// item data, the form in which selectKept searches for it.
void frmBF_Product::subLoadMeasurementUnit() {
  cmbMeasurementUnit->clear();
  QSqlQuery& q = modConn::Run(QStringLiteral("SELECT MeasurementUnitID, MeasurementUnitName FROM BC_MeasurementUnit "
                                             "WHERE InActive <> 1 ORDER BY SystemWeightUnit DESC, SortOrder, MeasurementUnitID"));
  while (q.next()) cmbMeasurementUnit->addItem(modDB::FieldToString(q.value(1)), modDB::FieldToString(q.value(0)));
  // Ends the statement once its rows are read, as the query object is a reference obtained from
  // modConn and not a local one.
  q.finish();
  // Qt makes the first item added to an empty combo current. Without this reset the first unit
  // would appear chosen though nobody chose it, and the check for a missing unit would pass.
  cmbMeasurementUnit->setCurrentIndex(-1);
}

// The list shows the number in full-width brackets before the name, so category 3 appears as （3）
// followed by its name; the bare number is the item data. The query in showRecord builds the same
// text and has to be changed along with this one.
void frmBF_Product::subLoadProductCategory() {
  cmbProductCategory->clear();
  QSqlQuery& q = modConn::Run(QStringLiteral(
      "SELECT ProductCategoryID, '（' || CAST(ProductCategoryID AS VARCHAR(12)) || '）' || ProductCategoryName AS ListField "
      "FROM BC_ProductCategory WHERE InActive = 0 ORDER BY SortOrder, ProductCategoryName"));
  while (q.next()) cmbProductCategory->addItem(modDB::FieldToString(q.value(1)), modDB::FieldToString(q.value(0)));
  q.finish();
  cmbProductCategory->setCurrentIndex(-1);
}

// nameSql must take the key as its single parameter and return the text to show.
void frmBF_Product::selectKept(QComboBox* box, const QVariant& key, const QString& nameSql) {
  // A NULL column shows as no choice, which recordColumns later leaves out of the save.
  if (key.isNull()) {
    box->setCurrentIndex(-1);
    return;
  }
  const QString k = modDB::FieldToString(key);
  int i = box->findData(k);
  // The key is missing from the list when its row is inactive, since the loading queries leave
  // such rows out. It is looked up by key alone and appended, and then stays in the combo until
  // the list is loaded again.
  if (i < 0) {
    const QString name = modDB::GetScalarString(nameSql, {key});
    if (!name.isEmpty()) {
      box->addItem(name, k);
      i = box->count() - 1;
    }
  }
  // If the lookup found no name either, i is still -1 and the combo shows nothing chosen.
  box->setCurrentIndex(i);
}

// ---- showing ----

void frmBF_Product::showRecord(const Recordset& rs) {
  // The base goes first and fills the bound boxes; setting the supplier code there also brings up
  // the supplier name through textChanged.
  MasterDataForm::showRecord(rs);
  // SingleText turns the stored number into the text shown, and LeadingNumber reads it back when
  // saving.
  txtPrice->setText(ProductPrices::SingleText(modDB::FieldToDouble(rs.value(QStringLiteral("Price")))));
  txtCost->setText(ProductPrices::SingleText(modDB::FieldToDouble(rs.value(QStringLiteral("Cost")))));
  // Withdrawn units and categories are fetched without an InActive condition, so an old product
  // still shows the ones it was saved with.
  selectKept(cmbMeasurementUnit, rs.value(QStringLiteral("MeasurementUnitID")),
             QStringLiteral("SELECT MeasurementUnitName FROM BC_MeasurementUnit WHERE MeasurementUnitID = ?"));
  selectKept(cmbProductCategory, rs.value(QStringLiteral("ProductCategoryID")),
             QStringLiteral("SELECT '（' || CAST(ProductCategoryID AS VARCHAR(12)) || '）' || ProductCategoryName "
                            "FROM BC_ProductCategory WHERE ProductCategoryID = ?"));
}

// Resets the unbound fields after the base has cleared its own. Price and cost start at 0 and the
// hidden default-item flag starts checked.
void frmBF_Product::FormClear() {
  MasterDataForm::FormClear();
  txtPrice->setText(QStringLiteral("0"));
  txtCost->setText(QStringLiteral("0"));
  cmbMeasurementUnit->setCurrentIndex(-1);
  cmbProductCategory->setCurrentIndex(-1);
  sscIsLoadDefaultItem->setChecked(true);
  // Cleared directly, because an already empty supplier box emits no textChanged and the label
  // would keep its text.
  sspSupplierName->clear();
}

void frmBF_Product::beginModify() {
  // The code stays; no field takes the focus.
  txtProductID->setEnabled(false);
}

// ---- the supplier box ----

void frmBF_Product::supplierChanged(const QString& text) {
  // Called for each change, so a half-typed code is looked up too; an empty box skips the database
  // and clears the name.
  sspSupplierName->setText(text.isEmpty() ? QString() : modDB_ZORIV::GetSupplierName(text));
}

// A cancelled picker returns false and leaves the box as it was. Setting the chosen code triggers
// supplierChanged, which fills in the name.
bool frmBF_Product::selectSupplier() {
  QString code;
  if (!modUI_ZORIV::SelectSupplier(code, this)) return false;
  txtSupplierID->setText(code);
  return true;
}

// Static, so that it can be handed to holdNamedRow as a plain function; FormSaveCheck uses it as
// well, and both refusals read the same.
QString frmBF_Product::supplierMissingText(const QString& code) {
  return QStringLiteral("「廠商代碼：") + code + QStringLiteral("」不正確") + kBreak + kBreak;
}

bool frmBF_Product::eventFilter(QObject* watched, QEvent* e) {
  // Unlike the partner windows, this normalises the text even when no edit is under way.
  if (e->type() == QEvent::FocusOut && (watched == txtProductID || watched == txtSupplierID)) {
    auto* box = static_cast<QLineEdit*>(watched);
    const QString t = box->text().trimmed().toUpper();
    // Written back only when different, so a code already in the right form causes no textChanged
    // and no second supplier lookup. For example " a1 " becomes "A1".
    if (t != box->text()) box->setText(t);
    // Only a new product takes its key from the box. For a saved one CurrentKey_ must go on naming
    // the record being modified.
    if (watched == txtProductID && IsAddNew()) CurrentKey_ = t;
  }
  return MasterDataForm::eventFilter(watched, e);
}

// ---- saving ----

bool frmBF_Product::FormSaveCheck() {
  // The code is judged without surrounding blanks, while the name is kept exactly as typed for the
  // duplicate search and the message.
  const QString code = txtProductID->text().trimmed();
  const QString name = txtProductName->text();
  const int length = modSystem_ZORIV::FixedLengthProductID;
  // A problem with the code is only noted at this point, because a blank name is reported ahead of
  // it. With both wrong the user first sees the name message and, once that is corrected, the code
  // message.
  QString codeProblem;
  if (code.isEmpty()) codeProblem = QStringLiteral("「產品代碼」尚未輸入，請重新輸入");
  else if (code.size() != length)
    codeProblem = QStringLiteral("「產品代碼」長度設定不正確") + kBreak + kBreak + QStringLiteral("系統限制產品代碼長度固定為 ") +
                  QString::number(length) + QStringLiteral(" 碼");
  // The name is asked for whatever the code was; its message is the one shown.
  if (name.trimmed().isEmpty()) return refuseField(QStringLiteral("「產品名稱」尚未輸入，請重新輸入"), txtProductName);
  if (!codeProblem.isEmpty()) return refuseField(codeProblem, txtProductID);
  if (cmbMeasurementUnit->currentIndex() < 0)
    return refuseField(QStringLiteral("「預設計量單位：」設定不正確，請重新輸入"), cmbMeasurementUnit);
  // Ctrl+S never leaves the supplier box: its check is made here too.
  const QString supplier = txtSupplierID->text().trimmed();
  // A product may have no supplier: an empty box passes, and only a code that is filled in must
  // exist.
  if (!supplier.isEmpty() && !modDB_ZORIV::IsExistSupplier(supplier)) return refuseField(supplierMissingText(supplier), txtSupplierID);
  // The two kinds of save part here. A new product is tested for a name already in use and is then
  // accepted; no unit check follows, as that rule compares with a product already saved.
  if (IsAddNew()) {
    const QString other =
        modDB::GetScalarString(QStringLiteral("SELECT ProductID FROM BF_Product WHERE ProductName = ? LIMIT 1"), {name});
    // Any code found means the name is taken, and the message quotes it so the user can look that
    // product up.
    if (!other.isEmpty())
      return refuseField(QStringLiteral("產品名稱已有重複") + kBreak + kBreak + QStringLiteral("您輸入的產品名稱： ") + name +
                             kBreak + QStringLiteral("請檢查產品流水編號：") + other,
                         txtProductName);
    return true;
  }
  // A saved product: its unit must agree with the documents in force that name it.
  const auto refusal = ProductRules::CheckUnitChange(CurrentKey_, cmbMeasurementUnit->currentData().toLongLong());
  // An engaged refusal carries the text to show, and the focus goes to the unit because that is
  // the field to put back.
  if (refusal) return refuseField(refusal->message, cmbMeasurementUnit);
  return true;
}

// Supplies the columns that have no binding. Price and cost are included each time, whereas unit
// and category depend on a choice.
modConn::Fields frmBF_Product::recordColumns() {
  modConn::Fields f{{QStringLiteral("Price"), ProductPrices::LeadingNumber(txtPrice->text())},
                    {QStringLiteral("Cost"), ProductPrices::LeadingNumber(txtCost->text())}};
  // A combo without a choice leaves its column as it is.
  if (cmbMeasurementUnit->currentIndex() >= 0)
    f << modConn::Field{QStringLiteral("MeasurementUnitID"), cmbMeasurementUnit->currentData().toLongLong()};
  // Since the category is not required by FormSaveCheck, this branch is skipped for a product
  // without one. Emptying the combo does not clear a stored category, because the column is then
  // absent from the save.
  if (cmbProductCategory->currentIndex() >= 0)
    f << modConn::Field{QStringLiteral("ProductCategoryID"), cmbProductCategory->currentData().toLongLong()};
  return f;
}

// ---- deleting ----

// The deletion rule sees what the delete sees: a refusal is told after the rollback.
MasterDataForm::Deletion frmBF_Product::deleteChecked(const QString& key, const QString& name) {
  // An empty name box gives an empty name for the rule's message; otherwise the name passed in is
  // used.
  const QString shownName = txtProductName->text().isEmpty() ? QString() : name;
  // Both results live outside the transaction body, so they can still be read after it has ended.
  std::optional<ProductRules::Refusal> refusal;
  bool removed = false;
  const bool done = RunTransaction([] { return context("subFormDelete"); }, [&](StepRunner& run) {
    // Clears what an earlier pass through the body may have left, so the outcome belongs to this
    // pass.
    refusal.reset();
    // A false from run means the step itself failed, which is different from a refusal. Either one
    // makes the body return false, and then the transaction is not committed.
    if (!run([&] { refusal = ProductRules::DeleteProduct(key, shownName, &removed); })) return false;
    return !refusal;
  });
  // Shown only once the transaction is over, so no lock is held while the message waits for the
  // user.
  if (refusal) Modal::msgBox(refusal->message, Modal::Icon::Warning, ProductRules::kDeletionTitle);
  if (!done) return Deletion::Refused;  // told why, or the failure was reported
  // The transaction can succeed without a row being deleted; removed, set by DeleteProduct, tells
  // the two outcomes apart for the base.
  return removed ? Deletion::Removed : Deletion::NotRemoved;
}
