// The stock kept as balances: after any history of documents written, changed, nullified,
// restored, renumbered, moved to another partner and removed (also in transactions rolled
// back, and in a database brought up from an earlier schema), VSM_ProductStock answers what
// the first schema's definition computes from every line, and the kept counts answer what
// counting the documents gives; two saves of the same products in opposite orders on
// PostgreSQL both commit, and two saves for one customer never wait on each other.
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QSqlError>
#include <QFileInfo>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>
#include <functional>
#include <future>
#include <random>
#include <thread>

#include "base/run/RunState.h"
#include "data/database/DbSchema.h"
#include "data/database/Dialect.h"
#include "data/database/StockChecks.h"
#include "data/database/modConn.h"
#include "data/database/modDB.h"
#include "domain/documents/customer/CustomerOrder.h"
#include "domain/documents/customer/CustomerQuote.h"
#include "domain/documents/customer/OutOrder.h"
#include "domain/documents/stock/InStock.h"
#include "domain/documents/stock/StockTaking.h"
#include "support/TestDb.h"

namespace {

using namespace StockChecks;

// A document as History remembers it, so that later steps can aim at lines that exist. kind
// indexes kKinds, which supplies the table and column names, and items holds the numbers of the
// lines written and not yet deleted. The database stays the authority: the comparisons never read
// this record.
struct Doc {
  int kind;
  QString id;
  QList<int> items;
  int nextItem = 1;
};

// A fixed-seed history of document changes written with plain statements, as any program
// path or a hand-written statement could make them.
class History {
public:
  // The seed fixes the sequence of choices for one build. The standard leaves the algorithm of
  // uniform_int_distribution and the order in which function arguments are evaluated to the
  // implementation, so another compiler may turn the same seed into another history.
  explicit History(unsigned seed) : rng_(seed) {}

  // Stops at the first statement that fails and returns false. The documents, the serial number
  // and the random state stay in the object, so a further call carries the same history on instead
  // of starting anew.
  bool run(int steps) {
    for (int i = 0; i < steps; ++i)
      if (!step()) return false;
    return true;
  }

private:
  std::mt19937 rng_;
  // The documents that steps may pick from. A document enters once its header and all its lines
  // are written, and leaves when it is removed as a whole; one whose lines are all deleted singly
  // stays, with an empty items list.
  QList<Doc> docs_;
  // Shared by the D numbers of new documents and the R numbers of renumbered ones, across every
  // kind, so a new number cannot meet one already in use.
  int serial_ = 0;

  // A number from 0 to n - 1. n must be at least 1, which is why callers test for empty lists
  // first.
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  // Gives a finished SQL literal, quotes included, so that NULL can stand in the same place
  // without them. PX9 is a code that lines may name although a product of that code is added only
  // by one of the master data changes below.
  QString product() {
    static const char* ids[] = {"P01", "P02", "P03", "P04", "P05", "PX9", nullptr};
    const char* p = ids[pick(7)];
    return p ? QStringLiteral("'%1'").arg(p) : QStringLiteral("NULL");
  }
  // NULL is one of the six choices, so some lines carry no unit and the stock has to settle what
  // such a quantity means.
  QString unit() {
    static const char* units[] = {"5", "2", "6", "10", "4", "NULL"};
    return units[pick(6)];
  }
  // A partner of both partner tables, a code of neither, or none.
  QString partner() {
    // Z001 becomes a real partner when the last branch of step() swaps it with A002, so headers
    // that name either code can gain or lose their partner without being touched.
    static const char* ids[] = {"'A001'", "'A002'", "'Z001'", "NULL"};
    return ids[pick(4)];
  }
  // The minus sign is tossed for only when signedQty is set and the value is not NULL, since
  // "-NULL" would merely be NULL again. 0.0625 and 3.1875 are exact in binary and 0.3 is not, so
  // sums both with and without rounding errors reach the comparisons.
  QString qty(bool signedQty) {
    static const char* q[] = {"1", "2.5", "0.0625", "3.1875", "10", "0.3", "NULL", "12.75"};
    const QString v = q[pick(8)];
    return signedQty && v != "NULL" && pick(2) ? "-" + v : v;
  }
  // step() sends BEGIN, the statements and COMMIT or ROLLBACK as separate calls of this, so all
  // the calls have to reach the same connection for the transaction to hold them together.
  static bool exec(const QString& sql) { return TestDb::exec(sql); }

  // Writes one line with random contents under the document's next number. Kinds whose lines have
  // ItemActive also get that column, 0 in one case of four, and may get a negative quantity; for
  // the others both places in the statement are left empty.
  bool addLine(Doc& d) {
    const Kind& k = kKinds[d.kind];
    const int item = d.nextItem++;
    d.items << item;
    // The arg calls fill the places in stages: four texts for %1 to %4, the number for %5, the
    // lowest one left, then four texts for %6 to %9. A place added in the middle shifts all that
    // follow.
    return exec(QStringLiteral("INSERT INTO %1 (OrderID, ItemNo, ProductID, MeasurementUnitID, %2%3) "
                               "VALUES ('%4', %5, %6, %7, %8%9)")
                    .arg(k.lines, k.qty, k.itemActive ? ", ItemActive" : "", d.id)
                    .arg(item)
                    .arg(product(), unit(), qty(k.itemActive), k.itemActive ? (pick(4) ? ", 1" : ", 0") : ""));
  }
  // The partner is drawn at random for each header, so documents without a partner or with an
  // unknown one arise from the start. The date is the same throughout.
  bool addHeader(const Doc& d, int active) {
    const Kind& k = kKinds[d.kind];
    return exec(QStringLiteral("INSERT INTO %1 (OrderID, OrderDate, %2, Active) VALUES ('%3', '2026-03-05', %4, %5)")
                    .arg(k.head, k.partner, d.id, partner())
                    .arg(active));
  }
  // Writes a document of one to four lines, nullified from the start in one case of eight. With
  // linesFirst the lines stand without a header until the end, and the caller wraps the call in a
  // transaction so that this state is not committed.
  bool newDocument(bool linesFirst) {
    Doc d{pick(kKindCount), QStringLiteral("D%1").arg(++serial_, 5, 10, QLatin1Char('0'))};
    const int lines = 1 + pick(4);
    const int active = pick(8) ? 1 : 0;
    if (!linesFirst && !addHeader(d, active)) return false;
    for (int i = 0; i < lines; ++i)
      if (!addLine(d)) return false;
    if (linesFirst && !addHeader(d, active)) return false;
    // Recorded only after every statement succeeded, so a later step cannot pick a document that
    // was written halfway.
    docs_ << d;
    return true;
  }

  // One random change. The share of each branch is the gap between its bound and the one before,
  // out of 108: 22 for a new document, 18 for a changed line (22 to 39), 10 for a deleted one, and
  // 2 for the last branch (106 and 107). Changing one bound changes two shares, and the total
  // passed to pick() must follow the last.
  bool step() {
    const int r = pick(108);
    // With no documents there is nothing to change, so the first step writes one whatever was
    // drawn; this also keeps pick() below from being called with 0.
    if (docs_.isEmpty() || r < 22) return newDocument(false);
    Doc& d = docs_[pick(int(docs_.size()))];
    const Kind& k = kKinds[d.kind];
    // Names one existing line of the document, or is empty when it has none. Branches that use it
    // must test for that first: joined on empty, it would make the statement reach every line in
    // the table.
    const QString where = d.items.isEmpty()
        ? QString()
        : QStringLiteral(" WHERE OrderID = '%1' AND ItemNo = %2").arg(d.id).arg(d.items[pick(int(d.items.size()))]);
    if (r < 40) {
      if (where.isEmpty()) return addLine(d);
      // The fifth choice flips ItemActive and is drawn only for kinds whose lines have that
      // column. Choice 3 changes product and quantity in one statement, so the old amount has to
      // leave one product while a different amount enters another.
      const int what = pick(k.itemActive ? 5 : 4);
      const QString set = what == 0   ? QStringLiteral("%1 = %2").arg(k.qty, qty(k.itemActive))
                          : what == 1 ? QStringLiteral("ProductID = %1").arg(product())
                          : what == 2 ? QStringLiteral("MeasurementUnitID = %1").arg(unit())
                          : what == 3 ? QStringLiteral("ProductID = %1, %2 = %3").arg(product(), k.qty, qty(k.itemActive))
                                      : QStringLiteral("ItemActive = 1 - ItemActive");
      return exec(QStringLiteral("UPDATE %1 SET %2").arg(k.lines, set) + where);
    }
    if (r < 50) {
      // A document without lines counts as a step done, not as a failure, since false would end
      // the whole history.
      if (where.isEmpty()) return true;
      // The number is read back from the end of the condition: " WHERE OrderID = 'D00003' AND
      // ItemNo = 2" gives 2. The condition therefore has to end with the line number.
      const int item = where.section(' ', -1).toInt();
      d.items.removeAll(item);
      return exec(QStringLiteral("DELETE FROM %1").arg(k.lines) + where);
    }
    // This and the next branch set a fixed value, so they also hit documents already in that
    // state; an update that changes nothing must not count the lines a second time.
    if (r < 58) return exec(QStringLiteral("UPDATE %1 SET Active = 0 WHERE OrderID = '%2'").arg(k.head, d.id));
    if (r < 64) return exec(QStringLiteral("UPDATE %1 SET Active = 1 WHERE OrderID = '%2'").arg(k.head, d.id));
    if (r < 68) {
      // A whole document removed, the header first or the lines first.
      const QString id = d.id;
      const bool headFirst = pick(2);
      const QString head = QStringLiteral("DELETE FROM %1 WHERE OrderID = '%2'").arg(k.head, id);
      const QString lines = QStringLiteral("DELETE FROM %1 WHERE OrderID = '%2'").arg(k.lines, id);
      // The comparison uses the copied id because d refers into the list being thinned out and
      // must not be used after this call.
      docs_.removeIf([&](const Doc& x) { return x.id == id; });
      return headFirst ? exec(head) && exec(lines) : exec(lines) && exec(head);
    }
    // All lines of the document change in one statement. A NULL quantity stays NULL, and a
    // document without lines gives a statement that touches no row.
    if (r < 73)
      return exec(QStringLiteral("UPDATE %1 SET %2 = %2 + 1 WHERE OrderID = '%3'").arg(k.lines, k.qty, d.id));
    if (r < 80) return addLine(d);
    if (r < 84) {
      // Changes taken back: the balances go back with them.
      const QList<Doc> before = docs_;
      // The database forgets the new document at ROLLBACK, so the list and the serial number have
      // to go back too; otherwise later steps would aim at a document that does not exist.
      const int serial = serial_;
      // newDocument() appends to docs_ while d still refers to an element. That holds because
      // before shares the list's storage: the append makes docs_ take a copy of its own, and the
      // storage d points into lives on in before.
      const bool ok = exec("BEGIN") && newDocument(false) &&
                      exec(QStringLiteral("UPDATE %1 SET Active = 1 - Active WHERE OrderID = '%2'").arg(k.head, d.id)) &&
                      exec("ROLLBACK");
      docs_ = before;
      serial_ = serial;
      return ok;
    }
    if (r < 88) {
      // Renumbered: the header first, then its lines, in one transaction.
      const QString id = QStringLiteral("R%1").arg(++serial_, 5, 10, QLatin1Char('0'));
      // Between the two updates the lines carry a number without a header and the header has no
      // lines, so their amounts must leave the stock and come back. d keeps the old number until
      // both statements are done, as both search by it.
      const bool ok =
          exec("BEGIN") && exec(QStringLiteral("UPDATE %1 SET OrderID = '%2' WHERE OrderID = '%3'").arg(k.head, id, d.id)) &&
          exec(QStringLiteral("UPDATE %1 SET OrderID = '%2' WHERE OrderID = '%3'").arg(k.lines, id, d.id)) &&
          exec("COMMIT");
      d.id = id;
      return ok;
    }
    if (r < 92) {
      // Units change under the balances: the stock is converted when read.
      if (pick(2))
        return exec(QStringLiteral("UPDATE BF_Product SET MeasurementUnitID = %1 WHERE ProductID = 'P0%2'")
                        .arg(pick(2) ? "10" : "2")
                        .arg(1 + pick(5)));
      // The CASE gives exactly one unit the default mark and takes it from all others in a single
      // statement, so no moment arises with two defaults or none.
      const int unit = pick(2) ? 2 : 5;
      return exec(QStringLiteral("UPDATE BC_MeasurementUnit SET SystemDefaultUnit = CASE WHEN MeasurementUnitID = %1 "
                                 "THEN 1 ELSE 0 END")
                      .arg(unit));
    }
    if (r < 100) return exec("BEGIN") && newDocument(true) && exec("COMMIT");  // lines written before their header
    // The partner drawn may be the one the header already has, or NULL, so moves to the same
    // partner and to none are covered as well.
    if (r < 104) return exec(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE OrderID = '%4'").arg(k.head, k.partner, partner(), d.id));
    if (r < 106)  // every header of one partner moved to another at once
      return exec(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 = %4").arg(k.head, k.partner, partner(), partner()));
    // A partner's code given up and taken again: the documents that name it come and go.
    const bool customer = pick(2);
    // One statement swaps the two codes, so a row with A002 becomes Z001 and the next such step
    // turns it back. No header changes, yet the documents naming these codes change between having
    // a partner and having none. The draw above decides between customers and suppliers.
    return exec(QStringLiteral("UPDATE %1 SET %2 = CASE %2 WHEN 'A002' THEN 'Z001' WHEN 'Z001' THEN 'A002' ELSE %2 END")
                    .arg(customer ? "BF_Customer" : "BF_Supplier", customer ? "CustomerID" : "SupplierID"));
  }
};

// The names of a database's tables with their columns, its views, indexes and triggers.
QStringList catalogue(const QString& engine) {
  QStringList out;
  modConn::Guard guard;
  if (!modConn::OpenConnection()) return out;
  QSqlQuery q(modConn::Database());
  // On SQLite the LEFT JOIN keeps views, indexes and triggers, which have no column row, with an
  // empty column name. On PostgreSQL information_schema.triggers has a row for each event of a
  // trigger, so DISTINCT reduces a trigger on insert and update to one name.
  const QStringList sql = engine == QLatin1String("sqlite")
      ? QStringList{"SELECT lower(m.type || ' ' || m.name || ' ' || COALESCE(c.name, '')) FROM sqlite_master m "
                    "LEFT JOIN pragma_table_info(m.name) c ON m.type = 'table' WHERE m.name NOT LIKE 'sqlite_%' "
                    // An upgraded file guards its text widths by triggers where a new file has
                    // CHECKs on its columns; tst_Schema shows both refuse the same texts.
                    "AND NOT (m.type = 'trigger' AND m.name LIKE 'TL\\_%' ESCAPE '\\') "
                    "ORDER BY m.type, m.name, c.cid"}
      : QStringList{"SELECT 'table ' || lower(table_name) || ' ' || lower(column_name) FROM information_schema.columns "
                    "WHERE table_schema = 'public' ORDER BY table_name, ordinal_position",
                    "SELECT 'index ' || lower(indexname) FROM pg_indexes WHERE schemaname = 'public' ORDER BY 1",
                    "SELECT DISTINCT 'trigger ' || lower(trigger_name) FROM information_schema.triggers ORDER BY 1",
                    "SELECT 'function ' || lower(routine_name) FROM information_schema.routines "
                    "WHERE routine_schema = 'public' ORDER BY 1"};
  for (const QString& s : sql) {
    // The error text takes the place of the list, so the comparison in the test fails and prints
    // the reason.
    if (!q.exec(s)) return {q.lastError().text()};
    while (q.next()) out << q.value(0).toString();
  }
  modConn::CloseConnection();
  return out;
}


}  // namespace

// Each test brings a database into some state and then compares what the database keeps with what
// is computed afresh from lines and headers. The comparing helpers return a text of the
// differences, so an empty string means agreement and a failure prints what is off. Most tests run
// once per engine; the two about locks need PostgreSQL.
class tst_StockBalance : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { TestDb::isolateSettings(); }
  // Qt Test calls this after every data row, also one that failed, so a row that returned in the
  // middle of a transaction does not hand its connection to the next.
  void cleanup() { modConn::Reset(); }

  void balancesFollowTheHistory_data() { TestDb::addEngineRows(); }
  void balancesFollowTheHistory() {
    // The macro also has to declare engine, which the lines below use without fetching it
    // themselves.
    USE_FRESH_DB();
    QVERIFY(products());
    // One history runs through all six rounds, 420 steps in total, so errors can build up over a
    // long life of the data. Comparing after every 70 steps narrows down where a difference first
    // arose.
    History history(20261217);
    for (int round = 0; round < 6; ++round) {
      QVERIFY(history.run(70));
      QCOMPARE(differences(readStock("VSM_ProductStock"), stockFromLines(engine)), QString());
      QCOMPARE(textDifferences(), QString());
      QCOMPARE(countDifferences(), QString());
      QCOMPARE(partnerCountDifferences(), QString());
    }
  }

  // What decides the products' stock units and conversions changes after a history (alone,
  // or in one transaction with a line): the stock follows at once.
  void masterDataChangesReachTheStock_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QStringList>("change");
    // Each entry is a row name and the statements run after the history. In the entry with a line
    // and a conversion in one transaction, lines for P01 are written both before and after the
    // factor changes, so an amount converted once with the old factor and then kept would give a
    // wrong stock. The entry that removes the settings row checks that the stock can still be read
    // without it.
    const QList<QPair<const char*, QStringList>> changes = {
        {"conversion changed",
         {"UPDATE SC_MeasurementUnitTransform SET TransformFactor = TransformFactor * 2 WHERE FromUnitID = 2"}},
        {"conversion removed", {"DELETE FROM SC_MeasurementUnitTransform WHERE FromUnitID = 6 AND ToUnitID = 5"}},
        {"conversion added",
         {"INSERT INTO SC_MeasurementUnitTransform (FromUnitID, ToUnitID, TransformFactor) VALUES (10, 5, 12)"}},
        {"no longer a weight unit", {"UPDATE BC_MeasurementUnit SET SystemWeightUnit = 0 WHERE MeasurementUnitID = 2"}},
        {"default unit moved",
         {"UPDATE BC_MeasurementUnit SET SystemDefaultUnit = CASE WHEN MeasurementUnitID = 2 THEN 1 ELSE 0 END"}},
        {"product's unit changed", {"UPDATE BF_Product SET MeasurementUnitID = 10 WHERE ProductID = 'P01'"}},
        {"product renamed", {"UPDATE BF_Product SET ProductID = 'P09' WHERE ProductID = 'P03'"}},
        // The database keeps a product that lines name (tst_Schema): one that none names.
        {"product removed and added back",
         {"INSERT INTO BF_Product (ProductID, ProductName, MeasurementUnitID, Price, Cost) VALUES ('P06', '芋', 10, 9, 7)",
          "DELETE FROM BF_Product WHERE ProductID = 'P06'",
          "INSERT INTO BF_Product (ProductID, ProductName, MeasurementUnitID, Price, Cost) VALUES ('P06', '芋', 6, 9, 7)"}},
        {"product added that lines name",
         {"INSERT INTO BF_Product (ProductID, ProductName, MeasurementUnitID, Price, Cost) VALUES ('PX9', '薑', 2, 40, 30)"}},
        {"a line and a conversion in one transaction",
         {"BEGIN",
          "INSERT INTO OR_HeadOutOrder (OrderID, OrderDate, CustomerID, Active) VALUES ('T0001', '2026-03-06', 'Z001', 1)",
          "INSERT INTO OR_DetailOutOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty) "
          "VALUES ('T0001', 1, 'P01', 2, 3.5), ('T0001', 2, 'P04', 6, 7)",
          "UPDATE SC_MeasurementUnitTransform SET TransformFactor = 0.5 WHERE FromUnitID = 2 AND ToUnitID = 5",
          "INSERT INTO OR_DetailOutOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty) VALUES ('T0001', 3, 'P01', 2, 1)",
          "COMMIT"}},
        {"rounding of quantities changed", {"UPDATE SS_SystemSetting SET RoundLengthQty = 0 WHERE ID = 1"}},
        {"settings row removed", {"DELETE FROM SS_SystemSetting"}},
        {"separator of catties changed", {"UPDATE BC_MeasurementUnit SET UnitSeparateString = '@' WHERE MeasurementUnitID = 5"}},
        {"a line and the rounding in one transaction",
         {"BEGIN",
          "INSERT INTO OR_HeadInStock (OrderID, OrderDate, SupplierID, Active) VALUES ('T0002', '2026-03-06', 'S001', 1)",
          "INSERT INTO OR_DetailInStock (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty) VALUES ('T0002', 1, 'P05', 6, 3)",
          "UPDATE SS_SystemSetting SET RoundLengthQty = 4 WHERE ID = 1",
          "COMMIT"}},
    };
    for (const QString& engine : TestDb::engines())
      for (const auto& c : changes)
        QTest::newRow(qPrintable(engine + QStringLiteral(": ") + QLatin1String(c.first))) << engine << c.second;
  }
  void masterDataChangesReachTheStock() {
    USE_FRESH_DB();
    QFETCH(QStringList, change);
    QVERIFY(products());
    History history(99);
    QVERIFY(history.run(120));
    // Agreement before the change is checked first, so a difference found later comes from the
    // change and not from the history.
    QCOMPARE(differences(readStock("VSM_ProductStock"), stockFromLines(engine)), QString());
    QString error;
    QVERIFY2(TestDb::execAll(change, &error), qPrintable(error));
    // Read once, so that the comparison and the check for emptiness below speak of the same stock.
    const Stock kept = readStock("VSM_ProductStock");
    QCOMPARE(differences(kept, stockFromLines(engine)), QString());
    QCOMPARE(textDifferences(), QString());
    // Two empty stocks would also agree; this makes sure that there was something to compare.
    QVERIFY(!kept.isEmpty());
  }

  // A database made by an earlier release's schema, with its history, brought up to this
  // version.
  void upgradeFromEarlierVersions_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("version");
    // The rows follow CurrentVersion, so a new schema version gets its upgrade tests without a
    // change here, as long as useOldVersion() can make the version before it.
    for (const QString& e : TestDb::engines())
      for (int v = 1; v < DbSchema::CurrentVersion; ++v)
        QTest::newRow(qPrintable(QStringLiteral("%1: version %2").arg(e).arg(v))) << e << v;
  }
  void upgradeFromEarlierVersions() {
    QFETCH(QString, engine);
    QFETCH(int, version);
    QString error;
    QStringList fresh;
    {
      // The names a new database has are taken down first, since the old database made next takes
      // over the connection.
      QVERIFY2(!TestDb::useFresh(engine, &error).isEmpty(), qPrintable(error));
      fresh = catalogue(engine);
    }
    const QString address = TestDb::useOldVersion(engine, version, &error);
    QVERIFY2(!address.isEmpty(), qPrintable(error));
    QVERIFY(products());
    // The history writes to the old schema here, so its statements may name only tables and
    // columns that every version from 1 on has. A column added later cannot be used in History
    // without breaking these rows.
    History history(7);
    QVERIFY(history.run(300));
    // Computed from the lines while the schema is still the old one. It is the measure for the
    // upgraded view below, which must show the same stock although no line was written in between.
    const Stock before = stockFromLines(engine);
    QVERIFY(!before.isEmpty());
    // The test's own connection is given up before the upgrade opens the database by its address.
    modConn::Reset();

    int from = 0;
    // Each step is told as it begins and when it is done, in the order run.
    QStringList told, steps;
    // The expected steps are built from the same file lists the upgrade uses: from version 2 they
    // start with the files of version 3. Each file gives two entries, begun and done, and the
    // statistics and the commit close the list once for the whole upgrade, not once per version.
    for (int v = version + 1; v <= DbSchema::CurrentVersion; ++v)
      for (const QString& file : DbSchema::upgradeFiles(engine, v))
        steps << QFileInfo(file).fileName() + " begins" << QFileInfo(file).fileName() + " done";
    steps << "statistics begins" << "statistics done" << "commit begins" << "commit done";
    // A negative time marks the beginning of a step; zero or more is the time it took and marks
    // its end.
    const auto progress = [&told](const QString& step, double seconds) {
      told << step + (seconds < 0 ? " begins" : " done");
    };
    QVERIFY2(DbSchema::UpgradeDatabase(address, modSystem::DatabaseName, &error, &from, progress), qPrintable(error));
    // from reports the version that was found, not the one reached.
    QCOMPARE(from, version);
    QCOMPARE(told, steps);
    // The second run must find nothing to do: no step is told, and from now gives the current
    // version.
    told.clear();
    QVERIFY2(DbSchema::UpgradeDatabase(address, modSystem::DatabaseName, &error, &from, progress), qPrintable(error));
    QCOMPARE(told, QStringList());
    QCOMPARE(from, DbSchema::CurrentVersion);  // current already: left as it is

    modConn::Setup(address);
    {
      modConn::Guard guard;
      QVERIFY(modConn::OpenConnection());
      QSqlDatabase db = modConn::Database();
      QCOMPARE(DbSchema::readVersion(db), DbSchema::CurrentVersion);
    }
    // An upgraded database must end with the same tables, columns, views, indexes and triggers as
    // a new one, so an object added to the new schema but left out of the upgrade files shows
    // here.
    QCOMPARE(catalogue(engine), fresh);
    // The balances had to be filled from lines that existed before the tables for them did.
    QCOMPARE(differences(readStock("VSM_ProductStock"), before), QString());
    QCOMPARE(textDifferences(), QString());
    QCOMPARE(countDifferences(), QString());
    QCOMPARE(partnerCountDifferences(), QString());
    // The same history goes on, so documents written under the old schema are now changed,
    // renumbered and removed under the new one. Balances filled correctly but not kept up
    // afterwards would fail here.
    QVERIFY(history.run(150));
    QCOMPARE(differences(readStock("VSM_ProductStock"), stockFromLines(engine)), QString());
    QCOMPARE(countDifferences(), QString());
    QCOMPARE(partnerCountDifferences(), QString());
  }

  // A step that fails leaves the old database as it was, and names its file.
  void failedUpgradeChangesNothing_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<QString>("file");
    // Each obstacle is run in the old database and makes one known file fail: a table with the
    // name the file wants to create, or a name held twice where it must become unique. Started
    // from version 1, the obstacle for version 4 lets the files of versions 2 and 3 succeed first,
    // so their work has to be undone as well.
    for (const QString& e : TestDb::engines()) {
      QTest::newRow(qPrintable(e + ": a table in the way"))
          << e << 1 << "CREATE TABLE SM_StockBalance (X INTEGER)" << "v2-30-stock.sql";
      // Partner names are unique from version 3 on: one name held twice stops it, from
      // either earlier version.
      for (int v : {1, 2})
        QTest::newRow(qPrintable(QStringLiteral("%1: a supplier name twice in version %2").arg(e).arg(v)))
            << e << v
            << "INSERT INTO BF_Supplier (SupplierID, SupplierName) VALUES ('S001', '甲農場'), ('S002', '甲農場')"
            << "v3-10-master-guards.sql";
      for (int v = 1; v < 4; ++v)
        QTest::newRow(qPrintable(QStringLiteral("%1: a table in the way of version 4 from version %2").arg(e).arg(v)))
            << e << v << "CREATE TABLE SM_PartnerDocumentCount (X INTEGER)" << "v4-10-partner-counts.sql";
    }
  }
  void failedUpgradeChangesNothing() {
    QFETCH(QString, engine);
    QFETCH(int, version);
    QFETCH(QString, obstacle);
    QFETCH(QString, file);
    QString error;
    const QString address = TestDb::useOldVersion(engine, version, &error);
    QVERIFY2(!address.isEmpty(), qPrintable(error));
    QVERIFY(TestDb::exec(obstacle));
    // The obstacle is in place by now; the connection that made it is dropped so that the upgrade
    // works on its own.
    modConn::Reset();
    int from = 0;
    QVERIFY(!DbSchema::UpgradeDatabase(address, modSystem::DatabaseName, &error, &from));
    // The message has to name the file that failed, so that whoever runs the upgrade can tell
    // which step to look at.
    QVERIFY2(error.contains(file), qPrintable(error));
    modConn::Setup(address);
    modConn::Guard guard;
    QVERIFY(modConn::OpenConnection());
    QSqlDatabase db = modConn::Database();
    // The version must still be the old one, which shows that steps finished before the failing
    // one were not kept.
    QCOMPARE(DbSchema::readVersion(db), version);
    QSqlQuery q(db);
    QVERIFY(q.exec("SELECT COUNT(*) FROM OR_HeadOutOrder"));  // the old tables are all there
    // A database of version 1 has no table for its version, and readVersion() answers 1 without
    // it. Finding the table here would mean that part of the upgrade had stayed.
    if (version == 1) QVERIFY(!q.exec("SELECT COUNT(*) FROM SS_SchemaVersion"));
  }

  // Statements that change the lines or headers of several documents at once, or take a line
  // out and put one back in the same statement: the kept counts follow each of them exactly,
  // for every kind of document.
  void countsFollowEveryStatement_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QStringList>("change");
    // {head} the header table, {lines} the line table.
    const QList<QPair<const char*, QStringList>> both = {
        {"lines moved to a document with lines", {"UPDATE {lines} SET OrderID = 'D2' WHERE OrderID = 'D1'"}},
        {"lines moved to a document without lines", {"UPDATE {lines} SET OrderID = 'D3' WHERE OrderID = 'D1'"}},
        {"lines swapped with lines without a header",
         {"UPDATE {lines} SET OrderID = CASE OrderID WHEN 'D1' THEN 'L1' ELSE 'D1' END WHERE OrderID IN ('D1', 'L1')"}},
        {"one line of two documents moved to a third", {"UPDATE {lines} SET OrderID = 'E1' WHERE ItemNo IN (1, 11)"}},
        {"the lines of several documents removed", {"DELETE FROM {lines} WHERE OrderID IN ('D1', 'D2', 'L1')"}},
        {"the first lines of several documents",
         {"INSERT INTO {lines} (OrderID, ItemNo, ProductID) VALUES ('D3', 1, 'P01'), ('E1', 1, 'P02'), ('E1', 2, 'P02'), "
          "('N1', 1, 'P03'), ('D1', 3, 'P01')"}},
        {"a header renumbered to headerless lines", {"UPDATE {head} SET OrderID = 'L1' WHERE OrderID = 'D3'"}},
        {"lines moved away, then their header removed",
         {"UPDATE {lines} SET OrderID = 'L1' WHERE OrderID = 'D1'", "DELETE FROM {head} WHERE OrderID = 'D1'"}},
        {"a document's lines written anew",
         {"BEGIN", "DELETE FROM {lines} WHERE OrderID = 'D1'", "INSERT INTO {lines} (OrderID, ItemNo) VALUES ('D1', 1)",
          "INSERT INTO {lines} (OrderID, ItemNo) VALUES ('D1', 2)", "COMMIT"}},
        {"a first line taken back to a savepoint, then another written",
         {"BEGIN", "SAVEPOINT S1", "INSERT INTO {lines} (OrderID, ItemNo) VALUES ('D3', 1)", "ROLLBACK TO SAVEPOINT S1",
          "INSERT INTO {lines} (OrderID, ItemNo) VALUES ('D3', 2)", "INSERT INTO {lines} (OrderID, ItemNo) VALUES ('E1', 1)",
          "COMMIT"}},
        {"lines written to two documents by turns",
         {"BEGIN", "INSERT INTO {lines} (OrderID, ItemNo) VALUES ('D3', 1)", "INSERT INTO {lines} (OrderID, ItemNo) VALUES ('E1', 1)",
          "DELETE FROM {lines} WHERE OrderID = 'D3'", "INSERT INTO {lines} (OrderID, ItemNo) VALUES ('E1', 2)",
          "INSERT INTO {lines} (OrderID, ItemNo) VALUES ('D3', 2)", "COMMIT"}},
    };
    // Statements only PostgreSQL takes. The parts of a WITH statement all see the tables as they
    // were at its start, so a deletion and an insertion in one statement cannot see each other.
    // SET CONSTRAINTS ALL IMMEDIATE makes deferred constraint triggers run at once, so the last
    // entry has work done in the middle of the transaction and more queued after it.
    const QList<QPair<const char*, QStringList>> postgresql = {
        {"lines removed and added back in one statement",
         {"WITH D AS (DELETE FROM {lines} WHERE OrderID = 'D1' RETURNING *) INSERT INTO {lines} SELECT * FROM D"}},
        {"lines and their header removed in one statement",
         {"WITH D AS (DELETE FROM {lines} WHERE OrderID = 'D1' RETURNING 1) DELETE FROM {head} WHERE OrderID = 'D1'"}},
        {"lines moved under a header written in the same statement",
         {"WITH H AS (INSERT INTO {head} (OrderID, OrderDate, Active) VALUES ('N2', '2026-03-05', 1) RETURNING 1) "
          "UPDATE {lines} SET OrderID = 'N2' WHERE OrderID = 'L1'"}},
        {"a header written again, ignored",
         {"INSERT INTO {head} (OrderID, OrderDate, Active) VALUES ('D1', '2026-03-05', 1) ON CONFLICT DO NOTHING"}},
        {"lines written after the queues were added before the commit",
         {"BEGIN", "INSERT INTO {lines} (OrderID, ItemNo) VALUES ('D3', 1)", "SET CONSTRAINTS ALL IMMEDIATE",
          "SET CONSTRAINTS ALL DEFERRED", "INSERT INTO {lines} (OrderID, ItemNo) VALUES ('E1', 1)", "COMMIT"}},
    };
    const QList<QPair<const char*, QStringList>> sqlite = {
        {"lines replaced by themselves", {"INSERT OR REPLACE INTO {lines} SELECT * FROM {lines} WHERE OrderID = 'D1'"}},
        {"a line moved over another document's line",
         {"UPDATE OR REPLACE {lines} SET OrderID = 'D2', ItemNo = 11 WHERE OrderID = 'D1' AND ItemNo = 1"}},
        {"a document's last lines moved over another's line",
         {"UPDATE OR REPLACE {lines} SET OrderID = 'D2', ItemNo = 11 WHERE OrderID = 'D1'"}},
        {"a header written again, ignored",
         {"INSERT OR IGNORE INTO {head} (OrderID, OrderDate, Active) VALUES ('D1', '2026-03-05', 1)"}},
        {"a header replaced", {"INSERT OR REPLACE INTO {head} (OrderID, OrderDate, Active) VALUES ('D1', '2026-03-05', 0)"}},
    };
    // Each engine gets the common entries and its own, since the other engine would refuse the
    // syntax.
    for (const QString& engine : TestDb::engines())
      for (const auto& c : both + (engine == QLatin1String("sqlite") ? sqlite : postgresql))
        QTest::newRow(qPrintable(engine + QStringLiteral(": ") + QLatin1String(c.first))) << engine << c.second;
  }
  void countsFollowEveryStatement() {
    USE_FRESH_DB();
    QFETCH(QStringList, change);
    QVERIFY(products());
    // Per kind: two documents with lines, one header without lines, one more header, and
    // lines without a header.
    QStringList sql{"BEGIN"};
    for (const Kind& k : kKinds) {
      // The partner column is left out, so these headers have no partner; the entries here are
      // about lines and headers, not about moves between partners.
      const QString head = QStringLiteral("INSERT INTO %1 (OrderID, OrderDate, Active) VALUES ('%2', '2026-03-05', 1)");
      const QString line = QStringLiteral("INSERT INTO %1 (OrderID, ItemNo, ProductID) VALUES ('%2', %3, 'P01')");
      for (const char* id : {"D1", "D2", "D3", "E1"}) sql << head.arg(k.head, id);
      for (const auto& l : QList<QPair<const char*, int>>{{"D1", 1}, {"D1", 2}, {"D2", 11}, {"D2", 12}, {"L1", 21}, {"L1", 22}})
        sql << line.arg(k.lines, l.first).arg(l.second);
    }
    QVERIFY(TestDb::execAll(sql << "COMMIT"));
    // The starting state has to agree before the change is tried, or a later difference would
    // prove nothing about it.
    QCOMPARE(countDifferences(), QString());
    for (const Kind& k : kKinds) {
      QStringList sql;
      // c is a copy because replace() alters the string, and the entry with its placeholders is
      // needed again for the next kind.
      for (QString c : change) sql << c.replace("{head}", k.head).replace("{lines}", k.lines);
      QString error;
      QVERIFY2(TestDb::execAll(sql, &error), qPrintable(error));
    }
    // Compared once after all kinds have been changed, so a difference in any of them fails the
    // row.
    QCOMPARE(countDifferences(), QString());
    QCOMPARE(partnerCountDifferences(), QString());
  }

  // A document whose header the transaction writes afresh, then anything done to it and its
  // lines before the commit: the stock equals what the lines hold at every "?" (read inside
  // the transaction) and after it ends, as do the document counts and the headers per partner.
  void freshDocumentsFollowEveryStatement_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QStringList>("change");
    // {head} the header table, {lines} the line table, {qty} its quantity column, {partner}
    // its partner column; {ia} and {ia1} name and set ItemActive where the lines have it. The
    // database holds D1 with two lines and the headerless lines L1.
    const QString head =
        QStringLiteral("INSERT INTO {head} (OrderID, OrderDate, Active, {partner}) VALUES ('%1', '2026-03-05', %2, 'A001')");
    const QString lines = QStringLiteral("INSERT INTO {lines} (OrderID, ItemNo, ProductID, MeasurementUnitID, {qty}{ia}) VALUES ");
    // The two lines most entries begin with: 2 of P01 in unit 5 and 3 of P02 in unit 6.
    const QString n1 = lines + "('N1', 1, 'P01', 5, 2{ia1}), ('N1', 2, 'P02', 6, 3{ia1})";
    // What matters is which lines stand under a number with an active header, not which statement
    // put them there. When N1's header is removed its lines stay without one, and when D1 is then
    // renumbered to N1 they count again under that header, while D1's own lines drop out.
    // Shortcuts that treat a document as new within its transaction have to notice such changes.
    const QList<QPair<const char*, QStringList>> both = {
        {"its lines changed, removed and added",
         {"BEGIN", head.arg("N1").arg(1), n1, "?", "UPDATE {lines} SET {qty} = 7 WHERE OrderID = 'N1' AND ItemNo = 1",
          "UPDATE {lines} SET ProductID = 'P03', MeasurementUnitID = 10 WHERE OrderID = 'N1' AND ItemNo = 2",
          "DELETE FROM {lines} WHERE OrderID = 'N1' AND ItemNo = 1", lines + "('N1', 3, 'P04', NULL, 1.5{ia1})", "?",
          "COMMIT"}},
        {"nullified and restored",
         {"BEGIN", head.arg("N1").arg(1), n1, "UPDATE {head} SET Active = 0 WHERE OrderID = 'N1'", "?",
          lines + "('N1', 3, 'P05', 5, 4{ia1})", "?", "UPDATE {head} SET Active = 1 WHERE OrderID = 'N1'", "?", "COMMIT"}},
        {"written nullified, then restored",
         {"BEGIN", head.arg("N1").arg(0), n1, "?", "UPDATE {head} SET Active = 1 WHERE OrderID = 'N1'", "?", "COMMIT"}},
        {"renumbered, lines written under both numbers",
         {"BEGIN", head.arg("N1").arg(1), n1, "UPDATE {head} SET OrderID = 'N2' WHERE OrderID = 'N1'",
          lines + "('N2', 5, 'P03', 2, 1{ia1})", "?", "UPDATE {lines} SET OrderID = 'N2' WHERE OrderID = 'N1'", "?", "COMMIT"}},
        {"renumbered onto lines without a header",
         {"BEGIN", head.arg("N1").arg(1), n1, "UPDATE {head} SET OrderID = 'L1' WHERE OrderID = 'N1'", "?",
          lines + "('L1', 7, 'P05', 6, 2{ia1})", "COMMIT"}},
        {"removed, then written again",
         {"BEGIN", head.arg("N1").arg(1), n1, "DELETE FROM {head} WHERE OrderID = 'N1'", "?",
          lines + "('N1', 3, 'P04', 6, 5{ia1})", head.arg("N1").arg(1), "?", "COMMIT"}},
        {"removed, and a stored document renumbered to its number",
         {"BEGIN", head.arg("N1").arg(1), n1, "DELETE FROM {head} WHERE OrderID = 'N1'",
          "UPDATE {head} SET OrderID = 'N1' WHERE OrderID = 'D1'", "?", lines + "('N1', 7, 'P05', 5, 1{ia1})", "?",
          "COMMIT"}},
        {"a stored document removed and written afresh under its number",
         {"BEGIN", "DELETE FROM {head} WHERE OrderID = 'D1'", head.arg("D1").arg(1), "?",
          "DELETE FROM {lines} WHERE OrderID = 'D1' AND ItemNo = 1", lines + "('D1', 9, 'P03', 10, 3{ia1})", "?", "COMMIT"}},
        {"two documents written by turns",
         {"BEGIN", head.arg("N1").arg(1), head.arg("N2").arg(1), lines + "('N1', 1, 'P01', 5, 2{ia1})",
          lines + "('N2', 1, 'P02', 10, 1{ia1})", lines + "('N1', 2, 'P03', 2, 4{ia1})",
          "UPDATE {lines} SET OrderID = 'N1', ItemNo = 3 WHERE OrderID = 'N2' AND ItemNo = 1", "?",
          "DELETE FROM {head} WHERE OrderID = 'N1'", "?", "COMMIT"}},
        {"lines moved between it and a stored document",
         {"BEGIN", head.arg("N1").arg(1), n1, "UPDATE {lines} SET OrderID = 'N1', ItemNo = 11 WHERE OrderID = 'D1' AND ItemNo = 1",
          "UPDATE {lines} SET OrderID = 'D1', ItemNo = 12 WHERE OrderID = 'N1' AND ItemNo = 2", "?",
          "UPDATE {lines} SET OrderID = 'L1', ItemNo = 13 WHERE OrderID = 'N1' AND ItemNo = 1", "?", "COMMIT"}},
        {"given another partner, then removed and written again",
         {"BEGIN", head.arg("N1").arg(1), n1, "UPDATE {head} SET {partner} = 'A002' WHERE OrderID = 'N1'", "?",
          "DELETE FROM {head} WHERE OrderID = 'N1'", "?", head.arg("N1").arg(1),
          "UPDATE {head} SET {partner} = NULL WHERE OrderID = 'N1'", "?", "COMMIT"}},
        {"its lines written first",
         {"BEGIN", n1, head.arg("N1").arg(1), "?", lines + "('N1', 3, 'P05', 5, 1{ia1})", "?", "COMMIT"}},
        {"taken back to savepoints",
         {"BEGIN", "SAVEPOINT S1", head.arg("N1").arg(1), n1, "ROLLBACK TO SAVEPOINT S1", "?", n1, "?",
          head.arg("N1").arg(1), "SAVEPOINT S2", "DELETE FROM {head} WHERE OrderID = 'N1'", "ROLLBACK TO SAVEPOINT S2",
          lines + "('N1', 3, 'P04', 6, 2{ia1})", "?", "COMMIT"}},
        {"rolled back", {"BEGIN", head.arg("N1").arg(1), n1, "?", "ROLLBACK"}},
    };
    // The first two entries make constraint triggers run after every statement instead of at the
    // commit, so the header may be dealt with before or after its lines. The last builds its
    // insert from the common text: mid() cuts the final seven characters, "VALUES ", so that a
    // SELECT from the new header can follow.
    const QList<QPair<const char*, QStringList>> postgresql = {
        {"added at every statement (constraints immediate)",
         {"BEGIN", "SET CONSTRAINTS ALL IMMEDIATE", head.arg("N1").arg(1), n1, "?",
          "UPDATE {lines} SET {qty} = 9 WHERE OrderID = 'N1' AND ItemNo = 2", "UPDATE {head} SET Active = 0 WHERE OrderID = 'N1'",
          "?", "UPDATE {head} SET Active = 1, {partner} = 'A002' WHERE OrderID = 'N1'", "?", "COMMIT"}},
        {"its lines written first, then its header (constraints immediate)",
         {"BEGIN", "SET CONSTRAINTS ALL IMMEDIATE", n1, head.arg("N1").arg(1), "?", "COMMIT"}},
        {"its header and lines in one statement",
         {"WITH H AS (INSERT INTO {head} (OrderID, OrderDate, Active, {partner}) VALUES ('N1', '2026-03-05', 1, 'A002') "
          "RETURNING OrderID) " +
          lines.mid(0, lines.size() - 7) + " SELECT H.OrderID, 1, 'P01', 5, 2{ia1} FROM H"}},
    };
    for (const QString& engine : TestDb::engines())
      for (const auto& c : both + (engine == QLatin1String("sqlite") ? QList<QPair<const char*, QStringList>>() : postgresql))
        QTest::newRow(qPrintable(engine + QStringLiteral(": ") + QLatin1String(c.first))) << engine << c.second;
  }
  void freshDocumentsFollowEveryStatement() {
    USE_FRESH_DB();
    QFETCH(QStringList, change);
    QVERIFY(products());
    // The kinds run one after another in the same database, so each comparison also covers what
    // the earlier kinds left in the stock.
    for (const Kind& k : kKinds) {
      // Takes its text by value, as replace() changes it in place. Where the lines have no
      // ItemActive, both markers become empty, so column list and values stay equally long.
      auto fill = [&k](QString s) {
        return s.replace("{head}", k.head)
            .replace("{lines}", k.lines)
            .replace("{partner}", k.partner)
            .replace("{qty}", k.qty)
            .replace("{ia1}", k.itemActive ? ", 1" : "")
            .replace("{ia}", k.itemActive ? ", ItemActive" : "");
      };
      // Stored before the entry's own transaction begins, so D1 is an old document to it. L1 has a
      // line for P03 and no header, ready for entries that bring one to it.
      QVERIFY(TestDb::execAll(
          {fill("INSERT INTO {head} (OrderID, OrderDate, Active) VALUES ('D1', '2026-03-05', 1)"),
           fill("INSERT INTO {lines} (OrderID, ItemNo, ProductID, MeasurementUnitID, {qty}{ia}) VALUES "
                "('D1', 1, 'P01', 5, 4{ia1}), ('D1', 2, 'P02', 6, 1.5{ia1}), ('L1', 1, 'P03', 10, 2{ia1})")}));
      for (const QString& c : change) {
        if (c == QLatin1String("?")) {
          // The reads go through the connection that holds the open transaction, so they see its
          // uncommitted rows. Amounts put off until the commit must therefore already be part of
          // the answer.
          QCOMPARE(differences(readStock("VSM_ProductStock"), stockFromLines(engine)), QString());
          QCOMPARE(textDifferences(), QString());
          QCOMPARE(countDifferences(), QString());
          QCOMPARE(partnerCountDifferences(), QString());
          continue;
        }
        QString error;
        QVERIFY2(TestDb::execAll({fill(c)}, &error), qPrintable(error));
      }
      // Compared again after COMMIT or ROLLBACK, when whatever was put off has been carried out:
      // an amount counted both while reading and at the commit would be doubled here.
      QCOMPARE(differences(readStock("VSM_ProductStock"), stockFromLines(engine)), QString());
      QCOMPARE(textDifferences(), QString());
      QCOMPARE(countDifferences(), QString());
      QCOMPARE(partnerCountDifferences(), QString());
    }
  }

  // A transaction reads its own lines, not yet committed, in the stock's text too.
  void ownChangesShowInTheText_data() { TestDb::addEngineRows(); }
  void ownChangesShowInTheText() {
    USE_FRESH_DB();
    QVERIFY(products());
    // No COMMIT follows: the transaction stays open while the texts are read, and is ended by the
    // ROLLBACK further down.
    QVERIFY(TestDb::execAll({
        "BEGIN",
        "INSERT INTO OR_HeadOutOrder (OrderID, OrderDate, CustomerID, Active) VALUES ('T0003', '2026-03-06', 'C001', 1)",
        "INSERT INTO OR_DetailOutOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty) "
        "VALUES ('T0003', 1, 'P01', 6, 3), ('T0003', 2, 'P02', 10, 2.5)",
    }));
    // The result is kept and compared only after the ROLLBACK, because a failing QCOMPARE leaves
    // the function and would leave the transaction open.
    const QString differ = textDifferences();
    QStringList texts;
    {
      modConn::Guard guard;
      QVERIFY(modConn::OpenConnection());
      QSqlQuery q(modConn::Database());
      QVERIFY(q.exec("SELECT StockQtyText FROM VSM_ProductStock WHERE ProductID IN ('P01', 'P02') ORDER BY ProductID"));
      while (q.next()) texts << q.value(0).toString();
      modConn::CloseConnection();
    }
    QVERIFY(TestDb::exec("ROLLBACK"));
    QCOMPARE(differ, QString());
    // Nothing was in stock, so both go negative. The 3 of P01 in unit 6 show as -0/3: the minus
    // sign has to survive although the whole part is 0, where a number would lose it. P02 shows
    // its 2.5 as -2.5.
    QCOMPARE(texts, QStringList({"-0/3", "-2.5"}));
    QCOMPARE(textDifferences(), QString());
  }

  // Two workstations each add an order for one customer: the second commits while the first
  // is still open, never waiting for it, and both orders are counted once both committed.
  void partnerCountsNeverWait_data() {
    // earlier is the number of orders the customer already has. With 0 both sessions are the first
    // to count this customer; with 1 a count exists that both want to raise. Either could make the
    // second session wait if both had to write the same row.
    QTest::addColumn<int>("earlier");
    QTest::newRow("the customer's first orders") << 0;
    QTest::newRow("a customer with an order") << 1;
  }
  void partnerCountsNeverWait() {
    // SQLite lets one connection write at a time, so two open saves side by side can only be tried
    // on PostgreSQL.
    REQUIRE_POSTGRES();
    QFETCH(int, earlier);
    QString error;
    QVERIFY2(!TestDb::useFresh("postgresql", &error).isEmpty(), qPrintable(error));
    QVERIFY(products());
    const QString order = QStringLiteral("INSERT INTO OR_HeadCustomerOrder (OrderID, OrderDate, CustomerID, Active) "
                                         "VALUES ('%1', '2026-03-06', 'A001', 1)");
    if (earlier) QVERIFY(TestDb::exec(order.arg("W0")));
    const QString address = TestDb::postgresAddress();
    const QString catalog = modSystem::DatabaseName;

    // pidB tells the main thread which backend to watch, and go holds the second session back
    // until the first has written its order.
    std::promise<int> pidB;
    std::promise<void> go;
    // The second workstation, in a thread with a connection of its own, since Qt allows a
    // connection to be used only in the thread that made it. It returns "committed" or the text of
    // the first error.
    auto second = std::async(std::launch::async, [&] {
      QString outcome;
      {
        QSqlDatabase db = Dialect::configure("orvella_second", address, catalog);
        QSqlQuery q(db);
        const bool opened = db.open() && q.exec("SELECT pg_backend_pid()") && q.next();
        // Set even when opening failed, with -1, as the main thread waits for this value.
        pidB.set_value(opened ? q.value(0).toInt() : -1);
        go.get_future().wait();
        // Once outcome holds an error the remaining statements are skipped, so the first error is
        // the one reported.
        for (const QString& s : {QStringLiteral("BEGIN"), order.arg("W2"), QStringLiteral("COMMIT")})
          if (outcome.isEmpty() && !q.exec(s)) outcome = q.lastError().text();
        if (opened && outcome.isEmpty()) outcome = QStringLiteral("committed");
        db.close();
      }
      // Outside the inner block, so that the connection and its query are gone before the name is
      // removed, as Qt requires.
      QSqlDatabase::removeDatabase("orvella_second");
      return outcome;
    });

    modConn::Guard guard;
    QVERIFY(modConn::OpenConnection());
    // The first session needs its own connection, because modConn's is used to watch the second
    // session while this one's transaction is open.
    QSqlDatabase first = modConn::OpenSeparate("orvella_first");
    QSqlQuery a(first);
    // The first session's order stays uncommitted until the second has ended, or is seen
    // waiting for a lock.
    const bool opened = a.exec("BEGIN") && a.exec(order.arg("W1"));
    const int pid = pidB.get_future().get();
    // Given only after W1 has been written and left uncommitted, so the two saves really overlap.
    go.set_value();
    bool waited = false;
    QSqlQuery watch(modConn::Database());
    // Polled with a short pause: the second either ends or is seen waiting.
    while (second.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready) {
      // PostgreSQL reports the wait type Lock for a backend held up by another transaction. A pid
      // of -1 matches no row, so a second session that failed to open simply ends the loop.
      if (watch.exec(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = %1 AND wait_event_type = 'Lock'")
                         .arg(pid)) &&
          watch.next() && watch.value(0).toInt() == 1) {
        waited = true;
        break;
      }
    }
    // The first commits only once the second has ended, which is what shows that the second did
    // not need it. If the second was seen waiting, the rollback frees it, or second.get() would
    // block for good.
    const bool firstCommitted = !waited && a.exec("COMMIT");
    if (waited) a.exec("ROLLBACK");
    const QString outcome = second.get();
    first.close();
    // An empty handle is assigned so that this variable no longer holds the connection when its
    // name is removed.
    first = QSqlDatabase();
    QSqlDatabase::removeDatabase("orvella_first");
    modConn::CloseConnection();
    // The checks stand after the cleaning up because a failed one returns at once and would skip
    // it.
    QVERIFY(opened);
    QVERIFY2(!waited, "the second save waited for the first");
    QCOMPARE(outcome, QStringLiteral("committed"));
    QVERIFY(firstCommitted);
    // W1 and W2, and W0 where it was written: 2 for the first row, 3 for the second.
    QCOMPARE(modDB::GetScalarLong(CustomerOrder::FindCountSql()), 2 + earlier);
    QCOMPARE(partnerCountDifferences(), QString());
  }

  // Two deliveries of the same two products, their lines in opposite orders, committing
  // while a third session holds one balance row: each waits for the rows the other holds
  // and both commit; no deadlock.
  // The second session delivers in the same unit (the same balance rows) or in another unit
  // of the same products (other balance rows, the same products' rows): it waits for the first
  // session's commit, then adds its own on top.
  void oppositeOrdersBothCommit_data() {
    QTest::addColumn<int>("unitB");
    QTest::newRow("same unit") << 5;
    QTest::newRow("another unit") << 2;
  }
  void oppositeOrdersBothCommit() {
    REQUIRE_POSTGRES();
    QFETCH(int, unitB);
    QString freshError;
    QVERIFY2(!TestDb::useFresh("postgresql", &freshError).isEmpty(), qPrintable(freshError));
    QVERIFY(products());
    // Committed beforehand, so balance rows for P01 and P03 in unit 5 exist and the third session
    // has one to lock.
    QVERIFY(TestDb::execAll({
        "INSERT INTO OR_HeadInStock (OrderID, OrderDate, SupplierID, Active) VALUES ('K1', '2026-03-05', 'S001', 1)",
        "INSERT INTO OR_DetailInStock (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty) "
        "VALUES ('K1', 1, 'P01', 5, 100), ('K1', 2, 'P03', 5, 100)",
    }));
    const QString address = TestDb::postgresAddress();
    const QString catalog = modSystem::DatabaseName;

    // What the main thread and one saving thread tell each other: the backend to watch, the leave
    // to commit, and the outcome. Each promise is set once.
    struct Session {
      std::promise<int> pid;
      std::promise<void> go;
      std::promise<QString> result;
    };
    // Body of a saving thread: writes a header and one line per product, waits for go, then
    // commits. id, products and unit are passed by value so that the thread has its own copies.
    auto save = [&](Session* s, QString id, QStringList products, int unit) {
      const QString name = "orvella_save_" + id;
      QString outcome;
      {
        QSqlDatabase db = Dialect::configure(name, address, catalog);
        if (!db.open()) {
          // Both values are set before returning, since the main thread waits for each of them and
          // would otherwise hang.
          s->pid.set_value(-1);
          s->result.set_value(db.lastError().text());
          return;
        }
        QSqlQuery q(db);
        q.exec("SELECT pg_backend_pid()");
        s->pid.set_value(q.next() ? q.value(0).toInt() : -1);
        QStringList sql{"BEGIN", QStringLiteral("INSERT INTO OR_HeadOutOrder (OrderID, OrderDate, CustomerID, Active) "
                                                "VALUES ('%1', '2026-03-06', 'C001', 1)").arg(id)};
        // The lines are numbered in the order given: QA writes P01 then P03, QB writes P03 then
        // P01.
        for (int i = 0; i < products.size(); ++i)
          sql << QStringLiteral("INSERT INTO OR_DetailOutOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty) "
                                "VALUES ('%1', %2, '%3', %4, 1)").arg(id).arg(i + 1).arg(products[i]).arg(unit);
        for (const QString& s2 : sql)
          if (outcome.isEmpty() && !q.exec(s2)) outcome = q.lastError().text();
        // The lines are written but not committed at this point. Holding the commit back lets the
        // main thread decide which session commits first.
        s->go.get_future().wait();
        if (outcome.isEmpty() && !q.exec("COMMIT")) outcome = q.lastError().text();
        if (outcome.isEmpty()) outcome = QStringLiteral("committed");
        db.close();
      }
      QSqlDatabase::removeDatabase(name);
      s->result.set_value(outcome);
    };

    // Waits until the session's backend waits for a lock.
    modConn::Guard guard;
    QVERIFY(modConn::OpenConnection());
    QSqlDatabase holder = modConn::OpenSeparate("orvella_holder");
    // Polls until the backend is seen waiting for a lock. Gives up after 60 seconds and returns
    // false, so a session that never waits fails the test instead of stopping it.
    auto waitsForLock = [&](int pid) {
      QSqlQuery q(modConn::Database());
      const QDeadlineTimer deadline(60000);
      while (!deadline.hasExpired()) {
        q.exec(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = %1 AND wait_event_type = 'Lock'")
                   .arg(pid));
        if (q.next() && q.value(0).toInt() == 1) return true;
        QThread::msleep(2);
      }
      return false;
    };

    Session a, b;
    std::thread ta(save, &a, QStringLiteral("QA"), QStringList{"P01", "P03"}, 5);
    // If balance rows were taken in the order of the lines, QA could hold P01 and want P03 while
    // QB held P03 and wanted P01. With unitB 2 the two sessions use different balance rows but
    // still meet on the products.
    std::thread tb(save, &b, QStringLiteral("QB"), QStringList{"P03", "P01"}, unitB);
    const int pidA = a.pid.get_future().get();
    const int pidB = b.pid.get_future().get();
    auto resultA = a.result.get_future();
    auto resultB = b.result.get_future();
    QSqlQuery h(holder);
    // Locks P03's balance rows, so that a commit that has to change them is stopped there.
    const bool held = h.exec("BEGIN") && h.exec("SELECT 1 FROM SM_StockBalance WHERE ProductID = 'P03' FOR UPDATE");
    // The order matters: A is let go and seen waiting before B is, so both are in the middle of
    // their commits when the lock is released.
    a.go.set_value();
    const bool aWaits = waitsForLock(pidA);
    b.go.set_value();
    const bool bWaits = waitsForLock(pidB);
    // Ends the third session's lock; from here A and B have to finish on their own, in whatever
    // order they are served.
    h.exec("ROLLBACK");
    const QString outA = resultA.get();
    const QString outB = resultB.get();
    // Both threads are joined before any check, because a check that returned with a thread still
    // joinable would end the whole program.
    ta.join();
    tb.join();
    holder.close();
    holder = QSqlDatabase();
    QSqlDatabase::removeDatabase("orvella_holder");
    QVERIFY(held && pidA > 0 && pidB > 0);
    QVERIFY(aWaits);
    QVERIFY(bWaits);
    QCOMPARE(outA, QStringLiteral("committed"));
    QCOMPARE(outB, QStringLiteral("committed"));
    const Stock stock = readStock("VSM_ProductStock");
    // Each session delivered 1 of each product, so the second value must be 2; an update lost
    // between them would leave 1. In another unit the amount is converted and is not simply 2, so
    // that row relies on the comparison below.
    if (unitB == 5) {
      QCOMPARE(stock.value("P01").value(1), 2.0);
      QCOMPARE(stock.value("P03").value(1), 2.0);
    }
    QCOMPARE(differences(stock, stockFromLines("postgresql")), QString());
  }
};

// Makes a main() with a QCoreApplication, so the tests run without a display. The moc file is
// included below because the class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(tst_StockBalance)
#include "tst_StockBalance.moc"
