// The product windows over 5,000 products: the product window opening (its lists, record list
// and first record) against its bare list statement run and read (and, as a figure, less the
// same window opened over no product), and its list refreshed in place against the same
// statement; the price list loading
// against its bare statement; and the price list saving 500 changed rows against the same 500
// raw updates in one transaction. Each figure is the median of several runs. Runs on SQLite,
// and on PostgreSQL when ORVELLA_TEST_PG names a server. Exits with 1 when a figure takes
// more than three times its baseline.
#include <QApplication>
#include <QSqlQuery>
#include <cstdio>

#include "data/database/modConn.h"
#include "uikit/platform/FlexGrid.h"
#include "base/run/RunState.h"
#include "windows/masterdata/partners/frmBF_Product.h"
#include "windows/masterdata/partners/frmBF_ProductPriceList.h"
#include "BenchHarness.h"

namespace {

constexpr int kProducts = 5000;
constexpr int kChanged = 500;
constexpr int kRuns = 7;
constexpr double kAllowed = 3.0;

const QString kProductList =
    QStringLiteral("SELECT ProductID || '：' || ProductName AS ListField, ProductID FROM BF_Product ORDER BY ProductID");

bool fill() {
  if (!modConn::OpenConnection()) return false;
  try {
    modConn::BeginTrans();
    modConn::ExecuteSQL("INSERT INTO BC_MeasurementUnit (MeasurementUnitID, MeasurementUnitName) VALUES (10, '箱')");
    for (int s = 1; s <= 50; ++s)
      modConn::ExecuteSQL("INSERT INTO BF_Supplier (SupplierID, SupplierName) VALUES (?, ?)",
                          {QStringLiteral("S%1").arg(s, 3, 10, QLatin1Char('0')), QStringLiteral("供應商%1").arg(s)});
    for (int c = 1; c <= 10; ++c)
      modConn::ExecuteSQL("INSERT INTO BC_ProductCategory (ProductCategoryID, ProductCategoryName) VALUES (?, ?)",
                          {c, QStringLiteral("類別%1").arg(c)});
    for (int p = 1; p <= kProducts; ++p)
      modConn::ExecuteSQL("INSERT INTO BF_Product (ProductID, ProductName, SupplierID, ProductCategoryID, MeasurementUnitID, "
                          "Price, Cost, SortOrder) VALUES (?, ?, ?, ?, ?, ?, ?, 100)",
                          {QStringLiteral("P%1").arg(p, 3, 10, QLatin1Char('0')), QStringLiteral("品%1").arg(p),
                           QStringLiteral("S%1").arg(p % 50 + 1, 3, 10, QLatin1Char('0')), p % 10 + 1, p % 3 ? 5 : 10,
                           p % 200 + 10, p % 150 + 5});
    modConn::CommitTrans();
  } catch (const std::exception&) {
    modConn::RollbackTrans();
    modConn::CloseConnection();
    return false;
  }
  modConn::CloseConnection();
  return true;
}

double openEmpty() {
  Bench::Seam seam;
  bool ran = true;
  const double ms = Bench::medianMs(kRuns, [] {
    frmBF_Product w;
    w.show();
    QCoreApplication::processEvents();
    return w.recordCount() == 0;
  }, &ran);
  return ran && seam.complaints() == 0 ? ms : -1;
}

bool benchEngine(const char* name, double emptyOpen) {
  Bench::Seam seam;
  bool ok = true;
  bool ran = true;

  const double list = Bench::medianMs(kRuns, [] { return Bench::readAll(kProductList) == kProducts; }, &ran);
  const double opened = Bench::medianMs(kRuns, [] {
    frmBF_Product w;
    w.show();
    QCoreApplication::processEvents();
    return w.recordCount() == kProducts;
  }, &ran);
  ok = Bench::report(name, "product window opens", opened, list, kAllowed, "list statement") && ok;
  // For comparison: the window's own making and showing, which costs the same over no product.
  Bench::figure(name, "product window opens, less its making over no product", opened - emptyOpen);
  {
    // The list alone, read again in the open window.
    frmBF_Product w;
    w.show();
    QCoreApplication::processEvents();
    ok = Bench::report(name, "product list refresh", Bench::medianMs(kRuns, [&] {
      w.subFormListRefresh();
      return w.recordCount() == kProducts;
    }, &ran), list, kAllowed, "list statement") && ok;
  }

  frmBF_ProductPriceList prices;
  prices.show();
  QCoreApplication::processEvents();
  const double bare = Bench::medianMs(kRuns, [] { return Bench::readAll(frmBF_ProductPriceList::listStatement()) == kProducts; }, &ran);
  const double loaded = Bench::medianMs(kRuns, [&] {
    prices.load();
    return prices.rowCount() == kProducts;
  }, &ran);
  ok = Bench::report(name, "price list loads", loaded, bare, kAllowed, "statement") && ok;

  // 500 rows with a new price each run (a run alternates the value so every update changes).
  int round = 0;
  const double saved = Bench::medianMs(kRuns, [&] {
    prices.load();
    ++round;
    FlexGrid* g = prices.flxMain;
    for (int r = 1; r <= kChanged; ++r) {
      g->setTextMatrix(r, frmBF_ProductPriceList::ColNewPrice, QString::number(1000 + round));
      g->setTextMatrix(r, frmBF_ProductPriceList::ColItemActive, QStringLiteral("1"));
    }
    return prices.FormSave();
  }, &ran);
  // The load inside each run is timed too: it is taken off by timing it alone.
  const double reload = Bench::medianMs(kRuns, [&] {
    prices.load();
    return true;
  }, &ran);
  QStringList ids;
  for (int r = 1; r <= kChanged; ++r) ids << prices.flxMain->TextMatrix(r, 0);
  const double raw = Bench::medianMs(kRuns, [&] {
    ++round;
    if (!modConn::OpenConnection()) return false;
    bool good = true;
    try {
      modConn::BeginTrans();
      for (const QString& id : ids)
        modConn::ExecuteSQL("UPDATE BF_Product SET Price = ? WHERE ProductID = ?", {double(1000 + round), id});
      good = modConn::CommitTrans();
    } catch (const std::exception&) {
      modConn::RollbackTrans();
      good = false;
    }
    modConn::CloseConnection();
    return good;
  }, &ran);
  ok = Bench::report(name, "price list saves 500 changed rows", qMax(0.0, saved - reload), raw, kAllowed, "raw updates") && ok;

  if (!ran || seam.complaints() > 0) {
    std::fprintf(stderr, "%s: a timed step failed (%d messages, %d reports)\n", name, seam.messages, seam.reports);
    return false;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  Bench::isolateSettings();
  std::printf("product windows over %d products against their statements (median of %d runs; allowed %.0fx)\n", kProducts,
              kRuns, kAllowed);
  bool ok = true;
  for (const QString& engine : Bench::engines()) {
    const char* name = Bench::engineName(engine);
    Bench::Scratch db(engine);
    if (!db.ok()) {
      std::fprintf(stderr, "%s: cannot create the database: %s\n", name, qPrintable(db.error()));
      return 1;
    }
    Bench::signIn();
    const double emptyOpen = openEmpty();
    if (emptyOpen < 0) {
      std::fprintf(stderr, "%s: the product window does not open over no product\n", name);
      return 1;
    }
    Bench::figure(name, "product window over no product", emptyOpen);
    if (!fill()) {
      std::fprintf(stderr, "%s: cannot fill the products\n", name);
      return 1;
    }
    ok = benchEngine(name, emptyOpen) && ok;
  }
  return ok ? 0 : 1;
}
