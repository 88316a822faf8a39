// The shared connection: nesting, transactions, savepoint retry, failures to connect.
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <ctime>
#include <QTemporaryDir>
#include <QtTest>

#include "base/errors/DbError.h"
#include "data/database/modConn.h"
#include "data/database/modDB.h"
#include "data/database/StepRunner.h"
#include "base/errors/ErrorReport.h"
#include "base/run/RunState.h"
#include "support/CommitRelay.h"
#include "support/PrintedMessages.h"
#include "support/TestDb.h"
#include "support/TestSeam.h"

class tst_modConn : public QObject {
  Q_OBJECT

  static int countNotes() { return modDB::GetScalarLong("SELECT COUNT(*) FROM BC_MeasurementUnit WHERE Note = 'x'"); }
  static void insertNote(const QString& name) {
    modConn::ExecuteSQL("INSERT INTO BC_MeasurementUnit (MeasurementUnitName, Note) VALUES (?, 'x')", {name});
  }

  // One save of a note row through the shared transaction; counts its runs.
  static bool saveNote(int* runs) {
    return RunTransaction([] { return PaddedContext("FormSave"); }, [runs](StepRunner& run) {
      ++*runs;
      return run([] { insertNote("甲"); });
    });
  }

private slots:
  void initTestCase() { TestDb::isolateSettings(); }
  void cleanup() {
    modConn::Reset();
    QSettings(QSettings::NativeFormat, QSettings::UserScope, "Halvern", "Orvella").remove("System/LockTimeout");
  }

  void nestingIsCounted_data() { TestDb::addEngineRows(); }
  void nestingIsCounted() {
    USE_FRESH_DB();
    QVERIFY(!modConn::IsOpen());
    modConn::CloseConnection();  // closed and unmarked: nothing happens
    QCOMPARE(modConn::OpenDepth(), 0);
    QVERIFY(modConn::OpenConnection());
    QVERIFY(modConn::OpenConnection());
    QVERIFY(modConn::OpenConnection());  // a third level is fine too
    modConn::BeginTrans();
    insertNote("甲");
    modConn::CloseConnection();  // the innermost close must not end the outer operation
    modConn::CloseConnection();
    QVERIFY(modConn::IsOpen());
    QCOMPARE(modConn::TransLevel(), 1);
    QVERIFY(modConn::CommitTrans());
    modConn::CloseConnection();
    QVERIFY(!modConn::IsOpen());
    QCOMPARE(countNotes(), 1);
  }

  void transactions_data() { TestDb::addEngineRows(); }
  void transactions() {
    USE_FRESH_DB();
    QVERIFY(!modConn::CommitTrans());  // at level 0 nothing happens
    modConn::RollbackTrans();
    QCOMPARE(modConn::TransLevel(), 0);

    QVERIFY(modConn::OpenConnection());
    modConn::BeginTrans();
    insertNote("甲");
    modConn::BeginTrans();  // nested level: a savepoint of its own
    insertNote("乙");
    modConn::RollbackTrans();
    QCOMPARE(modConn::TransLevel(), 1);
    QVERIFY(modConn::CommitTrans());
    modConn::CloseConnection();
    QCOMPARE(countNotes(), 1);

    QVERIFY(modConn::OpenConnection());
    modConn::BeginTrans();
    insertNote("丙");
    modConn::RollbackTrans();
    modConn::CloseConnection();
    QCOMPARE(countNotes(), 1);
  }

  // The guard puts depth and level back whatever way a procedure leaves.
  void guardRestoresAfterError_data() { TestDb::addEngineRows(); }
  void guardRestoresAfterError() {
    USE_FRESH_DB();
    bool thrown = false;
    try {
      modConn::Guard guard;
      QVERIFY(modConn::OpenConnection());
      modConn::BeginTrans();
      insertNote("甲");
      modConn::ExecuteSQL("INSERT INTO NoSuchTable VALUES (1)");
    } catch (const DbError& e) {
      thrown = true;
      QVERIFY(!e.description.isEmpty());
    }
    QVERIFY(thrown);
    QCOMPARE(modConn::OpenDepth(), 0);
    QCOMPARE(modConn::TransLevel(), 0);
    QCOMPARE(countNotes(), 0);  // rolled back, and the connection works again
  }

  // A failed step inside a save rolls the whole transaction back before its report shows;
  // retry runs the save again from its start in a new transaction, and it completes whole.
  void retryInsideTransaction_data() { TestDb::addEngineRows(); }
  void retryInsideTransaction() {
    USE_FRESH_DB();
    TestSeam seam;
    seam.reportAnswers << modSystem::ErrReturnRetry;
    int attempts = 0;
    const bool saved = RunTransaction([] { return PaddedContext("FormSave"); }, [&](StepRunner& run) {
      ++attempts;
      return run([&] { insertNote("甲"); }) && run([&] {
        insertNote("乙");
        if (attempts == 1) modConn::ExecuteSQL("INSERT INTO NoSuchTable VALUES (1)");
      }) && run([&] { insertNote("丙"); });
    });
    QVERIFY(saved);
    QCOMPARE(attempts, 2);
    QCOMPARE(seam.reports.size(), 1);
    QVERIFY(seam.reports.first().endsWith(QStringLiteral("例外程序　　　　：FormSave\r\n\r\n")));
    QCOMPARE(seam.reportDefaults.first(), modSystem::ErrReturnExit);  // not ignore inside a save
    QCOMPARE(modConn::TransLevel(), 0);
    QCOMPARE(modConn::OpenDepth(), 0);
    QCOMPARE(countNotes(), 3);  // each once
  }

  // Passing over a failed step of a save commits nothing: the transaction was rolled back
  // before the report, and its later steps run nothing.
  void ignoreInsideTransactionFailsCommit_data() { TestDb::addEngineRows(); }
  void ignoreInsideTransactionFailsCommit() {
    USE_FRESH_DB();
    TestSeam seam;
    seam.reportAnswers << modSystem::ErrReturnIgnore;
    modConn::Guard guard;
    QVERIFY(modConn::OpenConnection());
    modConn::BeginTrans();
    StepRunner run(PaddedContext("FormSave"));
    QVERIFY(run([&] { insertNote("甲"); }));
    QVERIFY(!run([&] { modConn::ExecuteSQL("INSERT INTO NoSuchTable VALUES (1)"); }));
    QVERIFY(run.skipped());
    QVERIFY(modConn::TransactionAborted());
    bool ran = false;
    QVERIFY(!run([&] { ran = true; }));
    QVERIFY(!ran);
    QVERIFY(!modConn::CommitTrans());
    QCOMPARE(modConn::TransLevel(), 0);
    modConn::CloseConnection();
    QCOMPARE(seam.reports.size(), 1);
    QCOMPARE(countNotes(), 0);
  }

  void leaveEndsProcedure_data() { TestDb::addEngineRows(); }
  void leaveEndsProcedure() {
    USE_FRESH_DB();
    TestSeam seam;  // no queued answer: leave
    int after = 0;
    {
      modConn::Guard guard;
      QVERIFY(modConn::OpenConnection());
      modConn::BeginTrans();
      StepRunner run(PaddedContext("FormSave"));
      QVERIFY(run([&] { insertNote("甲"); }));
      if (run([&] { modConn::ExecuteSQL("INSERT INTO NoSuchTable VALUES (1)"); })) ++after;
    }
    QCOMPARE(after, 0);
    QCOMPARE(modConn::TransLevel(), 0);
    QCOMPARE(modConn::OpenDepth(), 0);
    QCOMPARE(countNotes(), 0);
  }

  void nullStaysApartFromEmpty_data() { TestDb::addEngineRows(); }
  void nullStaysApartFromEmpty() {
    USE_FRESH_DB();
    modConn::ExecuteSQL("INSERT INTO BC_MeasurementUnit (MeasurementUnitName, Note, SortOrder) VALUES ('甲', '', 2)");
    modConn::ExecuteSQL("INSERT INTO BC_MeasurementUnit (MeasurementUnitName, Note, SortOrder) VALUES ('乙', NULL, 1)");
    QVERIFY(modConn::OpenConnection());
    Recordset rs = modConn::OpenRecordset(
        "SELECT MeasurementUnitName, Note FROM BC_MeasurementUnit WHERE MeasurementUnitID >= ? ORDER BY SortOrder DESC",
        {10});
    QVERIFY(!rs.atEnd());
    QCOMPARE(rs.value(0).toString(), QStringLiteral("甲"));
    QVERIFY(!rs.value("note").isNull());
    QCOMPARE(rs.value("Note").toString(), QString(""));
    rs.moveNext();
    QCOMPARE(rs.value(0).toString(), QStringLiteral("乙"));
    QVERIFY(rs.value(1).isNull());
    rs.moveNext();
    QVERIFY(rs.atEnd());
    modConn::CloseConnection();
  }

  void insertAndUpdateByKey_data() { TestDb::addEngineRows(); }
  void insertAndUpdateByKey() {
    USE_FRESH_DB();
    QVERIFY(modConn::OpenConnection());
    const QVariant id = modConn::InsertRow("BC_MeasurementUnit",
                                           {{"MeasurementUnitName", "箱"}, {"SortOrder", 3}}, "MeasurementUnitID");
    QVERIFY(id.toInt() >= 10);  // units the firm adds are numbered from 10
    QCOMPARE(modConn::UpdateRow("BC_MeasurementUnit", {{"Note", "紙箱"}}, {{"MeasurementUnitID", id}}), 1L);
    QCOMPARE(modConn::UpdateRow("BC_MeasurementUnit", {{"Note", "無"}}, {{"MeasurementUnitID", 9999}}), 0L);
    modConn::CloseConnection();
    QCOMPARE(modDB::GetScalarString("SELECT Note FROM BC_MeasurementUnit WHERE MeasurementUnitID = ?", {id}),
             QStringLiteral("紙箱"));
  }

  // A value typed by the user is data, never SQL.
  void boundValuesAreData_data() { TestDb::addEngineRows(); }
  void boundValuesAreData() {
    USE_FRESH_DB();
    const QString hostile = "x'); DELETE FROM BC_MeasurementUnit; --";
    QCOMPARE(modConn::ExecuteSQL("UPDATE BC_MeasurementUnit SET Note = ? WHERE MeasurementUnitID = 5", {hostile}), 1L);
    QCOMPARE(modDB::GetScalarLong("SELECT COUNT(*) FROM BC_MeasurementUnit"), 9);
    QCOMPARE(modDB::GetScalarString("SELECT Note FROM BC_MeasurementUnit WHERE MeasurementUnitID = 5"), hostile);
  }

  // A missing database file is a server that is not there: the message, the settings
  // window, a failed open, and no empty file left behind.
  void missingSqliteFile() {
    TestSeam seam;
    RunState::reset();
    QTemporaryDir dir;
    const QString path = dir.filePath("none/zoriv.db");
    modSystem::ServerIP = path;
    modConn::ConnectString = "Provider=Orvella.SQLite.1;Initial Catalog=ZORIV;Data Source=" + path;
    int windows = 0;
    modConn::SetServerUnreachableHandler([&] { ++windows; });
    modConn::Setup(path);
    QVERIFY(!modConn::OpenConnection());
    QCOMPARE(modConn::ExecuteSQL("SELECT 1"), -1L);
    QCOMPARE(windows, 2);
    QCOMPARE(seam.messages.size(), 2);
    const Modal::Message m = seam.messages.first();
    QCOMPARE(m.title, QStringLiteral("開啟資料庫"));
    QCOMPARE(m.icon, Modal::Icon::Critical);
    QCOMPARE(m.text, QStringLiteral("找不到資料庫伺服器，請檢查「用戶端電腦設定」中的伺服器IP位址是否正確\r\n\r\n"
                                    "詳細錯誤訊息：資料庫檔案「") + path + QStringLiteral("」不存在\r\n"
                                    "資料庫伺服器：") + path + "\r\n連線字串：" + modConn::ConnectString);
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(!QFileInfo::exists(dir.filePath("none")));
    modConn::SetServerUnreachableHandler(nullptr);
  }

  // A separate session (the print data environment's) to a missing file fails without a
  // word to the user, makes no empty database, and leaves the shared session as it was.
  void separateSessionToMissingFile() {
    TestSeam seam;
    RunState::reset();
    QTemporaryDir dir;
    const QString path = dir.filePath("zoriv.db");
    modConn::Setup(path);
    try {
      modConn::OpenSeparate("orvella_separate");
      QFAIL("a session to a missing file was opened");
    } catch (const DbError& e) {
      QCOMPARE(e.number, DbError::E_FAIL);
      QVERIFY2(e.description.contains(path), qPrintable(e.description));
    }
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(seam.messages.isEmpty());
    QVERIFY(!modConn::IsOpen());
  }

  // The detail line names the cause as this workstation finds it.
  void unreachableServer_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QByteArray>("pgUser");
    QTest::addColumn<QString>("detail");
    QTest::newRow("host refuses") << "127.0.0.1:1" << QByteArray() << QStringLiteral("主機「127.0.0.1」的連接埠 1 拒絕連線");
    QTest::newRow("unknown host") << "orvella-no-such-host.invalid" << QByteArray()
                                  << QStringLiteral("找不到主機「orvella-no-such-host.invalid」");
    if (TestDb::postgresRequested())
      QTest::newRow("authentication failed") << TestDb::postgresAddress() << QByteArray("orvella_no_such_role")
                                             << QStringLiteral("資料庫伺服器拒絕使用者「orvella_no_such_role」登入（身分驗證失敗）");
  }
  void unreachableServer() {
    QFETCH(QString, address);
    QFETCH(QByteArray, pgUser);
    QFETCH(QString, detail);
    const QByteArray userBefore = qgetenv("PGUSER");
    if (!pgUser.isEmpty()) qputenv("PGUSER", pgUser);
    TestSeam seam;
    RunState::reset();
    modSystem::DatabaseName = "zoriv";
    modSystem::ServerIP = address;
    modConn::ConnectString = modConn::ComposeConnectString();
    modConn::Setup(address);
    const bool opened = modConn::OpenConnection();
    if (!pgUser.isEmpty()) {
      if (userBefore.isNull()) qunsetenv("PGUSER");
      else qputenv("PGUSER", userBefore);
    }
    QVERIFY(!opened);
    QCOMPARE(seam.messages.size(), 1);
    QCOMPARE(seam.messages.first().title, QStringLiteral("開啟資料庫"));
    QCOMPARE(seam.messages.first().text,
             QStringLiteral("找不到資料庫伺服器，請檢查「用戶端電腦設定」中的伺服器IP位址是否正確\r\n\r\n詳細錯誤訊息：") +
                 detail + QStringLiteral("\r\n資料庫伺服器：") + address +
                 QStringLiteral("\r\n連線字串：Provider=Orvella.PostgreSQL.1;Initial Catalog=zoriv;Data Source=") + address);
    QVERIFY(seam.reports.isEmpty());
  }

  // Any other failure to open goes to the error report; passing over it is still a failure.
  void openErrorIgnoredIsFailure() {
    REQUIRE_POSTGRES();
    TestSeam seam;
    RunState::reset();
    modSystem::DatabaseName = "zoriv_no_such_catalog";
    modConn::Setup(TestDb::postgresAddress());
    seam.reportAnswers << modSystem::ErrReturnIgnore;
    QVERIFY(!modConn::OpenConnection());
    QCOMPARE(seam.reports.size(), 1);
    QVERIFY(seam.reports.first().endsWith(QStringLiteral("例外程序　　　　：modConn.OpenConnection\r\n\r\n")));
    QCOMPARE(seam.messages.size(), 0);
    QVERIFY(!modConn::IsOpen());
  }

  // The session stays open between operations; when the server ends it while idle, the next
  // operation opens a new one before its statement runs: nothing fails, nothing is printed.
  void reconnectsAfterLostSession() {
    REQUIRE_POSTGRES();
    QString err;
    QVERIFY2(!TestDb::useFresh("postgresql", &err).isEmpty(), qPrintable(err));
    TestSeam seam;
    const int pid = modDB::GetScalarLong("SELECT pg_backend_pid()");
    {
      QSqlDatabase other = modConn::OpenSeparate("killer");
      QSqlQuery q(other);
      QVERIFY(q.exec(QString("SELECT pg_terminate_backend(%1)").arg(pid)));
      // Gone once the server no longer lists it.
      for (bool listed = true; listed;) {
        QVERIFY(q.exec(QString("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = %1").arg(pid)));
        listed = q.next() && q.value(0).toInt() > 0;
      }
      q = QSqlQuery();
      other.close();
    }
    QSqlDatabase::removeDatabase("killer");
    int seven = 0;
    QStringList printed;
    {
      PrintedMessages catcher;
      seven = modDB::GetScalarLong("SELECT 7");
      printed = catcher.lines();
    }
    QCOMPARE(seven, 7);
    QVERIFY(modDB::GetScalarLong("SELECT pg_backend_pid()") != pid);
    QVERIFY(seam.reports.isEmpty());
    QVERIFY(seam.messages.isEmpty());
    QVERIFY2(printed.isEmpty(), qPrintable(printed.join('\n')));
    QCOMPARE(modConn::OpenDepth(), 0);
  }

  // A result keeps its place while many other statements run after it.
  void resultsKeepTheirPlace_data() { TestDb::addEngineRows(); }
  void resultsKeepTheirPlace() {
    USE_FRESH_DB();
    modConn::Guard guard;
    QVERIFY(modConn::OpenConnection());
    QSqlQuery& held = modConn::Run("SELECT 41 + ?", {1});
    for (int i = 0; i < 600; ++i) modConn::Run(QStringLiteral("SELECT %1").arg(i)).finish();
    QVERIFY(held.next());
    QCOMPARE(held.value(0).toInt(), 42);
    held.finish();
    modConn::CloseConnection();
  }

  // Faults named by the engine's code read in the system's own words; the report's details
  // keep the engine's text.
  void faultsInPlainWords_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QStringList>("prepare");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("message");
    for (const QString& engine : TestDb::engines()) {
      const bool lite = engine == "sqlite";
      QTest::newRow(qPrintable(engine + ": read-only"))
          << engine << QStringList{lite ? "PRAGMA query_only = ON" : "SET default_transaction_read_only = on"}
          << "UPDATE SS_SystemSetting SET RoundLengthQty = 2" << "資料庫為唯讀，無法寫入資料";
      if (lite)
        QTest::newRow("sqlite: disk full")
            << engine << QStringList{"CREATE TABLE big (b BLOB)", "PRAGMA max_page_count = 1"}
            << "INSERT INTO big VALUES (randomblob(200000))" << "資料庫所在的磁碟已滿，請清出磁碟空間後再試一次";
      else
        QTest::newRow("postgresql: statement past its bound")
            << engine << QStringList{"SET statement_timeout = 100"} << "SELECT pg_sleep(30)"
            << "資料庫伺服器未在時限內完成，請稍後再試一次";
    }
  }
  void faultsInPlainWords() {
    QFETCH(QStringList, prepare);
    QFETCH(QString, statement);
    QFETCH(QString, message);
    USE_FRESH_DB();
    TestSeam seam;
    {
      modConn::Guard guard;
      QVERIFY(modConn::OpenConnection());
      QSqlQuery q(modConn::Database());
      for (const QString& sql : prepare) QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
      modConn::CloseConnection();
    }
    QCOMPARE(modDB::ExecuteNoQuery(statement), -1L);
    QCOMPARE(seam.reports.size(), 1);
    QVERIFY2(seam.reports.first().startsWith(modSystem::kFaultLine + message + "\r\n"), qPrintable(seam.reports.first()));
    QVERIFY(seam.reports.first().contains(QStringLiteral("例外描述　　　　：")));
  }

  // A file that is no database of this program says so at the first statement.
  void notADatabaseFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("notes.db");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(8192, 'x'));
    f.close();
    RunState::reset();
    modConn::Setup(path);
    TestSeam seam;
    QCOMPARE(modDB::ExecuteNoQuery("UPDATE SS_SystemSetting SET RoundLengthQty = 2"), -1L);
    QVERIFY(!seam.reports.isEmpty());
    QVERIFY2(seam.reports.last().startsWith(modSystem::kFaultLine + "資料庫檔案不是本系統的資料庫，或檔案已損毀\r\n"),
             qPrintable(seam.reports.last()));
  }

  void serverClockIsLocalTime_data() { TestDb::addEngineRows(); }
  void serverClockIsLocalTime() {
    // Away from UTC, so that a clock read in another zone cannot pass.
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Asia/Taipei");
    tzset();
    struct Restore {
      QByteArray zone;
      ~Restore() {
        if (zone.isNull()) qunsetenv("TZ");
        else qputenv("TZ", zone);
        tzset();
      }
    } restore{zone};
    USE_FRESH_DB();
    const QDateTime server = modDB::GetServerTime();
    QVERIFY(qAbs(server.secsTo(QDateTime::currentDateTime())) < 120);
  }
  // The server commits but the session is lost before its answer arrives (or as COMMIT is
  // sent): the server is asked what became of the transaction before anything runs again. A
  // commit that took effect is a save, never run twice; one that did not runs again on retry;
  // while the server cannot be asked, the report says the outcome is open and retry asks again.
  void commitWhoseAnswerIsLost_data() {
    QTest::addColumn<int>("cut");
    QTest::addColumn<int>("reachableAfter");  // reports shown while no session can start (0: never refused)
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QStringList>("faults");  // the fault line of each report
    QTest::addColumn<bool>("saved");
    QTest::addColumn<int>("runs");
    QTest::addColumn<int>("rows");
    const int answerLost = int(CommitRelay::Cut::AnswerOfCommit), commitLost = int(CommitRelay::Cut::Commit);
    const int retry = modSystem::ErrReturnRetry, leave = modSystem::ErrReturnExit;
    const QString lost = QStringLiteral("無法連線至資料庫伺服器，請確認伺服器已開啟且網路連線正常後再試一次");
    const QString doubt = QStringLiteral("與資料庫伺服器的連線在儲存時中斷，無法確認資料是否已經儲存，"
                                         "請確認伺服器已開啟且網路連線正常後按「重試」查明結果，查明之前請勿再次儲存");
    QTest::newRow("answer lost") << answerLost << 0 << QList<int>{} << QStringList{} << true << 1 << 1;
    QTest::newRow("COMMIT lost, retried") << commitLost << 0 << QList<int>{retry} << QStringList{lost} << true << 2 << 1;
    QTest::newRow("COMMIT lost, left") << commitLost << 0 << QList<int>{leave} << QStringList{lost} << false << 1 << 0;
    QTest::newRow("answer lost, server out of reach, retried")
        << answerLost << 1 << QList<int>{retry} << QStringList{doubt} << true << 1 << 1;
    QTest::newRow("answer lost, out of reach at two reports")
        << answerLost << 2 << QList<int>{retry, retry} << QStringList{doubt, doubt} << true << 1 << 1;
    QTest::newRow("answer lost, out of reach, left")
        << answerLost << 9 << QList<int>{leave} << QStringList{doubt} << false << 1 << 1;
    QTest::newRow("COMMIT lost, out of reach, retried")
        << commitLost << 1 << QList<int>{retry} << QStringList{doubt} << true << 2 << 1;
  }
  void commitWhoseAnswerIsLost() {
    QFETCH(int, cut);
    QFETCH(int, reachableAfter);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, faults);
    QFETCH(bool, saved);
    QFETCH(int, runs);
    QFETCH(int, rows);
    if (!TestDb::postgresRequested()) QSKIP("a commit on a database file cannot lose its answer; no PostgreSQL server");
    QString err;
    QVERIFY2(!TestDb::useFresh("postgresql", &err).isEmpty(), qPrintable(err));
    CommitRelay relay(TestDb::postgresAddress());
    QVERIFY(relay.listening());
    relay.routeProgram();
    TestSeam seam;
    for (int a : answers) seam.reportAnswers << a;
    seam.beforeReportAnswer = [&] {
      if (seam.reports.size() >= reachableAfter) relay.setRefusing(false);
    };
    QCOMPARE(countNotes(), 0);  // the session is open before the save, as between operations
    relay.arm(CommitRelay::Cut(cut), reachableAfter > 0);
    int ran = 0;
    QStringList printed;
    bool committed = false;
    {
      PrintedMessages catcher;
      committed = saveNote(&ran);
      printed = catcher.lines();
    }
    QCOMPARE(relay.cuts(), 1);
    QCOMPARE(committed, saved);
    QCOMPARE(ran, runs);
    QCOMPARE(seam.reports.size(), faults.size());
    for (int i = 0; i < faults.size(); ++i)
      QVERIFY2(seam.reports.at(i).startsWith(modSystem::kFaultLine + faults.at(i) + "\r\n"), qPrintable(seam.reports.at(i)));
    QCOMPARE(modConn::TransLevel(), 0);
    QCOMPARE(modConn::OpenDepth(), 0);
    QVERIFY2(printed.isEmpty(), qPrintable(printed.join('\n')));
    modConn::Reset();
    modConn::Setup(TestDb::postgresAddress());
    QCOMPARE(countNotes(), rows);
  }

  // A COMMIT that fails (a reader still holding the file, a check that runs at commit) has
  // stored nothing: retry runs the save once more, and it is stored once.
  void failedCommitRunsOnceMore_data() { TestDb::addEngineRows(); }
  void failedCommitRunsOnceMore() {
    QSettings(QSettings::NativeFormat, QSettings::UserScope, "Halvern", "Orvella").setValue("System/LockTimeout", "0.2");
    USE_FRESH_DB();
    const bool lite = engine == "sqlite";
    if (!lite)
      QVERIFY(TestDb::execAll(
          {"CREATE TABLE test_refuse (n INTEGER)", "INSERT INTO test_refuse VALUES (1)",
           "CREATE FUNCTION refuse_at_commit() RETURNS trigger AS $$ BEGIN IF EXISTS (SELECT 1 FROM test_refuse) "
           "THEN RAISE EXCEPTION 'refused'; END IF; RETURN NULL; END $$ LANGUAGE plpgsql",
           "CREATE CONSTRAINT TRIGGER refuse_at_commit AFTER INSERT ON BC_MeasurementUnit DEFERRABLE INITIALLY "
           "DEFERRED FOR EACH ROW EXECUTE FUNCTION refuse_at_commit()"}));
    QSqlDatabase reader = modConn::OpenSeparate("reader");
    QSqlQuery q(reader);
    // On the file, a reader in the middle of its transaction keeps any commit from finishing.
    if (lite) QVERIFY(q.exec("BEGIN") && q.exec("SELECT COUNT(*) FROM BC_MeasurementUnit") && q.next());
    TestSeam seam;
    seam.reportAnswers << modSystem::ErrReturnRetry;
    seam.beforeReportAnswer = [&] { QVERIFY(q.exec(lite ? QStringLiteral("COMMIT") : QStringLiteral("DELETE FROM test_refuse"))); };
    int ran = 0;
    QVERIFY(saveNote(&ran));
    QCOMPARE(ran, 2);
    QCOMPARE(seam.reports.size(), 1);
    QVERIFY(seam.reports.first().contains(QStringLiteral("例外程序　　　　：FormSave")));
    QCOMPARE(countNotes(), 1);
    q = QSqlQuery();
    reader.close();
    reader = QSqlDatabase();
    QSqlDatabase::removeDatabase("reader");
  }
};

QTEST_GUILESS_MAIN(tst_modConn)
#include "tst_modConn.moc"
