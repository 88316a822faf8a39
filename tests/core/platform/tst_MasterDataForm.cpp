// The master-data window as the master files configure it: the common toolbar and keys,
// the caption, the save with its audit columns, and the deletion messages. Configured here
// on the suppliers' table with a typed key, and on the item notes with a server key.
#include <QAction>
#include <QFrame>
#include <QLineEdit>
#include <QListView>
#include <QToolBar>
#include <QtTest>

#include "core/database/modConn.h"
#include "core/database/modDB.h"
#include "core/platform/MasterDataForm.h"
#include "core/shell/RunState.h"
#include "support/TestDb.h"
#include "support/TestSeam.h"

namespace {

// Drives MasterDataForm through two small windows set up like real master files: each fills a
// Setup, creates its boxes in editPanel(), registers them with the base class and then calls
// Form_Load. The tests press keys or call the subForm methods, then compare three things: the
// window's caption and mode, the messages caught by TestSeam, and the row read back from the
// database by SQL. TestSeam has to exist before a step that raises a message, and LoginIdUser has
// to be set before a save that fills the audit columns.
class Suppliers : public MasterDataForm {
public:
  static Setup setup() {
    Setup s;
    s.designCaption = QStringLiteral("供應廠商資料建檔");
    s.table = QStringLiteral("BF_Supplier");
    s.keyColumn = QStringLiteral("SupplierID");
    s.nameColumn = QStringLiteral("SupplierName");
    // Two columns: the text shown in the list, such as "S002：果菜", and the key of the record it
    // stands for.
    s.listSql = QStringLiteral("SELECT SupplierID || '：' || SupplierName AS ListField, SupplierID FROM BF_Supplier ORDER BY SupplierID");
    // MIN over an empty table still returns one row, holding NULL, so an empty table shows up as a
    // null key and not as a missing row.
    s.firstKeySql = QStringLiteral("SELECT MIN(SupplierID) FROM BF_Supplier");
    return s;
  }
  // The boxes are created and registered before Form_Load, which comes last. By then the object is
  // already a Suppliers, so virtual calls made while loading reach the overrides below; from the
  // base constructor they would not.
  Suppliers() : MasterDataForm(setup()) {
    txtSupplierID = new QLineEdit(editPanel());
    txtSupplierName = new QLineEdit(editPanel());
    txtNote = new QLineEdit(editPanel());
    setKeyBox(txtSupplierID);
    setNameBox(txtSupplierName);
    bindText(QStringLiteral("Note"), txtNote);
    Form_Load();
  }
  QLineEdit* txtSupplierID;
  QLineEdit* txtSupplierName;
  QLineEdit* txtNote;

protected:
  // Lists only the note. Key and name are saved through the boxes given to setKeyBox and
  // setNameBox, as saveAndDelete() shows when it reads the name back.
  modConn::Fields recordColumns() override { return {{QStringLiteral("Note"), txtNote->text()}}; }
  // Any answer other than OK counts as a refusal and leaves the record alone.
  bool confirmDelete(const QString& key, const QString& name) override {
    return Modal::msgBox(QStringLiteral("是否欲刪除以下紀錄\r\n\r\n流水編號：") + key + QStringLiteral("\r\n廠商名稱：") + name,
                         Modal::Icon::Question, QStringLiteral("刪除程序"), Modal::OkCancel, Modal::Cancel) == Modal::Ok;
  }
};

// Numbered by the database, no audit columns, no count in the caption.
class Notes : public MasterDataForm {
public:
  static Setup setup() {
    Setup s;
    s.designCaption = QStringLiteral("單據品項備註");
    s.table = QStringLiteral("BC_OrderItemNote");
    s.keyColumn = QStringLiteral("OrderItemNoteID");
    s.nameColumn = QStringLiteral("OrderItemNote");
    s.listSql = QStringLiteral("SELECT OrderItemNote AS ListField, OrderItemNoteID FROM BC_OrderItemNote ORDER BY OrderItemNoteID");
    s.firstKeySql = QStringLiteral("SELECT MIN(OrderItemNoteID) FROM BC_OrderItemNote");
    // Without an ending the browse caption closes right after the mode, "（瀏覽模式）", where the
    // suppliers' window goes on with "／共 0 筆紀錄".
    s.countEnding.clear();
    s.auditColumns = false;
    s.serverKey = true;
    return s;
  }
  // There is no setKeyBox call, because the user never types the number; only the note itself has
  // a box.
  Notes() : MasterDataForm(setup()) {
    txtOrderItemNote = new QLineEdit(editPanel());
    setNameBox(txtOrderItemNote);
    Form_Load();
  }
  QLineEdit* txtOrderItemNote;
};

// A placeholder can stand for a value but not for a column name, so the column is put into the SQL
// text and must be a plain name written in the test. The id is bound as a value.
QString supplierColumn(const QString& column, const QString& id) {
  return modDB::GetScalarString(QStringLiteral("SELECT %1 FROM BF_Supplier WHERE SupplierID = ?").arg(column), {id});
}

}  // namespace

class tst_MasterDataForm : public QObject {
  Q_OBJECT

private slots:
  // Qt Test runs cleanup() after each test function and each data row, also when a comparison
  // failed and returned early, so the next row does not start with this row's modConn state.
  void cleanup() { modConn::Reset(); }

  void toolbar() {
    QVERIFY(!TestDb::useFresh("sqlite").isEmpty());
    Suppliers w;
    QStringList keys;
    // Separators become "|" and hidden actions get a suffix, so one comparison covers order,
    // grouping and visibility. QAction::isVisible is the action's own setting and can be read
    // although the window is never shown.
    for (QAction* a : w.tlbMain->actions())
      keys << (a->isSeparator() ? QStringLiteral("|") : a->objectName() + (a->isVisible() ? "" : "(hidden)"));
    QCOMPARE(keys, (QStringList{"AddNew", "Modify", "Delete", "|", "Cancel", "Save", "|", "Print(hidden)", "Quit"}));
    QCOMPARE(w.button("AddNew")->text(), QStringLiteral("　新增　"));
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
    // Extra modifiers matter for the letter keys: Ctrl+Alt+N and Ctrl+Shift+S must do nothing,
    // while Shift+Insert still adds. A row that starts in edit mode and has no effect ends as
    // "modify", not "browse".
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
    // Each engine gets all 14 cases; the engine's name in the tag keeps the row names distinct.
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
    TestSeam seam;
    Suppliers w;
    w.show();
    // Qt gives keyboard focus and matches shortcuts only in the active window, so no key is sent
    // before this holds.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    if (startEditing) w.subFormModify();
    // The box is changed in browse mode too. If Ctrl+S were wrongly accepted there, the new name
    // could reach the table and the last comparison would notice.
    w.txtSupplierName->setText("改名");
    // The key goes to a child, the name box while editing and the list otherwise, so the test also
    // shows that the window gets keys pressed inside its controls.
    QWidget* target = startEditing ? static_cast<QWidget*>(w.txtSupplierName) : w.lstMain;
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Visibility is asked first because a closed window still has a UserMode. The window lives on
    // the stack, so it can still be questioned after closing.
    const QString mode = !w.isVisible() ? "closed"
                         : w.UserMode() == MasterDataForm::Mode::Add ? "add"
                         : w.UserMode() == MasterDataForm::Mode::Modify ? "modify" : "browse";
    QCOMPARE(mode, after);
    // Only Ctrl+S wrote the name.
    const bool saved = startEditing && key == Qt::Key_S && modifiers == Qt::ControlModifier;
    QCOMPARE(supplierColumn("SupplierName", "S001"), saved ? QStringLiteral("改名") : QStringLiteral("青果行"));
  }

  void saveAndDelete_data() { TestDb::addEngineRows(); }
  void saveAndDelete() {
    USE_FRESH_DB();
    modSystem::LoginIdUser = "ADMIN";
    TestSeam seam;
    Suppliers w;
    w.subFormAddNew();
    // The key is trimmed as well as upper-cased: " s002 " is found below as exactly "S002".
    w.txtSupplierID->setText(" s002 ");
    w.txtSupplierName->setText(" 果菜 ");
    w.txtNote->setText("備註");
    w.subFormSave();
    QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
    QCOMPARE(supplierColumn("SupplierName", "S002"), QStringLiteral("果菜"));  // key upper-cased, name trimmed
    QCOMPARE(supplierColumn("IdUserAddNew", "S002"), QStringLiteral("ADMIN"));
    QCOMPARE(w.windowTitle(), QStringLiteral("供應廠商資料建檔：S002 - 果菜（瀏覽模式／共 1 筆紀錄）"));
    QCOMPARE(w.lstMain->currentIndex().data().toString(), QStringLiteral("S002：果菜"));
    // Deleting: the window's confirmation, then the common messages.
    seam.messageAnswers << Modal::Ok;
    // The OK queued above answers confirmDelete(); the last message is then the report of the
    // deletion.
    w.subFormDelete();
    QCOMPARE(seam.messages.last().text, QStringLiteral("已刪除 [S002 - 果菜] "));
    QCOMPARE(w.windowTitle(), QStringLiteral("供應廠商資料建檔： - （瀏覽模式／共 0 筆紀錄）"));
    QVERIFY(!w.button("Modify")->isEnabled());
    // A record removed elsewhere since it was shown.
    QVERIFY(TestDb::exec("INSERT INTO BF_Supplier (SupplierID, SupplierName) VALUES ('S003', '甲')"));
    w.subFormListRefresh();
    // S003 is the only row, so the MIN query makes it the current record. The DELETE that follows
    // bypasses the window, which goes on showing S003.
    w.FormLoadFirst();
    QVERIFY(TestDb::exec("DELETE FROM BF_Supplier"));
    seam.clear();
    w.subFormDelete();
    // A single message, the failure itself: the missing record is noticed before the user is asked
    // to confirm.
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
    // The test cannot know the number in advance, so it finds the row by its note text and then
    // expects the window to have moved to that same number.
    const QString id = modDB::GetScalarString("SELECT OrderItemNoteID FROM BC_OrderItemNote WHERE OrderItemNote = '去皮'");
    QVERIFY(!id.isEmpty());
    QCOMPARE(w.currentKey(), id);
    QCOMPARE(w.windowTitle(), QStringLiteral("單據品項備註：%1 - 去皮（瀏覽模式）").arg(id));
  }
};

QTEST_MAIN(tst_MasterDataForm)
#include "tst_MasterDataForm.moc"
