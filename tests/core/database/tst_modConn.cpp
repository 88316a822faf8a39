// The shared connection: nesting, transactions, savepoint retry, failures to connect.
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include "core/database/DbError.h"
#include "core/database/modConn.h"
#include "core/database/modDB.h"
#include "core/errors/ErrorReport.h"
#include "core/shell/RunState.h"
#include "support/TestDb.h"
#include "support/TestSeam.h"

// Runs the shared connection against real databases. The _data functions that call addEngineRows
// repeat their test for each engine, and USE_FRESH_DB gives every such run its own database.
// TestSeam stands in for the user: answers queued in reportAnswers are given to the error reports,
// and the reports and messages are kept for checking. Rows are mostly counted after the connection
// is closed or the guard has gone, so the counts show what was really stored.
class tst_modConn : public QObject {
  Q_OBJECT

  static int countNotes() { return modDB::GetScalarLong("SELECT COUNT(*) FROM BC_MeasurementUnit WHERE Note = 'x'"); }
  // The mark 'x' is what countNotes looks for, so the units a fresh database already holds do not
  // disturb the counts.
  static void insertNote(const QString& name) {
    modConn::ExecuteSQL("INSERT INTO BC_MeasurementUnit (MeasurementUnitName, Note) VALUES (?, 'x')", {name});
  }

private slots:
  // A failed QVERIFY leaves the test function at once, perhaps with a transaction open. QtTest
  // calls cleanup after each data row even then, so the next one does not inherit that state.
  void cleanup() { modConn::Reset(); }

  void nestingIsCounted_data() { TestDb::addEngineRows(); }
  // Three opens take the depth to 3 and two closes bring it back to 1, with the transaction still
  // at level 1. Only the last close, after the commit, reaches 0 and reports the connection as
  // closed.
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
    // 甲 was written at the outer level and committed; 乙 went with its savepoint.
    QCOMPARE(countNotes(), 1);

    QVERIFY(modConn::OpenConnection());
    modConn::BeginTrans();
    insertNote("丙");
    modConn::RollbackTrans();
    modConn::CloseConnection();
    // Still the one row of the first half, as 丙 was undone with the outermost level.
    QCOMPARE(countNotes(), 1);
  }

  // The guard puts depth and level back whatever way a procedure leaves.
  void guardRestoresAfterError_data() { TestDb::addEngineRows(); }
  void guardRestoresAfterError() {
    USE_FRESH_DB();
    bool thrown = false;
    try {
      // Declared inside the try block, so it is destroyed while the exception unwinds, before the
      // handler and the checks after it run.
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

  // A failed step inside a save is undone to its savepoint, so retry can run it again and
  // the save completes whole, on both engines (PostgreSQL aborts the transaction otherwise).
  void retryInsideTransaction_data() { TestDb::addEngineRows(); }
  void retryInsideTransaction() {
    USE_FRESH_DB();
    TestSeam seam;
    // One answer for one report: a second failure would find the queue empty, which means leave.
    seam.reportAnswers << modSystem::ErrReturnRetry;
    int attempts = 0;
    modConn::Guard guard;
    QVERIFY(modConn::OpenConnection());
    modConn::BeginTrans();
    StepRunner run(PaddedContext("FormSave"));
    QVERIFY(run([&] { insertNote("甲"); }));
    // The first pass inserts 乙 and then fails, the second inserts it again and succeeds. Were the
    // first insert not undone, the final count would be 4 instead of 3.
    QVERIFY(run([&] {
      ++attempts;
      insertNote("乙");
      if (attempts == 1) modConn::ExecuteSQL("INSERT INTO NoSuchTable VALUES (1)");
    }));
    QVERIFY(run([&] { insertNote("丙"); }));
    // A step that succeeded on retry does not count against the commit, unlike one that was passed
    // over.
    QVERIFY(modConn::CommitTrans());
    modConn::CloseConnection();
    QCOMPARE(attempts, 2);
    QCOMPARE(seam.reports.size(), 1);
    QVERIFY(seam.reports.first().endsWith(QStringLiteral("例外程序　　　　：FormSave\r\n\r\n")));
    QCOMPARE(seam.reportDefaults.first(), modSystem::ErrReturnExit);  // not ignore inside a save
    QCOMPARE(countNotes(), 3);  // 乙 once, not twice
  }

  // Passing over a failed step of a save must not commit a partial document.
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
    // run returns true for a step passed over, so that the procedure goes on; only skipped() tells
    // it from a success.
    QVERIFY(run([&] { modConn::ExecuteSQL("INSERT INTO NoSuchTable VALUES (1)"); }));
    QVERIFY(run.skipped());
    QVERIFY(run([&] { insertNote("丙"); }));
    // The refused commit also ends the transaction: the level is 0 afterwards, and 甲 and 丙, which
    // both succeeded, are gone too.
    QVERIFY(!modConn::CommitTrans());
    QCOMPARE(modConn::TransLevel(), 0);
    modConn::CloseConnection();
    QCOMPARE(countNotes(), 0);
  }

  void leaveEndsProcedure_data() { TestDb::addEngineRows(); }
  void leaveEndsProcedure() {
    USE_FRESH_DB();
    TestSeam seam;  // no queued answer: leave
    int after = 0;
    {
      // The inner block ends the guard's life before the checks. Nothing here commits or closes,
      // so the rollback of 甲 and both counters at 0 are the guard's work.
      modConn::Guard guard;
      QVERIFY(modConn::OpenConnection());
      modConn::BeginTrans();
      StepRunner run(PaddedContext("FormSave"));
      QVERIFY(run([&] { insertNote("甲"); }));
      // Leaving makes run return false, which is how a procedure knows to stop; after therefore
      // stays 0.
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
    // The sort order runs against the alphabet of ids: descending by SortOrder puts 甲 (2) before 乙
    // (1).
    modConn::ExecuteSQL("INSERT INTO BC_MeasurementUnit (MeasurementUnitName, Note, SortOrder) VALUES ('甲', '', 2)");
    modConn::ExecuteSQL("INSERT INTO BC_MeasurementUnit (MeasurementUnitName, Note, SortOrder) VALUES ('乙', NULL, 1)");
    QVERIFY(modConn::OpenConnection());
    // Ids from 10 up are the rows added here, so the units that come with the database are left
    // out.
    Recordset rs = modConn::OpenRecordset(
        "SELECT MeasurementUnitName, Note FROM BC_MeasurementUnit WHERE MeasurementUnitID >= ? ORDER BY SortOrder DESC",
        {10});
    QVERIFY(!rs.atEnd());
    QCOMPARE(rs.value(0).toString(), QStringLiteral("甲"));
    // Asked for as "note" here and "Note" below: column names are found whatever their case.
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
    // The last argument names the key column, whose new value is returned and then used to find
    // the row again.
    const QVariant id = modConn::InsertRow("BC_MeasurementUnit",
                                           {{"MeasurementUnitName", "箱"}, {"SortOrder", 3}}, "MeasurementUnitID");
    QVERIFY(id.toInt() >= 10);  // units the firm adds are numbered from 10
    QCOMPARE(modConn::UpdateRow("BC_MeasurementUnit", {{"Note", "紙箱"}}, {{"MeasurementUnitID", id}}), 1L);
    // No unit has this id. That is not an error: the result is the number of rows changed, here 0.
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
    // Spliced into the statement, the quote would end the text and the DELETE would empty the
    // table. Bound, it changes one row, the nine units remain and the text reads back unaltered.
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
    // The folder "none" is never created, so neither the file nor its folder exists.
    const QString path = dir.filePath("none/zoriv.db");
    modSystem::ServerIP = path;
    modConn::ConnectString = "Provider=Orvella.SQLite.1;Initial Catalog=ZORIV;Data Source=" + path;
    int windows = 0;
    modConn::SetServerUnreachableHandler([&] { ++windows; });
    modConn::Setup(path);
    QVERIFY(!modConn::OpenConnection());
    // ExecuteSQL tries to open the connection itself and gives -1 when that fails. That is the
    // second attempt, hence two messages and two calls of the handler below.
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
    // An attempt to open must not create the folder either.
    QVERIFY(!QFileInfo::exists(dir.filePath("none")));
    // The handler refers to the local counter, so it is taken off before that counter goes out of
    // scope.
    modConn::SetServerUnreachableHandler(nullptr);
  }

  // The detail line names the cause as this workstation finds it.
  void unreachableServer_data() {
    QTest::addColumn<QString>("address");
    // Empty means that PGUSER is left as it is.
    QTest::addColumn<QByteArray>("pgUser");
    QTest::addColumn<QString>("detail");
    QTest::newRow("host refuses") << "127.0.0.1:1" << QByteArray() << QStringLiteral("主機「127.0.0.1」的連接埠 1 拒絕連線");
    // Names ending in .invalid are reserved and never resolve, so this row does not depend on the
    // network.
    QTest::newRow("unknown host") << "orvella-no-such-host.invalid" << QByteArray()
                                  << QStringLiteral("找不到主機「orvella-no-such-host.invalid」");
    // A refused login needs a server that answers, so this row exists only when PostgreSQL was
    // asked for.
    if (TestDb::postgresRequested())
      QTest::newRow("authentication failed") << TestDb::postgresAddress() << QByteArray("orvella_no_such_role")
                                             << QStringLiteral("資料庫伺服器拒絕使用者「orvella_no_such_role」登入（身分驗證失敗）");
  }
  void unreachableServer() {
    QFETCH(QString, address);
    QFETCH(QByteArray, pgUser);
    QFETCH(QString, detail);
    const QByteArray userBefore = qgetenv("PGUSER");
    // The PostgreSQL client library takes the user name from PGUSER when the connection names
    // none.
    if (!pgUser.isEmpty()) qputenv("PGUSER", pgUser);
    TestSeam seam;
    RunState::reset();
    modSystem::DatabaseName = "zoriv";
    modSystem::ServerIP = address;
    // Built from the database name and address set just above, both of which the expected message
    // repeats.
    modConn::ConnectString = modConn::ComposeConnectString();
    modConn::Setup(address);
    const bool opened = modConn::OpenConnection();
    // Put back before the first check, because a failing one would return and leave the changed
    // user to later tests. A null value means the variable was not set at all, so it is removed
    // rather than set to empty.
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
    if (!TestDb::postgresRequested()) QSKIP("needs the PostgreSQL server of the test command");
    TestSeam seam;
    RunState::reset();
    // The server answers but has no such database, so this is not the unreachable case: one
    // report, no message.
    modSystem::DatabaseName = "zoriv_no_such_catalog";
    modConn::Setup(TestDb::postgresAddress());
    seam.reportAnswers << modSystem::ErrReturnIgnore;
    QVERIFY(!modConn::OpenConnection());
    QCOMPARE(seam.reports.size(), 1);
    QVERIFY(seam.reports.first().endsWith(QStringLiteral("例外程序　　　　：modConn.OpenConnection\r\n\r\n")));
    QCOMPARE(seam.messages.size(), 0);
    QVERIFY(!modConn::IsOpen());
  }

  // The session stays open between operations; when the server drops it, the next
  // operation reconnects instead of failing for good.
  void reconnectsAfterLostSession() {
    if (!TestDb::postgresRequested()) QSKIP("needs the PostgreSQL server of the test command");
    QString err;
    QVERIFY2(!TestDb::useFresh("postgresql", &err).isEmpty(), qPrintable(err));
    TestSeam seam;
    // The depth is back at 0 after this call, yet the session lives on, and its process id is what
    // gets ended below.
    const int pid = modDB::GetScalarLong("SELECT pg_backend_pid()");
    {
      // The session is ended from a second connection. The block destroys the database and query
      // objects before removeDatabase, which Qt expects to find unused.
      QSqlDatabase other = modConn::OpenSeparate("killer");
      QSqlQuery q(other);
      QVERIFY(q.exec(QString("SELECT pg_terminate_backend(%1)").arg(pid)));
      other.close();
    }
    QSqlDatabase::removeDatabase("killer");
    bool failedOnce = false;
    // The loss is noticed only by the next statement, which fails once and is marked
    // connectionLost. The one after it gets a new session.
    try {
      modDB::GetScalarLong("SELECT 1");
    } catch (const DbError& e) {
      failedOnce = true;
      QVERIFY(e.connectionLost);
    }
    QVERIFY(failedOnce);
    QCOMPARE(modDB::GetScalarLong("SELECT 7"), 7);
    QCOMPARE(modConn::OpenDepth(), 0);
  }

  void serverClockIsLocalTime_data() { TestDb::addEngineRows(); }
  void serverClockIsLocalTime() {
    USE_FRESH_DB();
    const QDateTime server = modDB::GetServerTime();
    // Two minutes allow for a slow run or clocks slightly apart. A UTC time mistaken for local
    // time would be off by the whole zone difference, 28800 seconds at UTC+8.
    QVERIFY(qAbs(server.secsTo(QDateTime::currentDateTime())) < 120);
  }
};

// The test class is declared in this source file, so its generated meta-object code has to be
// included after it.
QTEST_MAIN(tst_modConn)
#include "tst_modConn.moc"
