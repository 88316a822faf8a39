// The user accounts window: browsing, adding, modifying, deleting, the save check, the
// passwords (hashed, never shown) and the permission rows that go with a deleted user.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QToolBar>
#include <QtTest>

#include "base/errors/ErrorReport.h"
#include "base/run/RunState.h"
#include "data/database/modConn.h"
#include "data/database/modDB.h"
#include "domain/security/Passwords.h"
#include "domain/security/Permissions.h"
#include "support/TestDb.h"
#include "support/TestSeam.h"
#include "windows/system/frmBF_User.h"

namespace {

// ADMIN holds every node; BOB holds the documents only.
QStringList fixture() {
  // The two-argument arg() fills both markers in one pass, so a percent sign inside the first hash
  // cannot be taken for the second marker. BOB gets a NULL note, which lets opening() check that
  // NULL is shown as an empty box.
  QStringList s{QStringLiteral("INSERT INTO BF_User (IdUser, NameUser, PWD, Note) VALUES "
                               "('ADMIN', '管理者', '%1', '總管'), ('BOB', '小包', '%2', NULL)")
                    .arg(modSystem::HashPassword("Secret 1"), modSystem::HashPassword("bob"))};
  // Both users get a row for every node, 26 each, which is the number deleteUser() and
  // deleteLastAdministrator() count later. What BOB lacks is stored as an unchecked row and not as
  // a missing one, so a plain UPDATE is enough to grant him a right.
  for (const Permissions::Node& n : Permissions::Nodes()) {
    s << QStringLiteral("INSERT INTO SM_UserFormPermissionTree (IdUser, NodeKey, Checked) VALUES ('ADMIN', '%1', 1)").arg(n.key);
    s << QStringLiteral("INSERT INTO SM_UserFormPermissionTree (IdUser, NodeKey, Checked) VALUES ('BOB', '%1', %2)")
             .arg(n.key)
             .arg(n.key.startsWith("K3") ? 1 : 0);
  }
  return s;
}

// Reads one column of one user straight from the table, past the window. The column name is
// spliced into the SQL because a placeholder cannot stand for a name; the ID is bound. The tests
// get an empty string for a NULL column and for a deleted user alike, so a check that a user is
// gone asks for IdUser itself.
QString stored(const QString& column, const QString& id) {
  return modDB::GetScalarString(QStringLiteral("SELECT %1 FROM BF_User WHERE IdUser = ?").arg(column), {id});
}

// Counts checked and unchecked rows alike: BOB has 26 although he may use the documents only. Zero
// therefore means that the user's rows are gone, not merely that the rights are off.
int rowsOf(const QString& id) {
  return modDB::GetScalarLong("SELECT COUNT(*) FROM SM_UserFormPermissionTree WHERE IdUser = ?", {id});
}

// The result of button() is used at once, so the key must be the object name of a toolbar action,
// such as "AddNew" or "Save".
bool enabled(const frmBF_User& w, const char* key) { return w.button(QString::fromLatin1(key))->isEnabled(); }

// Returns the IDs in the order of the list's rows, so comparing the result checks the sorting as
// well as the content.
QStringList listed(const frmBF_User& w) {
  QStringList out;
  for (int r = 0; r < w.lstMain->model()->rowCount(); ++r) out << w.lstMain->model()->index(r, 0).data().toString();
  return out;
}

}  // namespace

// Tests the window against a real database, mostly once per engine. QtTest runs the private slots
// as tests and pairs each with the _data slot of the same name. A typical test takes a fresh
// database, fills it with prepare(), creates a TestSeam if messages are expected, and builds the
// window last, since the window loads its first user while it is constructed. Results are then
// read both from the widgets and, through stored() and rowsOf(), from the tables.
class tst_frmBF_User : public QObject {
  Q_OBJECT

  bool prepare(const QStringList& extra = {}) {
    // The signed-in user is global state that outlives a test. It is set again here because
    // modify() changes it to BOB, and later tests expect ADMIN as the user recorded on new rows.
    modSystem::LoginIdUser = "ADMIN";
    // The extra statements run after the fixture, so they can update rows that it has just
    // inserted.
    return TestDb::execAll(fixture() + extra);
  }

private slots:
  // Runs after every data row, also after one that failed. The window is a local of the test
  // function and is already destroyed by then.
  void cleanup() { modConn::Reset(); }

  void opening_data() { TestDb::addEngineRows(); }
  // Checks the window as its constructor leaves it: the first user loaded, browse mode, boxes
  // locked. It is shown only later, for the mouse click.
  void opening() {
    USE_FRESH_DB();
    QVERIFY(prepare());
    frmBF_User w;
    QCOMPARE(w.windowTitle(), QStringLiteral("使用者基本資料建檔：ADMIN - 管理者（瀏覽模式／共 2 筆紀錄）"));
    QCOMPARE(listed(w), (QStringList{"ADMIN", "BOB"}));
    QCOMPARE(w.txtIdUser->text(), QStringLiteral("ADMIN"));
    QCOMPARE(w.txtNote->text(), QStringLiteral("總管"));
    // A stored password is never shown, nor can a box's text be copied out.
    QVERIFY(w.txtPWD->text().isEmpty());
    QVERIFY(w.txtPwdVerify->text().isEmpty());
    QCOMPARE(w.txtPWD->echoMode(), QLineEdit::Password);
    QCOMPARE(w.txtPwdVerify->echoMode(), QLineEdit::Password);
    QStringList keys;
    // Separators are written as "|", so one comparison covers the order of the buttons and their
    // grouping.
    for (QAction* a : w.tlbMain->actions()) keys << (a->isSeparator() ? QStringLiteral("|") : a->objectName());
    QCOMPARE(keys, (QStringList{"AddNew", "Edit", "Delete", "|", "Cancel", "Save", "|", "Quit"}));
    QCOMPARE(w.button("Save")->toolTip(), QStringLiteral("存檔"));
    QVERIFY(enabled(w, "AddNew") && enabled(w, "Edit") && enabled(w, "Delete") && enabled(w, "Quit"));
    QVERIFY(!enabled(w, "Cancel") && !enabled(w, "Save"));
    QVERIFY(!w.txtIdUser->isEnabled() && !w.txtNameUser->isEnabled());
    // Locked, but read in the normal text colour.
    QCOMPARE(w.txtNameUser->palette().color(QPalette::Disabled, QPalette::Text),
             w.txtNameUser->palette().color(QPalette::Active, QPalette::Text));
    QCOMPARE(w.txtIdUser->maxLength(), 16);
    QCOMPARE(w.txtNameUser->maxLength(), 4);
    QCOMPARE(w.txtNote->maxLength(), 32);
    // A click in the list shows that user.
    w.show();
    // Row 1 is BOB, as the list check above has established. The click goes to the viewport,
    // because that is the widget that receives a list's mouse events, at the centre of the
    // rectangle where the row is drawn.
    const QModelIndex bob = w.lstMain->model()->index(1, 0);
    QTest::mouseClick(w.lstMain->viewport(), Qt::LeftButton, {}, w.lstMain->visualRect(bob).center());
    QCOMPARE(w.txtIdUser->text(), QStringLiteral("BOB"));
    QCOMPARE(w.txtNote->text(), QString());
    QCOMPARE(w.windowTitle(), QStringLiteral("使用者基本資料建檔：BOB - 小包（瀏覽模式／共 2 筆紀錄）"));
  }

  void emptyTable_data() { TestDb::addEngineRows(); }
  // prepare() is left out on purpose, so BF_User has no rows. The caption then keeps its dash with
  // nothing on either side, and the count is 0.
  void emptyTable() {
    USE_FRESH_DB();
    frmBF_User w;
    QCOMPARE(w.windowTitle(), QStringLiteral("使用者基本資料建檔： - （瀏覽模式／共 0 筆紀錄）"));
    QVERIFY(!enabled(w, "Edit") && !enabled(w, "Delete") && enabled(w, "AddNew"));
    // Neither the keys of the list nor a double-click get round the disabled button.
    w.show();
    QTest::keyClick(w.lstMain, Qt::Key_Return);
    QCOMPARE(w.UserMode(), MasterDataForm::Mode::Browse);
  }

  // Trimming touches the ends only: " Pw 9 " must sign in as "Pw 9", with the inner space kept.
  // The second row shows that a new user may have an empty password, and that "-" and "_" in an ID
  // survive the upper-casing.
  void addUser_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("typedId");
    QTest::addColumn<QString>("typedPassword");
    QTest::addColumn<QString>("storedId");
    QTest::addColumn<QString>("signsInWith");
    for (const QString& e : TestDb::engines()) {
      QTest::newRow(qPrintable(e + ": id upper-cased and trimmed")) << e << " carol " << " Pw 9 " << "CAROL" << "Pw 9";
      QTest::newRow(qPrintable(e + ": empty password")) << e << "D-1_x" << "" << "D-1_X" << "";
    }
  }
  // Follows one new user from the button to the table: add mode, the typed values, the save
  // message, the return to browse mode, and at last the stored columns.
  void addUser() {
    USE_FRESH_DB();
    QFETCH(QString, typedId);
    QFETCH(QString, typedPassword);
    QFETCH(QString, storedId);
    QFETCH(QString, signsInWith);
    QVERIFY(prepare());
    // Collects the messages that the window raises, so they can be read after trigger() has
    // returned. It has to be in place before the save.
    TestSeam seam;
    frmBF_User w;
    w.show();
    w.button("AddNew")->trigger();
    QCOMPARE(w.UserMode(), MasterDataForm::Mode::Add);
    // The caption keeps the user shown before the new one was begun.
    QCOMPARE(w.windowTitle(), QStringLiteral("使用者基本資料建檔：ADMIN - 管理者（新增模式）"));
    QVERIFY(w.txtIdUser->isEnabled() && w.txtIdUser->text().isEmpty());
    QVERIFY(!enabled(w, "AddNew") && enabled(w, "Save") && enabled(w, "Cancel") && !w.lstMain->isEnabled());
    w.txtIdUser->setText(typedId);
    w.txtPWD->setText(typedPassword);
    w.txtPwdVerify->setText(typedPassword);
    w.txtNameUser->setText("卡蘿");
    w.txtNote->setText("新人");
    w.button("Save")->trigger();
    // The count comes first: it proves that there was a single message and makes the access to
    // messages[0] valid.
    QCOMPARE(seam.messages.size(), 1);
    QCOMPARE(seam.messages[0].text, QStringLiteral("儲存成功"));
    QCOMPARE(seam.messages[0].title, QStringLiteral("儲存"));
    QCOMPARE(seam.messages[0].icon, Modal::Icon::Information);
    QCOMPARE(w.UserMode(), MasterDataForm::Mode::Browse);
    // The count rises from the fixture's 2 to 3, and both the caption and the list stand on the
    // new user under the stored form of the ID, not the typed one.
    QCOMPARE(w.windowTitle(), QStringLiteral("使用者基本資料建檔：") + storedId + QStringLiteral(" - 卡蘿（瀏覽模式／共 3 筆紀錄）"));
    QCOMPARE(w.lstMain->currentIndex().data().toString(), storedId);
    QVERIFY(w.txtPWD->text().isEmpty());  // what was typed is not left in the box
    // The password is kept as a salted hash that signs in with what was typed, trimmed.
    const QString pwd = stored("PWD", storedId);
    QVERIFY(modSystem::IsPasswordHash(pwd));
    QVERIFY(modSystem::VerifyPassword(pwd, signsInWith, nullptr));
    QCOMPARE(stored("NameUser", storedId), QStringLiteral("卡蘿"));
    QCOMPARE(stored("Note", storedId), QStringLiteral("新人"));
    // Adding records who added the user, here the signed-in ADMIN. The modify columns stay empty
    // until the first change, which modify() covers.
    QCOMPARE(stored("IdUserAddNew", storedId), QStringLiteral("ADMIN"));
    QVERIFY(stored("IdUserModifyFirst", storedId).isEmpty());
    QVERIFY(stored("TimeModifyLast", storedId).isEmpty());
    // A new user may use nothing until an administrator grants it.
    QCOMPARE(rowsOf(storedId), 0);
  }

  // What the sign-in boxes cannot take, the window does not store.
  void saveCheck_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("adding");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("verify");  // the confirmation typed
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    const char16_t* badPassword = u"「使用者密碼」格式不正確\r\n\r\n密碼不可使用控制字元及 !\"#$%&'()*+,./:;<=>?@ 等符號";
    const char16_t* differs = u"「密碼驗證」與「使用者密碼」不符\r\n\r\n請重新輸入密碼驗證";
    // Each refused case breaks one rule and keeps the other inputs valid, so the message can come
    // from that rule alone. For example "p@ss" is typed the same in both boxes, which rules out
    // the confirmation message. A message quotes the ID as it would be stored: "a.b" appears as
    // "A.B". A null msg marks input that must be accepted, and the id is unused when adding is
    // false.
    const struct { const char* tag; bool adding; const char* id; const char* pwd; const char* verify; const char16_t* msg; const char* focus; } cases[] = {
        {"empty id", true, "  ", "x", "x", u"「使用者帳號」尚未輸入\r\n\r\n請重新輸入", "txtIdUser"},
        {"space inside the id", true, "a b", "x", "x", u"「使用者帳號： A B 」格式不正確\r\n\r\n帳號只能使用字母、數字、「-」及「_」", "txtIdUser"},
        {"punctuation in the id", true, "a.b", "x", "x", u"「使用者帳號： A.B 」格式不正確\r\n\r\n帳號只能使用字母、數字、「-」及「_」", "txtIdUser"},
        {"id taken in another letter case", true, "bob", "x", "x", u"「使用者帳號： BOB 」已有重複\r\n\r\n請重新輸入", "txtIdUser"},
        {"password the sign-in box drops", true, "NEW", "p@ss", "p@ss", badPassword, "txtPWD"},
        {"control character in the password", true, "NEW", "pa\tss", "pa\tss", badPassword, "txtPWD"},
        {"modify: password checked too", false, "", "a;b", "a;b", badPassword, "txtPWD"},
        {"confirmation differs", true, "NEW", "Pw1", "pw1", differs, "txtPwdVerify"},
        {"confirmation left empty", true, "NEW", "Pw1", "", differs, "txtPwdVerify"},
        {"modify: confirmation differs", false, "", "Pw1", "Pw2", differs, "txtPwdVerify"},
        {"space inside a password is fine", true, "NEW", "pa ss", "pa ss", nullptr, ""},
        {"CJK letters in the id", true, "王小明", "x", "x", nullptr, ""},
    };
    // Runs the 12 cases on each engine. A null msg becomes an empty string, which saveCheck()
    // reads as "must be saved".
    for (const QString& e : TestDb::engines())
      for (const auto& c : cases)
        QTest::newRow(qPrintable(e + ": " + c.tag))
            << e << c.adding << c.id << c.pwd << c.verify << (c.msg ? QString::fromUtf16(c.msg) : QString()) << c.focus;
  }
  void saveCheck() {
    USE_FRESH_DB();
    QFETCH(bool, adding);
    QFETCH(QString, id);
    QFETCH(QString, password);
    QFETCH(QString, verify);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QVERIFY(prepare());
    TestSeam seam;
    frmBF_User w;
    w.show();
    // Without an active window QApplication::focusWidget() returns null, and the focus check below
    // would have nothing to read.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The modify cases edit ADMIN, the user shown at opening. His hash is kept here to show
    // afterwards that a refused save left it alone.
    const QString before = stored("PWD", "ADMIN");
    if (adding) {
      w.button("AddNew")->trigger();
      w.txtIdUser->setText(id);
    } else {
      w.button("Edit")->trigger();
    }
    w.txtPWD->setText(password);
    w.txtPwdVerify->setText(verify);
    w.button("Save")->trigger();
    // Accepted input needs no more than the success message; the checks below are about refusals.
    if (message.isEmpty()) {
      QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
      return;
    }
    QCOMPARE(seam.messages.size(), 1);
    QCOMPARE(seam.messages[0].text, message);
    QCOMPARE(seam.messages[0].title, QStringLiteral("儲存檢查"));
    QCOMPARE(seam.messages[0].icon, Modal::Icon::Warning);
    // The focus goes to the box at fault, so the user can correct it at once.
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    // Refused: the mode and everything typed stay; nothing is written.
    QCOMPARE(w.UserMode(), adding ? MasterDataForm::Mode::Add : MasterDataForm::Mode::Modify);
    QCOMPARE(w.txtPWD->text(), password);
    // Still the two fixture users: a refused new user has not been inserted.
    QCOMPARE(modDB::GetScalarLong("SELECT COUNT(*) FROM BF_User"), 2);
    QCOMPARE(stored("PWD", "ADMIN"), before);
  }

  void modify_data() { TestDb::addEngineRows(); }
  // Changes BOB twice, first as ADMIN without a password, then as BOB with one. With two different
  // people signed in, the columns for the first and the last change can be told apart.
  void modify() {
    USE_FRESH_DB();
    QVERIFY(prepare());
    TestSeam seam;
    // The hash is salted, so hashing "bob" again would give another text. Finding this same text
    // after the save proves that the password was not written anew.
    const QString oldHash = stored("PWD", "BOB");
    frmBF_User w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(w.lstMain->model()->index(1, 0).data().toString(), QStringLiteral("BOB"));
    // A double-click (a press, then the second press) shows the user and starts modify.
    const QModelIndex bob = w.lstMain->model()->index(1, 0);
    // A full click comes before the double-click event, as with a real mouse, so the list has
    // already moved from ADMIN to BOB when the second press arrives.
    QTest::mousePress(w.lstMain->viewport(), Qt::LeftButton, {}, w.lstMain->visualRect(bob).center());
    QTest::mouseRelease(w.lstMain->viewport(), Qt::LeftButton, {}, w.lstMain->visualRect(bob).center());
    QTest::mouseDClick(w.lstMain->viewport(), Qt::LeftButton, {}, w.lstMain->visualRect(bob).center());
    QCOMPARE(w.UserMode(), MasterDataForm::Mode::Modify);
    QCOMPARE(w.windowTitle(), QStringLiteral("使用者基本資料建檔：BOB - 小包（修改模式）"));
    QVERIFY(!w.txtIdUser->isEnabled());  // the ID cannot change
    QCOMPARE(QApplication::focusWidget(), w.txtPWD);
    // Both password boxes left empty keep the stored password.
    w.txtNameUser->setText("包包");
    // Empty boxes mean "no change" here, unlike in add mode, where addUser() stores an empty
    // password as a hash of its own.
    w.button("Save")->trigger();
    QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
    QCOMPARE(stored("PWD", "BOB"), oldHash);
    QCOMPARE(stored("NameUser", "BOB"), QStringLiteral("包包"));
    QCOMPARE(stored("IdUserModifyFirst", "BOB"), QStringLiteral("ADMIN"));
    // Kept for comparison after the second save, which must not move the time of the first change.
    const QString firstTime = stored("TimeModifyFirst", "BOB");
    QVERIFY(!firstTime.isEmpty());
    QVERIFY(!stored("TimeModifyLast", "BOB").isEmpty());
    // A typed password replaces it; the first change is recorded once only.
    modSystem::LoginIdUser = "BOB";
    // BOB is still the user shown after the save, so Edit opens him again, now with BOB himself
    // signed in.
    w.button("Edit")->trigger();
    // The outer spaces are in the first box only. The save must still succeed, so both entries are
    // trimmed before they are compared, while the space inside "new one" belongs to the password.
    w.txtPWD->setText("  new one ");
    w.txtPwdVerify->setText("new one");
    w.button("Save")->trigger();
    QVERIFY(modSystem::VerifyPassword(stored("PWD", "BOB"), "new one", nullptr));
    QCOMPARE(stored("IdUserModifyFirst", "BOB"), QStringLiteral("ADMIN"));
    QCOMPARE(stored("TimeModifyFirst", "BOB"), firstTime);
    QCOMPARE(stored("IdUserModifyLast", "BOB"), QStringLiteral("BOB"));
    // The fixture inserted BOB without saying who added him; modifying a user must not fill that
    // column in.
    QCOMPARE(stored("IdUserAddNew", "BOB"), QString());
  }

  // A user that another workstation deleted while it was being modified: nothing is
  // written, the report says so, and the edit stays.
  void modifyDeletedElsewhere_data() { TestDb::addEngineRows(); }
  void modifyDeletedElsewhere() {
    USE_FRESH_DB();
    QVERIFY(prepare());
    TestSeam seam;
    frmBF_User w;
    w.show();
    w.button("Edit")->trigger();
    // The row vanishes after Edit has loaded it into the boxes, so the save finds nothing to
    // update.
    QVERIFY(TestDb::exec("DELETE FROM BF_User WHERE IdUser = 'ADMIN'"));
    w.txtNameUser->setText("改");
    w.button("Save")->trigger();
    // The failure arrives as an error report naming FormSave, not as an ordinary message, and no
    // success message may appear beside it.
    QCOMPARE(seam.reports.size(), 1);
    QVERIFY(seam.reports[0].contains(QStringLiteral("例外程序　　　　：FormSave\r\n\r\n")));
    QVERIFY(seam.messages.isEmpty());
    QCOMPARE(w.UserMode(), MasterDataForm::Mode::Modify);
    // Only BOB is left: the save must not bring the deleted row back by inserting it.
    QCOMPARE(modDB::GetScalarLong("SELECT COUNT(*) FROM BF_User"), 1);
    // The failing path must close what it opened; a depth above 0 would mean a connection still
    // held.
    QCOMPARE(modConn::OpenDepth(), 0);
  }

  void cancel_data() { TestDb::addEngineRows(); }
  // Esc depends on the mode: while adding it drops the entry, while browsing it closes the window.
  // The test therefore goes through the modes in order and closes the window last.
  void cancel() {
    USE_FRESH_DB();
    QVERIFY(prepare());
    frmBF_User w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Esc in add mode returns to the user shown before, as stored.
    w.button("AddNew")->trigger();
    w.txtIdUser->setText("ZED");
    QTest::keyClick(w.txtIdUser, Qt::Key_Escape);
    QCOMPARE(w.UserMode(), MasterDataForm::Mode::Browse);
    QCOMPARE(w.txtIdUser->text(), QStringLiteral("ADMIN"));
    // The list has to agree with the boxes again, since Edit and Delete work on the user shown.
    QCOMPARE(w.lstMain->currentIndex().data().toString(), QStringLiteral("ADMIN"));
    QCOMPARE(w.windowTitle(), QStringLiteral("使用者基本資料建檔：ADMIN - 管理者（瀏覽模式／共 2 筆紀錄）"));
    // Cancel after changes in modify mode shows the stored values.
    w.button("Edit")->trigger();
    w.txtNameUser->setText("別人");
    w.txtPWD->setText("typed");
    w.button("Cancel")->trigger();
    QCOMPARE(w.txtNameUser->text(), QStringLiteral("管理者"));
    QVERIFY(w.txtPWD->text().isEmpty());
    // Neither ZED nor a changed name reached the table.
    QCOMPARE(modDB::GetScalarLong("SELECT COUNT(*) FROM BF_User"), 2);
    // Esc is the only shortcut: in browse mode it closes the window.
    QTest::keyClick(w.lstMain, Qt::Key_Insert);
    QTest::keyClick(w.lstMain, Qt::Key_F2);
    QCOMPARE(w.UserMode(), MasterDataForm::Mode::Browse);
    QTest::keyClick(w.lstMain, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
  }

  // The marks depend on focus and typing and not on the database, so one engine is enough and
  // there is no _data slot.
  void passwordMarks() {
    QVERIFY(!TestDb::useFresh("sqlite").isEmpty());
    QVERIFY(prepare());
    frmBF_User w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.button("Edit")->trigger();
    // isVisible() is also false while the window itself is hidden, so these checks mean something
    // only after show().
    QVERIFY(!w.imgPwdOK->isVisible() && !w.imgPwdReject->isVisible());
    QTest::keyClicks(w.txtPWD, "abc");
    // The comparison runs when the confirmation box loses the focus, so the box must first have
    // it. Sending keys alone would not move it there.
    w.txtPwdVerify->setFocus();
    QTest::keyClicks(w.txtPwdVerify, "abd");
    w.txtNameUser->setFocus();  // leaving the confirmation compares the two
    QVERIFY(w.imgPwdReject->isVisible() && !w.imgPwdOK->isVisible());
    w.txtPwdVerify->setFocus();
    // "abc" now equals the password, but the mark changes only once the focus leaves the box.
    w.txtPwdVerify->setText("abc");
    w.txtNote->setFocus();
    QVERIFY(w.imgPwdOK->isVisible() && !w.imgPwdReject->isVisible());
    w.txtPWD->setFocus();
    QTest::keyClick(w.txtPWD, Qt::Key_X);  // any change of the password hides both
    QVERIFY(!w.imgPwdOK->isVisible() && !w.imgPwdReject->isVisible());
    // The password is no longer "abc" while the confirmation still is. Passing through the
    // confirmation box without typing is enough to compare them again.
    w.txtPwdVerify->setFocus();
    w.txtNote->setFocus();
    QVERIFY(w.imgPwdReject->isVisible());
    w.button("Cancel")->trigger();  // browse mode hides them
    QVERIFY(!w.imgPwdOK->isVisible() && !w.imgPwdReject->isVisible());
  }

  void deleteUser_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("answer");
    for (const QString& e : TestDb::engines()) {
      QTest::newRow(qPrintable(e + ": confirmed")) << e << int(Modal::Ok);
      QTest::newRow(qPrintable(e + ": cancelled")) << e << int(Modal::Cancel);
    }
  }
  // Deletes BOB with the Delete key, once confirming and once cancelling. Either way two messages
  // follow: the question, then the outcome.
  void deleteUser() {
    USE_FRESH_DB();
    QFETCH(int, answer);
    QVERIFY(prepare());
    TestSeam seam;
    frmBF_User w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The list selection and the boxes are set by separate calls, so both are needed to put the
    // window on BOB.
    w.setListBoundText("BOB");
    QVERIFY(w.FormLoadRecord("BOB"));
    // The answer must be queued before the key is sent, because the question is asked and answered
    // inside keyClick().
    seam.messageAnswers << answer;
    QTest::keyClick(w.lstMain, Qt::Key_Delete);
    QVERIFY(seam.messages.size() >= 2);
    const Modal::Message& ask = seam.messages[0];
    QCOMPARE(ask.text, QStringLiteral("是否欲刪除以下紀錄\r\n\r\n帳　號：BOB\r\n使用者：小包"));
    QCOMPARE(ask.title, QStringLiteral("刪除程序"));
    QCOMPARE(ask.icon, Modal::Icon::Question);
    QCOMPARE(ask.buttons, int(Modal::OkCancel));
    // Cancel is the default button, so a stray Enter does not delete anyone.
    QCOMPARE(ask.defaultButton, int(Modal::Cancel));
    if (answer == Modal::Cancel) {
      QCOMPARE(seam.messages[1].text, QStringLiteral("刪除失敗\r\n\r\n使用者已取消操作"));
      QCOMPARE(seam.messages[1].icon, Modal::Icon::Warning);
      // After a cancel BOB keeps all his permission rows, one for each of the 26 nodes.
      QCOMPARE(rowsOf("BOB"), 26);
      QCOMPARE(w.txtIdUser->text(), QStringLiteral("BOB"));
      return;
    }
    QCOMPARE(seam.messages[1].text, QStringLiteral("已刪除 [BOB] "));
    QCOMPARE(seam.messages[1].title, QStringLiteral("刪除程序"));
    QCOMPARE(seam.messages[1].icon, Modal::Icon::Information);
    QCOMPARE(stored("IdUser", "BOB"), QString());
    // The rights go with the user: a user created later with that ID inherits nothing.
    QCOMPARE(rowsOf("BOB"), 0);
    QCOMPARE(w.txtIdUser->text(), QStringLiteral("ADMIN"));  // the smallest ID is shown
    QCOMPARE(w.windowTitle(), QStringLiteral("使用者基本資料建檔：ADMIN - 管理者（瀏覽模式／共 1 筆紀錄）"));
  }

  void deleteMissing_data() { TestDb::addEngineRows(); }
  // The window still shows BOB when his row is already gone. The missing row is noticed before the
  // question: the single message is the refusal, and no answer is queued.
  void deleteMissing() {
    USE_FRESH_DB();
    QVERIFY(prepare());
    TestSeam seam;
    frmBF_User w;
    w.setListBoundText("BOB");
    QVERIFY(w.FormLoadRecord("BOB"));
    QVERIFY(TestDb::exec("DELETE FROM BF_User WHERE IdUser = 'BOB'"));  // another workstation
    w.button("Delete")->trigger();
    QCOMPARE(seam.messages.size(), 1);
    QCOMPARE(seam.messages[0].text, QStringLiteral("刪除失敗\r\n\r\n無此筆紀錄"));
    QCOMPARE(seam.messages[0].title, QStringLiteral("刪除程序"));
    QCOMPARE(seam.messages[0].icon, Modal::Icon::Warning);
  }

  // The last user who may open the permission window cannot be deleted, and the user is told
  // so at once, never asked first; with another such user, the deletion goes ahead. Rights
  // taken from the other user while the question waits are found again inside the deletion.
  void deleteLastAdministrator_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("secondAdministrator");
    QTest::addColumn<bool>("revokedWhileAsked");
    for (const QString& e : TestDb::engines()) {
      QTest::newRow(qPrintable(e + ": the only one")) << e << false << false;
      QTest::newRow(qPrintable(e + ": one of two")) << e << true << false;
      QTest::newRow(qPrintable(e + ": the other's rights revoked while asked")) << e << true << true;
    }
  }
  // The right is checked twice, before the question and again inside the deletion. The three rows
  // cover a refusal by the first check, a deletion that passes both, and a refusal by the second.
  void deleteLastAdministrator() {
    USE_FRESH_DB();
    QFETCH(bool, secondAdministrator);
    QFETCH(bool, revokedWhileAsked);
    QStringList extra;
    // BOB counts as a second administrator once both of these nodes are checked. The fixture has
    // already given him the rows, unchecked, so an UPDATE suffices.
    if (secondAdministrator)
      extra << "UPDATE SM_UserFormPermissionTree SET Checked = 1 WHERE IdUser = 'BOB' AND NodeKey IN ('K60000', 'K60400')";
    QVERIFY(prepare(extra));
    TestSeam seam;
    // The callback runs while a message is on screen. It tests for the opening words of the
    // question, so the refusal that follows does not trigger it again.
    if (revokedWhileAsked)
      seam.whileMessageShown = [](const Modal::Message& m) {
        if (m.text.startsWith(QStringLiteral("是否欲刪除以下紀錄")))
          QVERIFY(TestDb::exec("UPDATE SM_UserFormPermissionTree SET Checked = 0 WHERE IdUser = 'BOB'"));
      };
    frmBF_User w;
    QCOMPARE(w.txtIdUser->text(), QStringLiteral("ADMIN"));
    seam.messageAnswers << Modal::Ok;
    w.button("Delete")->trigger();
    if (secondAdministrator && !revokedWhileAsked) {
      QCOMPARE(seam.lastMessageText(), QStringLiteral("已刪除 [ADMIN] "));
      QCOMPARE(rowsOf("ADMIN"), 0);
      return;
    }
    QCOMPARE(seam.lastMessageText(),
             QStringLiteral("刪除失敗\r\n\r\n「ADMIN」是最後一位可使用「使用者權限設定」的使用者，不可刪除"));
    QCOMPARE(seam.messages.last().icon, Modal::Icon::Warning);
    // With the rights revoked during the question there are two messages, the question and the
    // refusal. With a single administrator from the start there is the refusal alone.
    QCOMPARE(seam.messages.size(), revokedWhileAsked ? 2 : 1);  // asked only while the deletion could be done
    QCOMPARE(stored("IdUser", "ADMIN"), QStringLiteral("ADMIN"));
    // The refusal leaves all 26 rows in place, so no half of the deletion remains. The two checks
    // below make sure that no transaction or connection stays open either.
    QCOMPARE(rowsOf("ADMIN"), 26);
    QCOMPARE(modConn::TransLevel(), 0);
    QCOMPARE(modConn::OpenDepth(), 0);
  }
};

// Supplies main() with a QApplication, which widgets need. The .moc include below is required
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_frmBF_User)
#include "tst_frmBF_User.moc"
