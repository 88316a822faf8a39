#pragma once
// The master-data window: a record list beside an edit panel, a toolbar along the top, and
// three modes (browse, add, modify). Written once; each window configures it with its table,
// key, list statement, texts, toolbar and shortcut set, binds its boxes to columns (text,
// combo by key, check, number), and overrides the hooks where its rules differ (field check
// built from the check helpers, record columns, further save steps, presets, focus, delete
// check, confirmation and messages). Its commands and loaders run under the error report.
//
//   class frmBF_Supplier : public MasterDataForm {
//     frmBF_Supplier() : MasterDataForm(supplierSetup()) {
//       txtSupplierID = addTextBox("txtSupplierID", ...);  // inside editPanel()
//       setKeyBox(txtSupplierID);  setNameBox(txtSupplierName);
//       bindText("SupplierNameShort", txtSupplierNameShort, true);
//       bindCombo("ProductCategoryID", cboCategory, "SELECT ProductCategoryName, ProductCategoryID ...");
//       bindCheck("InActive", chkInActive);  bindNumber("SortOrder", txtSortOrder, true);  ...
//       presetComboKey(cboUnit, [] { return QString::number(modSystem_ZORIV::DefaultUnitID); });
//       keepOnClear(txtSortOrder);  setFirstFocus(txtSupplierID, txtSupplierName);
//       // (the titles window: a title that customers name is not deleted)
//       refuseDeleteWhenUsed("BF_Customer", "SelfCompanyTitleID", "此筆抬頭資料已建立於「客戶基本資料」，不允許刪除");
//       // (the unit a supplier names is held by its save against the unit's deletion)
//       holdNamedRow("MeasurementUnitID", MasterRows::Kind::Unit, cboUnit, "預設計量單位");
//       Form_Load();
//     }
//     bool FormSaveCheck() override;   // checkRequired, checkDuplicate, refuseField, ... in order
//     modConn::Fields recordColumns() override;    // columns written besides the bound ones
//     bool confirmDelete(const QString& key, const QString& name) override {
//       return askDeleteRecord({"廠商代碼：" + key, "廠商名稱：" + name});
//     }
//   };
// A table the database numbers takes addSerialPanel for its key and Setup::serverKey; the
// Setup also gives the toolbar captions, the caption ending, name trimming, audit columns,
// the deletion message and what Cancel after Add returns to.
#include <QDialog>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <functional>
#include <optional>

#include "data/database/Recordset.h"
#include "data/database/modConn.h"
#include "domain/lookups/MasterRows.h"
#include "uikit/platform/Toolbar.h"
#include "uikit/platform/ListBox.h"
#include "uikit/platform/WindowCore.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QToolBar;

// The rows of the record list: the text shown (ListField) and the key it binds.
class KeyedListModel;
class StepRunner;

class MasterDataForm : public QDialog {
  Q_OBJECT
public:
  using Mode = WindowCore::Mode;

  struct Setup {
    QString designCaption;      // "供應廠商資料建檔"
    QString table;              // "BF_Supplier"
    QString keyColumn;          // "SupplierID"
    QString nameColumn;         // "SupplierName"
    // The list: the text shown first (ListField), the key second.
    QString listSql;
    // The smallest key ("" for an empty table).
    QString firstKeySql;
    // The end of the browse caption after the count; an empty text shows "（瀏覽模式）"
    // without a count.
    QString countEnding = QStringLiteral(" 筆紀錄）");
    // The toolbar, left to right; a button with an empty key is a separator. Left empty,
    // the common buttons (AddNew, Modify, Delete, Cancel, Save, Quit and the hidden Print).
    QList<ToolButtonSpec> buttons;
    QString modifyKey = QStringLiteral("Modify");
    // Insert, Ctrl+N, F2, Ctrl+S and Ctrl+Q besides Esc; without them Esc is the only key.
    bool shortcuts = true;
    // IdUserAddNew on insert, IdUserModifyFirst/TimeModifyFirst and IdUserModifyLast/
    // TimeModifyLast on modify.
    bool auditColumns = true;
    // The database numbers new rows: the key column is never written.
    bool serverKey = false;
    // In add mode the caption still names the record shown before; else key and name are empty.
    bool addCaptionKeepsShown = true;
    // Captions of the common toolbar buttons by key ("AddNew" → "新增(N)"); the others keep theirs.
    QMap<QString, QString> captions;
    // Tooltips of the common toolbar buttons by key; the others keep theirs.
    QMap<QString, QString> toolTips;
    // The name is stored trimmed (else as typed, blanks included).
    bool trimName = true;
    // Cancel after Add returns to the record shown, or to the row selected in the list.
    enum class Remember { Shown, ListRow };
    Remember addRemembers = Remember::Shown;
    // The deletion message names the record: "已刪除 [key - name] ", else "已刪除 [key] ".
    bool deletedShowsName = true;
    // With the audit columns: IdUserAddNew on insert (a table that records only its
    // modifications has none).
    bool addAudit = true;
    // The title of the field check's refusals.
    QString checkTitle = QStringLiteral("儲存檢查");
    // The list is read a page at a time in the order of the key column, as it is scrolled
    // (listSql then has no ORDER BY): for tables of thousands of records.
    bool pagedList = false;
  };

  explicit MasterDataForm(const Setup& setup, QWidget* parent = nullptr);
  ~MasterDataForm() override;

  // What the window holds.
  Mode UserMode() const;
  bool IsEditing() const { return IsEditing_; }
  bool IsAddNew() const { return IsAddNew_; }
  QString CurrentKey() const { return CurrentKey_; }
  QString currentName() const { return currentName_; }
  int recordCount() const { return recordCount_; }
  QString designCaption() const { return designCaption_; }

  QToolBar* tlbMain = nullptr;
  ListBox* lstMain = nullptr;
  QAction* button(const QString& key) const;
  // The key of the row selected in the list ("" when none).
  QString listBoundText() const;
  // Selects the row of a key in the list (none when no row has it).
  void setListBoundText(const QString& key);
  // Selects the first row whose shown text is the given one; false when none is.
  bool selectListText(const QString& text);

  // The commands.
  virtual void subFormAddNew();
  virtual void subFormModify();
  virtual void subFormDelete();
  virtual void subFormCancel();
  virtual void subFormSave();
  virtual void subFormQuit();

  virtual void subFormUserModeModify(bool editing);
  virtual void subFormCaption();
  virtual void subFormListRefresh();
  virtual void subFormListEmpty();
  virtual void FormLoadFirst();
  virtual bool FormLoadRecord(const QString& key);
  virtual void FormClear();
  virtual bool FormSaveCheck();
  virtual bool FormSave();

protected:
  // Opening: remember the caption, fill the combo boxes, browse mode, list, first record,
  // caption. A window calls it at the end of its constructor.
  virtual void Form_Load();
  // Fills the window's combo boxes (none by default).
  virtual void loadCombos() {}

  // The edit panel the window places its controls in.
  QFrame* editPanel() const { return editPanel_; }
  // A raised label panel of the edit panel (twips).
  QLabel* addLabel(const char* name, const QString& text, int left, int top, int width, int height = 372);
  // A text box of the edit panel in the window's box font (twips; maxLength characters).
  QLineEdit* addTextBox(const char* name, const QFont& font, int left, int top, int width, int maxLength,
                        int height = 372);
  // A check box of the edit panel (twips), and a horizontal line grouping its rows.
  QCheckBox* addCheckBox(const char* name, const QString& text, int left, int top, int width, int height = 372);
  void addLine(int left, int top, int width);
  // The read-only "流水編號" panel of a table the database numbers: shows the key, never typed
  // and never written; it becomes the key box.
  QLineEdit* addSerialPanel(const char* name, const QFont& font, int left, int top, int width);
  void setKeyBox(QLineEdit* box) { keyBox_ = box; textRules(box); }
  void setNameBox(QLineEdit* box) { nameBox_ = box; textRules(box); }
  QLineEdit* keyBox() const { return keyBox_; }
  QLineEdit* nameBox() const { return nameBox_; }
  // A text box shown from a column and emptied by FormClear; written (trimmed) by the save
  // when asked, else the window writes it in recordColumns.
  void bindText(const QString& column, QLineEdit* box, bool written = false);
  // A text box written as typed, blanks included.
  void bindTextAsTyped(const QString& column, QLineEdit* box);
  // A combo box bound by key: its items are read by its own statement when the window opens
  // (the text shown first, the key second); it shows the item of the stored key, none for
  // Null, and writes the chosen item's key (Null when none is chosen).
  void bindCombo(const QString& column, QComboBox* box, const QString& listSql);
  // A check box: 1 when ticked, 0 when not; one not written is only shown.
  void bindCheck(const QString& column, QCheckBox* box, bool written = true);
  // A number box of so many decimals: an empty box writes Null when the column takes it,
  // else 0 (checkNumber refuses a text that does not read).
  void bindNumber(const QString& column, QLineEdit* box, bool nullable, int decimals = 0);
  // What the combo, check, number and written text boxes hold, in the order bound.
  modConn::Fields boundColumns() const;
  // Boxes FormClear leaves as they are (a new record starts with what they showed).
  void keepOnClear(QWidget* box) { keptOnClear_ << box; }
  // Presets of a new record, set after FormClear in add mode: a text, or the key a combo box
  // selects (read when the record is added; none selected when no item has it).
  void presetText(QLineEdit* box, const QString& text);
  void presetComboKey(QComboBox* box, const std::function<QString()>& key);
  // The field that takes the focus (text selected) on Add and on Modify; by default the key
  // box on Add (the name box for a database-numbered table) and the name box on Modify.
  void setFirstFocus(QWidget* onAdd, QWidget* onModify);

  // Checks of FormSaveCheck: false after telling the user (the field in 「」) and putting the
  // focus in the box.
  bool checkRequired(QLineEdit* box, const QString& field);
  bool checkRequired(QComboBox* box, const QString& field);
  bool checkLength(QLineEdit* box, const QString& field, int maxLength);
  // A number box holds a number of at most its binding's decimals (or nothing).
  bool checkNumber(QLineEdit* box, const QString& field);
  // No other record of the table holds the value (the box's trimmed text when none is given)
  // in this column, whatever its letter case.
  bool checkUnique(QLineEdit* box, const QString& field, const QString& column, const QString& value = QString());
  // No other record holds exactly this value in the column (blanks and letter case count,
  // alike on both engines); else the message, the focus in the box.
  bool checkDuplicate(QWidget* box, const QString& column, const QString& value, const QString& message,
                      bool selectAll = true);
  // Tells a refusal of the field check ("儲存檢查") and gives the field the focus: a text
  // box with its text selected (or the caret at its end), a combo box opened.
  bool refuseField(const QString& text, QWidget* box, bool selectAll = true);
  // A record that rows of another table name is not deleted: checked in the order given,
  // before the confirmation; the reason follows "刪除失敗" and an empty line.
  void refuseDeleteWhenUsed(const QString& table, const QString& column, const QString& reason);
  // The save holds the master row that a written column names (MasterRows), inside its
  // transaction before the record's row is written, so that the database's refusal to delete
  // a row that records name sees this save too: a delete at another workstation waits for the
  // save and is then refused, or has removed the row first, and then the save is refused with
  // missingText of the code (a refusal of the field check: the box takes the focus), rolled
  // back and left in its mode with nothing stored. A column not written, Null or blank holds
  // nothing.
  void holdNamedRow(const QString& column, MasterRows::Kind kind, QWidget* box,
                    const std::function<QString(const QString& code)>& missingText);
  // The same for a combo box's choice, told as "資料庫中找不到此「field： the item 」", an empty
  // line and "請重新選擇"; the box no longer offers the item and opens for another choice.
  void holdNamedRow(const QString& column, MasterRows::Kind kind, QComboBox* box, const QString& field);
  // The common confirmation: "是否欲刪除以下紀錄", an empty line and the lines; OK or Cancel
  // (Cancel preselected), title "刪除程序". True when the user answered OK.
  static bool askDeleteRecord(const QStringList& lines);

  // Hooks: where the windows differ.
  // The current key and name taken from the boxes before writing (code trimmed and
  // upper-cased, name trimmed by default).
  virtual void takeKeyAndName();
  // The window's own columns, in the order written (the key and the audit columns apart).
  virtual modConn::Fields recordColumns() { return {}; }
  // Shows a row read by FormLoadRecord (key, name and the bound boxes by default).
  virtual void showRecord(const Recordset& rs);
  // After FormClear in add mode: presets, then the first field takes the focus.
  virtual void beginAdd();
  // In modify mode: the key box is locked and the name box takes the focus.
  virtual void beginModify();
  // Further steps inside the save's transaction, after the record's row (key: the key written).
  // Steps inside the save's transaction before the record's row is written.
  virtual bool FormSaveStepsBefore(StepRunner& run);
  virtual bool FormSaveSteps(StepRunner& run, const QString& key);
  // Whether the record may be deleted, asked before the confirmation; false after telling
  // the user why not (by default the references of refuseDeleteWhenUsed).
  virtual bool deleteCheck(const QString& key, const QString& name);
  // The confirmation before deleting (none by default: true).
  virtual bool confirmDelete(const QString& key, const QString& name);
  virtual QString deleteMissingText(const QString& key) const;
  virtual QString deletedText(const QString& key, const QString& name) const;
  // Deletes the record; answers whether the row was removed.
  virtual bool deleteRecord(const QString& key);
  // What a deletion came to: the row removed, none removed, or refused inside the delete's
  // own transaction (the window has told why; the record stays shown).
  enum class Deletion { Removed, NotRemoved, Refused };
  // Deletes the record once the check and the confirmation passed: deleteRecord by default; a
  // window whose rule must see what the delete sees runs both in one transaction here.
  virtual Deletion deleteChecked(const QString& key, const QString& name);
  // Whether the record shown may be deleted at all (the Delete button follows it in browse mode).
  virtual bool deleteAllowed() const { return true; }
  // The list highlights another record than the panel shows (its loading failed, …): that
  // record is shown as after a click; false then, so that a command acts on nothing unseen.
  bool syncWithList();
  // Closes the window (its sub-window when it is a child of the main window).
  void closeForm();

  // The padded context text of a procedure's error report.
  static QString context(const char* procedure);
  // Runs a command of an event under the common error report.
  bool guarded(const char* procedure, const std::function<void()>& command);

  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;

  Setup setup_;
  QString designCaption_;
  bool IsEditing_ = false;
  bool IsAddNew_ = false;
  QString CurrentKey_, currentName_;
  QString rememberedKey_, rememberedName_;
  int recordCount_ = 0;

private:
  static void textRules(QLineEdit* box);
  void pagedListRefresh();
  // The list takes the focus (when it may) without showing the record it comes to stand on.
  void focusListQuietly();
  bool previewKey(QWidget* receiver, QKeyEvent* k);
  bool formKeyDown(QKeyEvent* k);
  void loadBoundCombos();
  void deleteShown();
  void listClicked();
  void listCurrentChanged();
  void toolbarClicked(const QString& key);
  // Browse mode: Modify and Delete only while a record is shown.
  void browseButtons();
  // The text the key box shows (the current key without one).
  QString shownKey() const;

  QFrame* editPanel_ = nullptr;
  KeyedListModel* listModel_ = nullptr;
  QObject* keyPreview_ = nullptr;
  QLineEdit* keyBox_ = nullptr;
  QLineEdit* nameBox_ = nullptr;
  QList<QPair<QString, QLineEdit*>> textBindings_;
  QList<QPair<QString, QLineEdit*>> writtenTexts_;
  QList<QPair<QString, QLineEdit*>> typedTexts_;
  struct ComboBinding {
    QString column;
    QComboBox* box;
    QString listSql;
  };
  QList<ComboBinding> comboBindings_;
  QList<QPair<QString, QCheckBox*>> checkBindings_;
  struct NumberBinding {
    QString column;
    QLineEdit* box;
    bool nullable;
    int decimals;
  };
  // The number a bound box holds; none when it is empty or does not read.
  std::optional<double> numberOf(const NumberBinding& b) const;
  QList<NumberBinding> numberBindings_;
  QList<QCheckBox*> shownChecks_;  // bound checks that are never written
  QList<QWidget*> keptOnClear_;
  QList<std::function<void()>> presets_;
  QWidget* addFocus_ = nullptr;
  QWidget* modifyFocus_ = nullptr;
  struct Reference {
    QString table, column, reason;
  };
  QList<Reference> references_;
  struct NamedRow {
    QString column;
    MasterRows::Kind kind;
    QWidget* box;
    std::function<QString(const QString&)> missingText;
  };
  QList<NamedRow> namedRows_;
  // What the save found gone when it held the rows the record names: the named row's index
  // (-1: nothing) and its code.
  struct Gone {
    int row = -1;
    QString code;
  };
  // Holds the rows the columns written name until the save's transaction ends; throws DbError
  // when the server does not answer.
  Gone holdNamedRows();
  // Tells a refused save what is gone, after the transaction was rolled back.
  void tellGone(const Gone& gone);
  // A list row was clicked (or double-clicked): shows it; false when another workstation
  // deleted it, after reading the list again and saying so.
  bool showListRow();
  bool selecting_ = false;  // the program, not the user, moves the list's selection
  bool loadFound_ = false;  // the last FormLoadRecord found its row
};
