/*
 * Drives a dialog over one database table: a list chooses a record, bound boxes show it, and
 * toolbar, keys and list lead to the same add, modify, delete, save and cancel commands. Setup
 * supplies the table, columns and SQL; the bindings carry values from a row to the boxes in
 * showRecord and back in boundColumns. IsEditing_ and IsAddNew_ decide what a command may do, and
 * selecting_ keeps selections made by code from loading records. Combos must be bound before
 * Form_Load, which fills them, reads the list and shows the first record.
 */
#include "uikit/platform/MasterDataForm.h"

#include <QAbstractListModel>
#include <QAction>
#include <QCheckBox>
#include <QChildEvent>
#include <QComboBox>
#include <QSqlQuery>
#include <cmath>
#include <QShowEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QToolBar>

#include "base/errors/DbError.h"
#include "data/database/PagedQuery.h"
#include "data/database/modDB.h"
#include "data/database/StepRunner.h"
#include "uikit/input/modUI.h"
#include "uikit/platform/LockedLook.h"
#include "base/platform/ModalSeam.h"
#include "uikit/platform/Twips.h"
#include "uikit/platform/WindowCore.h"
#include "base/run/RunState.h"

namespace {

// An entry with an empty key stands for a separator, so here one falls before Cancel and one
// before Print. The other keys are what button() looks up and toolbarClicked compares.
QList<ToolButtonSpec> commonButtons() {
  return {
      {QStringLiteral("AddNew"), QStringLiteral("　新增　"), QStringLiteral("新增一筆紀錄（快速鍵：Ctrl + N）")},
      {QStringLiteral("Modify"), QStringLiteral("修改"), QStringLiteral("修改目前的紀錄（快速鍵：F2）")},
      {QStringLiteral("Delete"), QStringLiteral("刪除"), QStringLiteral("刪除目前的紀錄（快速鍵：Delete）")},
      {QString(), QString(), QString()},
      {QStringLiteral("Cancel"), QStringLiteral("取消"), QStringLiteral("取消目前的作業（快速鍵：ESC）")},
      {QStringLiteral("Save"), QStringLiteral("儲存"), QStringLiteral("儲存目前的編輯作業（快速鍵：Ctrl + S）")},
      {QString(), QString(), QString()},
      {QStringLiteral("Print"), QStringLiteral("列印"), QString()},
      {QStringLiteral("Quit"), QStringLiteral("離開"), QStringLiteral("離開此表單（快速鍵：ESC）")},
  };
}

}  // namespace

MasterDataForm::MasterDataForm(const Setup& setup, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      setup_(setup) {
  // Form_Load later takes this title as designCaption_, the base from which subFormCaption builds
  // every caption.
  setWindowTitle(setup_.designCaption);
  // The window sees every key before its controls, also before behaviour attached to them.
  keyPreview_ = new KeyPreview(this, [this](QWidget* receiver, QKeyEvent* k) {
    bool took = false;
    guarded("Form_KeyDown", [&] { took = previewKey(receiver, k); });
    return took;
  });

  // A window's own button list replaces the common one as a whole; captions and tool tips are then
  // overridden key by key.
  QList<ToolButtonSpec> buttons = setup_.buttons.isEmpty() ? commonButtons() : setup_.buttons;
  for (ToolButtonSpec& b : buttons) {
    if (setup_.captions.contains(b.key)) b.caption = setup_.captions.value(b.key);
    if (setup_.toolTips.contains(b.key)) b.toolTip = setup_.toolTips.value(b.key);
  }
  // The toolbar is created from real buttons alone; the empty entries stay in buttons, whose order
  // the separator loop below still needs.
  QList<ToolButtonSpec> real;
  for (const ToolButtonSpec& b : buttons)
    if (!b.key.isEmpty()) real << b;
  tlbMain = Toolbar::create(this, QStringLiteral("tlbMain"), real);
  tlbMain->setGeometry(0, 0, width(), Twips::px(648));
  // Separators stand before the button that follows them.
  for (int i = 0; i < buttons.size(); ++i)
    if (buttons.at(i).key.isEmpty())
      for (int j = i + 1; j < buttons.size(); ++j)
        if (!buttons.at(j).key.isEmpty()) {
          // With AddNew, Modify, Delete, an empty entry and Cancel, i is 3 and j stops at 4, so
          // the separator goes in front of Cancel. An empty entry with no button after it adds
          // nothing.
          tlbMain->insertSeparator(button(buttons.at(j).key));
          break;
        }
  if (QAction* print = button(QStringLiteral("Print"))) print->setVisible(false);  // never shown, no action
  for (QAction* a : tlbMain->actions()) {
    if (a->isSeparator()) continue;
    // The key is copied into the handler, because the loop variable is gone by the time the button
    // is pressed.
    const QString key = a->objectName();
    connect(a, &QAction::triggered, this, [this, key] { guarded("tlbMain_ButtonClick", [&] { toolbarClicked(key); }); });
  }

  editPanel_ = new QFrame(this);
  editPanel_->setObjectName(QStringLiteral("ssfHandling"));

  listModel_ = new KeyedListModel(this);
  lstMain = new ListBox(this);
  lstMain->setObjectName(QStringLiteral("lstMain"));
  lstMain->setModel(listModel_);
  // Double click and F2 are commands of the window, so the view must not open an editor in the row
  // for them.
  lstMain->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lstMain->setSelectionMode(QAbstractItemView::SingleSelection);
  // A click on the row that is already current changes no current index, so the click needs its
  // own connection to show that record again.
  connect(lstMain, &QAbstractItemView::clicked, this, [this] { guarded("lstMain_Click", [this] { listClicked(); }); });
  // Connected after setModel, because setting a model gives the view a new selection model and a
  // connection to the earlier one would hear nothing.
  connect(lstMain->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { guarded("lstMain_Click", [this] { listCurrentChanged(); }); });
  connect(lstMain, &QAbstractItemView::doubleClicked, this, [this] {
    guarded("lstMain_DblClick", [this] {
      // A row deleted elsewhere is never modified: the list is read again instead.
      if (!listBoundText().trimmed().isEmpty() && !showListRow()) return;
      // A row with a blank key skips the read above; subFormModify itself refuses when no record
      // is shown.
      subFormModify();
    });
  });
}

// The key preview goes first: no key reaches a window that is being taken apart.
MasterDataForm::~MasterDataForm() { delete keyPreview_; }

// IsAddNew_ has a meaning only while IsEditing_ is set; without it the mode is Browse whatever
// IsAddNew_ holds.
MasterDataForm::Mode MasterDataForm::UserMode() const {
  if (!IsEditing_) return Mode::Browse;
  return IsAddNew_ ? Mode::Add : Mode::Modify;
}

QAction* MasterDataForm::button(const QString& key) const { return Toolbar::button(tlbMain, key); }

// The key of a row travels in Qt::UserRole, apart from the text displayed. With no current row the
// result is empty, which callers treat as nothing chosen.
QString MasterDataForm::listBoundText() const {
  const QModelIndex i = lstMain->currentIndex();
  return i.isValid() ? i.data(Qt::UserRole).toString() : QString();
}

void MasterDataForm::setListBoundText(const QString& key) {
  // Changing or clearing the current row signals currentChanged. The flag makes listCurrentChanged
  // ignore it, so selecting a row here loads no record; callers that want one call FormLoadRecord
  // themselves.
  selecting_ = true;
  const int row = listModel_->rowOfKey(key);
  // A key that is not in the list, the empty key among them if no row has it, leaves no row
  // selected.
  if (row < 0) {
    lstMain->selectionModel()->clear();
  } else {
    const QModelIndex i = listModel_->index(row);
    lstMain->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    lstMain->scrollTo(i);
  }
  selecting_ = false;
}

// Finds the row by its displayed text but selects it by key. When no row has the text, the
// selection stays as it was and the result is false.
bool MasterDataForm::selectListText(const QString& text) {
  const int row = listModel_->rowOfText(text);
  if (row < 0) return false;
  setListBoundText(listModel_->keyAt(row));
  return true;
}

QString MasterDataForm::context(const char* procedure) { return WindowCore::context(procedure); }

bool MasterDataForm::guarded(const char* procedure, const std::function<void()>& command) {
  return WindowCore::guarded(procedure, command);
}


// Every box the window stores from follows the shared text rules, whatever the window gave it.
void MasterDataForm::textRules(QLineEdit* box) {
  // A box that already has a typing behaviour keeps it, so binding a box does not replace a rule
  // the window attached earlier.
  if (box && !modUI::Behaviour(box)) modUI::SetTypingLimit(box, 0);
}

// The label is a child of editPanel_, which owns it and through which subFormUserModeModify finds
// it. Position and size are given in twips, relative to that panel.
QLabel* MasterDataForm::addLabel(const char* name, const QString& text, int left, int top, int width, int height) {
  auto* l = new QLabel(text, editPanel_);
  l->setObjectName(QString::fromLatin1(name));
  l->setFrameStyle(QFrame::Panel | QFrame::Raised);
  l->setAlignment(Qt::AlignCenter);
  l->setGeometry(Twips::rect(left, top, width, height));
  return l;
}

QCheckBox* MasterDataForm::addCheckBox(const char* name, const QString& text, int left, int top, int width,
                                       int height) {
  auto* c = new QCheckBox(text, editPanel_);
  c->setObjectName(QString::fromLatin1(name));
  c->setGeometry(Twips::rect(left, top, width, height));
  return c;
}

// A plain QFrame is none of the kinds subFormUserModeModify looks for, so the line is never
// enabled or disabled by itself.
void MasterDataForm::addLine(int left, int top, int width) {
  auto* line = new QFrame(editPanel_);
  line->setFrameShape(QFrame::HLine);
  line->setGeometry(Twips::rect(left, top, width, 30));
}

// A panel for a number that is shown and not typed: it is read-only and takes no focus, yet it is
// still a QLineEdit, so the code that reads and clears the key box works on it unchanged.
QLineEdit* MasterDataForm::addSerialPanel(const char* name, const QFont& font, int left, int top, int width) {
  QLineEdit* panel = addTextBox(name, font, left, top, width, 12);
  panel->setReadOnly(true);
  panel->setFocusPolicy(Qt::NoFocus);
  setKeyBox(panel);
  return panel;
}

QLineEdit* MasterDataForm::addTextBox(const char* name, const QFont& font, int left, int top, int width, int maxLength,
                                      int height) {
  auto* b = new QLineEdit(editPanel_);
  b->setObjectName(QString::fromLatin1(name));
  b->setGeometry(Twips::rect(left, top, width, height));
  b->setFont(font);
  b->setMaxLength(maxLength);
  modUI::SetTypingLimit(b, 0);  // the shared text rules: no control characters from anywhere
  return b;
}

// ---- opening ----

void MasterDataForm::Form_Load() {
  // Each step runs only if the one before it succeeded, so a failed read ends the opening at that
  // point.
  StepRunner run(QStringLiteral("例外程序　　　　：Form_Load\r\n"));
  // The title must be taken first: subFormUserModeModify calls subFormCaption, which overwrites
  // the window title with a built one.
  if (!run([this] { designCaption_ = windowTitle(); })) return;
  if (!run([this] {
        loadCombos();
        loadBoundCombos();
      }))
    return;
  // Browse mode is set before the list is read, because focusListQuietly gives the focus only to
  // an enabled, visible list.
  if (!run([this] { subFormUserModeModify(false); })) return;
  if (!run([this] { subFormListRefresh(); })) return;
  if (!run([this] { FormLoadFirst(); })) return;
  run([this] { subFormCaption(); });
}

// ---- modes and caption ----

void MasterDataForm::subFormUserModeModify(bool editing) {
  for (const char* k : {"AddNew", "Delete", "Quit"})
    if (QAction* a = button(QString::fromLatin1(k))) a->setEnabled(!editing);
  // The modify button goes by the key in Setup, as a window may use another key for it than the
  // common buttons do.
  if (QAction* a = button(setup_.modifyKey)) a->setEnabled(!editing);
  for (const char* k : {"Cancel", "Save"})
    if (QAction* a = button(QString::fromLatin1(k))) a->setEnabled(editing);
  // In browse mode the fields can be read but not changed: their values keep normal text.
  for (QWidget* w : editPanel_->findChildren<QWidget*>()) {
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w) ||
        qobject_cast<QLabel*>(w)) {
      // Labels are left out of the colour change and so take the platform's disabled look. The
      // palette is copied before the widget is disabled.
      if (!qobject_cast<QLabel*>(w)) LockedLook::KeepReadable(w);
      w->setEnabled(editing);
    }
  }
  lstMain->setVisible(true);
  // The list is enabled first because a disabled widget cannot take the focus. When editing starts
  // it is disabled again with the focus on it, and Qt then moves the focus on; beginAdd or
  // beginModify sets the final place.
  lstMain->setEnabled(true);
  lstMain->setFocus();
  lstMain->setEnabled(!editing);
  // The caption and, through it, browseButtons read IsEditing_ and IsAddNew_, so callers set those
  // flags before calling this method.
  subFormCaption();
}

void MasterDataForm::subFormCaption() {
  // While a new record is being typed the caption still names the record shown before.
  const bool adding = IsEditing_ && IsAddNew_ && setup_.addCaptionKeepsShown;
  // For key A01 and name Bolt this gives "A01 - Bolt".
  const QString shown = (adding ? rememberedKey_ : CurrentKey_) + QStringLiteral(" - ") + (adding ? rememberedName_ : currentName_);
  setWindowTitle(WindowCore::caption(designCaption_, shown, IsEditing_, IsAddNew_,
                                     WindowCore::browseText(recordCount_, setup_.countEnding)));
  // Comes after the mode has enabled Modify and Delete, and turns them off again when no record is
  // shown.
  browseButtons();
}

// The key box wins over CurrentKey_ where there is one, so during an edit the result follows what
// the box holds.
QString MasterDataForm::shownKey() const { return keyBox_ ? keyBox_->text() : CurrentKey_; }

void MasterDataForm::browseButtons() {
  // While editing, the buttons belong to subFormUserModeModify, which has disabled both.
  if (IsEditing_) return;
  const bool shown = !shownKey().trimmed().isEmpty();
  if (QAction* a = button(setup_.modifyKey)) a->setEnabled(shown);
  // Delete has a second condition, deleteAllowed(), and it is asked only when a record is shown.
  if (QAction* a = button(QStringLiteral("Delete"))) a->setEnabled(shown && deleteAllowed());
}

// ---- the list ----

void MasterDataForm::subFormListRefresh() {
  if (setup_.pagedList) {
    pagedListRefresh();
    return;
  }
  // The rows are gathered aside and handed to the model only after the whole read succeeded, so a
  // failure halfway cannot leave a partial list.
  QList<QPair<QString, QString>> rows;
  bool read = false;
  StepRunner run(context("subFormListRefresh"));
  {
    modConn::Guard guard;
    if (modConn::OpenConnection()) {
      read = run([&] {
        // Makes the step repeatable: a second run starts from nothing instead of adding the same
        // rows again.
        rows.clear();
        Recordset rs = modConn::OpenRecordset(setup_.listSql);
        for (; !rs.atEnd(); rs.moveNext())
          rows << qMakePair(modDB::FieldToString(rs.value(0)), modDB::FieldToString(rs.value(1)));
        rs.close();
      });
      if (read) modConn::CloseConnection();
    }
  }
  if (!read) return;  // the list stays as it was
  // Replacing the rows can move the current row; with the flag set that loads no record.
  selecting_ = true;
  listModel_->setRows(rows);
  selecting_ = false;
  if (rows.isEmpty()) {
    // With no rows, Modify and Delete are disabled and the boxes cleared, so nothing of an earlier
    // record stays on the screen.
    subFormListEmpty();
    recordCount_ = 0;
  } else {
    // The count goes into the browse caption, so callers call subFormCaption after a refresh.
    recordCount_ = int(rows.size());
  }
  focusListQuietly();
}

void MasterDataForm::focusListQuietly() {
  // Does nothing while the list is disabled, which is the case during an edit.
  if (!lstMain->isEnabled() || !lstMain->isVisible()) return;
  // The list taking the focus shows no record: its callers select the one to show.
  selecting_ = true;
  // A list view without a current row may choose one when it takes the focus, and that would
  // otherwise load a record.
  lstMain->setFocus();
  selecting_ = false;
}

void MasterDataForm::subFormListEmpty() {
  if (QAction* a = button(setup_.modifyKey)) a->setEnabled(false);
  if (QAction* a = button(QStringLiteral("Delete"))) a->setEnabled(false);
  FormClear();
}

// Shared by mouse clicks and by listCurrentChanged, so the rule that nothing is loaded during an
// edit stands here for both.
void MasterDataForm::listClicked() {
  if (IsEditing_) return;
  if (listBoundText().trimmed().isEmpty()) return;
  showListRow();
}

bool MasterDataForm::showListRow() {
  const QString key = listBoundText();
  // The text is taken before the read, because the refresh below replaces the rows and the message
  // must still name the lost one.
  const QString text = lstMain->currentIndex().data().toString();
  // FormLoadRecord's result tells whether the read worked and loadFound_ whether a row came back.
  // Only a read that worked and found nothing means the record was deleted; a database error must
  // not be reported as a deletion.
  if (FormLoadRecord(key) && !loadFound_) {
    // Another workstation deleted the row: the list is read again and the user told.
    subFormListRefresh();
    FormLoadFirst();
    subFormCaption();
    Modal::msgBox(QStringLiteral("「") + text + QStringLiteral("」已被刪除\r\n\r\n清單已重新讀取，請重新選擇"),
                  Modal::Icon::Warning, QStringLiteral("讀取紀錄"));
    // False tells the double click not to go on to modify, since another record is on the screen
    // by now.
    return false;
  }
  subFormCaption();
  return true;
}

void MasterDataForm::listCurrentChanged() {
  // Moving through the list with the keys shows each record, as a click does.
  if (selecting_ || !lstMain->hasFocus()) return;
  listClicked();
}

// ---- loading ----

void MasterDataForm::FormLoadFirst() {
  QString key;
  StepRunner run(context("FormLoadFirst"));
  // If the key cannot be read, the selection and the boxes stay as they are.
  if (!run([&] { key = modDB::GetScalarString(setup_.firstKeySql); })) return;
  // Selecting loads nothing, so the record is loaded separately below. An empty key also takes the
  // selection off the list.
  setListBoundText(key);
  // Nothing to show (the last record was deleted): no record's values may stay.
  if (key.trimmed().isEmpty()) FormClear();
  else FormLoadRecord(key);
}

bool MasterDataForm::FormLoadRecord(const QString& key) {
  const QString k = key.trimmed();
  // Reset before any exit, so a blank key or a failed connection cannot leave the answer of an
  // earlier load behind.
  loadFound_ = false;
  if (k.isEmpty()) return false;
  modConn::Guard guard;
  if (!modConn::OpenConnection()) return false;
  StepRunner run(context("FormLoadRecord"));
  if (!run([&] {
        // Table and column names cannot be bound as parameters and come from Setup; the key is
        // bound.
        Recordset rs = modConn::OpenRecordset(
            QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(setup_.table, setup_.keyColumn), {k});
        loadFound_ = !rs.atEnd();
        // The boxes are filled while the recordset stands on the row, before it is closed.
        if (loadFound_) showRecord(rs);  // no row: what is shown stays
        rs.close();
      }))
    return false;
  modConn::CloseConnection();
  return true;
}

// Fills the key and name first, then each kind of binding by column name. CurrentKey_ and
// currentName_ become what is stored in the row, not what was typed.
void MasterDataForm::showRecord(const Recordset& rs) {
  CurrentKey_ = modDB::FieldToString(rs.value(setup_.keyColumn));
  currentName_ = modDB::FieldToString(rs.value(setup_.nameColumn));
  if (keyBox_) keyBox_->setText(CurrentKey_);
  if (nameBox_) nameBox_->setText(currentName_);
  for (const auto& b : textBindings_) b.second->setText(modDB::FieldToString(rs.value(b.first)));
  for (const ComboBinding& b : comboBindings_) {
    const QVariant v = rs.value(b.column);
    // Index -1 shows no choice. It results from NULL and also from a stored value the combo does
    // not offer, for which findData returns -1.
    b.box->setCurrentIndex(v.isNull() ? -1 : b.box->findData(modDB::FieldToString(v)));
  }
  for (const auto& b : checkBindings_) b.second->setChecked(modDB::FieldToBoolean(rs.value(b.first)));
  for (const NumberBinding& b : numberBindings_) {
    const QVariant v = rs.value(b.column);
    const double d = modDB::FieldToDouble(v);
    // NULL shows as an empty box, not as 0. With 0 decimals 2.6 is shown as 3; with 2 decimals 3.5
    // is shown as 3.50.
    b.box->setText(v.isNull() ? QString() : b.decimals == 0 ? QString::number(qRound64(d)) : QString::number(d, 'f', b.decimals));
  }
}

void MasterDataForm::FormClear() {
  CurrentKey_.clear();
  currentName_.clear();
  if (keyBox_) keyBox_->clear();
  if (nameBox_) nameBox_->clear();
  // Boxes in keptOnClear_ keep their value from one record to the next; this applies to bound
  // boxes, while the key and name boxes are cleared regardless.
  auto kept = [this](QWidget* w) { return keptOnClear_.contains(w); };
  for (const auto& b : textBindings_)
    if (!kept(b.second)) b.second->clear();
  for (const ComboBinding& b : comboBindings_)
    if (!kept(b.box)) b.box->setCurrentIndex(-1);
  for (const auto& b : checkBindings_)
    if (!kept(b.second)) b.second->setChecked(false);
  for (const NumberBinding& b : numberBindings_)
    if (!kept(b.box)) b.box->clear();
}

// Stored now and run by beginAdd for each new record, after FormClear has emptied the boxes.
void MasterDataForm::presetText(QLineEdit* box, const QString& text) {
  presets_ << [box, text] { box->setText(text); };
}

// The key is a function and not a value, so it is worked out anew for each added record. A key the
// combo does not hold leaves it without a choice.
void MasterDataForm::presetComboKey(QComboBox* box, const std::function<QString()>& key) {
  presets_ << [box, key] { box->setCurrentIndex(box->findData(key())); };
}

// A null widget leaves the choice to beginAdd or beginModify.
void MasterDataForm::setFirstFocus(QWidget* onAdd, QWidget* onModify) {
  addFocus_ = onAdd;
  modifyFocus_ = onModify;
}

namespace {
// Null is allowed: both casts and tests then fail and nothing happens. Widgets other than text
// boxes are focused only when enabled and visible.
void focusField(QWidget* w) {
  if (auto* line = qobject_cast<QLineEdit*>(w)) modUI::SetFocusTextBox(line, true);
  else if (w && w->isEnabled() && w->isVisible()) w->setFocus(Qt::OtherFocusReason);
}
}  // namespace

// ---- commands ----

void MasterDataForm::subFormAddNew() {
  if (IsEditing_) return;
  // What was shown is remembered before anything is cleared; subFormCancel returns to it and the
  // caption may keep naming it.
  rememberedKey_ = CurrentKey_;
  rememberedName_ = currentName_;
  if (setup_.addRemembers == Setup::Remember::ListRow) {
    rememberedKey_ = listBoundText();
    // The list row can differ from the record shown. currentName_ then belongs to another key, so
    // the name is taken from the row's text.
    if (rememberedKey_ != CurrentKey_) rememberedName_ = lstMain->currentIndex().data().toString();
  }
  CurrentKey_.clear();
  currentName_.clear();
  if (keyBox_) keyBox_->clear();
  // Set before the mode changes: the list takes the focus during that change, and listClicked must
  // already see an edit and load nothing.
  IsEditing_ = IsAddNew_ = true;
  subFormUserModeModify(true);
  FormClear();
  // Runs after FormClear, which would otherwise wipe the preset values.
  beginAdd();
  // Repeated because the caption was last built before the presets ran.
  subFormCaption();
}

void MasterDataForm::beginAdd() {
  // Presets run in the order in which they were registered, so a later one for the same box wins.
  for (const auto& preset : presets_) preset();
  // Without a widget given for adding, a typed key is entered first; where the server numbers the
  // records, or there is no key box, the name comes first.
  QWidget* first = addFocus_ ? addFocus_ : (keyBox_ && !setup_.serverKey) ? keyBox_ : nameBox_;
  if (keyBox_) keyBox_->setEnabled(true);  // a typed key is typed now; a number panel is read-only
  focusField(first);
}

void MasterDataForm::subFormModify() {
  if (IsEditing_) return;
  // Nothing to modify: the table is empty (the button is disabled then; keys and the
  // list must not get round it).
  const QString shown = shownKey();
  if (shown.trimmed().isEmpty()) return;
  // Both flags are settled before the mode changes, which reads them for the caption.
  IsAddNew_ = false;
  IsEditing_ = true;
  subFormUserModeModify(true);
  // CurrentKey_ must hold the key shown: it names the record in the update, and subFormCancel
  // reads the same record again through rememberedKey_.
  CurrentKey_ = rememberedKey_ = shown;
  rememberedName_ = currentName_;
  beginModify();
  subFormCaption();
}

void MasterDataForm::beginModify() {
  // Comes after subFormUserModeModify, which has just enabled every field of the panel, the key
  // box included.
  if (keyBox_ && !setup_.serverKey) keyBox_->setEnabled(false);  // a record's key never changes
  focusField(modifyFocus_ ? modifyFocus_ : nameBox_);
}

void MasterDataForm::subFormCancel() {
  if (!IsEditing_) return;
  // Editing ends first, so the caption and buttons set by the next call are those of browse mode.
  IsEditing_ = IsAddNew_ = false;
  subFormUserModeModify(false);
  // Put back here as well as by the load below, so key and name are right even if the record
  // cannot be read.
  CurrentKey_ = rememberedKey_;
  currentName_ = rememberedName_;
  // Nothing was shown before the edit: nothing typed may stay.
  if (rememberedKey_.trimmed().isEmpty()) FormClear();
  else FormLoadRecord(rememberedKey_);
  // The list may have changed its current row when it took the focus, so the row of the restored
  // record is selected again.
  setListBoundText(rememberedKey_);
  if (lstMain->isEnabled() && lstMain->isVisible()) lstMain->setFocus();
  subFormCaption();
}

void MasterDataForm::subFormSave() {
  if (!IsEditing_) return;
  // A check or a save that meets a database error is reported here, never past the command.
  guarded("subFormSave", [this] {
    // A refused check or a failed save leaves the window in edit mode with everything typed still
    // in its boxes.
    if (!FormSaveCheck()) return;
    if (!FormSave()) return;
    // The list taking the focus may move its current row: the saved record is the one shown.
    const QString saved = CurrentKey_;
    IsEditing_ = IsAddNew_ = false;
    subFormUserModeModify(false);
    // The list is read again before the selection, since a new record has no row in it until then.
    subFormListRefresh();
    // The saved record as stored (nothing typed but not kept stays in a box) is what the
    // window shows when it says so.
    setListBoundText(saved);
    FormLoadRecord(saved);
    if (lstMain->isEnabled() && lstMain->isVisible()) lstMain->setFocus();
    subFormCaption();
    Modal::msgBox(QStringLiteral("儲存成功"), Modal::Icon::Information, QStringLiteral("儲存"));
  });
}

bool MasterDataForm::FormSaveCheck() { return true; }

// ---- bindings ----

void MasterDataForm::bindText(const QString& column, QLineEdit* box, bool written) {
  textBindings_ << qMakePair(column, box);
  if (written) writtenTexts_ << qMakePair(column, box);
  textRules(box);
}

// The box is stored through typedTexts_, which keeps leading and trailing blanks, where written
// texts are trimmed.
void MasterDataForm::bindTextAsTyped(const QString& column, QLineEdit* box) {
  bindText(column, box);
  typedTexts_ << qMakePair(column, box);
}

// listSql gives the displayed text in its first column and the key in its second; the key is what
// the record stores.
void MasterDataForm::bindCombo(const QString& column, QComboBox* box, const QString& listSql) {
  comboBindings_ << ComboBinding{column, box, listSql};
}

void MasterDataForm::bindCheck(const QString& column, QCheckBox* box, bool written) {
  checkBindings_ << qMakePair(column, box);
  // A check box that is only shown is listed here, and boundColumns leaves it out.
  if (!written) shownChecks_ << box;
}

void MasterDataForm::bindNumber(const QString& column, QLineEdit* box, bool nullable, int decimals) {
  numberBindings_ << NumberBinding{column, box, nullable, decimals};
  textRules(box);
}

// Empty, unreadable and non-finite texts all give no value, so a caller that must tell empty from
// wrong looks at the text too, as checkNumber does.
std::optional<double> MasterDataForm::numberOf(const NumberBinding& b) const {
  const QString t = b.box->text().trimmed();
  bool ok = false;
  const double d = t.toDouble(&ok);
  if (!ok || !std::isfinite(d)) return std::nullopt;
  // No more decimals than the binding keeps.
  const int dot = int(t.indexOf(QLatin1Char('.')));
  // With 2 decimals "12.345" has its dot at 2 and size 6, and 6 - 2 - 1 = 3 is more than 2, so it
  // is refused rather than rounded. "12.34" leaves 2 and passes.
  if (dot >= 0 && t.size() - dot - 1 > b.decimals) return std::nullopt;
  return d;
}

void MasterDataForm::loadBoundCombos() {
  for (const ComboBinding& b : comboBindings_) {
    // Emptied first, so loading again does not double the items.
    b.box->clear();
    QSqlQuery& q = modConn::Run(b.listSql);
    while (q.next()) b.box->addItem(modDB::FieldToString(q.value(0)), modDB::FieldToString(q.value(1)));
    // q refers to a query that modConn hands out, so it is finished before the next combo's list
    // is run.
    q.finish();
    // Qt selects the first item added to an empty combo; this takes that choice back, so nothing
    // counts as chosen until the user or a record chooses.
    b.box->setCurrentIndex(-1);
  }
}

// Collects the values to store from the boxes as they stand: written texts trimmed, combos by
// their key or NULL, check boxes as 1 or 0. FormSave uses it for both insert and update.
modConn::Fields MasterDataForm::boundColumns() const {
  modConn::Fields f;
  for (const auto& b : writtenTexts_) f << modConn::Field{b.first, b.second->text().trimmed()};
  for (const auto& b : typedTexts_) f << modConn::Field{b.first, b.second->text()};
  for (const ComboBinding& b : comboBindings_)
    f << modConn::Field{b.column, b.box->currentIndex() < 0 ? QVariant() : b.box->currentData()};
  for (const auto& b : checkBindings_)
    if (!shownChecks_.contains(b.second)) f << modConn::Field{b.first, b.second->isChecked() ? 1 : 0};
  for (const NumberBinding& b : numberBindings_) {
    const std::optional<double> n = numberOf(b);
    // Here an empty box and an unreadable number look the same: NULL where the column allows it,
    // else 0. A window that must refuse unreadable numbers calls checkNumber before saving.
    if (!n) f << modConn::Field{b.column, b.nullable ? QVariant() : QVariant(0)};
    else if (b.decimals == 0) f << modConn::Field{b.column, qlonglong(*n)};
    else f << modConn::Field{b.column, *n};
  }
  return f;
}

// ---- checks ----

bool MasterDataForm::refuseField(const QString& text, QWidget* box, bool selectAll) {
  // The message comes first, so the field takes the focus after the message is closed. The result
  // is always false, which lets a check end with a return of this call.
  Modal::msgBox(text, Modal::Icon::Warning, setup_.checkTitle);
  if (auto* line = qobject_cast<QLineEdit*>(box); line && line->isEnabled())
    modUI::SetFocusTextBox(line, selectAll, !selectAll);
  else if (auto* combo = qobject_cast<QComboBox*>(box)) modUI::DropDownCombo(combo);
  else if (box && box->isEnabled()) box->setFocus(Qt::OtherFocusReason);
  return false;
}

bool MasterDataForm::checkDuplicate(QWidget* box, const QString& column, const QString& value, const QString& message,
                                    bool selectAll) {
  // Plain equality: both engines compare these columns byte for byte (no letter-case or
  // trailing-blank rule), so a name is a duplicate on one exactly when on the other.
  QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(setup_.table, column);
  modConn::Params params{value};
  const QString own = shownKey().trimmed();
  // When modifying, the record's own row is left out, or an unchanged value would count as its own
  // duplicate.
  if (!IsAddNew_ && !own.isEmpty()) {
    sql += QStringLiteral(" AND %1 <> ?").arg(setup_.keyColumn);
    params << (setup_.serverKey ? QVariant(own.toLongLong()) : QVariant(own));
  }
  long same = 0;
  StepRunner run(context("FormSaveCheck"));
  // A step that failed or was skipped leaves same at 0, which would read as no duplicate; so the
  // check refuses unless the count was really made.
  if (!run([&] { same = modDB::GetScalarLong(sql, params); }) || run.skipped()) return false;
  if (same == 0) return true;
  return refuseField(message, box, selectAll);
}

bool MasterDataForm::checkRequired(QLineEdit* box, const QString& field) {
  if (!box->text().trimmed().isEmpty()) return true;
  return refuseField(QStringLiteral("「") + field + QStringLiteral("」尚未輸入\r\n\r\n請重新輸入"), box);
}

bool MasterDataForm::checkRequired(QComboBox* box, const QString& field) {
  if (box->currentIndex() >= 0) return true;
  return refuseField(QStringLiteral("「") + field + QStringLiteral("」尚未選擇\r\n\r\n請重新選擇"), box);
}

// Measured after trimming, so blanks at the ends do not count, and a text of exactly maxLength
// passes. QString counts UTF-16 units, so a character outside the basic plane counts as two.
bool MasterDataForm::checkLength(QLineEdit* box, const QString& field, int maxLength) {
  if (box->text().trimmed().size() <= maxLength) return true;
  return refuseField(QStringLiteral("「") + field + QStringLiteral("」超過 ") + QString::number(maxLength) +
                         QStringLiteral(" 個字\r\n\r\n請重新輸入"),
                     box);
}

// An empty box passes, as does a box without a number binding; whether a value must be given is
// for checkRequired to say.
bool MasterDataForm::checkNumber(QLineEdit* box, const QString& field) {
  for (const NumberBinding& b : numberBindings_)
    if (b.box == box && !box->text().trimmed().isEmpty() && !numberOf(b))
      return refuseField(QStringLiteral("「") + field + QStringLiteral("」輸入不正確\r\n\r\n請重新輸入"), box);
  return true;
}

bool MasterDataForm::checkUnique(QLineEdit* box, const QString& field, const QString& column, const QString& given) {
  // A given value replaces the text of the box, for windows that store something other than what
  // is typed; the message then names that value.
  const QString value = given.isEmpty() ? box->text().trimmed() : given;
  // Nothing entered is no duplicate; checkRequired deals with empty boxes.
  if (value.isEmpty()) return true;
  // Values that differ by letter case alone are one value; the record itself is no other.
  QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE UPPER(%2) = UPPER(?)").arg(setup_.table, column);
  modConn::Params params{value};
  if (!IsAddNew_) {
    sql += QStringLiteral(" AND %1 <> ?").arg(setup_.keyColumn);
    params << CurrentKey_;
  }
  long same = 0;
  StepRunner run(context("FormSaveCheck"));
  // As in checkDuplicate, a count that was not made must not pass for zero.
  if (!run([&] { same = modDB::GetScalarLong(sql, params); }) || run.skipped()) return false;
  if (same == 0) return true;
  return refuseField(QStringLiteral("「") + field + QStringLiteral("： ") + value + QStringLiteral(" 」已有重複\r\n\r\n請重新輸入"),
                     box);
}

void MasterDataForm::takeKeyAndName() {
  // The key is stored trimmed and in capitals: " ab1 " becomes "AB1". The box itself is not
  // changed.
  if (keyBox_) CurrentKey_ = keyBox_->text().trimmed().toUpper();
  if (nameBox_) currentName_ = setup_.trimName ? nameBox_->text().trimmed() : nameBox_->text();
}

bool MasterDataForm::FormSave() {
  takeKeyAndName();
  const QString user = modSystem::LoginIdUser;
  const bool adding = IsAddNew_;
  // Taken after takeKeyAndName and fixed for all attempts, so a repeated transaction starts from
  // the same key.
  const QString key = CurrentKey_;
  Gone gone;
  // One transaction, run again from its start when the user retries after a failure.
  const bool saved = RunTransaction([] { return context("FormSave"); }, [&](StepRunner& run) {
    QString written = key;
    // An earlier attempt may have found a missing row; the new attempt must not inherit that
    // result.
    gone = Gone();
    if (!FormSaveStepsBefore(run)) return false;
    // What the record names is held before its row is written: a delete at another
    // workstation either waits for this save or has removed the row, and then nothing is stored.
    if (!namedRows_.isEmpty() && !run([&] { gone = holdNamedRows(); })) return false;
    // Returning false gives up the transaction before anything is written to the table; gone
    // carries the reason out to tellGone.
    if (gone.row >= 0) return false;
    if (adding) {
      if (!run([&] {
            modConn::Fields fields;
            // A key numbered by the server is left out of the insert and comes back as its result.
            if (!setup_.serverKey) fields << modConn::Field{setup_.keyColumn, key};
            if (setup_.auditColumns && setup_.addAudit) fields << modConn::Field{QStringLiteral("IdUserAddNew"), user};
            if (!setup_.nameColumn.isEmpty()) fields << modConn::Field{setup_.nameColumn, currentName_};
            fields << recordColumns() << boundColumns();
            const QVariant k = modConn::InsertRow(setup_.table, fields, setup_.serverKey ? setup_.keyColumn : QString());
            if (setup_.serverKey) written = modDB::FieldToString(k);
          }))
        return false;
    } else if (!run([&] {
                 modConn::Fields fields;
                 // One time is read from the server and used for both audit columns below, so the
                 // first and last change of a record agree exactly when it is changed for the
                 // first time.
                 const QDateTime now = setup_.auditColumns ? modDB::GetServerTime() : QDateTime();
                 if (setup_.auditColumns)
                   fields << modConn::Field{QStringLiteral("IdUserModifyLast"), user}
                          << modConn::Field{QStringLiteral("TimeModifyLast"), now};
                 if (!setup_.nameColumn.isEmpty()) fields << modConn::Field{setup_.nameColumn, currentName_};
                 fields << recordColumns() << boundColumns();
                 // The row shown must still be there: another workstation may have deleted it.
                 if (modConn::UpdateRow(setup_.table, fields, {{setup_.keyColumn, key}}) != 1)
                   throw DbError(DbError::E_STATEMENT, QStringLiteral("無此筆紀錄[ %1 ]").arg(key), setup_.table);
                 // The NULL condition lets this fill the columns once: later changes match no row
                 // here and the first user and time stay.
                 if (setup_.auditColumns)
                   modConn::ExecuteSQL(QStringLiteral("UPDATE %1 SET IdUserModifyFirst = ?, TimeModifyFirst = ? "
                                                      "WHERE %2 = ? AND TimeModifyFirst IS NULL")
                                           .arg(setup_.table, setup_.keyColumn),
                                       {user, now, key});
               })) {
      return false;
    }
    if (!FormSaveSteps(run, written)) return false;
    // From here CurrentKey_ holds the key as stored, which subFormSave uses to select and reload
    // the record.
    CurrentKey_ = written;
    return true;
  });
  // Told after the transaction has been rolled back: the edits stay on the screen.
  if (gone.row >= 0) tellGone(gone);
  return saved;
}

void MasterDataForm::holdNamedRow(const QString& column, MasterRows::Kind kind, QWidget* box,
                                  const std::function<QString(const QString&)>& missingText) {
  namedRows_ << NamedRow{column, kind, box, missingText};
}

void MasterDataForm::holdNamedRow(const QString& column, MasterRows::Kind kind, QComboBox* box, const QString& field) {
  // The text is built when the row is found missing, so it names the combo's choice at that moment
  // and not at registration.
  holdNamedRow(column, kind, box, [box, field](const QString&) {
    return QStringLiteral("資料庫中找不到此「") + field + QStringLiteral("： ") + box->currentText() +
           QStringLiteral(" 」\r\n\r\n請重新選擇");
  });
}

MasterDataForm::Gone MasterDataForm::holdNamedRows() {
  // The same columns that FormSave writes are searched, so a registered column that is not written
  // is not held.
  const modConn::Fields written = recordColumns() << boundColumns();
  for (int i = 0; i < namedRows_.size(); ++i) {
    const NamedRow& named = namedRows_.at(i);
    for (const modConn::Field& f : written) {
      // A NULL value names no row, so there is nothing to hold.
      if (f.name != named.column || f.value.isNull()) continue;
      const QString code = f.value.toString();
      // Hold's result is used as the list of codes not found. The first one ends the search, so
      // the user is told of one missing row at a time.
      if (!MasterRows::Hold(named.kind, {code}).isEmpty()) return Gone{i, code};
    }
  }
  return Gone();
}

void MasterDataForm::tellGone(const Gone& gone) {
  const NamedRow& named = namedRows_.at(gone.row);
  // Built before the item is removed below, because the text may read the combo's current choice.
  const QString text = named.missingText(gone.code);
  // A choice that names nothing any more is not offered again.
  if (auto* combo = qobject_cast<QComboBox*>(named.box)) {
    const int item = combo->findData(gone.code);
    if (item >= 0) combo->removeItem(item);
    combo->setCurrentIndex(-1);
  }
  refuseField(text, named.box);
}

// Runs inside the transaction, before any row is held or written; false abandons the save.
bool MasterDataForm::FormSaveStepsBefore(StepRunner&) { return true; }

// Runs in the same transaction after the record is written, with its final key, so rows depending
// on a number given by the server can be stored here; false abandons the save.
bool MasterDataForm::FormSaveSteps(StepRunner&, const QString&) { return true; }

bool MasterDataForm::confirmDelete(const QString&, const QString&) { return true; }

// Registers a column of another table that may hold this record's key. deleteCheck asks these in
// order and shows the reason of the first that does.
void MasterDataForm::refuseDeleteWhenUsed(const QString& table, const QString& column, const QString& reason) {
  references_ << Reference{table, column, reason};
}

bool MasterDataForm::deleteCheck(const QString& key, const QString&) {
  for (const Reference& r : references_) {
    const QString used = modDB::GetScalarString(
        QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ? LIMIT 1").arg(r.column, r.table),
        {setup_.serverKey ? QVariant(key.toLongLong()) : QVariant(key)});
    // A row that uses the key returns that same key, so equality means the record is still in use.
    if (used == key) {
      Modal::msgBox(QStringLiteral("刪除失敗\r\n\r\n") + r.reason, Modal::Icon::Warning, QStringLiteral("刪除程序"));
      return false;
    }
  }
  return true;
}

// Only OK counts as consent; any other way of closing the question keeps the record.
bool MasterDataForm::askDeleteRecord(const QStringList& lines) {
  return Modal::msgBox(QStringLiteral("是否欲刪除以下紀錄\r\n\r\n") + lines.join(QStringLiteral("\r\n")),
                       Modal::Icon::Question, QStringLiteral("刪除程序"), Modal::OkCancel, Modal::Cancel) == Modal::Ok;
}

QString MasterDataForm::deleteMissingText(const QString& key) const {
  return QStringLiteral("刪除失敗\r\n\r\n無此筆紀錄[ ") + key + QStringLiteral(" ]");
}

QString MasterDataForm::deletedText(const QString& key, const QString& name) const {
  if (!setup_.deletedShowsName) return QStringLiteral("已刪除 [") + key + QStringLiteral("] ");
  return QStringLiteral("已刪除 [") + key + QStringLiteral(" - ") + name + QStringLiteral("] ");
}

// True needs at least one row removed, so a record that vanished since it was shown gives false.
bool MasterDataForm::deleteRecord(const QString& key) {
  return modDB::ExecuteNoQuery(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(setup_.table, setup_.keyColumn),
                               {key}) > 0;
}

MasterDataForm::Deletion MasterDataForm::deleteChecked(const QString& key, const QString&) {
  return deleteRecord(key) ? Deletion::Removed : Deletion::NotRemoved;
}

void MasterDataForm::subFormDelete() {
  if (IsEditing_) return;
  guarded("subFormDelete", [this] { deleteShown(); });
}

void MasterDataForm::deleteShown() {
  // When the list stands on another record than the one shown, that record is shown and nothing is
  // deleted; the user has to ask again with it in view.
  if (!syncWithList()) return;
  // Local copies, because the refresh and FormLoadFirst below replace the current key and name
  // while the last message still needs those deleted.
  const QString key = keyBox_ ? keyBox_->text() : CurrentKey_;
  const QString name = nameBox_ ? nameBox_->text() : currentName_;
  if (key.isEmpty() && name.isEmpty()) return;
  CurrentKey_ = key;
  currentName_ = name;
  const QString title = QStringLiteral("刪除程序");
  bool exists = false;
  StepRunner run(context("subFormDelete"));
  // The existence check comes before the usage check and the question, so nobody is asked about a
  // record already gone.
  if (!run([&] { exists = modDB::IsExistValue(setup_.table, setup_.keyColumn, key); })) return;
  if (!exists) {
    Modal::msgBox(deleteMissingText(key), Modal::Icon::Warning, title);
    return;
  }
  bool allowed = false;
  if (!run([&] { allowed = deleteCheck(key, name); }) || !allowed) return;
  if (!confirmDelete(key, name)) {
    Modal::msgBox(QStringLiteral("刪除失敗\r\n\r\n使用者已取消操作"), Modal::Icon::Warning, title);
    return;
  }
  const Deletion done = deleteChecked(key, name);
  // Refused ends without a message or a refresh. NotRemoved goes on: the list is read again, as it
  // no longer matches the table, but no success is announced.
  if (done == Deletion::Refused) return;
  const bool removed = done == Deletion::Removed;
  subFormListRefresh();
  FormLoadFirst();
  subFormCaption();
  if (removed) Modal::msgBox(deletedText(key, name), Modal::Icon::Information, title);
}

bool MasterDataForm::syncWithList() {
  const QString listed = listBoundText().trimmed();
  // Keys are compared trimmed, so padding blanks do not count as a difference; with no row chosen
  // the record shown is taken as it is.
  if (listed.isEmpty() || listed == shownKey().trimmed()) return true;
  showListRow();
  return false;
}

void MasterDataForm::subFormQuit() {
  if (!IsEditing_) closeForm();
}

void MasterDataForm::closeForm() { WindowCore::closeWindow(this); }

// A key that matches nothing, such as the hidden Print, does nothing. The commands check the mode
// themselves, since keys reach them without passing through the buttons.
void MasterDataForm::toolbarClicked(const QString& key) {
  if (key == QLatin1String("AddNew")) subFormAddNew();
  else if (key == setup_.modifyKey) subFormModify();
  else if (key == QLatin1String("Delete")) subFormDelete();
  else if (key == QLatin1String("Cancel")) subFormCancel();
  else if (key == QLatin1String("Save")) subFormSave();
  else if (key == QLatin1String("Quit")) closeForm();
}

// ---- keys ----

bool MasterDataForm::previewKey(QWidget* receiver, QKeyEvent* k) {
  // Enter and Delete are commands only when the list receives them; in a text box Delete must
  // still remove a character.
  if (receiver == lstMain && !IsEditing_) {
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      subFormModify();
      return true;
    }
    if (k->key() == Qt::Key_Delete) {
      subFormDelete();
      return true;
    }
  }
  return formKeyDown(k);
}

bool MasterDataForm::formKeyDown(QKeyEvent* k) {
  // Tested before setup_.shortcuts, so Escape works in windows without shortcuts too. During an
  // edit it cancels, and a second press closes the window.
  if (k->key() == Qt::Key_Escape) {
    if (IsEditing_) subFormCancel();
    else subFormQuit();
    return true;
  }
  if (!setup_.shortcuts) return false;
  if (k->key() == Qt::Key_Insert || (k->key() == Qt::Key_N && WindowCore::ctrlOnly(k))) {
    // False leaves the key to the control that has the focus, where Insert may have its own use.
    if (IsEditing_) return false;
    subFormAddNew();
    return true;
  }
  if (k->key() == Qt::Key_F2) {
    if (IsEditing_) return false;
    subFormModify();
    return true;
  }
  if (k->key() == Qt::Key_S && WindowCore::ctrlOnly(k)) {
    if (!IsEditing_) return false;
    subFormSave();
    return true;
  }
  if (k->key() == Qt::Key_Q && WindowCore::ctrlOnly(k)) {
    // Acts only during an edit; in browse mode the key passes on and Escape closes the window.
    if (!IsEditing_) return false;
    // Closes at once; the edit is dropped and nothing asks.
    IsEditing_ = IsAddNew_ = false;
    closeForm();
    return true;
  }
  return false;
}

void MasterDataForm::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // A spontaneous show comes from the window system, for instance on restoring a minimised window;
  // the focus then stays where the user left it.
  if (e->spontaneous()) return;
  // Opened (or shown again), the window takes the keyboard at its list, else at the first
  // box that takes input.
  if (lstMain->isEnabled()) lstMain->setFocus(Qt::OtherFocusReason);
  else focusNextPrevChild(true);
}

void MasterDataForm::resizeEvent(QResizeEvent* e) {
  // The toolbar runs along the whole top edge.
  tlbMain->setGeometry(0, 0, width(), Twips::px(648));
  QDialog::resizeEvent(e);
}

void MasterDataForm::closeEvent(QCloseEvent* e) {
  // Closing by the title bar is never refused; an edit in progress is dropped.
  QDialog::closeEvent(e);
}

// ---- a list read a page at a time ----

void MasterDataForm::pagedListRefresh() {
  // The first page and the count only: a table of thousands of records opens at once.
  std::shared_ptr<PagedQuery> query;
  int rows = 0;
  StepRunner run(context("subFormListRefresh"));
  // The query is handed out only after its count succeeded, so a failure in either leaves the old
  // list in place.
  if (!run([&] {
        auto q = std::make_shared<PagedQuery>(setup_.listSql, modConn::Params{}, setup_.keyColumn);
        rows = q->count();
        query = std::move(q);
      }))
    return;  // the list stays as it was
  selecting_ = true;
  // The model shares ownership of the query and goes on using it after this method returns, to
  // fetch further pages.
  listModel_->setQuery(query, rows);
  selecting_ = false;
  recordCount_ = rows;
  if (rows == 0) subFormListEmpty();
  focusListQuietly();
}
