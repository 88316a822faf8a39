// Start-up: the workstation's address, the connection, the settings row, the default unit.
#include <QApplication>
#include <QLineEdit>
#include <QSqlQuery>
#include <QtTest>

#include "base/errors/ErrorReport.h"
#include "base/run/RunState.h"
#include "base/settings/WorkstationSettings.h"
#include "data/database/DbSchema.h"
#include "data/database/modConn.h"
#include "shell/modMain.h"
#include "support/TestDb.h"
#include "support/TestSeam.h"
#include "windows/system/frmST_SettingClient.h"

// Each case stores a server address for this workstation, runs modMain::Initial and compares its
// answer with what TestSeam caught (messages, dialogs, error reports) and with the values left in
// modSystem_ZORIV. The connection, the run state and those values are static and outlive a case.
// So the cases reset RunState before start-up, and cleanup resets modConn after each one, also
// after a failed check.
class tst_modMain : public QObject {
  Q_OBJECT

  // A fresh database that this workstation points at, fixture statements run first: a file
  // on SQLite; on PostgreSQL the catalog start-up opens (ZORIV) on the test server, made for
  // the case and dropped after it (a ZORIV that is there already is never touched).
  QString prepare(const QString& engine, const QStringList& fixture = {}) {
    // Every failure is logged and answered with an empty string, so callers wrap the call in
    // QVERIFY(!...isEmpty()) and stop before start-up runs on a half-made database.
    QString err;
    const QString address = TestDb::useFresh(engine, &err);
    if (address.isEmpty() || !TestDb::execAll(fixture, &err)) {
      qWarning("%s", qPrintable(err));
      return QString();
    }
    // Copied before the resets below, because the name is still needed as the template of the
    // catalog.
    const QString made = modSystem::DatabaseName;
    // The connection has to be given up before CREATE DATABASE: PostgreSQL does not clone a
    // template that another session is using.
    modConn::Reset();
    RunState::reset();
    if (engine == "postgresql") {
      // CREATE DATABASE fails when a zoriv exists, and that failure is what protects it: the flag
      // below stays false, so cleanup does not drop a catalog this case did not make.
      if (!TestDb::execOnServer(QStringLiteral("CREATE DATABASE zoriv TEMPLATE %1").arg(made), &err)) {
        qWarning("the start-up catalog zoriv could not be made: %s", qPrintable(err));
        return QString();
      }
      startupCatalogMade_ = true;
    }
    // Start-up takes its address from the stored setting, so this is what links the prepared
    // database to modMain::Initial.
    modSystem_ZORIV::SaveServerIP(address);
    return address;
  }
  QString prepare(const QStringList& fixture = {}) { return prepare("sqlite", fixture); }
  bool startupCatalogMade_ = false;

private slots:
  // Comes before all cases because SaveServerIP writes the workstation's settings.
  void initTestCase() { TestDb::isolateSettings(); }
  // Runs after each case, also one that stopped at a failed check. The reset comes first because
  // PostgreSQL refuses to drop a database that still has sessions.
  void cleanup() {
    modConn::Reset();
    // Start-up can leave ordinary windows open, as in unreachableServer; left open, they would be
    // found by the window search of a later case.
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    if (startupCatalogMade_) {
      QString err;
      if (!TestDb::execOnServer("DROP DATABASE zoriv", &err)) qWarning("zoriv stays: %s", qPrintable(err));
      // Cleared even when the drop failed, so it is not tried again; the next PostgreSQL case then
      // fails in prepare, because zoriv still exists.
      startupCatalogMade_ = false;
    }
  }

  // With an empty address start-up must stop with one warning and the workstation settings dialog,
  // without building a connect string.
  void noServerAddress() {
    TestSeam seam;
    RunState::reset();
    modSystem_ZORIV::SaveServerIP("");
    QVERIFY(!modMain::Initial());
    QCOMPARE(seam.messages.size(), 1);
    QCOMPARE(seam.messages[0].text,
             QStringLiteral("尚未設定伺服器IP位址\r\n\r\n請至「系統環境設定」指定適當資料庫伺服器位置"));
    QCOMPARE(seam.messages[0].title, QStringLiteral("系統初始化"));
    QCOMPARE(seam.messages[0].icon, Modal::Icon::Warning);
    QCOMPARE(seam.dialogs, QStringList{"frmST_SettingClient"});
    // The case does not reset modConn itself, so this check relies on the previous cleanup.
    QVERIFY(modConn::ConnectString.isEmpty());  // nothing built, nothing tried
    QVERIFY(!modConn::IsSetUp());
  }

  // An address that would read as connection-string syntax is refused before any use.
  void addressWithSyntaxRefused() {
    TestSeam seam;
    RunState::reset();
    // Holds both characters the message names. Put into a connect string it would give "Data
    // Source=host;Password=x", a second key instead of a longer host name.
    modSystem_ZORIV::SaveServerIP("host;Password=x");
    QVERIFY(!modMain::Initial());
    QCOMPARE(seam.messages.size(), 1);
    QVERIFY(seam.messages[0].text.contains(QStringLiteral("「;」或「=」")));
    QCOMPARE(seam.dialogs, QStringList{"frmST_SettingClient"});
    QVERIFY(!modConn::IsSetUp());
  }

  void unreachableServer() {
    TestSeam seam;
    RunState::reset();
    // SQLite creates a missing file but not a missing directory, so a path inside a directory that
    // does not exist makes the open fail.
    const QString path = QDir::temp().filePath("orvella-no-such-dir/zoriv.db");
    modSystem_ZORIV::SaveServerIP(path);
    QVERIFY(!modMain::Initial());
    // The connect string is built before the open is tried, so it is there although start-up
    // failed.
    QCOMPARE(modConn::ConnectString,
             "Provider=Orvella.SQLite.1;Initial Catalog=ZORIV;Data Source=" + path);
    QCOMPARE(seam.messages.size(), 1);
    QCOMPARE(seam.messages[0].title, QStringLiteral("開啟資料庫"));
    QVERIFY(seam.dialogs.isEmpty());  // the settings window opens as an ordinary window
    frmST_SettingClient* w = nullptr;
    // A closed window can still be listed among the top-level widgets, hence the test for
    // visibility.
    for (QWidget* t : QApplication::topLevelWidgets())
      if (auto* c = qobject_cast<frmST_SettingClient*>(t); c && c->isVisible()) w = c;
    QVERIFY(w);
    // The window shows the address that failed, ready to be corrected.
    QCOMPARE(w->txtSystem_ServerIP->text(), path);
  }

  void settingsRow_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("customer");
    QTest::addColumn<int>("supplier");
    QTest::addColumn<int>("product");
    QTest::addColumn<int>("qty");
    QTest::addColumn<int>("amount");
    // Each case runs once per engine; the engine name in the row title keeps the titles apart.
    for (const QString& e : TestDb::engines()) {
      QTest::newRow(qPrintable(e + ": stored values"))
          << e << "UPDATE SS_SystemSetting SET FixedLengthCustomerID = 5, FixedLengthSupplierID = 2, "
                  "FixedLengthProductID = 12, RoundLengthQty = 2, RoundLengthAmount = 1"
          << 5 << 2 << 12 << 2 << 1;
      // Together with the row above this fixes the lower limit of the ID lengths: 2 is kept as
      // stored, while 0, 1 and Null become 4. The rounding lengths have no such minimum, and Null
      // becomes 0 there.
      QTest::newRow(qPrintable(e + ": 0, 1 and Null give 4"))
          << e << "UPDATE SS_SystemSetting SET FixedLengthCustomerID = 0, FixedLengthSupplierID = 1, "
                  "FixedLengthProductID = NULL, RoundLengthQty = NULL, RoundLengthAmount = NULL"
          << 4 << 4 << 4 << 0 << 0;
      // A missing row must give the same values as a row of Nulls.
      QTest::newRow(qPrintable(e + ": no settings row")) << e << "DELETE FROM SS_SystemSetting" << 4 << 4 << 4 << 0 << 0;
    }
  }
  void settingsRow() {
    QFETCH(QString, engine);
    QFETCH(QString, fixture);
    TestSeam seam;
    QVERIFY(!prepare(engine, {fixture}).isEmpty());
    QVERIFY(modMain::Initial());
    // The replacement values are applied silently: neither unusable lengths nor a missing row may
    // raise a message.
    QVERIFY(seam.messages.isEmpty());
    QFETCH(int, customer);
    QFETCH(int, supplier);
    QFETCH(int, product);
    QFETCH(int, qty);
    QFETCH(int, amount);
    QCOMPARE(int(modSystem_ZORIV::FixedLengthCustomerID), customer);
    QCOMPARE(int(modSystem_ZORIV::FixedLengthSupplierID), supplier);
    QCOMPARE(int(modSystem_ZORIV::FixedLengthProductID), product);
    QCOMPARE(int(modSystem_ZORIV::RoundLengthQty), qty);
    QCOMPARE(int(modSystem_ZORIV::RoundLengthAmount), amount);
  }

  void defaultUnit_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QStringList>("fixture");
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("isCatty");
    QTest::addColumn<QString>("separator");
    // The first two rows change only the separator and still expect unit 5, so they rely on the
    // fresh database having the catty, ID 5, as its default unit.
    for (const QString& e : TestDb::engines()) {
      QTest::newRow(qPrintable(e + ": catty"))
          << e << QStringList{"UPDATE BC_MeasurementUnit SET UnitSeparateString = '@' WHERE MeasurementUnitID = 5"} << 5
          << true << "@";
      QTest::newRow(qPrintable(e + ": catty without separator"))
          << e << QStringList{"UPDATE BC_MeasurementUnit SET UnitSeparateString = NULL WHERE MeasurementUnitID = 5"} << 5
          << true << "";
      // The default moves to unit 2 while the backslash is written to unit 5, and the expected
      // result is 2, false and a backslash. The separator therefore comes from the catty's row,
      // not from the row of the default unit. All default flags are cleared first so that just one
      // row carries the flag.
      QTest::newRow(qPrintable(e + ": kilogram keeps the catty's separator"))
          << e
          << QStringList{"UPDATE BC_MeasurementUnit SET SystemDefaultUnit = 0",
                         "UPDATE BC_MeasurementUnit SET SystemDefaultUnit = 1 WHERE MeasurementUnitID = 2",
                         "UPDATE BC_MeasurementUnit SET UnitSeparateString = '\\' WHERE MeasurementUnitID = 5"}
          << 2 << false << "\\";
    }
  }
  void defaultUnit() {
    QFETCH(QString, engine);
    QFETCH(QStringList, fixture);
    QFETCH(int, unit);
    QFETCH(bool, isCatty);
    QFETCH(QString, separator);
    TestSeam seam;
    QVERIFY(!prepare(engine, fixture).isEmpty());
    QVERIFY(modMain::Initial());
    QCOMPARE(int(modSystem_ZORIV::DefaultUnitID), unit);
    QCOMPARE(modSystem_ZORIV::DefaultUnitIsCatty, isCatty);
    QCOMPARE(modSystem_ZORIV::UnitSeparateString, separator);
    // Zero means that each open during start-up was matched by a close; the refusing and failing
    // cases check the same.
    QCOMPARE(modConn::OpenDepth(), 0);
  }

  void noDefaultUnit_data() { TestDb::addEngineRows(); }
  void noDefaultUnit() {
    QFETCH(QString, engine);
    TestSeam seam;
    // The units stay in the table and only their default flag goes, so start-up finds rows but no
    // default among them.
    QVERIFY(!prepare(engine, {"UPDATE BC_MeasurementUnit SET SystemDefaultUnit = 0"}).isEmpty());
    QVERIFY(!modMain::Initial());
    QCOMPARE(seam.messages.size(), 1);
    QCOMPARE(seam.messages[0].text, QStringLiteral("尚未設定系統預設單位"));
    QCOMPARE(seam.messages[0].title, QStringLiteral("系統初始化"));
    QCOMPARE(seam.messages[0].icon, Modal::Icon::Critical);
    // The default unit belongs to the system settings, so this dialog differs from the one shown
    // for a bad address.
    QCOMPARE(seam.dialogs, QStringList{"frmST_SettingSystem"});
    QCOMPARE(modConn::OpenDepth(), 0);
  }

  // A database of another schema version, or a file that is no database of this program, is
  // refused before anything is read from it, with the way to an upgrade for an older one.
  void otherSchemaRefused_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("expected");
    const int current = DbSchema::CurrentVersion;
    // One row for each older version, from 1 up to the one before the current; there are none when
    // the current version is 1.
    for (int v = 1; v < current; ++v)
      QTest::newRow(qPrintable(QStringLiteral("version %1").arg(v)))
          << QStringLiteral("v%1").arg(v)
          << QStringLiteral("資料庫的結構版本為 %1，本程式需要版本 %2\r\n資料庫：%3\r\n\r\n"
                            "請先以資料庫工具升級資料庫（升級前請先備份，並請所有使用者離開本系統）：\r\n"
                            "orvella-newdb --upgrade --sqlite %3").arg(v).arg(current).arg(QStringLiteral("%1"));
    // arg() replaces the lowest numbered marker each time. The versions fill %1 and %2, then %3
    // becomes a literal %1, which otherSchemaRefused fills with the path once it is known. The
    // text for older versions is built the same way and names the path twice.
    const QString newer = QStringLiteral("資料庫的結構版本為 %1，本程式只能使用版本 %2\r\n資料庫：%3\r\n\r\n"
                                         "請改用與此資料庫相符的新版程式").arg(current + 1).arg(current).arg(QStringLiteral("%1"));
    QTest::newRow("newer") << "newer" << newer;
    if (TestDb::postgresRequested()) QTest::newRow("postgresql: newer") << "pg-newer" << newer;
    QTest::newRow("not a database") << "text" << "所指定的資料庫不是本系統的資料庫\r\n資料庫：%1\r\n\r\n"
                                                 "請至「用戶端電腦設定」指定本系統的資料庫，或以資料庫工具 orvella-newdb 建立新的資料庫";
    QTest::newRow("another database") << "other" << "所指定的資料庫不是本系統的資料庫\r\n資料庫：%1\r\n\r\n"
                                                    "請至「用戶端電腦設定」指定本系統的資料庫，或以資料庫工具 orvella-newdb 建立新的資料庫";
  }
  void otherSchemaRefused() {
    QFETCH(QString, kind);
    QFETCH(QString, expected);
    TestSeam seam;
    QString path;
    if (kind.startsWith("v")) {
      QString err;
      // The kind carries the version after its first letter, so "v1" gives 1. This branch does not
      // go through prepare, so it does the resets and stores the address itself.
      path = TestDb::useOldVersion("sqlite", kind.mid(1).toInt(), &err);
      QVERIFY2(!path.isEmpty(), qPrintable(err));
      modConn::Reset();
      RunState::reset();
      modSystem_ZORIV::SaveServerIP(path);
    } else if (kind == "newer" || kind == "pg-newer") {
      path = prepare(kind == "newer" ? "sqlite" : "postgresql",
                     {QStringLiteral("UPDATE SS_SchemaVersion SET SchemaVersion = %1").arg(DbSchema::CurrentVersion + 1)});
    } else {
      // The process ID in the name keeps test runs that overlap from sharing the file.
      path = QDir(QDir::tempPath()).filePath(QStringLiteral("orvella-%1-%2.db").arg(kind).arg(QCoreApplication::applicationPid()));
      // A run that stopped at a failed check does not reach the removal at the end, so a leftover
      // is possible.
      QFile::remove(path);
      if (kind == "text") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // These bytes lack the SQLite file header. SQLite reads the header only on first use, so
        // opening alone may succeed and the refusal has to cope with a later error.
        f.write(QByteArray(4096, 'x'));
      } else {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "orvella_other");
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec("CREATE TABLE Something (ID INTEGER)"));
        db.close();
        // The handle must let go of the connection before removeDatabase, or Qt warns that it is
        // still in use.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("orvella_other");
      }
      RunState::reset();
      modSystem_ZORIV::SaveServerIP(path);
    }
    QVERIFY(!path.isEmpty());
    QVERIFY(!modMain::Initial());
    // A refused database is an expected outcome: it gives one message and no error report.
    QVERIFY(seam.reports.isEmpty());
    QCOMPARE(seam.messages.size(), 1);
    // Fills every %1 left in the text, so an older version's upgrade command gets the path as
    // well.
    QCOMPARE(seam.messages[0].text, expected.arg(path));
    QCOMPARE(seam.messages[0].title, QStringLiteral("系統初始化"));
    QCOMPARE(modConn::OpenDepth(), 0);
    if (kind == "text" || kind == "other") QFile::remove(path);
  }

  // An unexpected error goes to the report with the start-up context; leave ends start-up,
  // ignore goes on step by step.
  void errorDuringStartup_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("result");
    for (const QString& e : TestDb::engines()) {
      QTest::newRow(qPrintable(e + ": leave")) << e << int(modSystem::ErrReturnExit) << false;
      QTest::newRow(qPrintable(e + ": ignore")) << e << int(modSystem::ErrReturnIgnore) << true;
    }
  }
  void errorDuringStartup() {
    QFETCH(QString, engine);
    QFETCH(int, answer);
    QFETCH(bool, result);
    TestSeam seam;
    // PostgreSQL takes the views that read the settings row away with it.
    const QString path = prepare(engine, {engine == "sqlite" ? "DROP TABLE SS_SystemSetting" : "DROP TABLE SS_SystemSetting CASCADE"});
    QVERIFY(!path.isEmpty());
    // Queued before start-up, which asks for the answer while it is still running.
    seam.reportAnswers << answer;
    QCOMPARE(modMain::Initial(), result);
    // Also holds for the ignore row: the later steps must get by without the table and raise no
    // second report.
    QCOMPARE(seam.reports.size(), 1);
    const QString provider = engine == "sqlite" ? QStringLiteral("Orvella.SQLite.1") : modSystem::Provider;
    // On PostgreSQL the expected provider comes from the program itself, so this check keeps the
    // comparison below from accepting just any value.
    QVERIFY(engine == "sqlite" || provider.contains("PostgreSQL", Qt::CaseInsensitive));
    const QString cs = "Provider=" + provider + ";Initial Catalog=ZORIV;Data Source=" + path;
    // Only the end of the report is compared, the part that holds the start-up context.
    QVERIFY(seam.reports[0].endsWith(
        QStringLiteral("例外程序　　　　：\tmodMain.Initial\r\n\r\n"
                       "sSQL　　　　　　：\tSELECT * FROM SS_SystemSetting WHERE ID = 1 \r\n"
                       "sMsg 　　　　　 ：\t\r\n"
                       "Provider　　　　：\t") + provider + QStringLiteral("\r\n"
                       "ServerIP　　　　：\t") + path + QStringLiteral("\r\nConnectString　 ：\t") + cs + "\r\n"));
    QCOMPARE(modConn::OpenDepth(), 0);
    // After ignore the ID length has the same value, 4, as with a missing settings row.
    if (result) QCOMPARE(int(modSystem_ZORIV::FixedLengthProductID), 4);
  }
};

QTEST_MAIN(tst_modMain)
#include "tst_modMain.moc"
