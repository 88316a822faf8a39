// Sign-in: the check against the users table, the messages, the remembered user.
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "base/run/RunState.h"
#include "base/settings/WorkstationSettings.h"
#include "data/database/modConn.h"
#include "data/database/modDB.h"
#include "domain/security/Passwords.h"
#include "support/TestDb.h"
#include "support/TestSeam.h"
#include "windows/system/frmAP_Login.h"

// Works the sign-in window through its own boxes and buttons, then compares the global sign-in
// state, the remembered ID and the stored password with what is expected. The tests that need
// users insert them with fixtureUsers() after opening a fresh database.
class tst_frmAP_Login : public QObject {
  Q_OBJECT

  static QString fixtureUsers() {
    // The four users cover the four stored forms of a password: a hash, the old encoding, Null and
    // an empty string. The two values go in through one arg() call, which replaces both markers in
    // a single pass, so a percent sign inside the first value cannot be taken for a marker.
    return QStringLiteral(
        "INSERT INTO BF_User (IdUser, NameUser, PWD) VALUES "
        "('ADMIN', '管理者', '%1'), ('LEGACY', '舊制', '%2'), ('NOPWD', NULL, NULL), ('EMPTY', '空白', '')")
        .arg(modSystem::HashPassword("Secret 1"), modSystem::EncodePassword("abc"));
  }

private slots:
  // Runs once before the tests, because check() and keys() write the last signed-in ID to the
  // settings.
  void initTestCase() { TestDb::isolateSettings(); }
  // serverOutOfReach() points modConn at a path that cannot be opened. Resetting after every test
  // and data row keeps such state out of the next one.
  void cleanup() { modConn::Reset(); }

  void check_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("pwd");
    QTest::addColumn<QString>("signedIn");  // empty: refused
    QTest::addColumn<QString>("focus");
    // An empty user means the sign-in is refused, and focus then names the box that must hold the
    // cursor: the password box for a known ID, the ID box for an unknown one. For an accepted
    // sign-in focus is not looked at.
    const struct { const char* tag; const char* id; const char* pwd; const char* user; const char* focus; } cases[] = {
        {"id in lower case with spaces", " admin ", "Secret 1", "ADMIN", ""},
        {"password with outer spaces", "ADMIN", "  Secret 1 ", "ADMIN", ""},
        {"letter case of the password counts", "ADMIN", "SECRET 1", "", "txtPWD"},
        {"space inside the password counts", "ADMIN", "Secret1", "", "txtPWD"},
        {"unknown id", "NOBODY", "Secret 1", "", "txtIdUser"},
        {"stored password Null", "nopwd", "", "NOPWD", ""},
        {"stored password empty", "EMPTY", "", "EMPTY", ""},
        {"empty stored password refuses a typed one", "EMPTY", "x", "", "txtPWD"},
        {"old stored form", "legacy", "abc", "LEGACY", ""},
    };
    for (const QString& e : TestDb::engines())
      for (const auto& c : cases)
        QTest::newRow(qPrintable(e + ": " + c.tag)) << e << c.id << c.pwd << c.user << c.focus;
  }
  void check() {
    USE_FRESH_DB();
    QFETCH(QString, id);
    QFETCH(QString, pwd);
    QFETCH(QString, signedIn);
    QFETCH(QString, focus);
    QVERIFY(TestDb::exec(fixtureUsers()));
    // A known value is stored first, so that a refused sign-in can be shown to leave the
    // remembered ID alone.
    modSystem_ZORIV::SaveIdUserLastLogin("BEFORE");
    TestSeam seam;
    frmAP_Login w;
    w.show();
    // Without an active window QApplication::focusWidget() returns null, and the focus check below
    // would have nothing to read.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.txtIdUser->setText(id);
    w.txtPWD->setText(pwd);
    QTest::mouseClick(w.cmdLogin, Qt::LeftButton);
    if (signedIn.isEmpty()) {
      QVERIFY(w.isVisible());
      QCOMPARE(seam.messages.size(), 1);
      QCOMPARE(seam.messages[0].text, QStringLiteral("登入帳號或密碼錯誤"));
      QCOMPARE(seam.messages[0].title, QStringLiteral("登入失敗"));
      QCOMPARE(seam.messages[0].icon, Modal::Icon::Warning);
      QCOMPARE(QApplication::focusWidget()->objectName(), focus);
      // The signed-in ID is global, so this also relies on the sign-ins of earlier rows having
      // been reset.
      QCOMPARE(modSystem::LoginIdUser, QString());
      QCOMPARE(modSystem_ZORIV::GetIdUserLastLogin(), QStringLiteral("BEFORE"));
      return;
    }
    QVERIFY(seam.messages.isEmpty());
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(modSystem::LoginIdUser, signedIn);
    QCOMPARE(modSystem_ZORIV::GetIdUserLastLogin(), signedIn);
    // Every password that signed in is kept as a hash from now on.
    const QString stored = modDB::GetScalarString("SELECT PWD FROM BF_User WHERE IdUser = ?", {signedIn});
    // NOPWD and EMPTY may keep their empty password and are then passed over. LEGACY is checked
    // whatever is read back, so losing its password during the conversion would fail here.
    if (!stored.isEmpty() || signedIn == "LEGACY") QVERIFY(modSystem::IsPasswordHash(stored));
    // The next start shows the user who signed in last, and a hash still signs in.
    frmAP_Login again;
    QCOMPARE(again.txtIdUser->text(), signedIn);
    again.txtPWD->setText(pwd);
    QString prompt;
    // This second check runs against the row as the first sign-in left it. For LEGACY the password
    // abc is now compared with a hash instead of the old encoding.
    QVERIFY(again.CheckLogin(&prompt));
  }

  void nameOfUser_data() { TestDb::addEngineRows(); }
  void nameOfUser() {
    USE_FRESH_DB();
    QVERIFY(TestDb::exec(fixtureUsers()));
    frmAP_Login w;
    w.txtIdUser->setText("ADMIN");
    w.txtPWD->setText("Secret 1");
    QString prompt;
    QVERIFY(w.CheckLogin(&prompt));
    QCOMPARE(modSystem::LoginNameUser, QStringLiteral("管理者"));
    // The same window signs in a second user, whose name is Null. The name must become empty and
    // not stay at the one of ADMIN.
    w.txtIdUser->setText("NOPWD");
    w.txtPWD->clear();
    QVERIFY(w.CheckLogin(&prompt));
    QCOMPARE(modSystem::LoginNameUser, QString());
    // Both calls of CheckLogin() must have closed the connections they opened.
    QCOMPARE(modConn::OpenDepth(), 0);
  }

  // Enter, on the main keys or the keypad, on the sign-in button signs in.
  void enterOnButton_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    for (const QString& e : TestDb::engines()) {
      // Qt reports the two keys under different codes, and the keypad one also carries the keypad
      // modifier.
      QTest::newRow(qPrintable(e + ": Enter")) << e << int(Qt::Key_Return) << int(Qt::NoModifier);
      QTest::newRow(qPrintable(e + ": keypad Enter")) << e << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }
  }
  void enterOnButton() {
    USE_FRESH_DB();
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QVERIFY(TestDb::exec(fixtureUsers()));
    TestSeam seam;
    frmAP_Login w;
    // The spy has to be connected before the key press, or the signal would be missed.
    QSignalSpy signedIn(&w, &frmAP_Login::signedIn);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.txtIdUser->setText("ADMIN");
    QTest::keyClicks(w.txtPWD, "Secret 1");
    // Enter in the password box moves to the button without signing in. The Enter on the button is
    // the one that does, which is why the signal is counted once.
    QTest::keyClick(w.txtPWD, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.cmdLogin);
    QTest::keyClick(w.cmdLogin, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(seam.messages.isEmpty());
    QCOMPARE(signedIn.count(), 1);
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(modSystem::LoginIdUser, QStringLiteral("ADMIN"));
  }

  // The server out of reach: its own message only, never an empty sign-in failure box.
  void serverOutOfReach() {
    TestSeam seam;
    RunState::reset();
    // The file lies in a folder that is not expected to exist, so the database can be neither
    // opened nor created.
    modConn::Setup(QDir::temp().filePath("orvella-missing/zoriv.db"));
    frmAP_Login w;
    w.show();
    w.txtIdUser->setText("ADMIN");
    QTest::mouseClick(w.cmdLogin, Qt::LeftButton);
    QCOMPARE(seam.messages.size(), 1);
    QCOMPARE(seam.messages[0].title, QStringLiteral("開啟資料庫"));
    QVERIFY(w.isVisible());
  }

  void keys() {
    RunState::reset();
    // Stored before the window is built, because the window fills its ID box from this value and
    // then puts the cursor in the password box.
    modSystem_ZORIV::SaveIdUserLastLogin("KEPT");
    frmAP_Login w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("Orvella - 系統登入（請輸入帳號、密碼）"));
    QCOMPARE(QApplication::focusWidget(), w.txtPWD);  // the ID is there; the password is asked
    QCOMPARE(w.txtPWD->echoMode(), QLineEdit::Password);
    // Typed IDs are upper-cased and take no name punctuation; passwords keep their case.
    w.txtIdUser->setFocus();
    w.txtIdUser->clear();
    QTest::keyClicks(w.txtIdUser, "ab!c");
    QCOMPARE(w.txtIdUser->text(), QStringLiteral("ABC"));
    w.txtPWD->setFocus();
    QTest::keyClicks(w.txtPWD, "Pw");
    QCOMPARE(w.txtPWD->text(), QStringLiteral("Pw"));
    QTest::keyClick(w.txtPWD, Qt::Key_Backspace);
    QTest::keyClick(w.txtPWD, Qt::Key_Backspace);  // now empty, but this press found "P"
    QTest::keyClick(w.txtPWD, Qt::Key_Backspace);
    QCOMPARE(QApplication::focusWidget(), w.txtPWD);
    QTest::keyClick(w.txtPWD, Qt::Key_Backspace);  // found empty twice: back to the ID
    QCOMPARE(QApplication::focusWidget(), w.txtIdUser);
    QTest::keyClick(w.txtIdUser, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.txtPWD);
    QTest::keyClick(w.txtPWD, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.cmdLogin);
    // With an ID and a password both filled in, Escape must still leave without trying to sign in,
    // so the remembered ID stays KEPT.
    w.txtPWD->setText("typed");
    QTest::keyClick(w.txtPWD, Qt::Key_Escape);  // ends the program: the window answers no sign-in
    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QCOMPARE(modSystem_ZORIV::GetIdUserLastLogin(), QStringLiteral("KEPT"));
  }
};

QTEST_MAIN(tst_frmAP_Login)
#include "tst_frmAP_Login.moc"
