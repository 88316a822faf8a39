// The workstation's own values: server address and last user.
#include <QSettings>
#include <QtTest>

#include "base/settings/WorkstationSettings.h"
#include "support/TestDb.h"

// Writes through the save functions and reads back, or plants values directly with QSettings where
// the type or the scope is what matters. The store is isolated once, before the first test, and is
// not emptied between tests, so each test saves the values it expects to find.
class tst_WorkstationSettings : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { TestDb::isolateSettings(); }

  void roundTrip_data() {
    QTest::addColumn<QString>("value");
    QTest::newRow("twelve characters") << "192.168.1.10";
    QTest::newRow("host and port") << "dbserver:5433";
    QTest::newRow("file path") << "/srv/orvella/zoriv.db";
    QTest::newRow("empty") << "";
    QTest::newRow("kept untrimmed") << " host ";
  }
  void roundTrip() {
    QFETCH(QString, value);
    QVERIFY(modSystem_ZORIV::SaveServerIP(value));
    QCOMPARE(modSystem_ZORIV::GetServerIP(), value);
    QVERIFY(modSystem_ZORIV::SaveIdUserLastLogin(value));
    QCOMPARE(modSystem_ZORIV::GetIdUserLastLogin(), value);
  }

  // A number comes back as text, while bytes, a missing value and a missing key are all refused.
  void valuesByType() {
    QSettings s(QSettings::NativeFormat, QSettings::SystemScope, "Halvern", "Orvella");
    s.setValue("System/Number", 42);
    s.setValue("System/Bytes", QByteArray("\x01\x02", 2));
    s.sync();
    QString v = "x";
    QVERIFY(modSystem::ReadRegistryValue(modSystem::RegistryRoot::LocalMachine, "System", "Number", &v));
    QCOMPARE(v, QStringLiteral("42"));
    QVERIFY(!modSystem::ReadRegistryValue(modSystem::RegistryRoot::LocalMachine, "System", "Bytes", &v));
    // v still held "42" from the read before, so this shows that a refused read empties the
    // output.
    QCOMPARE(v, QString());
    QVERIFY(!modSystem::ReadRegistryValue(modSystem::RegistryRoot::LocalMachine, "System", "Absent", &v));
    QVERIFY(!modSystem::ReadRegistryValue(modSystem::RegistryRoot::LocalMachine, "Nokey", "ServerIP", &v));
  }

  // A value the desktop user had to keep in their own settings is read before the machine's.
  void userScopeFirst() {
    QVERIFY(modSystem_ZORIV::SaveServerIP("machine-host"));
    QSettings u(QSettings::NativeFormat, QSettings::UserScope, "Halvern", "Orvella");
    u.setValue("System/ServerIP", "own-host");
    // Written out before the value is read through other code.
    u.sync();
    QCOMPARE(modSystem_ZORIV::GetServerIP(), QStringLiteral("own-host"));
    // A later machine-wide save takes over again.
    QVERIFY(modSystem_ZORIV::SaveServerIP("new-host"));
    QCOMPARE(modSystem_ZORIV::GetServerIP(), QStringLiteral("new-host"));
  }
};

// No window is needed here, so the tests run on a plain core application.
QTEST_GUILESS_MAIN(tst_WorkstationSettings)
#include "tst_WorkstationSettings.moc"
