// Document numbers: the format, the count, and two workstations saving at the same moment.
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>
#include <atomic>

#include "base/errors/DbError.h"
#include "base/run/RunState.h"
#include "data/database/Dialect.h"
#include "data/database/modConn.h"
#include "data/database/modDB.h"
#include "domain/lookups/DocumentNumbers.h"
#include "support/LockWatch.h"
#include "support/TestDb.h"

namespace {
// Checks how document numbers are drawn, on each engine and in a fresh database. A number is the
// kind's letter, two digits of the year, the partner's code, two digits of the month and a count
// of at least three digits. The table cases insert header rows and compare the next number drawn.
// The last case keeps a transaction open on the main connection while a thread with its own
// connection draws for the same partner, then commits and compares both numbers.
QString tableOf(qint16 type) {
  DocumentNumbers::Kind k;
  DocumentNumbers::kindOf(type, &k);
  return k.table;
}
QString partnerColumnOf(qint16 type) {
  DocumentNumbers::Kind k;
  DocumentNumbers::kindOf(type, &k);
  return k.partnerColumn;
}
bool insertHead(qint16 type, const QString& id, const QString& partner, int active = 1) {
  // Every row gets the same OrderDate, whatever month its number carries, so the cases show that
  // the count goes by the number's text and not by the date column.
  return TestDb::exec(QStringLiteral("INSERT INTO %1 (OrderID, OrderDate, %2, Active) VALUES ('%3', '2026-03-01', '%4', %5)")
                          .arg(tableOf(type), partnerColumnOf(type), id, partner)
                          .arg(active));
}
}  // namespace

class tst_DocumentNumbers : public QObject {
  Q_OBJECT
private slots:
  // A failed check returns before the CloseConnection that follows it, so the reset is done here,
  // after each row.
  void cleanup() { modConn::Reset(); }

  void numbers_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("partner");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QStringList>("existing");  // "id" or "id*" for a nullified one
    QTest::addColumn<QString>("expected");
    const QDate march(2026, 3, 10);
    // The next count follows the highest one found, not the number of rows: with 001 and 003 left,
    // two rows would give 003 again, so 004 is expected. After 999 the number grows by a digit.
    // For C_01, a pattern match that took the underscore as a wildcard would also find CX01's row
    // and give 002.
    const struct {
      const char* tag; int type; const char* partner; QDate today; QStringList existing; const char* expected;
    } cases[] = {
        {"first quotation", 1, "C001", march, {}, "A26C00103001"},
        {"second quotation", 1, "C001", march, {"A26C00103001"}, "A26C00103002"},
        {"kinds count apart", 10, "C001", march, {}, "G26C00103001"},
        {"goods receipt", 20, "S001", march, {}, "K26S00103001"},
        {"delivery", 30, "C001", march, {"Q26C00103001"}, "Q26C00103002"},
        {"stock adjustment", 60, "ZZZZ", QDate(2026, 12, 1), {}, "X26ZZZZ12001"},
        {"nullified ones count", 1, "C001", march, {"A26C00103001", "A26C00103002*", "A26C00103003"}, "A26C00103004"},
        {"other months and partners do not count", 1, "C001", march,
         {"A26C00102001", "A25C00103001", "A26C00203001"}, "A26C00103001"},
        {"first of the month", 10, "C001", QDate(2026, 4, 1), {"G26C00103001"}, "G26C00104001"},
        {"longer codes: month after the code", 10, "C00001", march, {"G26C0000103001"}, "G26C0000103002"},
        {"year 2009", 10, "C001", QDate(2009, 5, 2), {}, "G09C00105001"},
        {"year 2100", 10, "C001", QDate(2100, 1, 2), {}, "G00C00101001"},
        {"a removed document leaves no clash", 10, "C001", march, {"G26C00103001", "G26C00103003"}, "G26C00103004"},
        {"the 1000th", 10, "C001", march, {"G26C00103999"}, "G26C001031000"},
        {"a wildcard in a code is text", 10, "C_01", march, {"G26CX0103001"}, "G26C_0103001"},
    };
    for (const QString& e : TestDb::engines())
      for (const auto& c : cases)
        QTest::newRow(qPrintable(e + ": " + c.tag))
            << e << c.type << QString(c.partner) << c.today << c.existing << QString(c.expected);
  }
  void numbers() {
    USE_FRESH_DB();
    QFETCH(int, type);
    QFETCH(QString, partner);
    QFETCH(QDate, today);
    QFETCH(QStringList, existing);
    QFETCH(QString, expected);
    for (QString id : existing) {
      const bool nullified = id.endsWith('*');
      if (nullified) id.chop(1);
      // The partner of a row is the code its number carries (the 999th case holds only one row).
      const QString owner = id.mid(3, partner.size());
      QVERIFY(insertHead(qint16(type), id, owner, nullified ? 0 : 1));
    }
    QVERIFY(modConn::OpenConnection());
    QSqlDatabase db = modConn::Database();
    QCOMPARE(DocumentNumbers::draw(db, false, qint16(type), partner, today), expected);
    modConn::CloseConnection();
  }

  // The preview follows the server's clock.
  void previewUsesServerClock_data() { TestDb::addEngineRows(); }
  void previewUsesServerClock() {
    USE_FRESH_DB();
    // The expected text is built from the server's date; on 10 March 2026 it would be
    // Q26C00103001, the first number in an empty table.
    const QDate today = modDB::GetServerTime().date();
    QCOMPARE(modDB_ZORIV::GetNewOrderID(30, "C001"), "Q" + today.toString("yy") + "C001" + today.toString("MM") + "001");
  }

  // Two workstations save a customer order for the same customer at the same moment: the
  // second waits for the first, draws the next number, and both documents are kept.
  void twoWorkstationsSaveAtOnce_data() { TestDb::addEngineRows(); }
  void twoWorkstationsSaveAtOnce() {
    USE_FRESH_DB();
    // The thread draws with this date while GetNewOrderID takes none, so both must fall in the
    // same month for the numbers to follow each other.
    const QDate today = modDB::GetServerTime().date();
    modConn::Guard guard;
    QVERIFY(modConn::OpenConnection());
    modConn::BeginTrans();
    const QString first = modDB_ZORIV::GetNewOrderID(10, "C001");
    modConn::ExecuteSQL("INSERT INTO OR_HeadCustomerOrder (OrderID, OrderDate, CustomerID) VALUES (?, ?, ?)",
                        {first, today, "C001"});

    // Read by the main thread while the other runs, hence atomic. The two strings below are plain,
    // so they are read only after wait() has succeeded.
    std::atomic<bool> done{false};
    QString second, failure;
    const QString address = modSystem::ServerIP, catalog = modSystem::DatabaseName;
    LockWatch watch;
    QThread* other = QThread::create([&] {
      {
        // A Qt database connection may be used only in the thread that made it, so it is opened
        // here and not before the start.
        QSqlDatabase db = Dialect::configure("other_workstation", address, catalog);
        if (!db.open()) { failure = db.lastError().text(); done = true; return; }
        try {
          Dialect::prepareSession(db);
          watch.watch(db);
          QSqlQuery q(db);
          if (!q.exec(Dialect::beginSql(db))) throw DbError(0, q.lastError().text(), "begin");
          // The wait has to come before the existing numbers are read: a draw that read first
          // would not see the uncommitted 001 and would pick it too.
          second = DocumentNumbers::draw(db, true, 10, "C001", today);
          q.prepare("INSERT INTO OR_HeadCustomerOrder (OrderID, OrderDate, CustomerID) VALUES (?, ?, ?)");
          q.addBindValue(second);
          q.addBindValue(Dialect::bindable(db, today));
          q.addBindValue("C001");
          if (!q.exec()) throw DbError(0, q.lastError().text(), "insert");
          if (!q.exec("COMMIT")) throw DbError(0, q.lastError().text(), "commit");
        } catch (const DbError& e) {
          // Errors travel out as text, because an exception must not leave the thread and the
          // checks are made in the test function.
          failure = e.description;
        }
        db.close();
      }
      // The inner block has ended by now, so no QSqlDatabase or QSqlQuery still holds the
      // connection; Qt warns when one in use is removed.
      QSqlDatabase::removeDatabase("other_workstation");
      done = true;
    });
    other->start();
    // The second saver is seen waiting for the first's lock, and has not finished.
    const bool waited = watch.seenWaiting();
    // Read before the commit, since the second saver may finish at any moment after it.
    const bool finishedEarly = done;
    // The result is kept and checked only after the thread has ended: a failing QVERIFY here would
    // return while the thread still uses these locals by reference.
    const bool committed = modConn::CommitTrans();
    modConn::CloseConnection();
    QVERIFY(other->wait(20000));
    delete other;
    QVERIFY2(waited && !finishedEarly, qPrintable(QStringLiteral("the second saver must wait for the first (%1 %2 %3)").arg(waited).arg(finishedEarly).arg(failure)));
    QVERIFY(committed);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(first.endsWith("001"));
    QCOMPARE(second, first.left(first.size() - 3) + "002");
    QCOMPARE(modDB::GetScalarLong("SELECT COUNT(*) FROM OR_HeadCustomerOrder"), 2);
  }
};

QTEST_GUILESS_MAIN(tst_DocumentNumbers)
#include "tst_DocumentNumbers.moc"
