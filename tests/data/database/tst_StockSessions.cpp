// The stock and the counts that the database keeps, when sessions meet: a document saved
// while another workstation changes what the stock is kept in (units, conversions, the
// quantity decimals), in both commit orders; saves whose statements come in different orders
// committing at once; and a load of several workstations saving at the same time. Every
// commit succeeds, and the kept stock, its text and the counts are those of the documents.
// The sessions meet through the database's own locks (the waiting session seen waiting),
// never through sleeps.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <future>
#include <random>
#include <thread>
#include <vector>

#include "base/run/RunState.h"
#include "data/database/Dialect.h"
#include "data/database/StockChecks.h"
#include "support/LockWatch.h"
#include "support/TestDb.h"

namespace {

using namespace StockChecks;

// Another workstation: a session of its own, in a thread of its own, that runs its statements
// in one transaction and commits them; with hold, it keeps the transaction open once they ran
// until released. Watched for waiting on another session's lock, as the database shows it.
class Workstation {
public:
  Workstation(const QString& name, const QStringList& statements, bool hold = false)
      : name_(name), statements_(statements), hold_(hold) {
    const QString address = modSystem::ServerIP, catalog = modSystem::DatabaseName;
    thread_ = std::thread([this, address, catalog] { run(address, catalog); });
  }
  ~Workstation() {
    release();
    if (thread_.joinable()) thread_.join();
  }
  // Its statements ran (with hold: it holds the transaction open).
  bool written() { return written_.get_future().wait_for(std::chrono::seconds(20)) == std::future_status::ready; }
  bool seenWaiting() { return watch_.seenWaiting(); }
  void release() {
    if (!released_.exchange(true)) go_.set_value();
  }
  // Waits for its end: empty when it committed, else what failed.
  QString finish() {
    release();
    if (thread_.joinable()) thread_.join();
    return outcome_;
  }

private:
  void run(const QString& address, const QString& catalog) {
    QString outcome;
    {
      QSqlDatabase db = Dialect::configure(name_, address, catalog);
      if (db.open()) {
        Dialect::prepareSession(db);
        watch_.watch(db);
        QSqlQuery q(db);
        for (const QString& s : QStringList{Dialect::beginSql(db)} + statements_)
          if (outcome.isEmpty() && !q.exec(s)) outcome = s + QStringLiteral(": ") + q.lastError().text();
        written_.set_value();
        if (hold_) go_.get_future().wait();
        if (outcome.isEmpty() && !q.exec(QStringLiteral("COMMIT"))) outcome = q.lastError().text();
        if (!outcome.isEmpty()) q.exec(QStringLiteral("ROLLBACK"));
        db.close();
      } else {
        outcome = db.lastError().text();
        written_.set_value();
      }
    }
    QSqlDatabase::removeDatabase(name_);
    outcome_ = outcome;
  }

  QString name_;
  QStringList statements_;
  bool hold_;
  LockWatch watch_;
  std::promise<void> written_, go_;
  std::atomic<bool> released_{false};
  QString outcome_;  // read once the thread has ended
  std::thread thread_;
};

// A session held open on the run's database, outside the program's connection.
class Holder {
public:
  explicit Holder(const QStringList& statements) {
    db_ = Dialect::configure(QStringLiteral("orvella_holder"), modSystem::ServerIP, modSystem::DatabaseName);
    if (!db_.open()) return;
    Dialect::prepareSession(db_);
    QSqlQuery q(db_);
    ok_ = q.exec(Dialect::beginSql(db_));
    for (const QString& s : statements) ok_ = ok_ && q.exec(s);
  }
  ~Holder() {
    release();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("orvella_holder"));
  }
  bool ok() const { return ok_; }
  void release() {
    if (db_.isOpen()) {
      QSqlQuery(db_).exec(QStringLiteral("ROLLBACK"));
      db_.close();
    }
  }

private:
  QSqlDatabase db_;
  bool ok_ = false;
};

}  // namespace

class tst_StockSessions : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { TestDb::isolateSettings(); }
  void cleanup() { modConn::Reset(); }

  // One workstation saves a goods receipt, a delivery or a stock adjustment while another
  // changes what the stock is kept in: adds a unit, moves the default unit (the global
  // settings' save), saves a conversion or the quantity decimals, or gives a product another
  // unit. Whichever of the two commits first, the kept stock is the stock of the lines in
  // force, and its text is written under the settings as they are.
  void administrationMeetsASave_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QStringList>("save");
    QTest::addColumn<QStringList>("change");
    QTest::addColumn<bool>("saveFirst");
    const QList<QPair<const char*, QStringList>> saves = {
        {"goods receipt",
         {"INSERT INTO OR_HeadInStock (OrderID, OrderDate, SupplierID, IdUserAddNew, Active, Note) "
          "VALUES ('K26A00103001', '2026-03-06', 'A001', 'CLERK', 1, '')",
          "INSERT INTO OR_DetailInStock (OrderID, ItemNo, ProductID, MeasurementUnitID, Cost, Qty) "
          "VALUES ('K26A00103001', 1, 'P01', 2, 20, 10)",
          "INSERT INTO OR_DetailInStock (OrderID, ItemNo, ProductID, MeasurementUnitID, Cost, Qty) "
          "VALUES ('K26A00103001', 2, 'P03', 5, 50, 3)"}},
        {"delivery",
         {"INSERT INTO OR_HeadOutOrder (OrderID, OrderDate, CustomerID, IdUserAddNew, Active, Note) "
          "VALUES ('Q26A00103001', '2026-03-06', 'A001', 'CLERK', 1, '')",
          "INSERT INTO OR_DetailOutOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Price, Qty) "
          "VALUES ('Q26A00103001', 1, 'P01', 2, 30, 4)",
          "INSERT INTO OR_DetailOutOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Price, Qty) "
          "VALUES ('Q26A00103001', 2, 'P02', 10, 500, 2)"}},
        {"stock adjustment",
         {"INSERT INTO OR_HeadStockTaking (OrderID, OrderDate, StockRoomID, IdUserAddNew, Active, Note) "
          "VALUES ('X26ZZZZ03001', '2026-03-06', 'ZZZZ', 'CLERK', 1, '')",
          "INSERT INTO OR_DetailStockTaking (OrderID, ItemNo, ProductID, MeasurementUnitID, STQty, ItemActive) "
          "VALUES ('X26ZZZZ03001', 1, 'P01', 2, -1.5, 1)",
          "INSERT INTO OR_DetailStockTaking (OrderID, ItemNo, ProductID, MeasurementUnitID, STQty, ItemActive) "
          "VALUES ('X26ZZZZ03001', 2, 'P04', 6, 3, 1)"}},
    };
    const QList<QPair<const char*, QStringList>> changes = {
        {"a unit added", {"INSERT INTO BC_MeasurementUnit (MeasurementUnitID, MeasurementUnitName, SortOrder) "
                          "VALUES (11, '籃', 100)"}},
        {"the default unit moved",
         {"UPDATE BC_MeasurementUnit SET SystemDefaultUnit = 1 WHERE MeasurementUnitID = 2 AND SystemWeightUnit = 1",
          "UPDATE BC_MeasurementUnit SET SystemDefaultUnit = 0 WHERE MeasurementUnitID <> 2"}},
        {"a conversion saved",
         {"UPDATE SC_MeasurementUnitTransform SET TransformFactor = 1.5 WHERE FromUnitID = 2 AND ToUnitID = 5"}},
        {"the quantity decimals saved", {"UPDATE SS_SystemSetting SET RoundLengthQty = 1 WHERE ID = 1"}},
        {"a product given another unit", {"UPDATE BF_Product SET MeasurementUnitID = 10 WHERE ProductID = 'P01'"}},
    };
    // Every change in both orders, the three kinds of save taking turns.
    for (const QString& engine : TestDb::engines()) {
      int turn = 0;
      for (const auto& change : changes)
        for (bool saveFirst : {false, true}) {
          const auto& save = saves[turn++ % saves.size()];
          QTest::newRow(qPrintable(QStringLiteral("%1: %2, %3, %4 commits first")
                                       .arg(engine, QLatin1String(save.first), QLatin1String(change.first),
                                            saveFirst ? QStringLiteral("the save") : QStringLiteral("the change"))))
              << engine << save.second << change.second << saveFirst;
        }
    }
  }
  void administrationMeetsASave() {
    USE_FRESH_DB();
    QFETCH(QStringList, save);
    QFETCH(QStringList, change);
    QFETCH(bool, saveFirst);
    QVERIFY(products());
    // Earlier stock of the products, in the units the saves use.
    QVERIFY(TestDb::execAll({
        "INSERT INTO OR_HeadInStock (OrderID, OrderDate, SupplierID, Active) VALUES ('K0', '2026-03-05', 'A001', 1)",
        "INSERT INTO OR_DetailInStock (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty) VALUES "
        "('K0', 1, 'P01', 2, 50), ('K0', 2, 'P02', 10, 5), ('K0', 3, 'P03', 5, 20), ('K0', 4, 'P04', 6, 40)",
    }));
    if (!saveFirst) {
      // The change is written and held; the save then waits for it.
      Workstation admin(QStringLiteral("orvella_admin"), change, true);
      QVERIFY(admin.written());
      Workstation clerk(QStringLiteral("orvella_clerk"), save);
      QVERIFY(clerk.seenWaiting());
      admin.release();
      QCOMPARE(admin.finish(), QString());
      QCOMPARE(clerk.finish(), QString());
    } else if (engine == QLatin1String("sqlite")) {
      // The save holds the file's write lock; the change waits for its commit.
      Workstation clerk(QStringLiteral("orvella_clerk"), save, true);
      QVERIFY(clerk.written());
      Workstation admin(QStringLiteral("orvella_admin"), change);
      QVERIFY(admin.seenWaiting());
      clerk.release();
      QCOMPARE(clerk.finish(), QString());
      QCOMPARE(admin.finish(), QString());
    } else {
      // The save's commit is held while it adds its lines to the stock (a third session holds
      // one of the balance rows it adds to); the change comes meanwhile.
      Holder holder({"SELECT 1 FROM SM_StockBalance WHERE ProductID = 'P01' AND MeasurementUnitID = 2 FOR UPDATE"});
      QVERIFY(holder.ok());
      Workstation clerk(QStringLiteral("orvella_clerk"), save);
      QVERIFY(clerk.seenWaiting());
      Workstation admin(QStringLiteral("orvella_admin"), change);
      QVERIFY(admin.seenWaiting());
      holder.release();
      QCOMPARE(clerk.finish(), QString());
      QCOMPARE(admin.finish(), QString());
    }
    QCOMPARE(differences(readStock("VSM_ProductStock"), stockFromLines(engine)), QString());
    QCOMPARE(textDifferences(), QString());
  }

  // Two workstations save documents of one kind and partner, of the same products, one
  // writing the header before the lines (as the windows do), the other the lines before the
  // header (as a statement typed by hand may), and both commit while a third session holds
  // the partner's count of headers: each commit adds the stock, the document count and the
  // partner's count in the same order, so one waits for the other and both commit.
  void commitsAddInOneOrder_data() {
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("partner");
    QTest::newRow("goods receipts")
        << "INSERT INTO OR_HeadInStock (OrderID, OrderDate, SupplierID, Active) VALUES ('%1', '2026-03-06', 'A001', 1)"
        << "INSERT INTO OR_DetailInStock (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty) VALUES ('%1', %2, '%3', 5, 2)"
        << 20 << "A001";
    QTest::newRow("deliveries")
        << "INSERT INTO OR_HeadOutOrder (OrderID, OrderDate, CustomerID, Active) VALUES ('%1', '2026-03-06', 'A001', 1)"
        << "INSERT INTO OR_DetailOutOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty) VALUES ('%1', %2, '%3', 5, 2)"
        << 30 << "A001";
    QTest::newRow("stock adjustments")
        << "INSERT INTO OR_HeadStockTaking (OrderID, OrderDate, StockRoomID, Active) VALUES ('%1', '2026-03-06', 'ZZZZ', 1)"
        << "INSERT INTO OR_DetailStockTaking (OrderID, ItemNo, ProductID, MeasurementUnitID, STQty, ItemActive) "
           "VALUES ('%1', %2, '%3', 5, 2, 1)"
        << 60 << "";
  }
  void commitsAddInOneOrder() {
    REQUIRE_POSTGRES();
    QFETCH(QString, head);
    QFETCH(QString, lines);
    QFETCH(int, kind);
    QFETCH(QString, partner);
    QString error;
    QVERIFY2(!TestDb::useFresh("postgresql", &error).isEmpty(), qPrintable(error));
    QVERIFY(products());
    auto document = [&](const QString& id, bool headerFirst) {
      QStringList sql;
      for (int i = 1; i <= 2; ++i) sql << lines.arg(id).arg(i).arg(i == 1 ? "P01" : "P05");
      if (headerFirst) sql.prepend(head.arg(id));
      else sql << head.arg(id);
      return sql;
    };
    QVERIFY(TestDb::execAll(document(QStringLiteral("W0"), true)));  // the partner has a count
    Holder holder({QStringLiteral("SELECT 1 FROM SM_PartnerDocumentCount WHERE OrderType = %1 AND PartnerID = '%2' "
                                  "FOR UPDATE").arg(kind).arg(partner)});
    QVERIFY(holder.ok());
    Workstation headerFirst(QStringLiteral("orvella_header_first"), document(QStringLiteral("W1"), true));
    QVERIFY(headerFirst.seenWaiting());
    Workstation linesFirst(QStringLiteral("orvella_lines_first"), document(QStringLiteral("W2"), false));
    QVERIFY(linesFirst.seenWaiting());
    holder.release();
    QCOMPARE(headerFirst.finish(), QString());
    QCOMPARE(linesFirst.finish(), QString());
    QCOMPARE(differences(readStock("VSM_ProductStock"), stockFromLines("postgresql")), QString());
    QCOMPARE(countDifferences(), QString());
    QCOMPARE(partnerCountDifferences(), QString());
  }

  // Four workstations save receipts, deliveries and adjustments of the same few products at
  // once, each writing header and lines in its own order and now and then nullifying or
  // restoring one of its earlier documents in the same transaction: every transaction
  // commits, and the stock and the counts are those of the documents.
  void commitsUnderLoadAllCommit() {
    REQUIRE_POSTGRES();
    QString error;
    QVERIFY2(!TestDb::useFresh("postgresql", &error).isEmpty(), qPrintable(error));
    QVERIFY(products());
    const QString address = TestDb::postgresAddress();
    const QString catalog = modSystem::DatabaseName;
    constexpr int kSessions = 4, kSaves = 20;
    auto session = [&](int n) {
      std::mt19937 rng(4000 + n);
      auto pick = [&](int k) { return std::uniform_int_distribution<int>(0, k - 1)(rng); };
      const QString name = QStringLiteral("orvella_load_%1").arg(n);
      QStringList failures;
      {
        QSqlDatabase db = Dialect::configure(name, address, catalog);
        if (!db.open()) return QStringList{db.lastError().text()};
        Dialect::prepareSession(db);
        QSqlQuery q(db);
        QList<QPair<int, QString>> saved;  // kind index, number
        for (int t = 0; t < kSaves; ++t) {
          const int kind = pick(3);
          const Kind& k = kKinds[kind];
          const QString id = QStringLiteral("L%1-%2").arg(n).arg(t);
          const QString head = QStringLiteral("INSERT INTO %1 (OrderID, OrderDate, %2, Active) VALUES ('%3', '2026-03-06', '%4', 1)")
                                   .arg(k.head, k.partner, id, kind == 2 ? "ZZZZ" : "A001");
          QStringList lines;
          for (int i = 1, count = 1 + pick(4); i <= count; ++i)
            lines << QStringLiteral("INSERT INTO %1 (OrderID, ItemNo, ProductID, MeasurementUnitID, %2%3) VALUES ('%4', %5, 'P0%6', %7, %8%9)")
                         .arg(k.lines, k.qty, k.itemActive ? ", ItemActive" : "", id)
                         .arg(i)
                         .arg(1 + pick(5))
                         .arg(pick(2) ? 5 : 2)
                         .arg(1 + pick(9))
                         .arg(k.itemActive ? ", 1" : "");
          QStringList sql;
          const int order = pick(3);  // header first, lines first, or between the lines
          if (order == 0) sql << head << lines;
          else if (order == 1) sql << lines << head;
          else sql << lines.mid(0, 1) << head << lines.mid(1);
          if (!saved.isEmpty() && pick(3) == 0) {
            const auto& earlier = saved[pick(int(saved.size()))];
            const QString flip = QStringLiteral("UPDATE %1 SET Active = 1 - Active WHERE OrderID = '%2'")
                                     .arg(kKinds[earlier.first].head, earlier.second);
            if (pick(2)) sql.prepend(flip);
            else sql << flip;
          }
          bool ok = q.exec(QStringLiteral("BEGIN"));
          for (const QString& st : sql) ok = ok && q.exec(st);
          ok = ok && q.exec(QStringLiteral("COMMIT"));
          if (!ok) {
            failures << q.lastError().text();
            q.exec(QStringLiteral("ROLLBACK"));
          } else {
            saved << qMakePair(kind, id);
          }
        }
        db.close();
      }
      QSqlDatabase::removeDatabase(name);
      return failures;
    };
    std::vector<std::future<QStringList>> runs;
    for (int n = 0; n < kSessions; ++n) runs.push_back(std::async(std::launch::async, session, n));
    QStringList failures;
    for (auto& r : runs) failures << r.get();
    QCOMPARE(failures.join(QStringLiteral("; ")), QString());
    QCOMPARE(differences(readStock("VSM_ProductStock"), stockFromLines("postgresql")), QString());
    QCOMPARE(countDifferences(), QString());
    QCOMPARE(partnerCountDifferences(), QString());
  }
};

QTEST_GUILESS_MAIN(tst_StockSessions)
#include "tst_StockSessions.moc"
