/*
 * Edits measurement units on top of MasterDataForm, which handles the bound boxes, while the
 * rounding digits are shown by showRecord and written through recordColumns. The constructor
 * builds the controls, binds them to columns and loads at the end. The checkbox of the system
 * weight flag steers the rest: when it is set, beginModify locks the name and the withdrawal, and
 * both deleteAllowed and subFormDelete refuse to delete.
 */
#include "windows/masterdata/reference/frmBC_MeasurementUnit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>

#include "base/platform/ModalSeam.h"
#include "data/database/modDB.h"
#include "uikit/input/modUI.h"
#include "uikit/platform/Twips.h"

namespace {

MasterDataForm::Setup unitSetup() {
  MasterDataForm::Setup s;
  s.designCaption = QStringLiteral("計量單位");
  s.table = QStringLiteral("BC_MeasurementUnit");
  s.keyColumn = QStringLiteral("MeasurementUnitID");
  s.nameColumn = QStringLiteral("MeasurementUnitName");
  // The flag sorts downwards, so units with 1 stand before those with 0; within each group the
  // sort order decides, then the number.
  s.listSql = QStringLiteral("SELECT MeasurementUnitName AS ListField, MeasurementUnitID "
                             "FROM BC_MeasurementUnit ORDER BY SystemWeightUnit DESC, SortOrder, MeasurementUnitID");
  // The system weight units are shown only when chosen in the list.
  s.firstKeySql = QStringLiteral("SELECT MIN(MeasurementUnitID) FROM BC_MeasurementUnit WHERE SystemWeightUnit = 0");
  s.auditColumns = false;
  // The key is not typed: its box is a serial panel, and the database supplies the number.
  s.serverKey = true;
  s.addCaptionKeepsShown = false;
  s.trimName = false;  // stored as typed
  s.deletedShowsName = false;
  return s;
}

}  // namespace

frmBC_MeasurementUnit::frmBC_MeasurementUnit(QWidget* parent) : MasterDataForm(unitSetup(), parent) {
  setObjectName(QStringLiteral("frmBC_MeasurementUnit"));
  setFixedSize(Twips::px(8364), Twips::px(5676));
  QFrame* panel = editPanel();
  panel->setGeometry(Twips::rect(0, 0, 5600, 5676));
  lstMain->setGeometry(Twips::rect(5640, 840, 2532, 4368));

  QFont boxFont(QStringLiteral("新細明體"));
  boxFont.setPointSize(12);
  // The three helpers fix the left edge, 120 for captions and 1680 for fields, so a row is placed
  // by its top alone. They capture the local font by reference and must not outlive the
  // constructor.
  auto label = [this](const char* name, const QString& text, int top, int width) {
    return addLabel(name, text, 120, top, width);
  };
  auto box = [this, &boxFont](const char* name, int top, int width, int height, int maxLength) {
    return addTextBox(name, boxFont, 1680, top, width, maxLength, height);
  };
  auto check = [this](const char* name, const QString& text, int top, int width) {
    return addCheckBox(name, text, 1680, top, width);
  };
  label("lblMeasurementUnitID", QStringLiteral("流水編號"), 840, 1452);
  sspMeasurementUnitID = addSerialPanel("sspMeasurementUnitID", boxFont, 1680, 840, 1812);
  // This caption is kept in a member, as are those of the three checkboxes, because it is greyed
  // together with its field.
  sspUnitName = label("sspUnitName", QStringLiteral("單位名稱"), 1320, 1452);
  txtMeasurementUnitName = box("txtMeasurementUnitName", 1320, 1812, 372, 4);
  label("lblSortOrder", QStringLiteral("排序數值"), 1800, 1452);
  txtSortOrder = box("txtSortOrder", 1800, 1812, 372, 4);
  label("lblRoundLength", QStringLiteral("四捨五入位數"), 2280, 1452);
  cmbRoundLength = new QComboBox(panel);
  cmbRoundLength->setObjectName(QStringLiteral("cmbRoundLength"));
  cmbRoundLength->setGeometry(Twips::rect(1680, 2280, 1812, 372));
  cmbRoundLength->setFont(QFont(QStringLiteral("Arial"), 12));
  // The text of an entry is the value itself: showRecord finds the entry by its text and
  // recordColumns turns the text back into a number. An entry that is not a whole number would
  // break both.
  cmbRoundLength->addItems({"3", "2", "1", "0", "-1", "-2"});
  // Starts with nothing chosen; adding items to an empty combo box would otherwise select the
  // first, "3".
  cmbRoundLength->setCurrentIndex(-1);
  sspInActive = label("sspInActive", QStringLiteral("顯示設定"), 2760, 1572);
  sscInActive = check("sscInActive", QStringLiteral("停用此單位"), 2760, 1812);
  label("lblNote", QStringLiteral("備註"), 3240, 1452);
  txtNote = box("txtNote", 3240, 3732, 732, 4);
  addLine(120, 4080, 5280);
  sspUnitWeigth = label("sspUnitWeigth", QStringLiteral("秤重單位"), 4200, 1572);
  sscUnitWeight = check("sscUnitWeight", QStringLiteral("秤重單位"), 4200, 1812);
  sspSystemDefault = label("sspSystemDefault", QStringLiteral("預設單位"), 4680, 1572);
  sscSystemDefault = check("sscSystemDefault", QStringLiteral("系統預設秤重單位"), 4680, 2892);

  // The name takes any character as typed (no filter, so no upper-casing).
  modUI::Attach(txtMeasurementUnitName, 10, modUI::TextBoxBehaviour::GotFocus | modUI::TextBoxBehaviour::KeyDown)
      ->setNextBox(txtSortOrder);
  modUI::Attach(txtSortOrder, 44)->setPrevBox(txtMeasurementUnitName);
  // The tab order is chained pair by pair, each call starting from the box the one before ended
  // on.
  setTabOrder(txtMeasurementUnitName, txtSortOrder);
  setTabOrder(txtSortOrder, cmbRoundLength);
  setTabOrder(cmbRoundLength, sscInActive);
  setTabOrder(sscInActive, txtNote);

  setNameBox(txtMeasurementUnitName);
  // Bound as typed, like the name, for which trimming is switched off in the setup.
  bindTextAsTyped(QStringLiteral("Note"), txtNote);
  bindNumber(QStringLiteral("SortOrder"), txtSortOrder, false);
  bindCheck(QStringLiteral("InActive"), sscInActive);
  // The system flags are shown, never written.
  bindCheck(QStringLiteral("SystemWeightUnit"), sscUnitWeight, false);
  bindCheck(QStringLiteral("SystemDefaultUnit"), sscSystemDefault, false);
  // A new unit starts at sort order 100 with the rounding digits of the unit shown before.
  keepOnClear(txtSortOrder);
  presetText(txtSortOrder, QStringLiteral("100"));
  // Last, because loading shows a record and needs the controls and their bindings in place.
  Form_Load();
}

// The base shows the bound fields first; RoundLength is not bound and is set here. A stored 2
// becomes "2" and selects index 1, while a value not in the list leaves nothing chosen.
void frmBC_MeasurementUnit::showRecord(const Recordset& rs) {
  MasterDataForm::showRecord(rs);
  // Null shows as "0".
  cmbRoundLength->setCurrentIndex(cmbRoundLength->findText(QString::number(modDB::FieldToInteger(rs.value(QStringLiteral("RoundLength"))))));
}

// Greys both flags with their captions; it is called on adding and on modifying, since the flags
// are for display in either case.
void frmBC_MeasurementUnit::subFormSystemFlagDisable() {
  for (QWidget* w : {static_cast<QWidget*>(sscUnitWeight), static_cast<QWidget*>(sscSystemDefault),
                     static_cast<QWidget*>(sspUnitWeigth), static_cast<QWidget*>(sspSystemDefault)})
    w->setEnabled(false);
}

void frmBC_MeasurementUnit::beginAdd() {
  // The base goes first, so whatever it enables for editing, the two flags end up disabled.
  MasterDataForm::beginAdd();
  subFormSystemFlagDisable();
}

void frmBC_MeasurementUnit::beginModify() {
  MasterDataForm::beginModify();
  subFormSystemFlagDisable();
  // Read from the checkbox, which the user cannot change, so it tells what the shown record holds.
  if (sscUnitWeight->isChecked()) {
    // Only the sort order, the rounding digits and the note of a system weight unit change.
    for (QWidget* w : {static_cast<QWidget*>(txtMeasurementUnitName), static_cast<QWidget*>(sspUnitName),
                       static_cast<QWidget*>(sscInActive), static_cast<QWidget*>(sspInActive)})
      w->setEnabled(false);
    // The name box was just disabled and cannot take the focus, so it goes to the first box that
    // can be edited.
    modUI::SetFocusTextBox(txtSortOrder, true);
  }
}

bool frmBC_MeasurementUnit::FormSaveCheck() {
  // Trimmed only for this test: a name of blanks alone is refused, but " kg" passes and is
  // compared and stored with its blank.
  if (txtMeasurementUnitName->text().trimmed().isEmpty())
    return refuseField(QStringLiteral(" 「單位名稱」尚未輸入\r\n\r\n請重新輸入"), txtMeasurementUnitName);
  // The name as typed.
  return checkDuplicate(txtMeasurementUnitName, QStringLiteral("MeasurementUnitName"), txtMeasurementUnitName->text(),
                        QStringLiteral(" 所建檔的「計量單位」已有重複\r\n\r\n請重新輸入"));
}

// Supplies the one column that has no binding. With nothing chosen the value is 0; otherwise the
// text is converted, so "-1" gives -1.
modConn::Fields frmBC_MeasurementUnit::recordColumns() {
  // The system flags and the separator are never written here.
  const QString round = cmbRoundLength->currentIndex() < 0 ? QStringLiteral("0") : cmbRoundLength->currentText();
  return {{QStringLiteral("RoundLength"), round.toInt()}};
}

// The rule for the base form, the same one that subFormDelete explains to the user with a message.
bool frmBC_MeasurementUnit::deleteAllowed() const { return !sscUnitWeight->isChecked(); }

void frmBC_MeasurementUnit::subFormDelete() {
  // A record being added or modified cannot be deleted.
  if (IsEditing()) return;
  // Stays false on every early return, so deletion needs an explicit Yes. The base's delete runs
  // after the guarded block, not inside it.
  bool ask = false;
  guarded("subFormDeleteConfirm", [&] {
    // Nothing is asked about that the panel does not show.
    if (!syncWithList()) return;
    // Tested after the list and the panel agree, because the checkbox speaks for the record shown.
    if (sscUnitWeight->isChecked()) {
      Modal::msgBox(QStringLiteral("此為系統秤重單位，不允許刪除"), Modal::Icon::Warning, QStringLiteral("刪除錯誤"));
      return;
    }
    // Nothing shown: nothing to ask about.
    if (sspMeasurementUnitID->text().isEmpty() && txtMeasurementUnitName->text().isEmpty()) return;
    // The question stands in the title and the text is empty; No is the default button.
    ask = Modal::msgBox(QString(), Modal::Icon::Question, QStringLiteral("是否刪除"), Modal::YesNo, Modal::No) == Modal::Yes;
  });
  if (ask) MasterDataForm::subFormDelete();
}

