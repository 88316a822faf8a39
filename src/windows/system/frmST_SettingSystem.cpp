/*
 * Edits the settings shared by the whole system: the default weight unit, the separator used with
 * the catty, and the lengths of product, customer and supplier codes. The constructor builds the
 * tabs, locks the lengths that may no longer change, connects the signals and then calls
 * LoadSettings to fill in the current values. Saving runs CheckSettings first and then
 * SaveSettings, which writes everything in one transaction. The enabled state of a length box is
 * shared state: it decides whether that length is checked and whether it is written.
 */
#include "windows/system/frmST_SettingSystem.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

#include "base/errors/DbError.h"
#include "data/database/modConn.h"
#include "data/database/modDB.h"
#include "data/database/StepRunner.h"
#include "uikit/input/modUI.h"
#include "base/platform/ModalSeam.h"
#include "uikit/platform/Toolbar.h"
#include "base/run/RunState.h"

namespace {

const QString kCheckTitle = QStringLiteral("表單檢核");
const QString kSaveTitle = QStringLiteral("儲存系統設定");

// A number as the dialog reads one: surrounding spaces allowed, "." as the decimal point.
bool readNumber(const QString& text, double* value) {
  bool ok = false;
  // The C locale keeps the decimal point independent of the workstation's language. " 7.0 " reads
  // as 7, while an empty text fails.
  const double v = QLocale::c().toDouble(text.trimmed(), &ok);
  // Infinity and NaN can be parsed as numbers but have no place in a range check. The caller's
  // value is left untouched on failure.
  if (!ok || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

// Offers 2 to 12, the same range that CheckSettings enforces on typed values.
QComboBox* lengthCombo(QWidget* parent, const char* name) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QString::fromLatin1(name));
  c->setEditable(true);  // a value may also be typed
  // A typed value stays in the edit field and is not added to the list, so readers must use
  // currentText and not the index.
  c->setInsertPolicy(QComboBox::NoInsert);
  for (int i = 2; i <= 12; ++i) c->addItem(QString::number(i));
  return c;
}

}  // namespace

frmST_SettingSystem::frmST_SettingSystem(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("frmST_SettingSystem"));
  setWindowTitle(QStringLiteral("系統全域設定"));

  tlbOrder = Toolbar::create(this, QStringLiteral("tlbOrder"),
                             {{QStringLiteral("OK"), QStringLiteral("確定"), QString()},
                              {QStringLiteral("Quit"), QStringLiteral("離開"), QString()}});
  connect(Toolbar::button(tlbOrder, QStringLiteral("OK")), &QAction::triggered, this, &frmST_SettingSystem::subFormSave);
  connect(Toolbar::button(tlbOrder, QStringLiteral("Quit")), &QAction::triggered, this, &QDialog::close);

  sstSystem = new QTabWidget(this);
  sstSystem->setObjectName(QStringLiteral("sstSystem"));
  // Every tab shows whole: the dialog widens to its tabs rather than scrolling them.
  sstSystem->setUsesScrollButtons(false);

  // 1. 系統設定
  auto* system = new QWidget(sstSystem);
  auto* systemRows = new QFormLayout(system);
  cmbSystemDefaultUnit = new QComboBox(system);
  cmbSystemDefaultUnit->setObjectName(QStringLiteral("cmbSystemDefaultUnit"));
  systemRows->addRow(QStringLiteral("系統預設單位"), cmbSystemDefaultUnit);
  lblSeparateString = new QLabel(QStringLiteral("單位分隔符號"), system);
  cmbSeparateString = new QComboBox(system);
  cmbSeparateString->setObjectName(QStringLiteral("cmbSeparateString"));
  // CheckSettings and LoadSettings work with the index in this list, so the box is not editable.
  cmbSeparateString->addItems({QStringLiteral("/"), QStringLiteral("\\"), QStringLiteral("@")});  // nothing typed
  // Filling an empty box selects its first entry. Without this reset "/" would look chosen, and
  // CheckSettings could not tell that no separator was picked.
  cmbSeparateString->setCurrentIndex(-1);
  systemRows->addRow(lblSeparateString, cmbSeparateString);
  lblSeparateStringSample = new QLabel(QStringLiteral("顯示範例"), system);
  txtSeparateStringSampleValue = new QLineEdit(system);
  txtSeparateStringSampleValue->setObjectName(QStringLiteral("txtSeparateStringSampleValue"));
  txtSeparateStringSampleValue->setEnabled(false);
  systemRows->addRow(lblSeparateStringSample, txtSeparateStringSampleValue);
  lblSeparateStringSampleText = new QLabel(QStringLiteral("1台斤又15兩"), system);
  systemRows->addRow(QString(), lblSeparateStringSampleText);
  sstSystem->addTab(system, QStringLiteral("系統設定"));

  // 2. 代碼設定
  auto* codes = new QWidget(sstSystem);
  auto* codeRows = new QFormLayout(codes);
  codeRows->addRow(new QLabel(QStringLiteral("代碼長度設定"), codes));
  cmbIdLengthProduct = lengthCombo(codes, "cmbIdLengthProduct");
  cmbIdLengthCustomer = lengthCombo(codes, "cmbIdLengthCustomer");
  cmbIdLengthSupplier = lengthCombo(codes, "cmbIdLengthSupplier");
  codeRows->addRow(QStringLiteral("產品代碼"), cmbIdLengthProduct);
  codeRows->addRow(QStringLiteral("客戶代碼"), cmbIdLengthCustomer);
  codeRows->addRow(QStringLiteral("廠商代碼"), cmbIdLengthSupplier);
  sstSystem->addTab(codes, QStringLiteral("代碼設定"));

  // 3. 小數點取捨: fixed texts only.
  auto* rounding = new QWidget(sstSystem);
  auto* roundingLayout = new QVBoxLayout(rounding);
  auto* inStock = new QGroupBox(QStringLiteral("入庫單"), rounding);
  auto* inStockRows = new QFormLayout(inStock);
  inStockRows->addRow(QStringLiteral("成本"), new QLabel(QStringLiteral("四捨五入至整數位"), inStock));
  inStockRows->addRow(QStringLiteral("入庫量"), new QLabel(QStringLiteral("無條件進位至整數位"), inStock));
  roundingLayout->addWidget(inStock);
  roundingLayout->addStretch(1);
  sstSystem->addTab(rounding, QStringLiteral("小數點取捨"));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 8);
  layout->addWidget(tlbOrder);
  auto* body = new QVBoxLayout;
  body->setContentsMargins(8, 0, 8, 0);
  body->addWidget(sstSystem);
  layout->addLayout(body);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // A code length may change only while no code of that kind exists yet.
  struct Count { const char* table; QComboBox* combo; };
  // The table names are constants from this list, which is why they can be put straight into the
  // SQL text below.
  const Count counts[] = {{"BF_Product", cmbIdLengthProduct},
                          {"BF_Supplier", cmbIdLengthSupplier},
                          {"BF_Customer", cmbIdLengthCustomer}};
  StepRunner run(PaddedContext(QStringLiteral("Form_Initialize")));
  for (const Count& c : counts) {
    // If the count fails, n stays 1 and the box is locked. A count of 0 unlocks it, and a count of
    // 3 locks it.
    int n = 1;  // unknown counts as present: no length changes on a guess
    run([&] { n = modDB::GetScalarLong(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(c.table))); });
    c.combo->setEnabled(n <= 0);
  }

  // Connected before LoadSettings, so the choices made there already update the separator rows and
  // the sample.
  connect(cmbSystemDefaultUnit, &QComboBox::currentIndexChanged, this,
          [this] { subSeparateVisible(unitBoundText() == QLatin1String("5")); });
  connect(cmbSeparateString, &QComboBox::currentIndexChanged, this, &frmST_SettingSystem::subSeparateSample);
  // Picking the entry that is already current does not change the index but does send activated,
  // so the sample is refreshed then as well.
  connect(cmbSeparateString, &QComboBox::activated, this, &frmST_SettingSystem::subSeparateSample);

  LoadSettings();
}

// Returns the ID of the chosen unit as text, or an empty text when nothing is selected.
// SaveSettings relies on the empty text failing to convert to a number.
QString frmST_SettingSystem::unitBoundText() const {
  const QVariant v = cmbSystemDefaultUnit->currentData();
  return v.isValid() ? v.toString() : QString();
}

void frmST_SettingSystem::subUnitListRefresh() {
  // Emptied before the connection is opened, so after a failure the list is empty rather than
  // outdated, and SaveSettings then refuses for lack of a unit.
  cmbSystemDefaultUnit->clear();
  modConn::Guard guard;
  if (!modConn::OpenConnection()) return;
  StepRunner run(PaddedContext(QStringLiteral("subUnitListRefresh")));
  if (!run([&] {
        Recordset rs = modConn::OpenRecordset(
            QStringLiteral("SELECT MeasurementUnitID AS BoundColumn, MeasurementUnitName AS ListField FROM BC_MeasurementUnit "
                           "WHERE (SystemWeightUnit = 1) ORDER BY SortOrder, MeasurementUnitName "));
        // The name in column 1 is what the user sees; the ID in column 0 becomes the item's data,
        // as text. LoadSettings must therefore search with text too.
        for (; !rs.atEnd(); rs.moveNext())
          cmbSystemDefaultUnit->addItem(modDB::FieldToString(rs.value(1)), modDB::FieldToString(rs.value(0)));
        rs.close();
      }))
    return;
  modConn::CloseConnection();
}

void frmST_SettingSystem::LoadSettings() {
  using namespace modSystem_ZORIV;
  subUnitListRefresh();
  // A default unit that is not in the list gives -1, which leaves the box without a selection.
  cmbSystemDefaultUnit->setCurrentIndex(cmbSystemDefaultUnit->findData(QString::number(DefaultUnitID)));
  // Called explicitly because the signal is sent just when the index changes. The first unit added
  // is selected automatically, so choosing index 0 here would send nothing.
  subSeparateVisible(DefaultUnitIsCatty);
  if (DefaultUnitIsCatty) cmbSeparateString->setCurrentIndex(cmbSeparateString->findText(UnitSeparateString));
  // Sets the text and not an index, so a stored length outside 2 to 12 is shown as it is.
  cmbIdLengthProduct->setEditText(QString::number(FixedLengthProductID));
  cmbIdLengthCustomer->setEditText(QString::number(FixedLengthCustomerID));
  cmbIdLengthSupplier->setEditText(QString::number(FixedLengthSupplierID));
}

// Hiding the rows does not reset the separator, so it is still selected if the user returns to the
// catty.
void frmST_SettingSystem::subSeparateVisible(bool visible) {
  for (QWidget* w : std::initializer_list<QWidget*>{lblSeparateString, cmbSeparateString, lblSeparateStringSample,
                                                     txtSeparateStringSampleValue, lblSeparateStringSampleText})
    w->setVisible(visible);
}

// With "/" chosen the sample reads "1/15", matching the label below it: one catty and fifteen
// taels.
void frmST_SettingSystem::subSeparateSample() {
  txtSeparateStringSampleValue->setText(QStringLiteral("1") + cmbSeparateString->currentText() + QStringLiteral("15"));
}

void frmST_SettingSystem::subFormSave() {
  // CheckSettings has already told the user what is wrong, so no further message follows.
  if (!CheckSettings()) return;
  if (SaveSettings())
    Modal::msgBox(QStringLiteral("設定已完成\r\n\r\n請重新啟動系統"), Modal::Icon::Information, kSaveTitle);
  else
    Modal::msgBox(QStringLiteral("儲存失敗"), Modal::Icon::NoIcon, kSaveTitle);
}

bool frmST_SettingSystem::CheckSettings() {
  // The catty needs its separator: text written with none would run catties and taels together.
  if (unitBoundText() == QLatin1String("5") && cmbSeparateString->currentIndex() < 0) {
    Modal::msgBox(QStringLiteral("尚未設定「單位分隔符號」\r\n\r\n請重新設定"), Modal::Icon::Warning, kCheckTitle);
    // The tab is brought to the front first, as a box on a hidden tab cannot take the focus or
    // open its list.
    sstSystem->setCurrentIndex(0);
    modUI::DropDownCombo(cmbSeparateString);
    return false;
  }
  struct Length { QComboBox* combo; const char16_t* name; };
  const Length lengths[] = {{cmbIdLengthProduct, u"產品代碼"}, {cmbIdLengthCustomer, u"客戶代碼"},
                            {cmbIdLengthSupplier, u"廠商代碼"}};
  for (const Length& l : lengths) {
    // A locked length cannot be corrected here and is not written, so its value must not block the
    // saving of the other settings.
    if (!l.combo->isEnabled()) continue;
    const QString name = QString::fromUtf16(l.name);
    double v = 0;
    QString text;
    // The value is rounded before the range check, with halves going to the even number: "1.5" and
    // "2.5" both give 2 and pass, "12.4" gives 12 and passes, "12.6" gives 13 and is refused.
    if (!readNumber(l.combo->currentText(), &v)) text = QStringLiteral("「") + name + QStringLiteral("」長度設定不正確");
    else if (const double whole = std::nearbyint(v); whole < 2 || whole > 12)
      text = QStringLiteral("「") + name + QStringLiteral("」長度設定應介於 2 至 12 之間");
    if (!text.isEmpty()) {
      Modal::msgBox(text, Modal::Icon::Warning, kCheckTitle);
      sstSystem->setCurrentIndex(1);
      l.combo->setFocus();
      return false;
    }
  }
  return true;
}

// Expects CheckSettings to have passed. The unit and the lengths are read from the dialog before
// the transaction starts, so a retry writes the same values.
bool frmST_SettingSystem::SaveSettings() {
  const QString bound = unitBoundText();
  bool isNumber = false;
  // Fails on the empty text that unitBoundText returns when no unit is selected; nothing has been
  // written by then.
  const int unit = bound.toInt(&isNumber);
  if (!isNumber) {
    Modal::msgBox(QStringLiteral("「系統預設單位：") + bound + QStringLiteral("」不正確"), Modal::Icon::NoIcon, kSaveTitle);
    return false;
  }
  // What the dialog shows, and nothing else: the decimals of quantities and amounts are
  // not on it and stay as they are.
  modConn::Fields lengths;
  const QPair<QComboBox*, const char*> columns[] = {{cmbIdLengthProduct, "FixedLengthProductID"},
                                                    {cmbIdLengthCustomer, "FixedLengthCustomerID"},
                                                    {cmbIdLengthSupplier, "FixedLengthSupplierID"}};
  for (const auto& c : columns) {
    double v = 0;
    // Rounds exactly as CheckSettings does, so the number stored is the one that was checked.
    // Locked boxes add no column.
    if (c.first->isEnabled() && readNumber(c.first->currentText(), &v))
      lengths << modConn::Field{QString::fromLatin1(c.second), int(std::nearbyint(v))};
  }

  // One transaction: exactly one unit is the default afterwards, and a failure anywhere
  // leaves every setting as it was (rolled back before its report; retry runs it all again).
  return RunTransaction([] { return PaddedContext(QStringLiteral("SaveSettings")); }, [&](StepRunner& run) {
    // Both counts are local to the transaction body, so a retry starts afresh. settingsRows begins
    // at 1 because the last update is left out when all three lengths are locked, and the final
    // test must still pass then.
    long chosen = 0, settingsRows = 1;
    if (!run([&] {
          // The condition on SystemWeightUnit repeats the one used to fill the list. A unit that
          // was removed or changed since then matches no row, which makes chosen 0.
          chosen = modConn::ExecuteSQL(QStringLiteral("UPDATE BC_MeasurementUnit SET SystemDefaultUnit = 1 "
                                                      "WHERE MeasurementUnitID = ? AND SystemWeightUnit = 1"),
                                       {unit});
        }))
      return false;
    if (!run([&] {
          // Clears the mark on all other units, so the new default is the single one left.
          modConn::ExecuteSQL(QStringLiteral("UPDATE BC_MeasurementUnit SET SystemDefaultUnit = 0 WHERE MeasurementUnitID <> ?"),
                              {unit});
        }))
      return false;
    // The separator belongs to the catty's row alone and is left as it is for other units. This
    // constant must name the same unit as the text "5" compared in the constructor and in
    // CheckSettings, or the separator could be asked for without being stored.
    if (unit == modSystem_ZORIV::CattyUnitID &&
        !run([&] {
          modConn::ExecuteSQL(QStringLiteral("UPDATE BC_MeasurementUnit SET UnitSeparateString = ? WHERE MeasurementUnitID = ?"),
                              {cmbSeparateString->currentText(), int(modSystem_ZORIV::CattyUnitID)});
        }))
      return false;
    // UpdateRow is not called with an empty column list. The row with ID 1 is expected to exist;
    // if it is missing, settingsRows becomes 0 and the save counts as failed.
    if (!lengths.isEmpty() &&
        !run([&] { settingsRows = modConn::UpdateRow(QStringLiteral("SS_SystemSetting"), lengths, {{QStringLiteral("ID"), 1}}); }))
      return false;
    // A unit that is gone, or a settings row that is missing, wrote nothing: not saved.
    return !run.skipped() && chosen == 1 && settingsRows == 1;
  });
}

// Esc takes the same path as the toolbar's Quit button; other keys keep their usual handling in
// QDialog.
void frmST_SettingSystem::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QDialog::keyPressEvent(e);
}
