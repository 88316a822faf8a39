// Every window of the menu opened on a wholesaler's trade of one and of three years, as a clerk
// opens it: constructed, shown and painted (a document window shows its list and its first
// document, a master-data window its list and first record, a report its empty grid and
// criteria). Prints each window's time at each volume (the least of several runs) and holds
// three years within 1.3 times
// one year, the windows' promise that opening them does not grow with the history. SQLite
// always; PostgreSQL as well when ORVELLA_TEST_PG holds a server's address.
//
//   bench_windows [--scale F] [--years 1,3] [--runs N] [--cache DIR] [--engine sqlite|postgresql]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QWidget>
#include <cstdio>
#include <memory>

#include "core/database/modConn.h"
#include "core/security/Permissions.h"
#include "core/shell/WindowCatalog.h"
#include "BenchHarness.h"
#include "TradeBench.h"
#include "TradeFixture.h"

namespace {

int gRuns = 7;

// Each menu item that opens a window, in the menu's order.
QStringList windowItems() {
  QStringList items;
  for (const Permissions::Node& n : Permissions::Nodes())
    if (!n.isGroup() && WindowCatalog::find(n.menu).create) items << n.menu;
  // Open to every clerk, outside the permission tree.
  for (const char* open : {"mnuOR_CustomerQuote", "mnuSU_UnitQtyCalculate"})
    if (WindowCatalog::find(QLatin1String(open)).create) items << QLatin1String(open);
  return items;
}

bool measure(const QString&, const TradeFixture::Summary&, TradeBench::Figures& f) {
  Bench::Seam seam;
  bool ok = true;
  for (const QString& item : windowItems()) {
    const WindowCatalog::Entry entry = WindowCatalog::find(item);
    const int complaints = seam.complaints();
    // The least of the runs: a window takes a few milliseconds, which the other work of a
    // shared machine easily doubles; the least disturbed run is the window's own cost.
    const double ms = Bench::bestOf(gRuns, [&] {
      QElapsedTimer t;
      t.start();
      std::unique_ptr<QWidget> w(entry.create());
      w->show();
      QCoreApplication::processEvents();
      w->repaint();
      const double elapsed = double(t.nsecsElapsed()) / 1e6;
      return w->isVisible() ? elapsed : -1.0;
    }, &ok);
    if (seam.complaints() != complaints) {
      std::fprintf(stderr, "%s: the window reported a fault while opening\n", qPrintable(item));
      ok = false;
    }
    f.put(item, ms);
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  TradeBench::Program p;
  p.name = "bench_windows";
  p.title = "every window opened over a wholesaler's trade";
  p.defaults.runs = gRuns;
  p.configure = [](const TradeBench::Options& o) { gRuns = o.runs; };
  p.measure = measure;
  return TradeBench::main(argc, argv, p);
}
