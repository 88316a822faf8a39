// The stock adjustment's heavy paths over the whole product list, each against the bare
// statements that do the same work in the same run:
//   the list of a new adjustment (LoadStockProducts) against its statement read row by row;
//   saving an adjustment of every listed product (FormSave) against the header insert and
//     one insert per line in one transaction;
//   loading that adjustment (FormLoadRecord) against the header and lines selects.
// In a copy of a wholesaler's trade of 5,000 products (the trade generator's database, kept
// in its cache): --years its lengths (3 by default), --scale a share of its daily volume.
// Each figure is the median of several runs (--runs). SQLite always; PostgreSQL as well when
// ORVELLA_TEST_PG holds a server's address. Exits with 1 when a window path takes more than
// three times its statements, or when a path did not do its work.
//
//   bench_stocktaking [--scale F] [--years 3] [--runs N] [--cache DIR] [--engine sqlite|postgresql]
#include <QCoreApplication>
#include <QDate>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "data/database/Dialect.h"
#include "data/database/modConn.h"
#include "data/database/modDB.h"
#include "uikit/platform/FlexGrid.h"
#include "base/run/RunState.h"
#include "domain/documents/stock/StockTaking.h"
#include "windows/documents/stock/frmOR_StockTaking.h"
#include "BenchHarness.h"
#include "TradeBench.h"
#include "TradeFixture.h"

namespace {

constexpr double kAllowed = 3.0;
using Bench::msOf;

using Bench::median;

bool run(QSqlQuery& q, const QString& sql) {
  if (q.exec(sql)) return true;
  std::fprintf(stderr, "statement failed: %s\n%s\n", qPrintable(q.lastError().text()), qPrintable(sql));
  return false;
}

// The rows a new adjustment lists, as (product, unit) pairs, for the raw save.
struct Listed {
  QString product;
  int unit = 0;
};

int rawListed = 0;
QString rawNumber;

// The list's own statement, every value of every row read.
bool rawList() {
  rawListed = Bench::readAll(StockTaking::ProductsSql());
  return rawListed > 0;
}

// The header and one line per listed product, every tenth with an adjustment, in one transaction.
bool rawSave(const std::vector<Listed>& rows, int round) {
  if (!modConn::OpenConnection()) return false;
  QSqlDatabase db = modConn::Database();
  QSqlQuery q(db);
  rawNumber = QStringLiteral("XRAW%1").arg(round, 6, 10, QLatin1Char('0'));
  bool ok = run(q, Dialect::beginSql(db));
  if (ok) {
    QSqlQuery head(db);
    ok = head.prepare(QStringLiteral("INSERT INTO OR_HeadStockTaking (OrderID, Active, StockRoomID, IdUserAddNew, "
                                     "OrderDate, Note) VALUES (?, ?, ?, ?, ?, ?)"));
    head.addBindValue(rawNumber);
    head.addBindValue(1);
    head.addBindValue(QStringLiteral("ZZZZ"));
    head.addBindValue(modSystem::LoginIdUser);
    head.addBindValue(Dialect::bindable(db, QDate::currentDate()));
    head.addBindValue(QStringLiteral(""));
    ok = ok && head.exec();
  }
  QSqlQuery active(db), inactive(db);
  ok = ok &&
       active.prepare(QStringLiteral("INSERT INTO OR_DetailStockTaking (OrderID, ItemNo, ProductID, MeasurementUnitID, "
                                     "STQty, ItemActive, ItemNote) VALUES (?, ?, ?, ?, ?, ?, ?)")) &&
       inactive.prepare(QStringLiteral("INSERT INTO OR_DetailStockTaking (OrderID, ItemNo, ProductID, "
                                       "MeasurementUnitID, ItemActive, ItemNote) VALUES (?, ?, ?, ?, ?, ?)"));
  for (int i = 0; ok && i < int(rows.size()); ++i) {
    QSqlQuery& ins = i % 10 == 0 ? active : inactive;
    ins.addBindValue(rawNumber);
    ins.addBindValue(i + 1);
    ins.addBindValue(rows[i].product);
    ins.addBindValue(rows[i].unit);
    if (i % 10 == 0) ins.addBindValue(QStringLiteral("1.5"));
    ins.addBindValue(i % 10 == 0 ? 1 : 0);
    ins.addBindValue(QStringLiteral(""));
    ok = ins.exec();
    if (!ok) std::fprintf(stderr, "insert failed: %s\n", qPrintable(ins.lastError().text()));
  }
  ok = ok && run(q, QStringLiteral("COMMIT"));
  if (!ok) run(q, QStringLiteral("ROLLBACK"));
  modConn::CloseConnection();
  return ok;
}

bool rawLoad(const QString& number, int lines) {
  if (!modConn::OpenConnection()) return false;
  const int heads = Bench::readAll(QStringLiteral("SELECT * FROM OR_HeadStockTaking WHERE OrderID = ?"), {number});
  const int read = Bench::readAll(StockTaking::LinesSql(), {number});
  modConn::CloseConnection();
  return heads == 1 && read == lines;
}

int storedLines(const QString& number) {
  return int(modDB::GetScalarLong(QStringLiteral("SELECT COUNT(*) FROM OR_DetailStockTaking WHERE OrderID = ?"), {number}));
}

bool benchEngine(const char* engine, int runs) {
  Bench::Seam seam;
  bool ok = true;
  frmOR_StockTaking w;
  w.show();
  QCoreApplication::processEvents();
  if (!w.subFormAddNew()) {
    std::fprintf(stderr, "%s: the adjustment did not start\n", engine);
    return false;
  }
  FlexGrid* grid = w.flxMain;
  const int listed = grid->Rows() - grid->FixedRows() - 1;
  std::vector<Listed> rows;
  for (int r = grid->FixedRows(); r < grid->FixedRows() + listed; ++r)
    rows.push_back({grid->TextMatrix(r, StockTaking::colProductID), grid->TextMatrix(r, StockTaking::colUnitID).toInt()});
  const int reportsBefore = seam.complaints();
  std::vector<double> listWin, listRaw, saveWin, saveRaw, loadWin, loadRaw;
  for (int round = 0; round <= runs; ++round) {
    const double lr = msOf(rawList, &ok);
    const double lw = msOf([&] {
      w.LoadStockProducts();
      return grid->Rows() - grid->FixedRows() - 1 == rawListed;
    }, &ok);
    // Every tenth product counted, as the raw save adjusts it; not timed.
    for (int r = grid->FixedRows(); r < grid->FixedRows() + listed; r += 10) {
      grid->setTextMatrix(r, StockTaking::colAdjust, QStringLiteral("1"));
      w.FlexRowAdjust(r, StockTaking::colAfter);
    }
    const double sr = msOf([&] { return rawSave(rows, round); }, &ok);
    const double sw = msOf([&] { return w.FormSave(); }, &ok);
    const QString saved = w.CurrentOrderID();
    if (storedLines(saved) != listed || storedLines(rawNumber) != listed) ok = false;
    const double dr = msOf([&] { return rawLoad(saved, listed); }, &ok);
    const double dw = msOf([&] { return w.FormLoadRecord(saved) && w.LineCount() == listed; }, &ok);
    if (!ok) break;
    if (round == 0) continue;  // warms the caches and the prepared statements of both sides
    listRaw.push_back(lr);
    listWin.push_back(lw);
    saveRaw.push_back(sr);
    saveWin.push_back(sw);
    loadRaw.push_back(dr);
    loadWin.push_back(dw);
  }
  w.subFormCancel();
  if (!ok || seam.complaints() != reportsBefore) {
    std::fprintf(stderr, "%s: the adjustment paths did not complete\n", engine);
    return false;
  }
  const QString list = QStringLiteral("adjustment: list %1 products").arg(listed);
  bool met = Bench::report(QString::fromUtf8(engine), list, median(listWin), median(listRaw), kAllowed);
  met = Bench::report(QString::fromUtf8(engine), QStringLiteral("adjustment: save %1 lines").arg(listed),
                      median(saveWin), median(saveRaw), kAllowed) && met;
  met = Bench::report(QString::fromUtf8(engine), QStringLiteral("adjustment: load %1 lines").arg(listed),
                      median(loadWin), median(loadRaw), kAllowed) && met;
  return met;
}

}  // namespace

int main(int argc, char** argv) {
  TradeBench::Program p;
  p.name = "bench_stocktaking";
  p.title = "stock adjustment over every product against its statements (allowed 3x)";
  p.defaults.years = {3};
  p.defaults.rounds = 1;  // each database measured once, its figures the median of its runs
  p.runAll = [](const TradeBench::Options& o) {
    const bool ok = TradeBench::runOnCopies(o, [&](const QString& engine, const TradeFixture::Summary&) {
      return benchEngine(Bench::engineName(engine), o.runs);
    });
    if (Bench::postgresAddress().isEmpty()) std::printf("PostgreSQL  not measured (ORVELLA_TEST_PG is not set)\n");
    return ok;
  };
  return TradeBench::main(argc, argv, p);
}
