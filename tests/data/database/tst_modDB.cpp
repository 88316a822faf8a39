// The query helpers: scalar reads and their defaults, existence tests, the statement
// executor with its busy pointer and error report, the Null-safe field readers, the clock.
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <ctime>

#include "base/errors/DbError.h"
#include "base/errors/ErrorReport.h"
#include "base/run/RunState.h"
#include "data/database/modConn.h"
#include "data/database/modDB.h"
#include "support/TestDb.h"
#include "support/TestSeam.h"

namespace {

// Remembers whether the busy pointer was still shown when each report came up.
class BusyWatchingSeam : public TestSeam {
public:
  // Holds one entry per report, in the order the reports came up; it stays empty when a statement
  // raises none.
  QList<bool> busyAtReport;
  // The state is noted before the base class runs its hook and answers, so an entry shows the
  // pointer as the report found it, not as the answer left it.
  int errorReport(const QString& text, int defaultAnswer) override {
    busyAtReport << busy();
    return TestSeam::errorReport(text, defaultAnswer);
  }
};

// Returns the column values of the first row of a statement, for tests that need raw field values.
// The list is empty when the connection cannot be opened, so callers check its size before
// indexing. There is no CloseConnection here: the guard puts the depth back on return and also
// when OpenRecordset throws.
QVariantList readRow(const QString& sql) {
  modConn::Guard guard;
  if (!modConn::OpenConnection()) return {};
  Recordset rs = modConn::OpenRecordset(sql);
  QVariantList row;
  for (int i = 0; i < rs.columnCount(); ++i) row << rs.value(i);
  // The values are already collected in the list, so the result can be closed before they are
  // used.
  rs.close();
  return row;
}

}  // namespace

// Most tests run once per engine. Their data functions supply an engine column, and USE_FRESH_DB
// gives each row its own new database, so the counts and keys below start from the same seeded
// tables whatever ran before.
class tst_modDB : public QObject {
  Q_OBJECT

private slots:
  // The zone has to be in place before the first session starts: libpq reads PGTZ when it
  // connects, and tzset makes the C library take up the new TZ. Otherwise the server's clock and
  // the local one could be read in different zones.
  void initTestCase() {
    qputenv("TZ", "Asia/Taipei");
    qputenv("PGTZ", "Asia/Taipei");
    tzset();
  }
  // Qt Test calls this after each data row, including one whose failed check returned early, so a
  // connection left open there is still reset.
  void cleanup() { modConn::Reset(); }

  // Each scalar reader answers the first column of the first row in its type, or its
  // default when there is no row or the value is Null.
  void scalars_data() {
    // USE_FRESH_DB takes the engine from this column, which is why the test function does not
    // fetch it.
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("sql");
    // An empty text also marks the rows where HasRows must answer false.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("whole");
    QTest::addColumn<double>("dbl");
    QTest::addColumn<bool>("flag");
    for (const QString& e : TestDb::engines()) {
      QTest::newRow(qPrintable(e + " no row"))
          << e << "SELECT SortOrder FROM BC_MeasurementUnit WHERE 1 = 0" << "" << 0 << 0.0 << false;
      // Here a row does exist and only its value is Null; the expected answers are the same as for
      // no row at all.
      QTest::newRow(qPrintable(e + " null value"))
          << e << "SELECT RoundLength FROM BC_MeasurementUnit WHERE MeasurementUnitID = 5" << "" << 0 << 0.0 << false;
      QTest::newRow(qPrintable(e + " whole number"))
          << e << "SELECT SortOrder FROM BC_MeasurementUnit WHERE MeasurementUnitID = 5" << "5" << 5 << 5.0 << true;
      QTest::newRow(qPrintable(e + " count")) << e << "SELECT COUNT(*) FROM BC_MeasurementUnit" << "9" << 9 << 9.0 << true;
      // A stored 0 is a value, not a missing one: its text is "0" and HasRows is true, while the
      // number and the flag equal the defaults.
      QTest::newRow(qPrintable(e + " zero")) << e << "SELECT SystemDefaultUnit FROM BC_MeasurementUnit WHERE "
                                                  "MeasurementUnitID = 2" << "0" << 0 << 0.0 << false;
      // The whole-number reader rounds instead of cutting off, so 0.6 reads as 1, and any of the
      // fraction is enough to make the flag true.
      QTest::newRow(qPrintable(e + " decimal"))
          << e << "SELECT TransformFactor FROM SC_MeasurementUnitTransform WHERE FromUnitID = 5 AND ToUnitID = 2"
          << "0.6" << 1 << 0.6 << true;
      QTest::newRow(qPrintable(e + " first of several rows"))
          << e << "SELECT MeasurementUnitID FROM BC_MeasurementUnit ORDER BY MeasurementUnitID DESC" << "9" << 9
          << 9.0 << true;
    }
  }
  void scalars() {
    QFETCH(QString, sql);
    QFETCH(QString, text);
    QFETCH(int, whole);
    QFETCH(double, dbl);
    QFETCH(bool, flag);
    USE_FRESH_DB();
    QCOMPARE(modDB::GetScalarString(sql), text);
    QCOMPARE(modDB::GetScalarLong(sql), whole);
    QCOMPARE(modDB::GetScalarDouble(sql), dbl);
    QCOMPARE(modDB::GetScalarBoolean(sql), flag);
    // HasRows looks at the value as well as the row: for the "null value" case a row comes back,
    // yet the answer is false. A caller that wants to know whether a row exists must therefore
    // select a column that cannot be Null.
    QCOMPARE(modDB::HasRows(sql), !text.isEmpty());
    // Each reader opens and closes the connection itself, so nothing may remain counted after five
    // of them.
    QCOMPARE(modConn::OpenDepth(), 0);
  }

  void dates_data() { TestDb::addEngineRows(); }
  // K1 has both dates, K2 has a Null time and 'none' matches no row; the last two must give the
  // same default.
  void dates() {
    USE_FRESH_DB();
    QVERIFY(TestDb::exec("INSERT INTO OR_HeadInStock (OrderID, OrderDate, TimeNullify) VALUES "
                         "('K1', '2026-03-05', '2026-03-06 07:08:09'), ('K2', '2026-03-07', NULL)"));
    // A column holding only a date reads as midnight of that day.
    QCOMPARE(modDB::GetScalarDate("SELECT OrderDate FROM OR_HeadInStock WHERE OrderID = 'K1'"),
             QDateTime(QDate(2026, 3, 5), QTime(0, 0)));
    QCOMPARE(modDB::GetScalarDate("SELECT TimeNullify FROM OR_HeadInStock WHERE OrderID = 'K1'"),
             QDateTime(QDate(2026, 3, 6), QTime(7, 8, 9)));
    QCOMPARE(modDB::GetScalarDate("SELECT TimeNullify FROM OR_HeadInStock WHERE OrderID = 'K2'"), modDB::ZeroDate());
    QCOMPARE(modDB::GetScalarDate("SELECT TimeNullify FROM OR_HeadInStock WHERE OrderID = 'none'"), modDB::ZeroDate());
    // The checks above only compare with ZeroDate(), so its actual value is pinned here.
    QCOMPARE(modDB::ZeroDate(), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
  }

  // Values from the user travel bound; the statement sees them as data.
  void boundParameters_data() { TestDb::addEngineRows(); }
  void boundParameters() {
    USE_FRESH_DB();
    // The apostrophe would end a quoted literal after the O if the value were pasted into the
    // statement, and the rest would be read as SQL.
    const QString quote = QStringLiteral("O'Brien; DROP TABLE BF_User");
    QCOMPARE(modDB::ExecuteNoQuery("INSERT INTO BF_User (IdUser, NameUser) VALUES (?, ?)", {quote, "名"}), 1L);
    QCOMPARE(modDB::GetScalarString("SELECT NameUser FROM BF_User WHERE IdUser = ?", {quote}), QStringLiteral("名"));
    // Binding protects the quote but leaves LIKE wildcards working: O'B% still matches the stored
    // name.
    QVERIFY(modDB::HasRows("SELECT IdUser FROM BF_User WHERE IdUser LIKE ?", {QStringLiteral("O'B%")}));
    // The beginning of the name alone finds nothing, which shows that the value was stored whole,
    // including the part after the semicolon.
    QVERIFY(!modDB::HasRows("SELECT IdUser FROM BF_User WHERE IdUser = ?", {QStringLiteral("O'Brien")}));
  }

  // True only when the text read back is exactly the value: case counts, and a numeric key
  // is found by the text of its number.
  void isExistValue_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("found");
    for (const QString& e : TestDb::engines()) {
      QTest::newRow(qPrintable(e + " same text")) << e << "BF_User" << "IdUser" << "ADMIN" << true;
      QTest::newRow(qPrintable(e + " other case")) << e << "BF_User" << "IdUser" << "admin" << false;
      QTest::newRow(qPrintable(e + " trailing space")) << e << "BF_User" << "IdUser" << "ADMIN " << false;
      QTest::newRow(qPrintable(e + " absent")) << e << "BF_User" << "IdUser" << "NOBODY" << false;
      QTest::newRow(qPrintable(e + " numeric key")) << e << "BC_MeasurementUnit" << "MeasurementUnitID" << "5" << true;
      // Compared as numbers, 05 and 5 would be equal; the key reads back as the text "5", which
      // differs from "05", so the answer is false.
      QTest::newRow(qPrintable(e + " numeric key with a zero before"))
          << e << "BC_MeasurementUnit" << "MeasurementUnitID" << "05" << false;
      QTest::newRow(qPrintable(e + " absent number")) << e << "BC_MeasurementUnit" << "MeasurementUnitID" << "12" << false;
    }
  }
  void isExistValue() {
    QFETCH(QString, table);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(bool, found);
    USE_FRESH_DB();
    // This is the only user the text cases can meet; the numeric cases rely on the seeded units
    // instead.
    QVERIFY(TestDb::exec("INSERT INTO BF_User (IdUser, NameUser) VALUES ('ADMIN', '管理')"));
    QCOMPARE(modDB::IsExistValue(table, field, value), found);
  }

  // A bad statement in a reader passes to the caller, and leaves no connection open.
  void readerErrorsPassToCaller_data() { TestDb::addEngineRows(); }
  // The failures cover an unknown column, an unknown table, a syntax error and an unknown field
  // name passed to IsExistValue.
  void readerErrorsPassToCaller() {
    USE_FRESH_DB();
    TestSeam seam;
    QVERIFY_THROWS_EXCEPTION(DbError, modDB::GetScalarString("SELECT NoSuchColumn FROM BF_User"));
    QVERIFY_THROWS_EXCEPTION(DbError, modDB::GetScalarLong("SELECT 1 FROM NoSuchTable"));
    QVERIFY_THROWS_EXCEPTION(DbError, modDB::HasRows("SELEC 1"));
    QVERIFY_THROWS_EXCEPTION(DbError, modDB::IsExistValue("BF_User", "NoSuchColumn", "x"));
    QCOMPARE(modConn::OpenDepth(), 0);
    // Unlike the executor, the readers show no report of their own; the exception is all the
    // caller gets.
    QVERIFY(seam.reports.isEmpty());
    // A value that is not of the reader's type is an error too, not a silent 0.
    QVERIFY_THROWS_EXCEPTION(DbError,
                             modDB::GetScalarLong("SELECT MeasurementUnitName FROM BC_MeasurementUnit WHERE "
                                                  "MeasurementUnitID = 5"));
    // An ordinary read right after the errors shows that the shared connection is still usable.
    QCOMPARE(modDB::GetScalarLong("SELECT 7"), 7);
  }

  // Inside an outer operation the readers see its uncommitted rows and leave it open.
  void readersInsideTransaction_data() { TestDb::addEngineRows(); }
  void readersInsideTransaction() {
    USE_FRESH_DB();
    // This outer open holds the depth at 1, so the open and close inside each helper only nest
    // within it and cannot end the session.
    QVERIFY(modConn::OpenConnection());
    modConn::BeginTrans();
    QCOMPARE(modDB::ExecuteNoQuery("INSERT INTO BF_User (IdUser) VALUES ('U1')"), 1L);
    QCOMPARE(modDB::GetScalarLong("SELECT COUNT(*) FROM BF_User"), 1);
    QVERIFY(modDB::IsExistValue("BF_User", "IdUser", "U1"));
    // Both counts are as the outer operation left them: the helpers neither closed its connection
    // nor ended its transaction.
    QCOMPARE(modConn::OpenDepth(), 1);
    QCOMPARE(modConn::TransLevel(), 1);
    // The rollback comes before the close, while the transaction's own connection is still held
    // open.
    modConn::RollbackTrans();
    modConn::CloseConnection();
    // The row is gone, so ExecuteNoQuery had joined the outer transaction and not committed on its
    // own.
    QCOMPARE(modDB::GetScalarLong("SELECT COUNT(*) FROM BF_User"), 0);
  }

  void executeCounts_data() { TestDb::addEngineRows(); }
  void executeCounts() {
    USE_FRESH_DB();
    TestSeam seam;
    // The nine seeded units have 9 as their highest number, so the condition above 7 meets units 8
    // and 9.
    QCOMPARE(modDB::ExecuteNoQuery("UPDATE BC_MeasurementUnit SET Note = 'x' WHERE MeasurementUnitID > 7"), 2L);
    // A statement that ran but matched nothing answers 0, which callers can tell apart from the -1
    // of a failed one.
    QCOMPARE(modDB::ExecuteNoQuery("UPDATE BC_MeasurementUnit SET Note = 'x' WHERE MeasurementUnitID = 99"), 0L);
    // Deletes the two rows marked above, this time with a bound value and with the last argument
    // turning the hourglass off.
    QCOMPARE(modDB::ExecuteNoQuery("DELETE FROM BC_MeasurementUnit WHERE Note = ?", {"x"}, 0, true), 2L);
    // An empty statement answers -1 without a report, because nothing was sent that could fail.
    QCOMPARE(modDB::ExecuteNoQuery(QString()), -1L);
    QCOMPARE(seam.reports.size(), 0);
    QVERIFY(!seam.busy());
    QCOMPARE(modConn::OpenDepth(), 0);
  }

  // The executor's answers to its error report: leave and ignore both answer -1 (never
  // "0 rows", which a caller would take for a statement that ran); retry runs it again.
  void executeErrors_data() {
    QTest::addColumn<QString>("engine");
    // Answers are used up in order, one per report, so the length of this list is also the number
    // of reports expected.
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("fixBeforeRetry");
    // The type must be long, as the executor returns it: QFETCH and QCOMPARE do not convert
    // between integer types.
    QTest::addColumn<long>("result");
    // Each case ends with one user, so this count only rules out a lost or doubled row; the name
    // read at the end tells which row it is.
    QTest::addColumn<int>("users");
    for (const QString& e : TestDb::engines()) {
      QTest::newRow(qPrintable(e + " leave")) << e << QList<int>{modSystem::ErrReturnExit} << false << -1L << 1;
      QTest::newRow(qPrintable(e + " ignore")) << e << QList<int>{modSystem::ErrReturnIgnore} << false << -1L << 1;
      QTest::newRow(qPrintable(e + " retry fails again, then ignore"))
          << e << QList<int>{modSystem::ErrReturnRetry, modSystem::ErrReturnIgnore} << false << -1L << 1;
      QTest::newRow(qPrintable(e + " retry after the cause is gone"))
          << e << QList<int>{modSystem::ErrReturnRetry} << true << 1L << 1;
    }
  }
  void executeErrors() {
    QFETCH(QList<int>, answers);
    QFETCH(bool, fixBeforeRetry);
    QFETCH(long, result);
    QFETCH(int, users);
    USE_FRESH_DB();
    // This row takes the key U1, so the insert under test fails until the row is gone.
    QVERIFY(TestDb::exec("INSERT INTO BF_User (IdUser, NameUser) VALUES ('U1', 'old')"));
    BusyWatchingSeam seam;
    for (int a : answers) seam.reportAnswers.enqueue(a);
    // The hook runs after the failure and before the retry answer is returned, so the second run
    // finds the key free, inserts "new" and answers 1.
    if (fixBeforeRetry) seam.beforeReportAnswer = [] { TestDb::exec("DELETE FROM BF_User WHERE IdUser = 'U1'"); };
    const QString statement = QStringLiteral("INSERT INTO BF_User (IdUser, NameUser) VALUES (?, ?)");
    QCOMPARE(modDB::ExecuteNoQuery(statement, {"U1", "new"}), result);
    QCOMPARE(seam.reports.size(), answers.size());
    // The report quotes the statement with its placeholders, not the bound values, followed by the
    // options argument, here the default 0.
    QVERIFY(seam.reports.first().endsWith(QStringLiteral("例外程序：\tmodDB.ExecuteNoQuery\r\nStatement  :\t") +
                                          statement + QStringLiteral("\r\nOptions    :\t0")));
    // The pointer this call set is back to the default before the report shows.
    for (bool busy : seam.busyAtReport) QVERIFY(!busy);
    QVERIFY(!seam.busy());
    QCOMPARE(modConn::OpenDepth(), 0);
    QCOMPARE(modDB::GetScalarLong("SELECT COUNT(*) FROM BF_User"), users);
    // "old" shows that the failed insert changed nothing; "new" can only come from the retry after
    // the delete.
    QCOMPARE(modDB::GetScalarString("SELECT NameUser FROM BF_User"), fixBeforeRetry ? QString("new") : QString("old"));
  }

  // Without the hourglass the executor has no handler: the error passes to the caller.
  void executeWithoutHourglassPassesErrors_data() { TestDb::addEngineRows(); }
  void executeWithoutHourglassPassesErrors() {
    USE_FRESH_DB();
    TestSeam seam;
    QVERIFY_THROWS_EXCEPTION(DbError, modDB::ExecuteNoQuery("UPDATE NoSuchTable SET x = 1", {}, 0, true));
    QVERIFY(seam.reports.isEmpty());
    // The pointer is not touched at all here, which is stricter than being set and put back.
    QCOMPARE(seam.busyChanges, 0);
    QCOMPARE(modConn::OpenDepth(), 0);
  }

  // An outer operation that shows the hourglass keeps it across the executor.
  void busyPointer_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("alreadyBusy");
    QTest::addColumn<QString>("statement");
    for (const QString& e : TestDb::engines()) {
      QTest::newRow(qPrintable(e + " set and restored")) << e << false << "UPDATE BF_User SET Note = 'x'";
      QTest::newRow(qPrintable(e + " already busy")) << e << true << "UPDATE BF_User SET Note = 'x'";
      QTest::newRow(qPrintable(e + " already busy, failing")) << e << true << "UPDATE NoSuchTable SET x = 1";
      QTest::newRow(qPrintable(e + " already busy, empty")) << e << true << "";
    }
  }
  // The executor may restore only a pointer it set itself. Starting from the default it makes two
  // changes, on and off; starting busy it makes none, even when the statement is empty or fails.
  void busyPointer() {
    QFETCH(bool, alreadyBusy);
    QFETCH(QString, statement);
    USE_FRESH_DB();
    BusyWatchingSeam seam;
    seam.setBusy(alreadyBusy);
    // The test's own setBusy call above must not count towards the executor's changes.
    seam.busyChanges = 0;
    modDB::ExecuteNoQuery(statement);
    QCOMPARE(seam.busy(), alreadyBusy);
    if (alreadyBusy) {
      QCOMPARE(seam.busyChanges, 0);
      // In the failing case the report comes up while the outer operation's pointer is still
      // shown.
      for (bool busy : seam.busyAtReport) QVERIFY(busy);
    } else {
      QCOMPARE(seam.busyChanges, 2);
    }
  }

  // When the database cannot be reached: the connection message, then the defaults.
  void noConnection_data() { TestDb::addEngineRows(); }
  void noConnection() {
    // Fetched by hand because this test does not use USE_FRESH_DB: it needs a database that cannot
    // be opened.
    QFETCH(QString, engine);
    TestSeam seam;
    RunState::reset();
    QTemporaryDir dir;
    modSystem::DatabaseName = "zoriv";
    // For SQLite the file lies in a folder that does not exist; for PostgreSQL the address is a
    // local port expected to refuse connections.
    modConn::Setup(engine == "sqlite" ? dir.filePath("none/zoriv.db") : QStringLiteral("127.0.0.1:1"));
    QCOMPARE(modDB::GetScalarString("SELECT 'x'"), QString());
    QCOMPARE(modDB::GetScalarLong("SELECT 1"), 0);
    QCOMPARE(modDB::GetScalarDouble("SELECT 1.5"), 0.0);
    QCOMPARE(modDB::GetScalarDate("SELECT 1"), modDB::ZeroDate());
    QVERIFY(!modDB::GetScalarBoolean("SELECT 1"));
    QVERIFY(!modDB::HasRows("SELECT 1"));
    QVERIFY(!modDB::IsExistValue("BF_User", "IdUser", "ADMIN"));
    // With no connection the executor answers 0, not the -1 it gives for a statement that failed
    // or was empty.
    QCOMPARE(modDB::ExecuteNoQuery("UPDATE BF_User SET Note = 'x'"), 0L);
    QCOMPARE(modDB::GetServerTime(), modDB::ZeroDate());
    // One message for each of the nine calls above: each tries to open the connection anew, and a
    // failure is not remembered. A call added above raises this number.
    QCOMPARE(seam.messages.size(), 9);
    QVERIFY(seam.reports.isEmpty());
    QVERIFY(!seam.busy());
    QCOMPARE(modConn::OpenDepth(), 0);
  }

  // The field readers on values as each engine delivers them.
  void fieldReaders_data() { TestDb::addEngineRows(); }
  void fieldReaders() {
    USE_FRESH_DB();
    QVERIFY(TestDb::exec("INSERT INTO OR_DetailOutOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Price, Qty, "
                         "OrderItemNoteID) VALUES ('Q', 1, '0012', 5, 2.5, 3.75, NULL)"));
    QVERIFY(TestDb::exec("INSERT INTO OR_HeadOutOrder (OrderID, OrderDate, Active) VALUES ('Q', '2026-03-05', 1)"));
    // The list index follows the select order: 0 product, 1 unit, 2 price, 3 quantity, 4 the Null
    // note, 5 date, 6 active flag.
    const QVariantList r = readRow("SELECT D.ProductID, D.MeasurementUnitID, D.Price, D.Qty, D.OrderItemNoteID, "
                                   "H.OrderDate, H.Active FROM OR_DetailOutOrder AS D INNER JOIN OR_HeadOutOrder AS H "
                                   "ON H.OrderID = D.OrderID");
    // Stops the test before the indexing below if readRow returned an empty list.
    QCOMPARE(r.size(), 7);
    QCOMPARE(modDB::FieldToString(r[0]), QStringLiteral("0012"));
    // The same field gives "0012" as text and 12 as a number, so codes with leading zeros must be
    // read as text.
    QCOMPARE(modDB::FieldToLong(r[0]), 12);
    QCOMPARE(modDB::FieldToInteger(r[1]), qint16(5));
    QCOMPARE(modDB::FieldToString(r[2]), QStringLiteral("2.5"));
    QCOMPARE(modDB::FieldToDouble(r[3]), 3.75);
    QCOMPARE(modDB::FieldToSingle(r[3]), 3.75f);
    QCOMPARE(modDB::FieldToLong(r[2]), 2);  // a half goes to the even neighbour
    QCOMPARE(modDB::FieldToLong(r[3]), 4);
    QCOMPARE(modDB::FieldToString(r[4]), QString());  // Null
    QCOMPARE(modDB::FieldToLong(r[4]), 0);
    QCOMPARE(modDB::FieldToDouble(r[4]), 0.0);
    QVERIFY(!modDB::FieldToBoolean(r[4]));
    QCOMPARE(modDB::FieldToDate(r[4]), modDB::ZeroDate());
    QCOMPARE(modDB::FieldToDate(r[5]), QDateTime(QDate(2026, 3, 5), QTime(0, 0)));
    QVERIFY(modDB::FieldToBoolean(r[6]));
    // Any value other than zero counts as true, here 2.5.
    QVERIFY(modDB::FieldToBoolean(r[2]));
  }

  // No field at all reads as the default; a value of another type is an error.
  void fieldReadersWithoutField() {
    // An invalid QVariant carries no type at all, unlike the Null that a database column delivers
    // in the test above.
    const QVariant none;
    QCOMPARE(modDB::FieldToString(none), QString());
    QCOMPARE(modDB::FieldToLong(none), 0);
    QCOMPARE(modDB::FieldToInteger(none), qint16(0));
    QCOMPARE(modDB::FieldToDouble(none), 0.0);
    QCOMPARE(modDB::FieldToSingle(none), 0.0f);
    QVERIFY(!modDB::FieldToBoolean(none));
    QCOMPARE(modDB::FieldToDate(none), modDB::ZeroDate());
    QVERIFY_THROWS_EXCEPTION(DbError, modDB::FieldToLong(QVariant(QStringLiteral("abc"))));
    QVERIFY_THROWS_EXCEPTION(DbError, modDB::FieldToDouble(QVariant(QStringLiteral("1,2x"))));
    // 40000 is beyond the 16-bit maximum of 32767; it must raise an error and not wrap to a
    // negative number.
    QVERIFY_THROWS_EXCEPTION(DbError, modDB::FieldToInteger(QVariant(40000)));
    // 3e10 is a valid number but exceeds the 32-bit maximum of 2147483647.
    QVERIFY_THROWS_EXCEPTION(DbError, modDB::FieldToLong(QVariant(3e10)));
    QVERIFY_THROWS_EXCEPTION(DbError, modDB::FieldToDate(QVariant(QStringLiteral("yesterday"))));
    QVERIFY_THROWS_EXCEPTION(DbError, modDB::FieldToBoolean(QVariant(QStringLiteral("maybe"))));
    // Blanks around a number are accepted, while other stray characters, as in "1,2x" above, are
    // not.
    QCOMPARE(modDB::FieldToLong(QVariant(QStringLiteral(" 42 "))), 42);
    QVERIFY(modDB::FieldToBoolean(QVariant(QStringLiteral("True"))));
  }

  // The server's clock in the firm's local time (the zone here is not UTC).
  void serverTime_data() { TestDb::addEngineRows(); }
  void serverTime() {
    USE_FRESH_DB();
    const QDateTime server = modDB::GetServerTime();
    const QDateTime local = QDateTime::currentDateTime();
    // Two minutes leave room for clock drift between the machines and for the query itself, yet a
    // time read as UTC would be 8 hours, or 28800 seconds, off and fail.
    QVERIFY2(qAbs(server.secsTo(local)) < 120,
             qPrintable(server.toString(Qt::ISODate) + " / " + local.toString(Qt::ISODate)));
    QCOMPARE(modConn::OpenDepth(), 0);
  }
};

// Runs the tests under QCoreApplication, so no display is needed; messages, reports and the busy
// pointer go through the seam.
QTEST_GUILESS_MAIN(tst_modDB)
#include "tst_modDB.moc"
