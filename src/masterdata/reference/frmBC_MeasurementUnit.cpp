/*
 * Edits the measurement units of BC_MeasurementUnit on top of MasterDataForm. The constructor
 * describes the table through unitSetup, builds the boxes in twips, binds some of them to columns
 * and loads the form last. Fields that are not bound, such as the sort order, the rounding digits
 * and the two system flags, are carried by the overrides here: showRecord fills them and
 * recordColumns returns those that may be written. A system weight unit is special throughout: its
 * name and state are locked, and it cannot be deleted.
 */
#include "masterdata/reference/frmBC_MeasurementUnit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>

#include "core/database/modDB.h"
#include "core/input/modUI.h"
#include "core/platform/ModalSeam.h"
#include "core/platform/Twips.h"

namespace {

MasterDataForm::Setup unitSetup() {
  MasterDataForm::Setup s;
  s.designCaption = QStringLiteral("計量單位");
  s.table = QStringLiteral("BC_MeasurementUnit");
  s.keyColumn = QStringLiteral("MeasurementUnitID");
  s.nameColumn = QStringLiteral("MeasurementUnitName");
  // System weight units come first in the list, then the others by sort order; the ID settles
  // ties, so the order is stable.
  s.listSql = QStringLiteral("SELECT MeasurementUnitName AS ListField, MeasurementUnitID "
                             "FROM BC_MeasurementUnit ORDER BY SystemWeightUnit DESC, SortOrder, MeasurementUnitID");
  // The system weight units are shown only when chosen in the list.
  s.firstKeySql = QStringLiteral("SELECT MIN(MeasurementUnitID) FROM BC_MeasurementUnit WHERE SystemWeightUnit = 0");
  s.auditColumns = false;
  s.serverKey = true;
  s.addCaptionKeepsShown = false;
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
  auto label = [this](const char* name, const QString& text, int top, int width) {
    return addLabel(name, text, 120, top, width);
  };
  // Here the height comes before the maximum length, while addTextBox takes them the other way
  // round. The font is captured by reference, so the helper must not outlive the constructor.
  auto box = [this, &boxFont](const char* name, int top, int width, int height, int maxLength) {
    return addTextBox(name, boxFont, 1680, top, width, maxLength, height);
  };
  auto check = [panel](const char* name, const QString& text, int top, int width) {
    auto* c = new QCheckBox(text, panel);
    c->setObjectName(QString::fromLatin1(name));
    c->setGeometry(Twips::rect(1680, top, width, 372));
    return c;
  };
  label("lblMeasurementUnitID", QStringLiteral("流水編號"), 840, 1452);
  sspMeasurementUnitID = box("sspMeasurementUnitID", 840, 1812, 372, 10);
  // The number is shown but never typed, so the box refuses both editing and focus.
  sspMeasurementUnitID->setReadOnly(true);
  sspMeasurementUnitID->setFocusPolicy(Qt::NoFocus);
  sspUnitName = label("sspUnitName", QStringLiteral("單位名稱"), 1320, 1452);
  txtMeasurementUnitName = box("txtMeasurementUnitName", 1320, 1812, 372, 4);
  label("lblSortOrder", QStringLiteral("排序數值"), 1800, 1452);
  txtSortOrder = box("txtSortOrder", 1800, 1812, 372, 4);
  label("lblRoundLength", QStringLiteral("四捨五入位數"), 2280, 1452);
  cmbRoundLength = new QComboBox(panel);
  cmbRoundLength->setObjectName(QStringLiteral("cmbRoundLength"));
  cmbRoundLength->setGeometry(Twips::rect(1680, 2280, 1812, 372));
  cmbRoundLength->setFont(QFont(QStringLiteral("Arial"), 12));
  cmbRoundLength->addItems({"3", "2", "1", "0", "-1", "-2"});
  // Nothing is chosen until a record is shown or the user picks a value; recordColumns saves 0 for
  // that state.
  cmbRoundLength->setCurrentIndex(-1);
  sspInActive = label("sspInActive", QStringLiteral("顯示設定"), 2760, 1572);
  sscInActive = check("sscInActive", QStringLiteral("停用此單位"), 2760, 1812);
  label("lblNote", QStringLiteral("備註"), 3240, 1452);
  txtNote = box("txtNote", 3240, 3732, 732, 4);
  auto* line = new QFrame(panel);
  line->setFrameShape(QFrame::HLine);
  line->setGeometry(Twips::rect(120, 4080, 5280, 30));
  sspUnitWeigth = label("sspUnitWeigth", QStringLiteral("秤重單位"), 4200, 1572);
  sscUnitWeight = check("sscUnitWeight", QStringLiteral("秤重單位"), 4200, 1812);
  sspSystemDefault = label("sspSystemDefault", QStringLiteral("預設單位"), 4680, 1572);
  sscSystemDefault = check("sscSystemDefault", QStringLiteral("系統預設秤重單位"), 4680, 2892);

  // The name and sort boxes are linked in both directions, so the two calls belong together.
  modUI::Attach(txtMeasurementUnitName, 10)->setNextBox(txtSortOrder);
  modUI::Attach(txtSortOrder, 44)->setPrevBox(txtMeasurementUnitName);
  setTabOrder(txtMeasurementUnitName, txtSortOrder);
  setTabOrder(txtSortOrder, cmbRoundLength);
  setTabOrder(cmbRoundLength, sscInActive);
  setTabOrder(sscInActive, txtNote);

  setKeyBox(sspMeasurementUnitID);
  setNameBox(txtMeasurementUnitName);
  bindText(QStringLiteral("Note"), txtNote);
  bindCheck(QStringLiteral("InActive"), sscInActive);
  // Must stay last: loading works on the boxes created and bound above.
  Form_Load();
}

void frmBC_MeasurementUnit::showRecord(const Recordset& rs) {
  MasterDataForm::showRecord(rs);
  txtSortOrder->setText(modDB::FieldToString(rs.value(QStringLiteral("SortOrder"))));
  // The stored number is looked up by its text: 2 selects the second entry. A value outside the
  // list, such as 5, finds nothing and leaves the box without a choice.
  cmbRoundLength->setCurrentIndex(cmbRoundLength->findText(QString::number(modDB::FieldToInteger(rs.value(QStringLiteral("RoundLength"))))));
  sscUnitWeight->setChecked(modDB::FieldToBoolean(rs.value(QStringLiteral("SystemWeightUnit"))));
  sscSystemDefault->setChecked(modDB::FieldToBoolean(rs.value(QStringLiteral("SystemDefaultUnit"))));
}

// The sort order and the rounding digits are kept for the next unit.
void frmBC_MeasurementUnit::FormClear() {
  MasterDataForm::FormClear();
  sscUnitWeight->setChecked(false);
  sscSystemDefault->setChecked(false);
}

// The flags can be seen but not changed here, because recordColumns does not write them. The casts
// give the check boxes and labels one common pointer type for the list.
void frmBC_MeasurementUnit::subFormSystemFlagDisable() {
  for (QWidget* w : {static_cast<QWidget*>(sscUnitWeight), static_cast<QWidget*>(sscSystemDefault),
                     static_cast<QWidget*>(sspUnitWeigth), static_cast<QWidget*>(sspSystemDefault)})
    w->setEnabled(false);
}

void frmBC_MeasurementUnit::beginAdd() {
  // FormClear leaves this box alone, so the starting value of 100 is not lost if the form is
  // cleared afterwards.
  txtSortOrder->setText(QStringLiteral("100"));
  MasterDataForm::beginAdd();
  subFormSystemFlagDisable();
}

void frmBC_MeasurementUnit::beginModify() {
  // The base form goes first, so that the boxes disabled below stay disabled whatever it enables.
  MasterDataForm::beginModify();
  subFormSystemFlagDisable();
  if (sscUnitWeight->isChecked()) {
    // Only the sort order, the rounding digits and the note of a system weight unit change.
    for (QWidget* w : {static_cast<QWidget*>(txtMeasurementUnitName), static_cast<QWidget*>(sspUnitName),
                       static_cast<QWidget*>(sscInActive), static_cast<QWidget*>(sspInActive)})
      w->setEnabled(false);
    // The name box is disabled for these units, so the focus goes to the first box that can still
    // be edited.
    modUI::SetFocusTextBox(txtSortOrder, true);
  }
}

// Spaces alone count as no name, but a name with outer spaces is accepted and compared as typed,
// so "kg" and "kg " are two different units.
bool frmBC_MeasurementUnit::FormSaveCheck() {
  if (txtMeasurementUnitName->text().trimmed().isEmpty())
    return refuseField(QStringLiteral(" 「單位名稱」尚未輸入\r\n\r\n請重新輸入"), txtMeasurementUnitName);
  // The name as typed, compared exactly on both engines (no letter case, collation or
  // trailing-space rule).
  QString sql = QStringLiteral("SELECT COUNT(*) FROM BC_MeasurementUnit WHERE MeasurementUnitName = ?");
  modConn::Params params{txtMeasurementUnitName->text()};
  const QString number = sspMeasurementUnitID->text().trimmed();
  // A unit already numbered is left out of its own search; otherwise saving unit 7 with its name
  // unchanged would find itself and be refused. With no number in the box the whole table is
  // searched.
  if (!number.isEmpty()) {
    sql += QStringLiteral(" AND MeasurementUnitID <> ?");
    params << number.toLongLong();
  }
  if (modDB::GetScalarLong(sql, params) > 0)
    return refuseField(QStringLiteral(" 所建檔的「計量單位」已有重複\r\n\r\n請重新輸入"), txtMeasurementUnitName);
  return true;
}

void frmBC_MeasurementUnit::takeKeyAndName() {
  currentKey_ = sspMeasurementUnitID->text();
  currentName_ = txtMeasurementUnitName->text();  // stored as typed
}

modConn::Fields frmBC_MeasurementUnit::recordColumns() {
  // The system flags and the separator are never written here.
  const QString round = cmbRoundLength->currentIndex() < 0 ? QStringLiteral("0") : cmbRoundLength->currentText();
  // Text that is not a number converts to 0, so an empty sort box is saved as 0.
  return {{QStringLiteral("SortOrder"), txtSortOrder->text().trimmed().toLongLong()},
          {QStringLiteral("Note"), txtNote->text()},
          {QStringLiteral("RoundLength"), round.toInt()}};
}

// Relies on the check box mirroring the record shown; it is disabled during editing, so the user
// cannot lift the ban by clearing it.
bool frmBC_MeasurementUnit::deleteAllowed() const { return !sscUnitWeight->isChecked(); }

void frmBC_MeasurementUnit::subFormDelete() {
  if (isEditing()) return;
  // Stays false unless the user answers Yes, so a refusal, an empty form or an error inside the
  // guarded step ends without deleting.
  bool ask = false;
  guarded("subFormDeleteConfirm", [&] {
    if (sscUnitWeight->isChecked()) {
      Modal::msgBox(QStringLiteral("此為系統秤重單位，不允許刪除"), Modal::Icon::Warning, QStringLiteral("刪除錯誤"));
      return;
    }
    // Nothing shown: nothing to ask about.
    if (sspMeasurementUnitID->text().isEmpty() && txtMeasurementUnitName->text().isEmpty()) return;
    // No is the default button, so pressing Enter by habit deletes nothing.
    ask = Modal::msgBox(QString(), Modal::Icon::Question, QStringLiteral("是否刪除"), Modal::YesNo, Modal::No) == Modal::Yes;
  });
  // Runs after the guarded step has ended, which keeps the base form's deletion out of the
  // confirmation's error context.
  if (ask) MasterDataForm::subFormDelete();
}

// The name is ignored and the number alone is reported: key 12 gives "已刪除 [12] ".
QString frmBC_MeasurementUnit::deletedText(const QString& key, const QString&) const {
  return QStringLiteral("已刪除 [") + key + QStringLiteral("] ");
}
