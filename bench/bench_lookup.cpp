// A key lookup through the query helpers (modDB::GetScalarString: open, bound statement,
// first value, close) against the same lookup done directly with a prepared QSqlQuery on the
// same session, measured in one run. SQLite always; PostgreSQL as well when ORVELLA_TEST_PG
// holds a server's address. Targets: within 3 times the direct lookup on SQLite, within
// 1.5 times on PostgreSQL.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "BenchHarness.h"
#include "base/run/RunState.h"
#include "data/database/DbSchema.h"
#include "data/database/modConn.h"
#include "data/database/modDB.h"

namespace {

constexpr int kProducts = 5000;
constexpr int kRounds = 7;

QString productKey(int i) { return QStringLiteral("P%1").arg(i % kProducts, 4, 10, QLatin1Char('0')); }

bool fill() {
  if (!modConn::OpenConnection()) return false;
  modConn::BeginTrans();
  for (int i = 0; i < kProducts; ++i)
    modConn::ExecuteSQL("INSERT INTO BF_Product (ProductID, ProductName, MeasurementUnitID, Price) VALUES (?, ?, 5, ?)",
                        {productKey(i), QStringLiteral("品名%1").arg(i), i % 97});
  const bool ok = modConn::CommitTrans();
  modConn::CloseConnection();
  return ok;
}

// Nanoseconds per lookup, the best of several rounds (least disturbed by the machine).
double timePerLookup(int lookups, const std::function<QString(const QString&)>& lookup) {
  return Bench::bestOf(kRounds, [&] {
    QElapsedTimer t;
    t.start();
    qsizetype guard = 0;
    for (int i = 0; i < lookups; ++i) guard += lookup(productKey(i * 7)).size();
    const double ns = double(t.nsecsElapsed()) / lookups;
    if (guard == 0) std::fprintf(stderr, "lookups found nothing\n");
    return ns;
  });
}

bool measure(const char* engine, int lookups, double target) {
  if (!fill()) {
    std::fprintf(stderr, "%s: could not fill the product table\n", engine);
    return false;
  }
  const QString sql = QStringLiteral("SELECT ProductName FROM BF_Product WHERE ProductID = ?");

  // The helper, as every window calls it: no connection held open around it.
  auto helper = [&](const QString& key) { return modDB::GetScalarString(sql, {key}); };

  // The direct lookup: one statement prepared once on the same session.
  if (!modConn::OpenConnection()) return false;
  QSqlQuery raw(modConn::Database());
  raw.setForwardOnly(true);
  if (!raw.prepare(sql)) return false;
  modConn::CloseConnection();
  auto direct = [&](const QString& key) {
    raw.bindValue(0, key);
    raw.exec();
    QString v;
    if (raw.next()) v = raw.value(0).toString();
    raw.finish();
    return v;
  };

  if (helper(productKey(3)) != direct(productKey(3))) {
    std::fprintf(stderr, "%s: the two lookups disagree\n", engine);
    return false;
  }
  // Interleave the two so that both see the same machine.
  double h = 1e300, d = 1e300;
  for (int i = 0; i < 3; ++i) {
    d = std::min(d, timePerLookup(lookups, direct));
    h = std::min(h, timePerLookup(lookups, helper));
  }
  const double ratio = h / d;
  std::printf("%-10s  direct %8.2f us  helper %8.2f us  ratio %.2fx  (target %.1fx: %s)\n", engine, d / 1000,
              h / 1000, ratio, target, ratio <= target ? "met" : "NOT met");
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QString error;

  {
    QTemporaryDir dir;
    const QString path = dir.filePath("bench.db");
    if (!DbSchema::CreateDatabase(path, QStringLiteral("ZORIV"), &error)) {
      std::fprintf(stderr, "sqlite: %s\n", qPrintable(error));
      return 1;
    }
    RunState::reset();
    modSystem::DatabaseName = QStringLiteral("ZORIV");
    modConn::Setup(path);
    const bool ok = measure("SQLite", 20000, 3.0);
    modConn::Reset();
    if (!ok) return 1;
  }

  const QString pg = qEnvironmentVariable("ORVELLA_TEST_PG");
  if (!pg.isEmpty()) {
    const QString catalog = QStringLiteral("zoriv_bench_%1").arg(QCoreApplication::applicationPid());
    if (!DbSchema::CreateDatabase(pg, catalog, &error)) {
      std::fprintf(stderr, "postgresql: %s\n", qPrintable(error));
      return 1;
    }
    RunState::reset();
    modSystem::DatabaseName = catalog;
    modConn::Setup(pg);
    const bool ok = measure("PostgreSQL", 4000, 1.5);
    modConn::Reset();
    DbSchema::DropDatabase(pg, catalog, &error);
    if (!ok) return 1;
  } else {
    std::printf("PostgreSQL  not measured (ORVELLA_TEST_PG is not set)\n");
  }
  return 0;
}
