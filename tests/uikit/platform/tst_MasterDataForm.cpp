// The master-data window as the master files configure it: the common toolbar and keys,
// the caption, the save with its audit columns, and the deletion messages. Configured here
// on the suppliers' table with a typed key, and on the item notes with a server key.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QListView>
#include <QToolBar>
#include <QtTest>

#include "base/errors/DbError.h"
#include "data/database/modConn.h"
#include "data/database/modDB.h"
#include "data/database/StepRunner.h"
#include "base/errors/ErrorReport.h"
#include "uikit/platform/MasterDataForm.h"
#include "base/run/RunState.h"
#include "support/TestDb.h"
#include "support/TestSeam.h"

namespace {

// A window on a table: its key and name columns, the list showing listField by key.
MasterDataForm::Setup tableSetup(const QString& caption, const QString& table, const QString& key, const QString& name,
                                 const QString& listField) {
  // Only the fields that differ from table to table are set here. countEnding, auditColumns and
  // serverKey keep the defaults of Setup, which is what Suppliers and Products rely on; Notes
  // changes them afterwards.
  MasterDataForm::Setup s;
  s.designCaption = caption;
  s.table = table;
  s.keyColumn = key;
  s.nameColumn = name;
  // The three-argument arg() fills all places in one pass, so %2 can stand twice. For Suppliers
  // the result is SELECT SupplierID || '：' || SupplierName AS ListField, SupplierID FROM
  // BF_Supplier ORDER BY SupplierID. listField may therefore be an expression, while key must be a
  // plain column.
  s.listSql = QStringLiteral("SELECT %1 AS ListField, %2 FROM %3 ORDER BY %2").arg(listField, key, table);
  // On an empty table MIN still gives one row, holding Null, so "no first record" arrives as a
  // Null value and not as an empty result. The toolbar test opens the window in that state.
  s.firstKeySql = QStringLiteral("SELECT MIN(%1) FROM %2").arg(key, table);
  return s;
}

// The window with a typed key. It leaves the audit columns and the count in the caption at their
// defaults, so saveAndDelete can check IdUserAddNew and the "共 1 筆紀錄" ending on it.
class Suppliers : public MasterDataForm {
public:
  // Static, because the result is needed as the argument of the base constructor, before any
  // member of this object exists.
  static Setup setup() {
    return tableSetup(QStringLiteral("供應廠商資料建檔"), QStringLiteral("BF_Supplier"), QStringLiteral("SupplierID"),
                      QStringLiteral("SupplierName"), QStringLiteral("SupplierID || '：' || SupplierName"));
  }
  Suppliers() : MasterDataForm(setup()) {
    // Each box is created as a child of the edit panel, so Qt deletes it with the panel and the
    // plain pointers need no cleanup.
    txtSupplierID = new QLineEdit(editPanel());
    txtSupplierName = new QLineEdit(editPanel());
    txtNote = new QLineEdit(editPanel());
    setKeyBox(txtSupplierID);
    setNameBox(txtSupplierName);
    bindText(QStringLiteral("Note"), txtNote);
    // Comes last, once the boxes exist and are bound, since loading fills them. It is called from
    // this constructor because virtual calls made in the base constructor would not reach the
    // overrides of this class. Tests count on the first record being shown as soon as the window
    // is built: keys() presses F2 without loading anything.
    Form_Load();
  }
  QLineEdit* txtSupplierID;
  QLineEdit* txtSupplierName;
  QLineEdit* txtNote;

protected:
  // Reads the box at the time of the call and passes its text on as typed, spaces included.
  modConn::Fields recordColumns() override { return {{QStringLiteral("Note"), txtNote->text()}}; }
  // Only Ok lets the deletion go on; any other answer gives false. A test that wants the row
  // deleted has to queue Modal::Ok in seam.messageAnswers first, as saveAndDelete does.
  bool confirmDelete(const QString& key, const QString& name) override {
    return Modal::msgBox(QStringLiteral("是否欲刪除以下紀錄\r\n\r\n流水編號：") + key + QStringLiteral("\r\n廠商名稱：") + name,
                         Modal::Icon::Question, QStringLiteral("刪除程序"), Modal::OkCancel, Modal::Cancel) == Modal::Ok;
  }
};

// Numbered by the database, no audit columns, no count in the caption.
class Notes : public MasterDataForm {
public:
  static Setup setup() {
    Setup s = tableSetup(QStringLiteral("單據品項備註"), QStringLiteral("BC_OrderItemNote"), QStringLiteral("OrderItemNoteID"),
                         QStringLiteral("OrderItemNote"), QStringLiteral("OrderItemNote"));
    // With no ending the caption stops after the mode: "（瀏覽模式）" where Suppliers shows "（瀏覽模式／共 0
    // 筆紀錄）".
    s.countEnding.clear();
    s.auditColumns = false;
    // Goes together with the constructor, which sets a name box but no key box: nobody types the
    // number, and CurrentKey() has it only after the save.
    s.serverKey = true;
    return s;
  }
  Notes() : MasterDataForm(setup()) {
    txtOrderItemNote = new QLineEdit(editPanel());
    setNameBox(txtOrderItemNote);
    Form_Load();
  }
  QLineEdit* txtOrderItemNote;
};

// The products: a supplier combo bound by key, a check box, a price that may be Null, the
// checks of the base, a further save step and a check before deleting, all configured here.
class Products : public MasterDataForm {
public:
  Products()
      : MasterDataForm(tableSetup(QStringLiteral("產品資料建檔"), QStringLiteral("BF_Product"), QStringLiteral("ProductID"),
                                  QStringLiteral("ProductName"), QStringLiteral("ProductID"))) {
    txtProductID = new QLineEdit(editPanel());
    txtProductName = new QLineEdit(editPanel());
    cboSupplier = new QComboBox(editPanel());
    chkPrintBarCode = new QCheckBox(editPanel());
    txtPrice = new QLineEdit(editPanel());
    txtNote = new QLineEdit(editPanel());
    setKeyBox(txtProductID);
    setNameBox(txtProductName);
    // The query gives the shown text first and the key second. The order by SupplierID fixes the
    // indexes the bindings test uses: with S001 and S002 stored, index 0 is S001 and index 1 is
    // S002. The suppliers must be in the table before the window is built, as the test finds both
    // entries right after construction.
    bindCombo(QStringLiteral("SupplierID"), cboSupplier,
              QStringLiteral("SELECT SupplierName, SupplierID FROM BF_Supplier ORDER BY SupplierID"));
    bindCheck(QStringLiteral("IsPrintBarCode"), chkPrintBarCode);
    // An empty box is stored as Null and not as 0, which the second row of bindings_data checks.
    bindNumber(QStringLiteral("Price"), txtPrice, true);
    bindText(QStringLiteral("Note"), txtNote, true);
    Form_Load();
  }
  QLineEdit* txtProductID;
  QLineEdit* txtProductName;
  QComboBox* cboSupplier;
  QCheckBox* chkPrintBarCode;
  QLineEdit* txtPrice;
  QLineEdit* txtNote;
  // What the window's own parts do, set by each test.
  std::function<bool()> check = [] { return true; };
  // By default the further step does nothing and accepts. A test may replace it at any time before
  // the save, since FormSaveSteps looks it up at each call.
  std::function<bool(StepRunner&, const QString&)> steps = [](StepRunner&, const QString&) { return true; };
  QString inUse;  // the refusal of the delete check ("" lets it delete)
  // Counts the calls of confirmDelete, so a test can tell a deletion refused before the question
  // from one that reached it.
  int confirmations = 0;

  bool FormSaveCheck() override { return check(); }
  using MasterDataForm::checkLength;
  using MasterDataForm::checkNumber;
  using MasterDataForm::checkRequired;
  using MasterDataForm::checkUnique;

protected:
  // Hands on the runner of the save itself, so that what a test writes through it belongs to the
  // same transaction as the record. Returning false gives up the save.
  bool FormSaveSteps(StepRunner& run, const QString& key) override { return steps(run, key); }
  // The refusal shows its own message before returning false. The deleteCheck test expects inUse
  // to be the last message, so nothing may be announced after it.
  bool deleteCheck(const QString&, const QString&) override {
    if (inUse.isEmpty()) return true;
    Modal::msgBox(inUse, Modal::Icon::Warning, QStringLiteral("刪除程序"));
    return false;
  }
  // Agrees without a message box, so no answer has to be queued and the recorded messages hold
  // only those of the check and of the base.
  bool confirmDelete(const QString&, const QString&) override {
    ++confirmations;
    return true;
  }
};

// The column name is put into the SQL text because a placeholder can stand only for a value; the
// key is bound. Callers pass column names written in the test.
QString supplierColumn(const QString& column, const QString& id) {
  return modDB::GetScalarString(QStringLiteral("SELECT %1 FROM BF_Supplier WHERE SupplierID = ?").arg(column), {id});
}

}  // namespace

// The tests with a _data function run once for each engine that TestDb lists; toolbar alone is
// tied to SQLite. Each test sets up its own database and builds its window after that, because the
// constructor already reads the tables.
class tst_MasterDataForm : public QObject {
  Q_OBJECT

private slots:
  // Qt Test calls this after each test function and each data row, failed ones too, so the reset
  // also happens when a QCOMPARE has left the test early.
  void cleanup() { modConn::Reset(); }

  void toolbar() {
    QVERIFY(!TestDb::useFresh("sqlite").isEmpty());
    Suppliers w;
    QStringList keys;
    // Joins order, grouping and visibility in one list, so a single comparison covers all three.
    // The visibility asked for is the action's own setting, which holds although the window is not
    // shown here.
    for (QAction* a : w.tlbMain->actions())
      keys << (a->isSeparator() ? QStringLiteral("|") : a->objectName() + (a->isVisible() ? "" : "(hidden)"));
    QCOMPARE(keys, (QStringList{"AddNew", "Modify", "Delete", "|", "Cancel", "Save", "|", "Print(hidden)", "Quit"}));
    QCOMPARE(w.button("AddNew")->text(), QStringLiteral("　新增　"));
    // Cancel and Quit both name ESC. The mode decides between them: keys() expects ESC to cancel
    // while editing and to close the window when browsing.
    QCOMPARE(w.button("Cancel")->toolTip(), QStringLiteral("取消目前的作業（快速鍵：ESC）"));
    QCOMPARE(w.button("Save")->toolTip(), QStringLiteral("儲存目前的編輯作業（快速鍵：Ctrl + S）"));
    QCOMPARE(w.button("Quit")->toolTip(), QStringLiteral("離開此表單（快速鍵：ESC）"));
    // An empty table.
    QCOMPARE(w.windowTitle(), QStringLiteral("供應廠商資料建檔： - （瀏覽模式／共 0 筆紀錄）"));
    QVERIFY(!w.button("Modify")->isEnabled() && !w.button("Delete")->isEnabled());
  }

  // The keyboard: what each key does in browse mode and in the edit modes.
  void keys_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("startEditing");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("after");  // browse, add, modify, closed
    // Key and modifiers are kept as int to match the columns, since QFETCH must ask for exactly
    // the type a column was added with; keys() casts them back to the Qt types.
    const struct { const char* tag; bool editing; int key; int mods; const char* after; } cases[] = {
        {"Insert adds", false, Qt::Key_Insert, 0, "add"},
        {"Shift+Insert adds", false, Qt::Key_Insert, Qt::ShiftModifier, "add"},
        {"Ctrl+N adds", false, Qt::Key_N, Qt::ControlModifier, "add"},
        {"Ctrl+Alt+N does nothing", false, Qt::Key_N, Qt::ControlModifier | Qt::AltModifier, "browse"},
        {"F2 modifies", false, Qt::Key_F2, 0, "modify"},
        {"Ctrl+S does nothing in browse mode", false, Qt::Key_S, Qt::ControlModifier, "browse"},
        {"Ctrl+Q does nothing in browse mode", false, Qt::Key_Q, Qt::ControlModifier, "browse"},
        {"Esc closes in browse mode", false, Qt::Key_Escape, 0, "closed"},
        {"Insert does nothing while editing", true, Qt::Key_Insert, 0, "modify"},
        {"F2 does nothing while editing", true, Qt::Key_F2, 0, "modify"},
        {"Ctrl+Shift+S does nothing", true, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, "modify"},
        {"Ctrl+S saves", true, Qt::Key_S, Qt::ControlModifier, "browse"},
        {"Esc cancels", true, Qt::Key_Escape, 0, "browse"},
        {"Ctrl+Q closes without saving", true, Qt::Key_Q, Qt::ControlModifier, "closed"},
    };
    // Every engine is combined with every case: 14 cases on two engines would give 28 rows, each
    // with a tag such as "sqlite: F2 modifies".
    for (const QString& e : TestDb::engines())
      for (const auto& c : cases) QTest::newRow(qPrintable(e + ": " + c.tag)) << e << c.editing << c.key << c.mods << c.after;
  }
  void keys() {
    USE_FRESH_DB();
    QFETCH(bool, startEditing);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, after);
    QVERIFY(TestDb::exec("INSERT INTO BF_Supplier (SupplierID, SupplierName) VALUES ('S001', '青果行')"));
    modSystem::LoginIdUser = "ADMIN";
    // Declared before the window and so destroyed after it: the seam is still there for whatever
    // the window does while it is taken down.
    TestSeam seam;
    Suppliers w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    if (startEditing) w.subFormModify();
    // The box is changed in browse mode too, so a key that wrongly saved there would show up in
    // the stored name checked at the end.
    w.txtSupplierName->setText("改名");
    // While editing, the key goes to the line edit, which handles many keys itself; in browse mode
    // it goes to the list. The cast gives both branches of the conditional one pointer type.
    QWidget* target = startEditing ? static_cast<QWidget*>(w.txtSupplierName) : w.lstMain;
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Visibility is asked first, because the window object outlives its closing and still has a
    // mode. Ctrl+Q while editing would otherwise be read as a mode and not as "closed".
    const QString mode = !w.isVisible() ? "closed"
                         : w.UserMode() == MasterDataForm::Mode::Add ? "add"
                         : w.UserMode() == MasterDataForm::Mode::Modify ? "modify" : "browse";
    QCOMPARE(mode, after);
    // Only Ctrl+S wrote the name.
    const bool saved = startEditing && key == Qt::Key_S && modifiers == Qt::ControlModifier;
    // Read from the table and not from the box, which holds the new name in either case. The
    // modifiers are compared exactly, so Ctrl+Shift+S counts as not saved.
    QCOMPARE(supplierColumn("SupplierName", "S001"), saved ? QStringLiteral("改名") : QStringLiteral("青果行"));
  }

  void saveAndDelete_data() { TestDb::addEngineRows(); }
  void saveAndDelete() {
    USE_FRESH_DB();
    modSystem::LoginIdUser = "ADMIN";
    TestSeam seam;
    Suppliers w;
    w.subFormAddNew();
    w.txtSupplierID->setText(" s002 ");
    w.txtSupplierName->setText(" 果菜 ");
    w.txtNote->setText("備註");
    w.subFormSave();
    QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
    QCOMPARE(supplierColumn("SupplierName", "S002"), QStringLiteral("果菜"));  // key upper-cased, name trimmed
    QCOMPARE(supplierColumn("IdUserAddNew", "S002"), QStringLiteral("ADMIN"));
    QCOMPARE(w.windowTitle(), QStringLiteral("供應廠商資料建檔：S002 - 果菜（瀏覽模式／共 1 筆紀錄）"));
    // The save must also have refreshed the list and made the new row the current one; the text is
    // the listField expression given in setup().
    QCOMPARE(w.lstMain->currentIndex().data().toString(), QStringLiteral("S002：果菜"));
    // Deleting: the window's confirmation, then the common messages.
    seam.messageAnswers << Modal::Ok;
    w.subFormDelete();
    // Takes the last message, since the confirmation was recorded before it.
    QCOMPARE(seam.messages.last().text, QStringLiteral("已刪除 [S002 - 果菜] "));
    QCOMPARE(w.windowTitle(), QStringLiteral("供應廠商資料建檔： - （瀏覽模式／共 0 筆紀錄）"));
    QVERIFY(!w.button("Modify")->isEnabled());
    // A record removed elsewhere since it was shown.
    QVERIFY(TestDb::exec("INSERT INTO BF_Supplier (SupplierID, SupplierName) VALUES ('S003', '甲')"));
    // The row was inserted past the window, so the list is read again and the record loaded by
    // hand. Only then does the window show S003, which the next statement deletes behind its back.
    w.subFormListRefresh();
    w.FormLoadFirst();
    QVERIFY(TestDb::exec("DELETE FROM BF_Supplier"));
    seam.clear();
    w.subFormDelete();
    // One message and no more: the missing record is noticed before the confirmation is asked, so
    // no question stands in front of the failure.
    QCOMPARE(seam.messages.size(), 1);
    QCOMPARE(seam.messages[0].text, QStringLiteral("刪除失敗\r\n\r\n無此筆紀錄[ S003 ]"));
  }

  // A key the database assigns: the saved row is shown with its new number.
  void serverKey_data() { TestDb::addEngineRows(); }
  void serverKey() {
    USE_FRESH_DB();
    TestSeam seam;
    Notes w;
    QCOMPARE(w.windowTitle(), QStringLiteral("單據品項備註： - （瀏覽模式）"));
    w.subFormAddNew();
    w.txtOrderItemNote->setText("去皮");
    w.subFormSave();
    QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
    // The number is not known beforehand, so the row is found by its text, which is unique in the
    // fresh table.
    const QString id = modDB::GetScalarString("SELECT OrderItemNoteID FROM BC_OrderItemNote WHERE OrderItemNote = '去皮'");
    QVERIFY(!id.isEmpty());
    QCOMPARE(w.CurrentKey(), id);
    QCOMPARE(w.windowTitle(), QStringLiteral("單據品項備註：%1 - 去皮（瀏覽模式）").arg(id));
  }


  // The bound boxes: what the save writes from each, and how a stored row shows in them.
  void bindings_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("supplier");  // the combo's index, -1: none chosen
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("stored");  // SupplierID|IsPrintBarCode|Price|Note, "~" for Null
    for (const QString& e : TestDb::engines()) {
      // Traced: index 1 is the second supplier, S002; the checked box is stored as 1; " 120 "
      // loses its spaces; the note typed as " 備註 " is stored without them.
      QTest::newRow(qPrintable(e + ": every box filled")) << e << 1 << true << " 120 " << "S002|1|120|備註";
      // Index -1 means no supplier, stored as Null and not as an empty key; the empty price is
      // Null as well, while the unchecked box is a real 0.
      QTest::newRow(qPrintable(e + ": nothing chosen, an empty price")) << e << -1 << false << "" << "~|0|~|備註";
    }
  }
  void bindings() {
    USE_FRESH_DB();
    QFETCH(int, supplier);
    QFETCH(bool, checked);
    QFETCH(QString, price);
    QFETCH(QString, stored);
    QVERIFY(TestDb::exec("INSERT INTO BF_Supplier (SupplierID, SupplierName) VALUES ('S001', '甲農場'), ('S002', '乙農場')"));
    modSystem::LoginIdUser = "ADMIN";
    TestSeam seam;
    Products w;
    QCOMPARE(w.cboSupplier->count(), 2);
    QCOMPARE(w.cboSupplier->itemText(1), QStringLiteral("乙農場"));
    w.subFormAddNew();
    w.txtProductID->setText("P001");
    w.txtProductName->setText("高麗菜");
    w.cboSupplier->setCurrentIndex(supplier);
    w.chkPrintBarCode->setChecked(checked);
    w.txtPrice->setText(price);
    w.txtNote->setText(" 備註 ");
    w.subFormSave();
    QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
    // Joining with || gives Null as soon as one part is Null, so the columns that may be Null are
    // turned into "~" first. The price goes through INTEGER to keep decimal places out of the
    // text, whatever the engine would print. Note needs no such care, as both rows fill it.
    const QString row = modDB::GetScalarString(
        "SELECT COALESCE(SupplierID, '~') || '|' || CAST(IsPrintBarCode AS VARCHAR) || '|' || "
        "COALESCE(CAST(CAST(Price AS INTEGER) AS VARCHAR), '~') || '|' || Note FROM BF_Product WHERE ProductID = 'P001'");
    QCOMPARE(row, stored);
    // Shown again from the stored row, after the boxes were emptied.
    w.FormClear();
    QVERIFY(w.FormLoadRecord("P001"));
    // For the row without a supplier this expects -1 again: the stored Null has to clear the
    // choice and not fall back to the first entry.
    QCOMPARE(w.cboSupplier->currentIndex(), supplier);
    QCOMPARE(w.chkPrintBarCode->isChecked(), checked);
    QCOMPARE(w.txtPrice->text(), price.trimmed());
    // A modify writes them too.
    w.subFormModify();
    w.cboSupplier->setCurrentIndex(0);
    w.txtPrice->setText("7");
    w.subFormSave();
    // Needs no WHERE, because P001 is the only product. Index 0 and "7" differ from the values of
    // both data rows, so an unwritten modify cannot pass.
    QCOMPARE(modDB::GetScalarString("SELECT SupplierID || '|' || CAST(CAST(Price AS INTEGER) AS VARCHAR) FROM BF_Product"),
             QStringLiteral("S001|7"));
  }

  // The checks of the base: the message names the field, the focus goes to its box, and
  // nothing is saved.
  void checks_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");  // "" when the check lets it pass
    for (const QString& e : TestDb::engines()) {
      // Two spaces count as nothing typed, so the check looks at the trimmed text.
      QTest::newRow(qPrintable(e + ": required, empty")) << e << "required" << "  " << "「產品名稱」尚未輸入\r\n\r\n請重新輸入";
      QTest::newRow(qPrintable(e + ": required, typed")) << e << "required" << "菜" << "";
      // Four characters against the limit of 3 given in checks(). The next row types five
      // characters, two of them outer spaces, and passes because only the three inside are
      // counted.
      QTest::newRow(qPrintable(e + ": length, too long")) << e << "length" << "甘藍菜心" << "「產品名稱」超過 3 個字\r\n\r\n請重新輸入";
      QTest::newRow(qPrintable(e + ": length, spaces apart")) << e << "length" << " 甘藍菜 " << "";
      QTest::newRow(qPrintable(e + ": unique, other letter case"))
          << e << "unique" << "old name" << "「產品名稱： old name 」已有重複\r\n\r\n請重新輸入";
      QTest::newRow(qPrintable(e + ": unique, new")) << e << "unique" << "new name" << "";
      QTest::newRow(qPrintable(e + ": number, not one")) << e << "number" << "12元" << "「單價」輸入不正確\r\n\r\n請重新輸入";
      // checks() calls checkNumber without naming any decimals, and then only whole numbers pass:
      // 1.5 is refused and " 15 " accepted.
      QTest::newRow(qPrintable(e + ": number, too many decimals")) << e << "number" << "1.5" << "「單價」輸入不正確\r\n\r\n請重新輸入";
      QTest::newRow(qPrintable(e + ": number, whole")) << e << "number" << " 15 " << "";
      // A check that points at a combo box opens its list.
      QTest::newRow(qPrintable(e + ": combo, none chosen")) << e << "combo" << "" << "「供應廠商」尚未選擇\r\n\r\n請重新選擇";
    }
  }
  void checks() {
    USE_FRESH_DB();
    QFETCH(QString, check);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QVERIFY(TestDb::exec("INSERT INTO BF_Product (ProductID, ProductName) VALUES ('P001', 'OLD NAME')"));
    // The combo needs at least one entry, because QComboBox opens no popup for an empty list and
    // the check for a visible view would fail.
    if (check == "combo") QVERIFY(TestDb::exec("INSERT INTO BF_Supplier (SupplierID, SupplierName) VALUES ('S001', '甲農場')"));
    TestSeam seam;
    Products w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Captures by reference, so the fetched values of the current row choose the check. The last
    // return serves "unique", the one value not tested for above it.
    w.check = [&] {
      const QString field = QStringLiteral("產品名稱");
      if (check == "required") return w.checkRequired(w.txtProductName, field);
      if (check == "length") return w.checkLength(w.txtProductName, field, 3);
      if (check == "number") return w.checkNumber(w.txtPrice, QStringLiteral("單價"));
      if (check == "combo") return w.checkRequired(w.cboSupplier, QStringLiteral("供應廠商"));
      return w.checkUnique(w.txtProductName, field, QStringLiteral("ProductName"));
    };
    w.subFormAddNew();
    w.txtProductID->setText("P002");
    // In the number and combo rows the typed text is not meant for the name. The name gets an
    // ordinary value there, so the only thing left to object to is the field under test.
    w.txtProductName->setText(check == "number" || check == "combo" ? QStringLiteral("菜") : typed);
    if (check == "number") w.txtPrice->setText(typed);
    w.subFormSave();
    if (message.isEmpty()) {
      QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
      return;
    }
    QCOMPARE(seam.messages.size(), 1);
    QCOMPARE(seam.messages[0].text, message);
    QCOMPARE(seam.messages[0].title, QStringLiteral("儲存檢查"));
    if (check == "combo") {
      // An open popup may take the focus from the combo to its view, so either one counts as
      // having reached the field.
      QVERIFY(w.cboSupplier->hasFocus() || w.cboSupplier->view()->hasFocus());
      QVERIFY(w.cboSupplier->view()->isVisible());
      // The popup is a window of its own and is closed before the test goes on and the form is
      // destroyed.
      w.cboSupplier->hidePopup();
    } else {
      QCOMPARE(QApplication::focusWidget(), check == "number" ? w.txtPrice : w.txtProductName);
    }
    QCOMPARE(w.UserMode(), MasterDataForm::Mode::Add);
    // The one row is P001 from the start of the test; P002 must not have been written.
    QCOMPARE(modDB::GetScalarLong("SELECT COUNT(*) FROM BF_Product"), 1);
    // A record is no duplicate of itself when modified.
    if (check == "unique") {
      // Cancelling the new record leads back to P001, the only product, which is then modified.
      // "Old Name" equals its stored "OLD NAME" apart from letter case, so the check passes only
      // if it leaves out the record's own key. The unique check set above is still in place.
      w.subFormCancel();
      w.subFormModify();
      w.txtProductName->setText("Old Name");
      seam.clear();
      w.subFormSave();
      QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
    }
  }

  // The save is one transaction with the window's steps: a step refused or failed leaves
  // nothing of the record; a retry runs the whole save again.
  void transactionalSave_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("how");  // refused, failed, retried
    for (const QString& e : TestDb::engines())
      for (const char* how : {"refused", "failed", "retried"}) QTest::newRow(qPrintable(e + ": " + how)) << e << how;
  }
  void transactionalSave() {
    USE_FRESH_DB();
    QFETCH(QString, how);
    QVERIFY(TestDb::exec("INSERT INTO BF_Supplier (SupplierID, SupplierName) VALUES ('S001', '甲農場')"));
    TestSeam seam;
    Products w;
    int runs = 0;
    // Counts its own calls, which shows whether a retry repeats the whole save or just the failed
    // step.
    w.steps = [&](StepRunner& run, const QString& key) {
      ++runs;
      // Leaves a trace outside the product table: the note of S001 becomes "P001". If it is still
      // there after a failed save, the step was not rolled back with the record.
      if (!run([&] { modConn::ExecuteSQL("UPDATE BF_Supplier SET Note = ? WHERE SupplierID = 'S001'", {key}); })) return false;
      if (how == "refused") return false;
      // "failed" throws at its only pass. "retried" throws when runs is 1, then passes at the
      // second call, where runs is 2, and returns true. "refused" has already left without an
      // error, which is why it expects no report.
      if (how == "failed" || runs == 1) return run([] { throw DbError(DbError::E_STATEMENT, "步驟失敗", "test"); });
      return true;
    };
    // One answer for the one report expected. "failed" queues none and must not be repeated, so
    // its runs stay at 1.
    if (how == "retried") seam.reportAnswers << modSystem::ErrReturnRetry;
    w.subFormAddNew();
    w.txtProductID->setText("P001");
    w.txtProductName->setText("高麗菜");
    w.subFormSave();
    const bool saved = how == "retried";
    QCOMPARE(runs, saved ? 2 : 1);
    QCOMPARE(seam.reports.size(), how == "refused" ? 0 : 1);
    QCOMPARE(modDB::GetScalarLong("SELECT COUNT(*) FROM BF_Product"), saved ? 1 : 0);
    // After a rollback the note is Null again, read as an empty text through COALESCE; QString()
    // compares equal to that.
    QCOMPARE(modDB::GetScalarString("SELECT COALESCE(Note, '') FROM BF_Supplier"), saved ? QStringLiteral("P001") : QString());
    QCOMPARE(w.UserMode(), saved ? MasterDataForm::Mode::Browse : MasterDataForm::Mode::Add);
    // Each opening must have been matched by a closing on all three ways out, the thrown error
    // included.
    QCOMPARE(modConn::OpenDepth(), 0);
  }

  // A database error in a window's check is reported; it never leaves the toolbar's or the
  // key's handler, and the edit stays.
  void guardedCheck_data() { TestDb::addEngineRows(); }
  void guardedCheck() {
    USE_FRESH_DB();
    TestSeam seam;
    Products w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.check = [] {
      // The table does not exist, so this throws and the return below is not reached. Qt does not
      // support exceptions passing through its event handling, so the error has to be caught
      // inside the form.
      modDB::GetScalarLong("SELECT COUNT(*) FROM NoSuchTable");
      return true;
    };
    w.subFormAddNew();
    w.txtProductID->setText("P001");
    w.txtProductName->setText("高麗菜");
    w.button("Save")->trigger();
    // The same save by its second way in, the shortcut, which is why two reports are expected. It
    // also shows that the form still works after the first error.
    QTest::keyClick(w.txtProductName, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(seam.reports.size(), 2);
    QVERIFY(seam.reports[0].contains(QStringLiteral("subFormSave")));
    QCOMPARE(w.UserMode(), MasterDataForm::Mode::Add);
    QCOMPARE(modDB::GetScalarLong("SELECT COUNT(*) FROM BF_Product"), 0);
  }

  // The delete check comes before the confirmation: a refusal asks nothing and keeps the row.
  void deleteCheck_data() { TestDb::addEngineRows(); }
  void deleteCheck() {
    USE_FRESH_DB();
    QVERIFY(TestDb::exec("INSERT INTO BF_Product (ProductID, ProductName) VALUES ('P001', '高麗菜')"));
    TestSeam seam;
    Products w;
    w.inUse = QStringLiteral("刪除失敗\r\n\r\n此產品已有單據使用");
    // Acts on P001, which the window loaded when it was built; no record has to be chosen first.
    w.subFormDelete();
    QCOMPARE(w.confirmations, 0);
    QCOMPARE(seam.lastMessageText(), w.inUse);
    QCOMPARE(modDB::GetScalarLong("SELECT COUNT(*) FROM BF_Product"), 1);
    // With the refusal taken away, the same window deletes the same record, so the first attempt
    // has left its state usable.
    w.inUse.clear();
    w.subFormDelete();
    QCOMPARE(w.confirmations, 1);
    QCOMPARE(modDB::GetScalarLong("SELECT COUNT(*) FROM BF_Product"), 0);
  }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(tst_MasterDataForm)
#include "tst_MasterDataForm.moc"
