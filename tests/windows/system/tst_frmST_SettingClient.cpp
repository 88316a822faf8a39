// The workstation settings window: the server address it saves, the machine information it
// shows, and the print offsets it forgets.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolBar>
#include <QtTest>
#include <pwd.h>
#include <unistd.h>

#include "base/run/RunState.h"
#include "base/settings/WorkstationSettings.h"
#include "data/database/DbSchema.h"
#include "support/TestDb.h"
#include "support/TestSeam.h"
#include "uikit/platform/Toolbar.h"
#include "windows/system/frmST_SettingClient.h"

// Tests the window without opening a database connection for it. Two values must be kept apart:
// modSystem::ServerIP is the address this run uses and the one the window shows, while
// GetServerIP() reads the saved one, which counts from the next start. The OK button changes the
// saved value alone.
class tst_frmST_SettingClient : public QObject {
  Q_OBJECT

private slots:
  // Runs once before the first test, because several tests save a server address.
  void initTestCase() { TestDb::isolateSettings(); }
  // Runs before every data row. shows() sets the global modSystem::ServerIP, and
  // noAddressAtStart() and save() rely on finding it empty.
  void init() { RunState::reset(); }

  void firstUsableIPv4_data() {
    QTest::addColumn<QStringList>("table");
    QTest::addColumn<QString>("shown");
    QTest::newRow("loopback and the null address only") << QStringList{"127.0.0.1", "0.0.0.0"} << "";
    QTest::newRow("no address") << QStringList{} << "";
    QTest::newRow("the first usable one") << QStringList{"127.0.0.1", "192.168.1.20", "10.0.0.5"} << "192.168.1.20";
    QTest::newRow("IPv6 passed over") << QStringList{"::1", "fe80::1", "172.16.0.9"} << "172.16.0.9";
  }
  void firstUsableIPv4() {
    QFETCH(QStringList, table);
    QFETCH(QString, shown);
    QList<QHostAddress> addresses;
    for (const QString& a : table) addresses << QHostAddress(a);
    QCOMPARE(modAPI::FirstUsableIPv4(addresses), shown);
  }

  void textHelpers() {
    const quint8 bytes[4] = {10, 0, 255, 7};
    QCOMPARE(modAPI::FormatIPAddress(bytes), QStringLiteral("10.0.255.7"));
    // The null character is joined on as a QChar, because a string literal converted to QString
    // would end at it and the "junk" would never get in.
    QCOMPARE(modAPI::TrimAtNull(QString("HOST") + QChar(0) + "junk"), QStringLiteral("HOST"));
    QCOMPARE(modAPI::TrimAtNull("HOST"), QStringLiteral("HOST"));
  }

  void shows() {
    modSystem::ServerIP = "192.168.1.5";
    modSystem_ZORIV::SaveServerIP("10.9.9.9");  // changed since start-up: not what is shown
    frmST_SettingClient w;
    QCOMPARE(w.windowTitle(), QStringLiteral("用戶端電腦設定"));
    QStringList tabs;
    for (int i = 0; i < w.sstSystem->count(); ++i) tabs << w.sstSystem->tabText(i);
    QCOMPARE(tabs, (QStringList{"系統設定", "系統資訊", "列印設定"}));
    QCOMPARE(w.txtSystem_ServerIP->text(), QStringLiteral("192.168.1.5"));
    // These values differ from machine to machine, so they are compared with what modAPI reports.
    // Only the computer name is also required to be non-empty; the local address may be empty
    // where there is nothing but loopback.
    QCOMPARE(w.sspInfo_NameComputer->text(), modAPI::GetNameComputer());
    QCOMPARE(w.sspInfo_NameUserOS->text(), modAPI::GetNameUserOS());
    QCOMPARE(w.sspInfo_LocalIP->text(), modAPI::GetLocalIP());
    QVERIFY(!w.sspInfo_NameComputer->text().isEmpty());
    for (QLineEdit* b : {w.txtPrintOffsetLeft, w.txtPrintOffsetTop, w.txtPrintTFOffsetLeft, w.txtPrintTFOffsetTop}) {
      QCOMPARE(b->text(), QStringLiteral("0"));
      QCOMPARE(b->maxLength(), 3);
    }
  }


  // Opened, the window takes typing in 伺服器位址; Enter is 確定 wherever the focus is, and Esc
  // is 離開.
  void keyboard() {
    TestSeam seam;
    frmST_SettingClient w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(QApplication::focusWidget(), w.txtSystem_ServerIP);
    QTest::keyClicks(QApplication::focusWidget(), "db.office");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(seam.messages.size(), 1);
    QCOMPARE(seam.messages[0].text, QStringLiteral("設定已完成\r\n\r\n請重新啟動系統"));
    QCOMPARE(modSystem_ZORIV::GetServerIP(), QStringLiteral("db.office"));
    QVERIFY(w.isVisible());
    // Index 2 is the print tab. It has to be in front first, since a box on a hidden tab cannot
    // take the focus.
    w.sstSystem->setCurrentIndex(2);
    w.txtPrintOffsetTop->setFocus();
    QTest::keyClick(w.txtPrintOffsetTop, Qt::Key_Enter);  // the keypad's Enter
    QCOMPARE(seam.messages.size(), 2);
    QTest::keyClick(w.txtPrintOffsetTop, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
    // Still two messages: Esc closes the window without saving or asking.
    QCOMPARE(seam.messages.size(), 2);
  }

  // 作業系統用戶 names the account the program runs under, as the system keeps it, also where
  // the environment names no user or another one.
  void operatingSystemUser_data() {
    QTest::addColumn<QString>("user");  // USER and LOGNAME; "-": unset
    QTest::newRow("unset") << "-";
    QTest::newRow("another name") << "someone-else";
  }
  void operatingSystemUser() {
    QFETCH(QString, user);
    // qgetenv() gives a null array for an unset variable and an empty one for a variable set to
    // nothing. The isNull() test below uses this to put back exactly what was there.
    const QByteArray userBefore = qgetenv("USER"), lognameBefore = qgetenv("LOGNAME");
    for (const char* v : {"USER", "LOGNAME"}) {
      if (user == "-") qunsetenv(v);
      else qputenv(v, user.toUtf8());
    }
    frmST_SettingClient w;
    // The window has read the user name while being built, so the environment is restored right
    // away, before any check: a failing check returns from the function and would leave the
    // changed variables to the tests that follow.
    for (const auto& [v, before] : {std::pair{"USER", userBefore}, std::pair{"LOGNAME", lognameBefore}}) {
      if (before.isNull()) qunsetenv(v);
      else qputenv(v, before);
    }
    // The expected name comes from the account database by effective user ID, which does not
    // depend on the environment. The record belongs to the C library and must not be freed.
    const passwd* account = getpwuid(geteuid());
    QVERIFY(account);
    QCOMPARE(w.sspInfo_NameUserOS->text(), QString::fromLocal8Bit(account->pw_name));
    QVERIFY(!w.sspInfo_NameUserOS->text().isEmpty());
  }

  void noAddressAtStart() {
    frmST_SettingClient w;
    QCOMPARE(w.txtSystem_ServerIP->text(), QString());
  }

  // A row whose storedAfter is "before" must be refused, since save() stores that word first.
  // "@dir" stands for the temporary folder, which does not exist until save() creates it.
  void save_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("storedAfter");
    QTest::newRow("an address") << "db.office" << "設定已完成\r\n\r\n請重新啟動系統" << "db.office";
    QTest::newRow("an empty address") << "" << "設定已完成\r\n\r\n請重新啟動系統" << "";
    QTest::newRow("connection-string syntax") << "host;Password=x"
                                              << "伺服器位址不可包含「;」或「=」\r\n\r\n請輸入資料庫伺服器的名稱、IP位址或資料庫檔案路徑"
                                              << "before";
    // What the next start would fail on is refused here, in a few words whatever was typed.
    const QString ourFile = QStringLiteral("\r\n\r\n請輸入本系統資料庫檔案的路徑");
    const QString port = QStringLiteral("「伺服器位址」的連接埠不正確\r\n\r\n連接埠須為 1 到 65535 的數字");
    QTest::newRow("a server and its port") << "db.office:5433" << "設定已完成\r\n\r\n請重新啟動系統" << "db.office:5433";
    QTest::newRow("a port that is no number") << "db.office:54x" << port << "before";
    QTest::newRow("a port beyond 65535") << "db.office:70000" << port << "before";
    // The brackets set an IPv6 address apart from its port, so the colons within "::1" are not
    // taken for the port's colon. Port 0 lies just below the allowed range.
    QTest::newRow("port 0") << "[::1]:0" << port << "before";
    QTest::newRow("a colon without a port") << "db.office:" << port << "before";
    QTest::newRow("10,000 characters") << QString(10000, 'a')
                                       << "「伺服器位址」不可超過 255 個字元\r\n\r\n請輸入資料庫伺服器的名稱、IP位址或資料庫檔案路徑"
                                       << "before";
    QTest::newRow("a file that is missing") << "@dir/missing.db" << "找不到「伺服器位址」的資料庫檔案" + ourFile << "before";
    // The path exists, so this is a different refusal from the missing file above.
    QTest::newRow("a folder") << "@dir/" << "「伺服器位址」不是檔案" + ourFile << "before";
    QTest::newRow("a file that is no database") << "@dir/junk.db" << "「伺服器位址」的檔案不是本系統的資料庫" + ourFile
                                                << "before";
    QTest::newRow("a database of another program") << "@dir/other.db"
                                                   << "「伺服器位址」的檔案不是本系統的資料庫" + ourFile << "before";
    QTest::newRow("a database of this program") << "@dir/ours.db" << "設定已完成\r\n\r\n請重新啟動系統"
                                                << "@dir/ours.db";
  }
  // Prepares one file of each kind, presses OK once, and checks the message, the saved address and
  // the window. The files are made for every row, whether or not the row names one.
  void save() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, storedAfter);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    typed.replace("@dir", dir.path());
    storedAfter.replace("@dir", dir.path());
    {
      // The block closes the file at its end, so its content is on disk before the window looks at
      // it.
      QFile junk(dir.filePath("junk.db"));
      QVERIFY(junk.open(QIODevice::WriteOnly));
      junk.write("not a database at all, though named like one");
    }
    {
      // A valid SQLite file with a foreign table shows that being a database is not enough. The
      // handle lives in its own block because removeDatabase() expects that no copy of the
      // connection is still in use.
      QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
      other.setDatabaseName(dir.filePath("other.db"));
      QVERIFY(other.open());
      QVERIFY(QSqlQuery(other).exec("CREATE TABLE Notes (Line TEXT)"));
      other.close();
    }
    QSqlDatabase::removeDatabase("other");
    QString error;
    QVERIFY2(DbSchema::CreateDatabase(dir.filePath("ours.db"), "ZORIV", &error), qPrintable(error));
    modSystem_ZORIV::SaveServerIP("before");
    TestSeam seam;
    frmST_SettingClient w;
    w.show();
    w.txtSystem_ServerIP->setText(typed);
    Toolbar::button(w.tlbOrder, "OK")->trigger();
    QCOMPARE(seam.messages.size(), 1);
    QCOMPARE(seam.messages[0].text, message);
    QCOMPARE(seam.messages[0].title, QStringLiteral("儲存系統設定"));
    QCOMPARE(modSystem_ZORIV::GetServerIP(), storedAfter);
    QVERIFY(w.isVisible());                               // the window stays open
    QCOMPARE(modSystem::ServerIP, QString());             // the run keeps its address
    // The box keeps what was typed after a refusal too, even all 10,000 characters: setText() is
    // not cut, whereas pasting is.
    QCOMPARE(w.txtSystem_ServerIP->text(), typed);
  }

  // No control character gets into the address by any way; the box keeps at most 255
  // characters of what is pasted.
  void addressBoxRefusesControlsAndLength() {
    TestSeam seam;
    frmST_SettingClient w;
    w.show();
    w.txtSystem_ServerIP->clear();
    // The clipboard holds a null and an escape character. Both must be dropped and the text on
    // either side joined, not cut off at the null.
    QApplication::clipboard()->setText(QStringLiteral("db.") + QChar(0) + QStringLiteral("off\x1b" "ice"));
    w.txtSystem_ServerIP->paste();
    QCOMPARE(w.txtSystem_ServerIP->text(), QStringLiteral("db.office"));
    w.txtSystem_ServerIP->clear();
    QApplication::clipboard()->setText(QString(10000, 'a'));
    w.txtSystem_ServerIP->paste();
    QCOMPARE(w.txtSystem_ServerIP->text().size(), 255);
    w.txtSystem_ServerIP->setText(QStringLiteral("db\tserver"));
    QCOMPARE(w.txtSystem_ServerIP->text(), QStringLiteral("dbserver"));
  }

  // Letters are taken in the offset boxes and forgotten: the next opening shows "0".
  void offsetsForgotten() {
    {
      frmST_SettingClient w;
      w.show();
      QVERIFY(QTest::qWaitForWindowActive(&w));
      w.txtPrintOffsetLeft->setFocus();
      // Waits for the selection, which may come only after the focus event has been handled.
      // Because the "0" is selected, typing replaces it and the box holds "ab", not "0ab".
      QTRY_COMPARE(w.txtPrintOffsetLeft->selectedText(), QStringLiteral("0"));  // the whole text selected
      QTest::keyClicks(w.txtPrintOffsetLeft, "ab");
      QCOMPARE(w.txtPrintOffsetLeft->text(), QStringLiteral("ab"));
      QTest::keyClick(w.txtPrintOffsetLeft, Qt::Key_Escape);  // Esc closes
      QVERIFY(!w.isVisible());
    }
    // The first window is destroyed at the end of its block, so this one starts anew and would
    // show "ab" only if the value had been kept somewhere.
    frmST_SettingClient again;
    QCOMPARE(again.txtPrintOffsetLeft->text(), QStringLiteral("0"));
  }
};

QTEST_MAIN(tst_frmST_SettingClient)
#include "tst_frmST_SettingClient.moc"
