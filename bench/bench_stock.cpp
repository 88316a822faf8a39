// The statements that read stock, and the windows that list documents, over one and three
// years of a wholesaler's trade (the trade generator's databases, kept in its cache):
//   taking a 20-line customer order into a new delivery (LoadCustomerOrderItems), against the
//     same lines read without stock;
//   loading a saved 20-line delivery (FormLoadRecord), against its header and lines read
//     without stock;
//   the stock of one product (GetProductStockQty);
//   the stock view over all products, against reading the product table alone;
//   the product list of a new stock adjustment (every active product with its stock);
//   the Find picker of the customer orders, the open-order picker of a customer and the
//     delivery's customer picker;
//   opening the customer order window and the delivery window.
// Each figure is the median of several runs; then each figure at three years against one
// year. Bounds: three years within 1.3 times one year; taking an order and loading a delivery
// within 3 times their lines without stock; the stock view within 3 times the product table.
// SQLite always; PostgreSQL as well when ORVELLA_TEST_PG names a server. Exits with 1 when a
// bound is not met or a path did not do its work.
//
//   bench_stock [--scale F] [--years 1,3] [--runs N] [--cache DIR] [--only windows|stock]
//               [--engine sqlite|postgresql]
//
// --scale takes a share of the daily volume (1: about 200 orders a day); --engine measures
// one engine only.
#include <QCoreApplication>
#include <QLineEdit>
#include <QMap>
#include <cstdio>

#include "BenchHarness.h"
#include "TradeBench.h"
#include "TradeFixture.h"
#include "data/database/modConn.h"
#include "data/database/modDB.h"
#include "uikit/platform/FlexGrid.h"
#include "domain/lookups/DomainLookups.h"
#include "uikit/pickers/frmAP_ModSelectRecord.h"
#include "domain/documents/customer/CustomerOrder.h"
#include "domain/documents/customer/OutOrder.h"
#include "windows/documents/customer/frmOR_CustomerOrder.h"
#include "windows/documents/customer/frmOR_OutOrder.h"

namespace {

int gRuns = 5;
// "windows": only the windows and pickers (the stock statements can take minutes each on a
// large history); "stock": only the stock statements; empty: both.
QString gOnly;

// A statement of the program without its stock: the stock column empty. Empty when the
// statement no longer reads the stock the way this expects (one product's row of the view).
QString withoutStock(const QString& sql, const QString& factor) {
  const QString stockColumn =
      QStringLiteral("GetFinalQty((SELECT PS.StockQty FROM VSM_ProductStock AS PS WHERE PS.ProductID = D.ProductID) "
                     "* COALESCE(%1.TransformFactor, 1), D.MeasurementUnitID) AS 存量")
          .arg(factor);
  const qsizetype column = sql.indexOf(stockColumn);
  if (column < 0) return QString();
  QString out = sql;
  return out.replace(column, stockColumn.size(), QStringLiteral("'' AS 存量"));
}

// The lines of a customer order as the delivery takes them, without their stock.
QString orderLinesWithoutStock() { return withoutStock(OutOrder::OrderLinesSql(), QStringLiteral("MFS")); }

// A saved delivery's lines without their stock.
QString deliveryLinesWithoutStock() { return withoutStock(OutOrder::LinesSql(), QStringLiteral("MTS")); }

// The company's stock, every product, as the stock report reads it (the stock's text kept by
// the view).
const QString kStockView = QStringLiteral(
    "SELECT PS.ProductID, PS.ProductName, PS.StockQtyText AS 存量, "
    "PS.FinalMeasurementUnitName, PS.FinalCost, PS.FinalPrice FROM VSM_ProductStock AS PS ORDER BY PS.ProductID");
const QString kStockViewNumbers = QStringLiteral(
    "SELECT PS.ProductID, PS.ProductName, PS.StockQty, PS.FinalMeasurementUnitName, PS.FinalCost, PS.FinalPrice "
    "FROM VSM_ProductStock AS PS ORDER BY PS.ProductID");
const QString kProductTable = QStringLiteral(
    "SELECT P.ProductID, P.ProductName, P.MeasurementUnitID, P.Cost, P.Price FROM BF_Product AS P ORDER BY P.ProductID");

// A new stock adjustment's lines: every active product with its stock.
const QString kAdjustmentProducts = QStringLiteral(
    "SELECT P.ProductID, P.ProductName, PS.FinalMeasurementUnitName, PS.FinalMeasurementUnitID, P.Price, "
    "GetFinalQty(COALESCE(PS.StockQty, 0), PS.FinalMeasurementUnitID) AS 目前存量, 0 AS 單據盤點量, '' AS 調整量, "
    "GetFinalQty(PS.StockQty, PS.FinalMeasurementUnitID) AS 調整後存量, '' AS 備註 "
    "FROM BF_Product AS P INNER JOIN VSM_ProductStock AS PS ON PS.ProductID = P.ProductID "
    "WHERE P.InActive = 0 OR P.InActive IS NULL ORDER BY P.SortOrder, P.SupplierID, P.ProductName, P.ProductID");

// An open customer order (or a delivery) of about 20 lines, of the last days of trade.
QString pickDocument(const QString& sql) { return modDB::GetScalarString(sql); }

bool measure(const QString& engine, const TradeFixture::Summary&, TradeBench::Figures& f) {
  Bench::Seam seam;
  const QString name = Bench::engineName(engine);
  bool ok = true;
  const QString order = pickDocument(
      "SELECT H.OrderID FROM OR_HeadCustomerOrder AS H WHERE H.Active = 1 AND COALESCE(H.IsCompleteOutOrder, 0) = 0 "
      "ORDER BY ABS((SELECT COUNT(*) FROM OR_DetailCustomerOrder AS D WHERE D.OrderID = H.OrderID) - 20), H.OrderID "
      "LIMIT 1");
  const QString customer = modDB::GetScalarString(OutOrder::OrderCustomerSql(), {order});
  const QString delivery = pickDocument(
      "SELECT H.OrderID FROM OR_HeadOutOrder AS H WHERE H.Active = 1 AND H.OrderDate >= '2026-11-01' AND "
      "(SELECT COUNT(*) FROM OR_DetailOutOrder AS D WHERE D.OrderID = H.OrderID) = 20 ORDER BY H.OrderID LIMIT 1");
  const QString product = TradeFixture::productID(1234);
  if (orderLinesWithoutStock().isEmpty() || deliveryLinesWithoutStock().isEmpty()) {
    std::fprintf(stderr, "the delivery's statements no longer read the stock as this benchmark expects\n");
    return false;
  }
  if (order.isEmpty() || delivery.isEmpty()) {
    std::fprintf(stderr, "%s: no open order or no 20-line delivery in the trade\n", qPrintable(name));
    return false;
  }
  const int orderLines = int(modDB::GetScalarLong("SELECT COUNT(*) FROM OR_DetailCustomerOrder WHERE OrderID = ?", {order}));
  std::printf("%-11s order %s (%d lines) of %s, delivery %s, product %s\n", qPrintable(name), qPrintable(order),
              orderLines, qPrintable(customer), qPrintable(delivery), qPrintable(product));
  // What the catalogue holds: a database brought up from elsewhere may have withdrawn products.
  const int products = int(modDB::GetScalarLong("SELECT COUNT(*) FROM BF_Product"));
  const int customers = int(modDB::GetScalarLong("SELECT COUNT(*) FROM BF_Customer"));
  const int activeProducts =
      int(modDB::GetScalarLong("SELECT COUNT(*) FROM BF_Product WHERE InActive = 0 OR InActive IS NULL"));
  std::printf("%-11s %d products, %d of them active\n", qPrintable(name), products, activeProducts);
  const int complaints = seam.complaints();

  const bool windows = gOnly != QLatin1String("stock"), stock = gOnly != QLatin1String("windows");
  // Opening the windows: constructing and showing them (the list and the first document).
  if (windows) f.put("open customer order window", Bench::medianMs(gRuns, [] {
          frmOR_CustomerOrder w;
          w.show();
          QCoreApplication::processEvents();
          return !w.CurrentOrderID().isEmpty() && w.DocumentCount() > 0;
        }, &ok), &ok);
  // The delivery window opens on its first delivery, whose lines show their stock.
  if (stock) f.put("open delivery window", Bench::medianMs(gRuns, [] {
          frmOR_OutOrder w;
          w.show();
          QCoreApplication::processEvents();
          return !w.CurrentOrderID().isEmpty() && w.DocumentCount() > 0;
        }, &ok), &ok);

  if (stock) {
    frmOR_OutOrder w;
    w.show();
    QCoreApplication::processEvents();
    // A new delivery: the customer picker is cancelled by the seam, the customer and the order
    // are then put in their boxes as the pickers would leave them.
    w.subFormAddNew();
    w.txtCustomerID->setText(customer);
    w.txtCustomerOrderID->setText(order);
    if (!w.IsAddNew()) ok = false;
    f.put("take order into delivery", Bench::medianMs(gRuns, [&] {
            w.LoadCustomerOrderItems(order);
            int lines = 0;
            for (int r = w.flxMain->FixedRows(); r < w.flxMain->Rows(); ++r)
              if (!w.flxMain->TextMatrix(r, 0).isEmpty()) ++lines;
            return lines == orderLines;
          }, &ok), &ok);
    f.put("  order lines without stock", Bench::medianMs(gRuns, [&] {
            return Bench::readAll(orderLinesWithoutStock(), {order}) == orderLines;
          }, &ok), &ok);
    f.put("  order lines with stock", Bench::medianMs(gRuns, [&] {
            return Bench::readAll(OutOrder::OrderLinesSql(), {order}) == orderLines;
          }, &ok), &ok);
    w.subFormCancel();
  }
  if (stock) {
    frmOR_OutOrder w;
    w.show();
    QCoreApplication::processEvents();
    f.put("load delivery", Bench::medianMs(gRuns, [&] { return w.FormLoadRecord(delivery); }, &ok), &ok);
    f.put("  delivery without stock", Bench::medianMs(gRuns, [&] {
            return Bench::readAll(QStringLiteral("SELECT * FROM OR_HeadOutOrder WHERE OrderID = ?"), {delivery}) == 1 &&
                   Bench::readAll(deliveryLinesWithoutStock(), {delivery}) == 20;
          }, &ok), &ok);
    // The same two statements with the stock: what the stock adds; the rest of loading is
    // the window's own work (its other statements, the grid).
    f.put("  delivery with stock", Bench::medianMs(gRuns, [&] {
            return Bench::readAll(QStringLiteral("SELECT * FROM OR_HeadOutOrder WHERE OrderID = ?"), {delivery}) == 1 &&
                   Bench::readAll(OutOrder::LinesSql(), {delivery}) == 20;
          }, &ok), &ok);
  }
  if (stock) f.put("stock of one product", Bench::medianMs(gRuns, [&] {
          return !modDB_ZORIV::GetProductStockQty(product, 5).isEmpty();
        }, &ok), &ok);
  if (stock) f.put("stock view, all products", Bench::medianMs(gRuns, [&] {
          return Bench::readAll(kStockView) == products;
        }, &ok), &ok);
  if (stock) f.put("  the product table alone", Bench::medianMs(gRuns, [&] {
          return Bench::readAll(kProductTable) == products;
        }, &ok), &ok);
  // The view's own part: the same columns with the stock as a number instead of its text.
  if (stock) f.put("  the view without quantity text", Bench::medianMs(gRuns, [&] {
          return Bench::readAll(kStockViewNumbers) == products;
        }, &ok), &ok);
  if (stock) f.put("new adjustment's product list", Bench::medianMs(gRuns, [&] {
          return Bench::readAll(kAdjustmentProducts) == activeProducts;
        }, &ok), &ok);
  if (windows) f.put("Find picker of customer orders", Bench::medianMs(gRuns, [] {
          frmAP_ModSelectRecord picker;
          picker.setSelectCommandText(CustomerOrder::FindSql());
          picker.setCountCommandText(CustomerOrder::FindCountSql());
          picker.Show();
          const bool filled = picker.flxMain->Rows() > picker.flxMain->FixedRows();
          picker.Dispose();
          return filled;
        }, &ok), &ok);
  if (windows) f.put("open-order picker", Bench::medianMs(gRuns, [&] {
          return Bench::readAll(OutOrder::OpenOrdersSql(), {customer}) > 0;
        }, &ok), &ok);
  if (windows) f.put("delivery's customer picker", Bench::medianMs(gRuns, [&] {
          return Bench::readAll(OutOrder::CustomerPickerSql()) == customers;
        }, &ok), &ok);
  if (seam.complaints() != complaints) ok = false;
  if (!ok) std::fprintf(stderr, "%s: a path did not do its work\n", qPrintable(name));
  f.ok = ok;
  return ok;
}

// The bounds of one database: the stock's share of taking an order and loading a delivery,
// and the stock view against the product table.
bool judge(const QString& name, const QString& at, const TradeBench::Figures& f) {
  if (!f.ms.contains("load delivery")) return true;
  bool ok = Bench::report(name, "take order into delivery" + at, f.ms["take order into delivery"],
                          f.ms["  order lines without stock"], 3.0, "no stock");
  ok = Bench::report(name, "load delivery" + at, f.ms["load delivery"], f.ms["  delivery without stock"], 3.0,
                     "no stock") && ok;
  ok = Bench::report(name, "stock view, all products" + at, f.ms["stock view, all products"],
                     f.ms["  the product table alone"], 3.0, "products") && ok;
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  TradeBench::Program p;
  p.name = "bench_stock";
  p.title = "stock and document lists over a wholesaler's trade";
  p.ownKeys = {"--only"};
  p.ownUsage = "[--only windows|stock]";
  p.configure = [](const TradeBench::Options& o) {
    gRuns = o.runs;
    gOnly = o.own.value("--only");
  };
  p.measure = measure;
  p.judge = judge;
  return TradeBench::main(argc, argv, p);
}
