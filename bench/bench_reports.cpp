// The settlement inquiries and reports over one and three years of a wholesaler's trade (the
// trade generator's databases, kept in its cache):
//   month-end: the receivables and the payables detail of all partners for the last whole
//     month, filled into the window with its totals row; its grid statement against its bare
//     statement (the same tables joined by date, without names, FORMAT or rounding), bound 2
//     times; the window at three years within 1.3 times one year;
//   the payables detail over all suppliers and the whole history, filled into its grid with
//     its totals row, against its statement read bare; bound 3 times;
//   the company stock report over every product, against its statement read bare (bound 3
//     times), and its statement against the product table read in the same order with as many
//     columns (bound 3 times); at three years within 1.3 times its time at one year;
//   the goods receipt's proposal of a supplier of the trade (a new receipt, the supplier
//     typed): at three years within 1.3 times one year;
//   the demand analysis of a supplier with 300 ordered products, with its customer texts,
//     against its statements read bare (the demand and one customer statement per product);
//     bound 2 times.
// Each figure is the median of several runs; the lengths are measured in turn, round after
// round. SQLite always; PostgreSQL as well when ORVELLA_TEST_PG names a server. Exits with 1
// when a bound is not met or a path did not do its work.
//
//   bench_reports [--scale F] [--years 1,3] [--runs N] [--rounds N] [--cache DIR] [--engine sqlite|postgresql]
//
// --scale takes a share of the daily volume (1: about 200 orders a day); 0.05 by default.
#include <QLineEdit>
#include <QMap>
#include <QRadioButton>
#include <QSqlQuery>
#include <cstdio>

#include "BenchHarness.h"
#include "TradeBench.h"
#include "TradeFixture.h"
#include "data/database/modConn.h"
#include "data/database/modDB.h"
#include "uikit/platform/FlexGrid.h"
#include "windows/documents/stock/frmOR_InStock.h"
#include "windows/reports/frmPB_CustomerOutOrder.h"
#include "windows/reports/frmPB_SupplierInStock.h"
#include "windows/reports/frmRP_StockCompany.h"
#include "windows/reports/frmRP_SupplierInCustomerOrder.h"

namespace {

int gRuns = 5;

// A window's refresh, failing when it found nothing or something was reported.
bool refreshed(ReportForm& w, Bench::Seam& seam, int atLeast = 1) {
  const int before = seam.complaints();
  w.subRefresh();
  return seam.complaints() == before && w.recordCount() >= atLeast;
}

// The month-end of one side: the detail of all partners for the month, as the window shows
// it and as its statement reads; and the bare statement: the same tables joined by date (the
// headers, their lines, the unit, the partner and the product), without names, FORMAT or
// rounding.
void monthEnd(SettlementInquiry& w, const QString& what, const QString& head, const QString& lines,
              const QString& partner, const QString& value, const QDate& from, const QDate& to, Bench::Seam& seam,
              TradeBench::Figures& f, bool& ok) {
  w.txtDate1->setText(from.toString("yyyy/MM/dd"));
  w.txtDate2->setText(to.toString("yyyy/MM/dd"));
  w.ssoQueryDetail->setChecked(true);
  modConn::Params params;
  const QString sql = w.gridStatement(params);
  const QString bare = QStringLiteral("SELECT H.OrderID, H.OrderDate, D.ProductID, D.MeasurementUnitID, D.%3, D.Qty "
                                      "FROM %1 AS H INNER JOIN %2 AS D ON D.OrderID = H.OrderID "
                                      "INNER JOIN BC_MeasurementUnit AS MU ON MU.MeasurementUnitID = D.MeasurementUnitID "
                                      "INNER JOIN %4 AS S ON S.%5 = H.%5 "
                                      "INNER JOIN BF_Product AS P ON P.ProductID = D.ProductID "
                                      "WHERE H.Active = 1 AND H.OrderDate >= ? AND H.OrderDate < ? "
                                      "ORDER BY H.OrderID, D.ItemNo")
                           .arg(head, lines, value, partner.section(u'.', 0, 0), partner.section(u'.', 1, 1));
  const int expected = Bench::readAll(bare, {from, to.addDays(1)});
  if (expected <= 0) ok = false;
  f.put(what + " month, all", Bench::medianMs(gRuns, [&] { return refreshed(w, seam, expected); }, &ok), &ok);
  f.put("  " + what + " month statement", Bench::medianMs(gRuns, [&] {
          return Bench::readAll(sql, params) == expected;
        }, &ok), &ok);
  f.put("  " + what + " month bare", Bench::medianMs(gRuns, [&] {
          return Bench::readAll(bare, {from, to.addDays(1)}) == expected;
        }, &ok), &ok);
}

bool measure(const QString& engine, const TradeFixture::Summary& s, TradeBench::Figures& f) {
  Bench::Seam seam;
  const QString name = Bench::engineName(engine);
  bool ok = true;
  const int products = int(modDB::GetScalarLong("SELECT COUNT(*) FROM BF_Product"));

  // Month-end: the last whole month of the trade, every partner.
  {
    const QDate to = QDate(s.last.year(), s.last.month(), 1).addDays(-1);
    const QDate from(to.year(), to.month(), 1);
    {
      frmPB_CustomerOutOrder w;
      monthEnd(w, "receivables", "OR_HeadOutOrder", "OR_DetailOutOrder", "BF_Customer.CustomerID", "Price", from, to,
               seam, f, ok);
    }
    {
      frmPB_SupplierInStock w;
      monthEnd(w, "payables", "OR_HeadInStock", "OR_DetailInStock", "BF_Supplier.SupplierID", "Cost", from, to, seam,
               f, ok);
    }
  }

  // The payables detail: every supplier, the whole history.
  {
    frmPB_SupplierInStock w;
    w.txtDate1->setText(s.first.toString("yyyy/MM/dd"));
    w.txtDate2->setText(s.last.toString("yyyy/MM/dd"));
    w.ssoQueryDetail->setChecked(true);
    modConn::Params params;
    const QString sql = w.gridStatement(params);
    const int lines = int(s.receiptLines);
    f.put("payables detail", Bench::medianMs(gRuns, [&] { return refreshed(w, seam, lines / 2); }, &ok), &ok);
    f.put("  payables statement bare", Bench::medianMs(gRuns, [&] { return Bench::readAll(sql, params) > 0; }, &ok),
          &ok);
    std::printf("%-11s payables detail: %d lines\n", qPrintable(name), w.recordCount());
  }
  // The stock report; its statement against the product table read in the same order.
  {
    frmRP_StockCompany w;
    modConn::Params params;
    const QString sql = w.gridStatement(params);
    f.put("stock report", Bench::medianMs(gRuns, [&] { return refreshed(w, seam, products); }, &ok), &ok);
    f.put("  stock statement bare",
          Bench::medianMs(gRuns, [&] { return Bench::readAll(sql, params) == products; }, &ok), &ok);
    // The product table read in the same order, as many columns as the report: what reading
    // the rows costs the client alike, so that what is compared is the statement's own work.
    f.put("  product table", Bench::medianMs(gRuns, [&] {
            return Bench::readAll(QStringLiteral(
                       "SELECT P.ProductName, P.ProductID, P.SupplierID, P.MeasurementUnitID, P.Cost, P.Price, "
                       "P.Cost, P.Price, P.Cost, P.ProductName, P.Price, P.Cost, P.SupplierID, P.SupplierID, "
                       "P.ProductCategoryID, P.ProductCategoryID FROM BF_Product AS P ORDER BY P.ProductID")) == products;
          }, &ok), &ok);
  }
  // The goods receipt's proposal of a supplier of the trade: its open demand is that of the
  // trade's last day.
  {
    const QString supplier = TradeFixture::supplierID(1);
    const int demanded = int(modDB::GetScalarLong(
        "SELECT COUNT(*) FROM V_CustomerOrderInSupplierPrdtGroup WHERE SupplierID = ? AND OrdQty > 0", {supplier}));
    if (demanded <= 0) ok = false;
    frmOR_InStock w;
    w.show();
    f.put("receipt proposal", Bench::medianMs(gRuns, [&] {
            if (!w.subFormAddNew()) return false;
            w.txtSupplierID->setText(supplier);
            const bool proposed = w.flxMain->TextMatrix(2 + demanded - 1, 0).size() > 0 &&
                                  w.flxMain->TextMatrix(2 + demanded, 0).isEmpty();
            w.subFormCancel();
            return proposed;
          }, &ok), &ok);
  }
  // The demand analysis of a supplier with 300 ordered products: the trade's open orders are
  // those of its last day, so 300 of the products are given to one supplier and two customers
  // order each of them, inside a transaction that is rolled back afterwards.
  {
    const QString supplier = TradeFixture::supplierID(1);
    modConn::Guard guard;
    modConn::OpenConnection();
    modConn::BeginTrans();
    const QString products300 = QStringLiteral("SELECT ProductID, MeasurementUnitID, "
                                               "ROW_NUMBER() OVER (ORDER BY ProductID) AS ItemNo FROM BF_Product "
                                               "ORDER BY ProductID LIMIT 300");
    modConn::ExecuteSQL(QStringLiteral("UPDATE BF_Product SET SupplierID = ? WHERE ProductID IN "
                                       "(SELECT ProductID FROM BF_Product ORDER BY ProductID LIMIT 300)"),
                        {supplier});
    for (int k = 1; k <= 2; ++k) {
      const QString order = QStringLiteral("ZB%1").arg(k, 10, 10, QLatin1Char('0'));
      modConn::ExecuteSQL(QStringLiteral("INSERT INTO OR_HeadCustomerOrder (OrderID, OrderDate, CustomerID, Active, "
                                         "IsCompleteOutOrder) VALUES (?, ?, ?, 1, 0)"),
                          {order, s.last, TradeFixture::customerID(k)});
      modConn::ExecuteSQL(QStringLiteral("INSERT INTO OR_DetailCustomerOrder (OrderID, ItemNo, ProductID, "
                                         "MeasurementUnitID, Qty) SELECT ?, P.ItemNo, P.ProductID, P.MeasurementUnitID, "
                                         "P.ItemNo % 7 + 1 FROM (") + products300 + QStringLiteral(") AS P"),
                          {order});
    }
    frmRP_SupplierInCustomerOrder w;
    w.txtSupplierID->setText(supplier);
    modConn::Params params;
    const QString sql = w.gridStatement(params);
    QStringList products;
    QSqlQuery& q = modConn::Run(sql, params);
    while (q.next()) products << q.value(0).toString();
    q.finish();
    std::printf("%-11s demand of %s: %lld ordered products\n", qPrintable(name), qPrintable(supplier),
                qlonglong(products.size()));
    if (products.size() < 300) ok = false;
    f.put("demand analysis", Bench::medianMs(gRuns, [&] { return refreshed(w, seam, int(products.size())); }, &ok),
          &ok);
    const QString customers = frmRP_SupplierInCustomerOrder::customerTextStatement();
    f.put("  demand statements bare", Bench::medianMs(gRuns, [&] {
      bool all = Bench::readAll(sql, params) == products.size();
      return Bench::readAll(customers, {supplier}) > 0 && all;
    }, &ok), &ok);
    modConn::RollbackTrans();
    modConn::CloseConnection();
  }
  if (!ok) std::fprintf(stderr, "%s: a path did not do its work\n", qPrintable(name));
  f.ok = ok;
  return ok;
}

// The reports against their statements read bare.
bool judge(const QString& name, const QString& at, const TradeBench::Figures& f) {
  bool ok = true;
  for (const char* side : {"receivables", "payables"})
    ok = Bench::report(name, QStringLiteral("%1 month statement%2").arg(QLatin1String(side), at),
                       f.ms[QStringLiteral("  %1 month statement").arg(QLatin1String(side))],
                       f.ms[QStringLiteral("  %1 month bare").arg(QLatin1String(side))], 2.0, "bare") && ok;
  ok = Bench::report(name, "payables detail" + at, f.ms["payables detail"], f.ms["  payables statement bare"],
                     3.0, "bare") && ok;
  ok = Bench::report(name, "stock statement" + at, f.ms["  stock statement bare"], f.ms["  product table"], 3.0,
                     "products") && ok;
  ok = Bench::report(name, "stock report" + at, f.ms["stock report"], f.ms["  stock statement bare"], 3.0, "bare") && ok;
  ok = Bench::report(name, "demand analysis" + at, f.ms["demand analysis"], f.ms["  demand statements bare"], 2.0,
                     "bare") && ok;
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  TradeBench::Program p;
  p.name = "bench_reports";
  p.title = "settlement inquiries and reports over a wholesaler's trade";
  p.defaults.trade.scale = 0.05;
  p.configure = [](const TradeBench::Options& o) { gRuns = o.runs; };
  p.measure = measure;
  p.judge = judge;
  p.compared = {"stock report", "receivables month, all", "payables month, all", "receipt proposal"};
  return TradeBench::main(argc, argv, p);
}
