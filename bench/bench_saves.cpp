// What the database's own triggers (the kept stock and the kept counts) add to a save, in a
// copy of three years of a wholesaler's trade (the trade generator's database, kept in its
// cache): each save's statements as the windows write them (the header, then one insert per
// line, in one transaction with its commit), with the triggers and in turn without them, round
// after round:
//   a delivery of 26 lines and one of 200 lines;
//   a customer order of 26 lines, modified and saved again (its lines removed and written anew);
//   a stock adjustment of every product (5,000 lines).
// And the cost of one line of that adjustment near its start against one near its end.
// Bounds: a save within 2 times its statements without triggers; the adjustment's lines
// 4,901 to 5,000 within 1.3 times its lines 11 to 110 (the median of each). SQLite always;
// PostgreSQL as well when ORVELLA_TEST_PG names a server. Exits with 1 when a bound is not
// met or a save did not do its work.
//
//   bench_saves [--scale F] [--years 3] [--runs N] [--cache DIR] [--engine sqlite|postgresql]
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <functional>
#include <cstdio>
#include <vector>

#include "BenchHarness.h"
#include "TradeBench.h"
#include "TradeFixture.h"
#include "base/run/RunState.h"
#include "data/database/Dialect.h"
#include "data/database/modConn.h"

namespace {

constexpr double kAllowed = 2.0;
constexpr double kFlat = 1.3;

bool exec(QSqlQuery& q, const QString& sql) {
  if (q.exec(sql)) return true;
  std::fprintf(stderr, "statement failed: %s\n%s\n", qPrintable(q.lastError().text()), qPrintable(sql));
  return false;
}

bool execAll(QSqlDatabase& db, const QStringList& statements) {
  QSqlQuery q(db);
  for (const QString& s : statements)
    if (!exec(q, s)) return false;
  return true;
}

// A session of its own on a database, for the saves of one side.
class Session {
public:
  Session(const QString& name, const QString& address, const QString& catalog) : name_(name) {
    db_ = Dialect::configure(name, address, catalog);
    if (db_.open()) Dialect::prepareSession(db_);
  }
  ~Session() {
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
  }
  QSqlDatabase& db() { return db_; }
  bool ok() const { return db_.isOpen(); }

private:
  QString name_;
  QSqlDatabase db_;
};

struct Product {
  QString id;
  int unit = 0;
};

// A save as the window writes it: the statements before the lines (removing the old lines
// and the header's change, or the new header), one insert per line, then the commit.
struct Save {
  QString name;
  QStringList before;
  QString lineSql;
  std::function<QVariantList(int item)> line;
  int lines = 0;
  QStringList undo;  // removes what the save wrote (not timed)
};

// Runs a save; *perLine gets each line's insert in milliseconds when given. Answers the
// whole save in milliseconds, or -1 when a statement failed.
double runSave(QSqlDatabase& db, const Save& s, std::vector<double>* perLine = nullptr) {
  QElapsedTimer t;
  t.start();
  QSqlQuery q(db);
  bool ok = exec(q, Dialect::beginSql(db));
  for (const QString& sql : s.before)
    if (ok) ok = exec(q, sql);
  QSqlQuery ins(db);
  if (ok && !ins.prepare(s.lineSql)) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(s.name), qPrintable(ins.lastError().text()));
    ok = false;
  }
  QElapsedTimer line;
  for (int i = 1; ok && i <= s.lines; ++i) {
    const QVariantList values = s.line(i);
    for (int v = 0; v < values.size(); ++v) ins.bindValue(v, Dialect::bindable(db, values.at(v)));
    line.start();
    ok = ins.exec();
    if (perLine) perLine->push_back(line.nsecsElapsed() / 1e6);
    if (!ok) std::fprintf(stderr, "%s: line %d failed: %s\n", qPrintable(s.name), i, qPrintable(ins.lastError().text()));
  }
  ok = ok && exec(q, QStringLiteral("COMMIT"));
  if (!ok) std::fprintf(stderr, "%s: not saved\n", qPrintable(s.name));
  const double ms = t.nsecsElapsed() / 1e6;
  if (!ok) q.exec(QStringLiteral("ROLLBACK"));
  return ok ? ms : -1;
}

bool undo(QSqlDatabase& db, const Save& s) {
  return execAll(db, QStringList{Dialect::beginSql(db)} + s.undo + QStringList{QStringLiteral("COMMIT")});
}

double medianOfRange(const std::vector<double>& v, int from, int to) {
  std::vector<double> part(v.begin() + std::min<size_t>(from - 1, v.size()), v.begin() + std::min<size_t>(to, v.size()));
  return Bench::median(part);
}

// Removes every trigger of a SQLite database.
bool dropTriggers(QSqlDatabase& db) {
  QSqlQuery q(db);
  if (!exec(q, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' ORDER BY name"))) return false;
  QStringList drop{QStringLiteral("BEGIN")};
  while (q.next()) drop << QStringLiteral("DROP TRIGGER ") + q.value(0).toString();
  q.finish();
  return execAll(db, drop + QStringList{QStringLiteral("COMMIT")});
}

bool measureSaves(const QString& name, bool sqlite, QSqlDatabase& with, QSqlDatabase& without, int runs, const QDate& day) {
  QList<Product> products;
  {
    QSqlQuery q(with);
    if (!exec(q, QStringLiteral("SELECT ProductID, MeasurementUnitID FROM BF_Product ORDER BY ProductID"))) return false;
    while (q.next()) products << Product{q.value(0).toString(), q.value(1).toInt()};
  }
  if (products.size() < 200) {
    std::fprintf(stderr, "%s: the trade has %lld products\n", qPrintable(name), qlonglong(products.size()));
    return false;
  }
  const QString customer = TradeFixture::customerID(1);
  auto delivery = [&](int lines) {
    const QString id = QStringLiteral("QBENCH%1").arg(lines);
    Save d{QStringLiteral("delivery, %1 lines").arg(lines),
           {QStringLiteral("INSERT INTO OR_HeadOutOrder (OrderID, OrderDate, CustomerID, IdUserAddNew, Active, Note) "
                           "VALUES ('%1', '%2', '%3', 'CLERK', 1, '')")
                .arg(id, day.toString(Qt::ISODate), customer)},
           QStringLiteral("INSERT INTO OR_DetailOutOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Price, Qty, "
                          "CurrentOrdQty) VALUES (?, ?, ?, ?, ?, ?, ?)"),
           nullptr,
           lines,
           {QStringLiteral("DELETE FROM OR_DetailOutOrder WHERE OrderID = '%1'").arg(id),
            QStringLiteral("DELETE FROM OR_HeadOutOrder WHERE OrderID = '%1'").arg(id)}};
    d.line = [&products, id](int i) {
      const Product& p = products[(i * 37) % products.size()];
      const double qty = 1 + (i % 7) * 0.5;
      return QVariantList{id, i, p.id, p.unit, 30 + i % 50, qty, qty};
    };
    return d;
  };
  // A customer order of 26 lines, stored once; each save removes its lines and writes them anew.
  const QString order = QStringLiteral("GBENCH26");
  Save modified{QStringLiteral("customer order modified, 26 lines"),
                {QStringLiteral("UPDATE OR_HeadCustomerOrder SET RowVersion = RowVersion + 1, IdUserModifyLast = 'CLERK', "
                                "Note = '' WHERE OrderID = '%1'").arg(order),
                 QStringLiteral("DELETE FROM OR_DetailCustomerOrder WHERE OrderID = '%1'").arg(order)},
                QStringLiteral("INSERT INTO OR_DetailCustomerOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty, "
                               "ColumnIndex, RowIndex) VALUES (?, ?, ?, ?, ?, 0, ?)"),
                [&products, order](int i) {
                  const Product& p = products[(i * 53) % products.size()];
                  return QVariantList{order, i, p.id, p.unit, 1 + (i % 7) * 0.5, i};
                },
                26,
                {}};
  const QString adjustmentID = QStringLiteral("XBENCH");
  Save adjustment{QStringLiteral("stock adjustment, %1 lines").arg(products.size()),
                  {QStringLiteral("INSERT INTO OR_HeadStockTaking (OrderID, OrderDate, StockRoomID, IdUserAddNew, "
                                  "Active, Note) VALUES ('%1', '%2', 'ZZZZ', 'CLERK', 1, '')")
                       .arg(adjustmentID, day.toString(Qt::ISODate))},
                  QStringLiteral("INSERT INTO OR_DetailStockTaking (OrderID, ItemNo, ProductID, MeasurementUnitID, STQty, "
                                 "ItemActive, ItemNote) VALUES (?, ?, ?, ?, ?, ?, '')"),
                  [&products, adjustmentID](int i) {
                    const Product& p = products[i - 1];
                    // As the window stores a count of every product: every tenth product counted
                    // differently from its stock (an active line), the others left as they were.
                    return i % 10 ? QVariantList{adjustmentID, i, p.id, p.unit, QVariant(), 0}
                                  : QVariantList{adjustmentID, i, p.id, p.unit, 0.5, 1};
                  },
                  int(products.size()),
                  {QStringLiteral("DELETE FROM OR_DetailStockTaking WHERE OrderID = '%1'").arg(adjustmentID),
                   QStringLiteral("DELETE FROM OR_HeadStockTaking WHERE OrderID = '%1'").arg(adjustmentID)}};
  const QString orderHead = QStringLiteral("INSERT INTO OR_HeadCustomerOrder (OrderID, OrderDate, CustomerID, "
                                           "IdUserAddNew, Active, IsCompleteOutOrder, OutOrderID) "
                                           "VALUES ('%1', '%2', '%3', 'CLERK', 1, 0, '')")
                                .arg(order, day.toString(Qt::ISODate), customer);
  if (!execAll(with, {orderHead}) || (sqlite && !execAll(without, {orderHead}))) return false;
  const QList<Save> saves{delivery(26), delivery(200), modified, adjustment};

  struct Times {
    std::vector<double> with, without;
  };
  QList<Times> times(saves.size());
  std::vector<double> early, late;  // the adjustment's lines near its start and near its end
  bool ok = true;
  // The first round warms the caches and is not counted; the two sides take turns in each.
  for (int round = 0; ok && round <= runs; ++round) {
    for (int i = 0; ok && i < saves.size(); ++i) {
      const Save& save = saves[i];
      const bool adjusting = i == saves.size() - 1;
      for (bool withTriggers : {round % 2 == 0, round % 2 != 0}) {
        QSqlDatabase& db = withTriggers ? with : without;
        std::vector<double> perLine;
        const double ms = runSave(db, save, adjusting && withTriggers ? &perLine : nullptr);
        ok = ms >= 0 && undo(db, save);
        if (!ok || round == 0) continue;
        (withTriggers ? times[i].with : times[i].without).push_back(ms);
        if (!perLine.empty()) {
          early.push_back(medianOfRange(perLine, 11, 110));
          late.push_back(medianOfRange(perLine, save.lines - 99, save.lines));
        }
      }
    }
  }
  if (!ok) {
    std::fprintf(stderr, "%s: a save did not do its work\n", qPrintable(name));
    return false;
  }
  bool met = true;
  for (int i = 0; i < saves.size(); ++i)
    met = Bench::report(name, saves[i].name, Bench::median(times[i].with), Bench::median(times[i].without), kAllowed,
                        "no trig.") && met;
  met = Bench::report(name, QStringLiteral("adjustment: a line of 4,901-5,000"), Bench::median(late),
                      Bench::median(early), kFlat, "11-110") && met;
  return met;
}

bool measure(const QString& engine, const TradeBench::Options& o) {
  const QString name = Bench::engineName(engine);
  TradeFixture::Options trade = o.trade;
  trade.years = o.years.isEmpty() ? 3 : o.years.last();
  TradeFixture::Summary s;
  QString error;
  if (!TradeFixture::openCopy(engine, Bench::postgresAddress(), trade, &s, &error)) {
    std::fprintf(stderr, "%s: cannot make the trade database: %s\n", qPrintable(name), qPrintable(error));
    return false;
  }
  Bench::signIn();
  std::printf("\n%-11s %d year(s): %s, %lld deliveries (%lld lines), %lld adjustment lines\n", qPrintable(name),
              trade.years, qPrintable(s.name), s.deliveries, s.deliveryLines, s.adjustmentLines);
  const bool sqlite = engine == QLatin1String("sqlite");
  // The saves without triggers run in a session of their own, so that neither side's
  // prepared plans are ever thrown away by the other's: on PostgreSQL with the session's
  // triggers off (its replication role), on SQLite in a second copy of the file without them.
  const QString bareAddress = sqlite ? s.address + QStringLiteral(".bare") : s.address;
  if (sqlite && (QFile::exists(bareAddress) && !QFile::remove(bareAddress) || !QFile::copy(s.address, bareAddress))) {
    std::fprintf(stderr, "%s: cannot copy %s\n", qPrintable(name), qPrintable(s.address));
    return false;
  }
  bool ok = true;
  {
    Session with(QStringLiteral("bench_saves_with"), s.address, s.catalog);
    Session without(QStringLiteral("bench_saves_without"), bareAddress, s.catalog);
    ok = with.ok() && without.ok() && (sqlite ? dropTriggers(without.db()) : execAll(without.db(), {QStringLiteral("SET session_replication_role = replica")}));
    ok = ok && measureSaves(name, sqlite, with.db(), without.db(), o.runs, s.last.addDays(1));
  }
  if (sqlite) QFile::remove(bareAddress);
  TradeFixture::dropCopy();
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  TradeBench::Program p;
  p.name = "bench_saves";
  p.title = "saves with the database's triggers against their statements without them";
  p.defaults.years = {3};
  p.runAll = [](const TradeBench::Options& o) {
    bool ok = true;
    for (const QString& engine : Bench::engines())
      if (o.engine.isEmpty() || engine == o.engine) ok = measure(engine, o) && ok;
    return ok;
  };
  return TradeBench::main(argc, argv, p);
}
