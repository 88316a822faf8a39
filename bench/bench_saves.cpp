// What the database's own triggers (the kept stock and the kept counts) add to a save, in a
// copy of three years of a wholesaler's trade (the trade generator's database, kept in its
// cache): each save's statements as the windows write them (the header, then one insert per
// line, in one transaction with its commit), with the triggers and in turn without them, round
// after round:
//   a delivery of 26 lines and one of 200 lines;
//   a customer order of 26 lines, modified and saved again (its lines removed and written anew);
//   a stock adjustment of every product (5,000 lines).
// And the cost of one line of that adjustment near its start against one near its end.
// Each round opens both sides' sessions afresh. Bounds, each on the median of the rounds' own
// ratios: a save within 2 times its statements without triggers; the adjustment's lines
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
#include <array>
#include <functional>
#include <memory>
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

// The two sides' sessions of one round: on PostgreSQL the same database, the side without
// triggers by its session's replication role; on SQLite a copy of the file without them.
struct Sides {
  Sides(const QString& address, const QString& bareAddress, const QString& catalog, bool sqlite)
      : with(QStringLiteral("bench_saves_with"), address, catalog),
        without(QStringLiteral("bench_saves_without"), bareAddress, catalog) {
    ok = with.ok() && without.ok() &&
         (sqlite || execAll(without.db(), {QStringLiteral("SET session_replication_role = replica")}));
  }
  Session with, without;
  bool ok = false;
};

bool measureSaves(const QString& name, bool sqlite, const std::function<std::unique_ptr<Sides>()>& openSides, int runs,
                  const QDate& day) {
  std::unique_ptr<Sides> sides = openSides();
  if (!sides->ok) return false;
  QList<Product> products;
  {
    QSqlQuery q(sides->with.db());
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
  if (!execAll(sides->with.db(), {orderHead}) || (sqlite && !execAll(sides->without.db(), {orderHead}))) return false;
  const QList<Save> saves{delivery(26), delivery(200), modified, adjustment};

  struct Times {
    std::vector<double> with, without, ratio;
  };
  QList<Times> times(saves.size());
  // The adjustment's lines near its start and near its end, with the triggers and without.
  std::vector<double> early, late, flat, bareFlat;
  bool ok = true;
  // Each round opens both sides' sessions afresh, warms them with one pass of every save, then
  // times kSamples passes of every save in turn, the two sides taking turns; its figures are
  // the medians of its passes. The server's processes of two sessions kept for the whole run
  // stay on the processors they first ran on, which on a shared machine can make one side
  // slower than the other in every round alike; and a single save here ranges over several
  // times its usual cost now and then. The bounds take the median of the rounds' own ratios.
  constexpr int kSamples = 3;
  for (int round = 0; ok && round < runs; ++round) {
    if (round > 0) {
      sides.reset();
      sides = openSides();
      ok = sides->ok;
    }
    QList<std::array<std::vector<double>, 2>> ms(saves.size());
    std::array<std::vector<double>, 2> firstLines, lastLines;
    for (int pass = 0; ok && pass <= kSamples; ++pass) {
      for (int i = 0; ok && i < saves.size(); ++i) {
        const Save& save = saves[i];
        const bool adjusting = i == saves.size() - 1;
        for (bool withTriggers : {(round + pass) % 2 == 0, (round + pass) % 2 != 0}) {
          QSqlDatabase& db = withTriggers ? sides->with.db() : sides->without.db();
          std::vector<double> perLine;
          const double took = runSave(db, save, adjusting ? &perLine : nullptr);
          ok = ok && took >= 0 && undo(db, save);
          if (!ok || pass == 0) continue;  // the first pass warms the sessions
          ms[i][withTriggers].push_back(took);
          if (adjusting) {
            firstLines[withTriggers].push_back(medianOfRange(perLine, 11, 110));
            lastLines[withTriggers].push_back(medianOfRange(perLine, save.lines - 99, save.lines));
          }
        }
      }
    }
    if (!ok) break;
    for (int i = 0; i < saves.size(); ++i) {
      const double with = Bench::median(ms[i][1]), without = Bench::median(ms[i][0]);
      times[i].with.push_back(with);
      times[i].without.push_back(without);
      times[i].ratio.push_back(with / without);
    }
    early.push_back(Bench::median(firstLines[1]));
    late.push_back(Bench::median(lastLines[1]));
    flat.push_back(late.back() / early.back());
    bareFlat.push_back(Bench::median(lastLines[0]) / Bench::median(firstLines[0]));
  }
  if (!ok) {
    std::fprintf(stderr, "%s: a save did not do its work\n", qPrintable(name));
    return false;
  }
  bool met = true;
  for (int i = 0; i < saves.size(); ++i)
    met = Bench::reportRatio(name, saves[i].name, Bench::median(times[i].with), Bench::median(times[i].without),
                             Bench::median(times[i].ratio), kAllowed, "no trig.") && met;
  met = Bench::reportRatio(name, QStringLiteral("adjustment: a line of 4,901-5,000"), Bench::median(late),
                           Bench::median(early), Bench::median(flat), kFlat, "11-110") && met;
  std::printf("%-11s %-44s ratio %6.2fx  (for comparison)\n", qPrintable(name),
              "adjustment without triggers, the same lines", Bench::median(bareFlat));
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
  if (sqlite) {
    Session bare(QStringLiteral("bench_saves_without"), bareAddress, s.catalog);
    ok = bare.ok() && dropTriggers(bare.db());
  }
  ok = ok && measureSaves(name, sqlite, [&] { return std::make_unique<Sides>(s.address, bareAddress, s.catalog, sqlite); },
                          o.runs, s.last.addDays(1));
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
