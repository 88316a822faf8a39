// The goods receipt's heavy paths, each against the bare statements that do the same work in
// the same run:
//   proposal: a new receipt for a supplier with 300 ordered products (LoadSupplierOrderItems:
//     the proposal statement, the amounts, the catty display, the totals) against reading the
//     proposal statement;
//   save: a new 200-line receipt (FormSave) against the header insert and 200 line inserts in
//     one transaction;
//   load: the saved receipt (FormLoadRecord) against the header and lines selects.
// Each figure is the median of several runs (--runs). Per engine: in a database that holds only
// the supplier's demand, and in a copy of a year of a wholesaler's trade (the trade
// generator's database, kept in its cache; --scale takes a share of its daily volume, --years
// its lengths) with the supplier's open orders added. SQLite always; PostgreSQL as well when
// ORVELLA_TEST_PG holds a server's address. Exits with 1 when a window path takes more than
// three times its statements, or when a path did not do its work.
//
//   bench_instock [--scale F] [--years 1] [--runs N] [--cache DIR] [--engine sqlite|postgresql]
#include <QCoreApplication>
#include <QDate>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "base/errors/DbError.h"
#include "data/database/Dialect.h"
#include "data/database/modConn.h"
#include "data/database/modDB.h"
#include "uikit/platform/FlexGrid.h"
#include "base/run/RunState.h"
#include "domain/documents/stock/InStock.h"
#include "windows/documents/stock/frmOR_InStock.h"
#include "BenchHarness.h"
#include "TradeBench.h"
#include "TradeFixture.h"

namespace {

constexpr int kProducts = 300;   // ordered of the supplier
constexpr int kLines = 200;      // of the saved receipt
constexpr int kOrders = 30;      // open orders of ten lines each
constexpr double kAllowed = 3.0;
const QString kSupplier = QStringLiteral("S900");
const QString kRaw = QStringLiteral("KRAW0000001");

QString productID(int i) { return QStringLiteral("Z%1").arg(i, 3, 10, QLatin1Char('0')); }
double qtyOf(int i) { return 1 + (i % 7) * 0.5; }

// Statements run together in one transaction through the program's own helpers.
bool inOneTransaction(const std::function<void()>& statements) {
  modConn::Guard guard;
  if (!modConn::OpenConnection()) return false;
  try {
    modConn::BeginTrans();
    statements();
    const bool ok = modConn::CommitTrans();
    modConn::CloseConnection();
    return ok;
  } catch (const DbError& e) {
    std::fprintf(stderr, "fixture failed: %s\n", qPrintable(e.description));
    modConn::RollbackTrans();
    modConn::CloseConnection();
    return false;
  }
}

// The supplier, its products and the open orders that ask for each of them; in an empty
// database the clerk and the customer too.
bool makeData(bool trade) {
  return inOneTransaction([trade] {
    if (!trade) {
      modConn::ExecuteSQL("INSERT INTO BF_User (IdUser, NameUser) VALUES ('CLERK', '王小明')");
      modConn::ExecuteSQL("INSERT INTO BF_Customer (CustomerID, CustomerName, MeasurementUnitID) VALUES ('C001', '北區超市', 5)");
    }
    modConn::ExecuteSQL("INSERT INTO BF_Supplier (SupplierID, SupplierName, MeasurementUnitID) VALUES (?, '丙農場', 5)",
                        {kSupplier});
    for (int i = 0; i < kProducts; ++i)
      modConn::ExecuteSQL("INSERT INTO BF_Product (ProductID, ProductName, SupplierID, MeasurementUnitID, Cost, Price) "
                          "VALUES (?, ?, ?, 5, ?, ?)",
                          {productID(i), QStringLiteral("品名%1").arg(i), kSupplier, 20 + i % 50, 40 + i % 50});
    for (int o = 0; o < kOrders; ++o) {
      const QString order = QStringLiteral("GBENCH%1").arg(o, 4, 10, QLatin1Char('0'));
      modConn::ExecuteSQL("INSERT INTO OR_HeadCustomerOrder (OrderID, OrderDate, CustomerID, Active, IsCompleteOutOrder) "
                          "VALUES (?, ?, 'C001', 1, 0)",
                          {order, QDate::currentDate().addDays(-1)});
      for (int l = 0; l < kProducts / kOrders; ++l) {
        const int i = o * (kProducts / kOrders) + l;
        modConn::ExecuteSQL("INSERT INTO OR_DetailCustomerOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty, "
                            "ColumnIndex, RowIndex) VALUES (?, ?, ?, 5, ?, 0, ?)",
                            {order, l + 1, productID(i), qtyOf(i), l + 1});
      }
    }
  });
}

bool rawProposal() { return Bench::readAll(InStock::ProposalSql(), {kSupplier}) == kProducts; }

bool rawSave() {
  return inOneTransaction([] {
    QSqlDatabase db = modConn::Database();
    QSqlQuery head(db);
    head.prepare("INSERT INTO OR_HeadInStock (OrderID, Active, SupplierID, IdUserAddNew, OrderDate, Note) "
                 "VALUES (?, 1, ?, ?, ?, ?)");
    for (const QVariant& v : QVariantList{kRaw, kSupplier, modSystem::LoginIdUser, QDate(2024, 3, 6), QString()})
      head.addBindValue(Dialect::bindable(db, v));
    if (!head.exec()) throw DbError(0, head.lastError().text(), "head");
    QSqlQuery ins(db);
    ins.prepare("INSERT INTO OR_DetailInStock (OrderID, ItemNo, ProductID, MeasurementUnitID, Cost, Qty, "
                "CurrentStockQty, CurrentOrdQty) VALUES (?, ?, ?, 5, ?, ?, ?, ?)");
    for (int i = 0; i < kLines; ++i) {
      for (const QVariant& v : QVariantList{kRaw, i + 1, productID(i), 20 + i % 50, qtyOf(i), 0, qtyOf(i)})
        ins.addBindValue(v);
      if (!ins.exec()) throw DbError(0, ins.lastError().text(), "line");
    }
  });
}

bool rawLoad(const QString& number) {
  return Bench::readAll(QStringLiteral("SELECT * FROM OR_HeadInStock WHERE OrderID = ?"), {number}) == 1 &&
         Bench::readAll(InStock::LinesSql(), {number}) == kLines;
}

// A receipt removed again, so that every round proposes and receives the same demand.
bool drop(const QString& number) {
  return inOneTransaction([&] {
    modConn::ExecuteSQL("DELETE FROM OR_DetailInStock WHERE OrderID = ?", {number});
    modConn::ExecuteSQL("DELETE FROM OR_HeadInStock WHERE OrderID = ?", {number});
  });
}

bool benchEngine(const QString& engine, bool trade, int runs) {
  const QString name = QString::fromUtf8(Bench::engineName(engine)) + (trade ? QStringLiteral(" trade") : QString());
  Bench::Seam seam;
  if (!makeData(trade)) {
    std::fprintf(stderr, "%s: could not store the supplier's demand\n", qPrintable(name));
    return false;
  }
  frmOR_InStock w;
  w.show();
  QCoreApplication::processEvents();
  bool ok = true;
  std::vector<double> propWin, propRaw, saveWin, saveRaw, loadWin, loadRaw;
  for (int round = 0; ok && round <= runs; ++round) {
    // A new receipt: the supplier picker is closed by the seam, the code is typed afterwards.
    ok = w.subFormAddNew();
    const double pr = Bench::msOf(rawProposal, &ok);
    const double pw = Bench::msOf([&] {
      w.txtSupplierID->setText(kSupplier);
      return w.flxMain->TextMatrix(2 + kProducts - 1, 0) == productID(kProducts - 1);
    }, &ok);
    // The first 200 lines are received, with the empty row after them.
    w.flxMain->setRows(2 + kLines);
    w.flxMain->setRows(2 + kLines + 1);
    const double sr = Bench::msOf(rawSave, &ok);
    ok = ok && drop(kRaw);
    const double sw = Bench::msOf([&] { return w.FormSave(); }, &ok);
    const QString number = w.CurrentOrderID();
    w.subFormCancel();
    const double lr = Bench::msOf([&] { return rawLoad(number); }, &ok);
    const double lw = Bench::msOf([&] { return w.FormLoadRecord(number) && w.LineCount() == kLines; }, &ok);
    ok = ok && drop(number);
    if (!ok) std::fprintf(stderr, "%s: round %d: propose %.0f/%.0f save %.0f/%.0f load %.0f/%.0f ms, number %s\n",
                          qPrintable(name), round, pw, pr, sw, sr, lw, lr, qPrintable(number));
    if (!ok || round == 0) continue;
    propRaw.push_back(pr);
    propWin.push_back(pw);
    saveRaw.push_back(sr);
    saveWin.push_back(sw);
    loadRaw.push_back(lr);
    loadWin.push_back(lw);
  }
  if (!ok || seam.reports > 0) {
    std::fprintf(stderr, "%s: the receipt paths did not complete\n", qPrintable(name));
    return false;
  }
  using Bench::median;
  bool met = Bench::report(name, "receipt: propose 300 products", median(propWin), median(propRaw), kAllowed);
  met = Bench::report(name, "receipt: save 200 lines", median(saveWin), median(saveRaw), kAllowed) && met;
  met = Bench::report(name, "receipt: load 200 lines", median(loadWin), median(loadRaw), kAllowed) && met;
  return met;
}

}  // namespace

int main(int argc, char** argv) {
  TradeBench::Program p;
  p.name = "bench_instock";
  p.title = "goods receipt window against its statements (allowed 3x)";
  p.defaults.years = {1};
  p.defaults.rounds = 1;  // each database measured once, its figures the median of its runs
  p.runAll = [](const TradeBench::Options& o) {
    bool ok = true;
    for (const QString& engine : Bench::engines()) {
      if (!o.engine.isEmpty() && engine != o.engine) continue;
      Bench::Scratch db(engine);
      if (!db.ok()) {
        std::fprintf(stderr, "%s: cannot create the database: %s\n", Bench::engineName(engine), qPrintable(db.error()));
        return false;
      }
      Bench::signIn();
      std::printf("\n%-11s the supplier's demand alone\n", Bench::engineName(engine));
      ok = benchEngine(engine, false, o.runs) && ok;
    }
    ok = TradeBench::runOnCopies(o, [&](const QString& engine, const TradeFixture::Summary&) {
      return benchEngine(engine, true, o.runs);
    }) && ok;
    if (Bench::postgresAddress().isEmpty()) std::printf("PostgreSQL  not measured (ORVELLA_TEST_PG is not set)\n");
    return ok;
  };
  return TradeBench::main(argc, argv, p);
}
