// The workstation settings window: the server address it saves, the machine information it
// shows, and the print offsets it forgets.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolBar>
#include <QtTest>

#include "core/platform/Toolbar.h"
#include "core/settings/WorkstationSettings.h"
#include "core/settings/frmST_SettingClient.h"
#include "core/shell/RunState.h"
#include "support/TestDb.h"
#include "support/TestSeam.h"

// Checks the settings window against two separate copies of the server address:
// modSystem::ServerIP, which the running program uses and the window shows, and the stored one,
// written by SaveServerIP and read by GetServerIP. Saving changes only the stored copy, which is
// why the success message asks for a restart. The modAPI helpers behind the information tab are
// also tested alone, with fixed input.
class tst_frmST_SettingClient : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { TestDb::isolateSettings(); }
  // Runs before each test function and each data row. It leaves modSystem::ServerIP empty, which
  // noAddressAtStart() and the end of save() rely on.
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
    // A QString can hold a null character in the middle, so the input really has 9 characters, of
    // which the first 4 remain.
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
    // These values differ from machine to machine, so they are compared with the helpers' own
    // results. The check for a non-empty name below keeps two empty strings from passing as a
    // match.
    QCOMPARE(w.sspInfo_NameComputer->text(), modAPI::GetNameComputer());
    QCOMPARE(w.sspInfo_NameUserOS->text(), modAPI::GetNameUserOS());
    QCOMPARE(w.sspInfo_LocalIP->text(), modAPI::GetLocalIP());
    QVERIFY(!w.sspInfo_NameComputer->text().isEmpty());
    for (QLineEdit* b : {w.txtPrintOffsetLeft, w.txtPrintOffsetTop, w.txtPrintTFOffsetLeft, w.txtPrintTFOffsetTop}) {
      QCOMPARE(b->text(), QStringLiteral("0"));
      // The limit counts characters, not digits; offsetsForgotten() types letters into one of
      // these boxes.
      QCOMPARE(b->maxLength(), 3);
    }
  }

  void noAddressAtStart() {
    frmST_SettingClient w;
    QCOMPARE(w.txtSystem_ServerIP->text(), QString());
  }

  void save_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("storedAfter");
    QTest::newRow("an address") << "db.office" << "設定已完成\r\n\r\n請重新啟動系統" << "db.office";
    QTest::newRow("an empty address") << "" << "設定已完成\r\n\r\n請重新啟動系統" << "";
    QTest::newRow("connection-string syntax") << "host;Password=x"
                                              << "伺服器位址不可包含「;」或「=」\r\n\r\n請輸入資料庫伺服器的名稱、IP位址或資料庫檔案路徑"
                                              << "before";
  }
  void save() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, storedAfter);
    // Gives every row a known stored value, so a refused address can be told from a saved one:
    // "before" must survive.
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
    // The typed text stays in the box after a refusal too, ready to be corrected.
    QCOMPARE(w.txtSystem_ServerIP->text(), typed);
  }

  // Letters are taken in the offset boxes and forgotten: the next opening shows "0".
  void offsetsForgotten() {
    {
      // The inner block destroys this window before the second one is built, so "ab" could only
      // return from something kept outside the window.
      frmST_SettingClient w;
      w.show();
      QVERIFY(QTest::qWaitForWindowActive(&w));
      w.txtPrintOffsetLeft->setFocus();
      QTRY_COMPARE(w.txtPrintOffsetLeft->selectedText(), QStringLiteral("0"));  // the whole text selected
      // Typing replaces the selected "0"; without the selection the box would not hold just "ab".
      QTest::keyClicks(w.txtPrintOffsetLeft, "ab");
      QCOMPARE(w.txtPrintOffsetLeft->text(), QStringLiteral("ab"));
      QTest::keyClick(w.txtPrintOffsetLeft, Qt::Key_Escape);  // Esc closes
      QVERIFY(!w.isVisible());
    }
    frmST_SettingClient again;
    QCOMPARE(again.txtPrintOffsetLeft->text(), QStringLiteral("0"));
  }
};

QTEST_MAIN(tst_frmST_SettingClient)
#include "tst_frmST_SettingClient.moc"
