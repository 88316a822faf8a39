// Every window of the menu opened on a wholesaler's trade of one and of three years, as a clerk
// opens it: constructed, shown and painted (a document window shows its list and its first
// document, a master-data window its list and first record, a report its empty grid and
// criteria). Each window is opened on the one-year and the three-year database in turn, run
// after run; its time at each volume is the least of its runs. Holds three years within 1.3
// times one year (the median of the runs' ratios), the windows' promise that opening them does
// not grow with the history. SQLite always; PostgreSQL as well when ORVELLA_TEST_PG holds a
// server's address.
//
//   bench_windows [--scale F] [--years 1,3] [--runs N] [--cache DIR] [--engine sqlite|postgresql]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QWidget>
#include <cstdio>
#include <memory>

#include "data/database/modConn.h"
#include "domain/security/Permissions.h"
#include "shell/WindowCatalog.h"
#include "BenchHarness.h"
#include "TradeBench.h"
#include "TradeFixture.h"

namespace {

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

// One opening of a window, in milliseconds (negative when it did not show).
double openOnce(const WindowCatalog::Entry& entry) {
  QElapsedTimer t;
  t.start();
  std::unique_ptr<QWidget> w(entry.create());
  w->show();
  QCoreApplication::processEvents();
  w->repaint();
  const double elapsed = double(t.nsecsElapsed()) / 1e6;
  return w->isVisible() ? elapsed : -1.0;
}

// The databases of an engine are opened first; each window is then opened on each of them in
// turn, run after run, so that what else the machine does falls on every length alike. A
// window's figure is the least of its runs (after an opening that warms the connection).
bool runInterleaved(const TradeBench::Options& o) {
  bool ok = true;
  TradeFixture::Options trade = o.trade;
  for (const QString& engine : Bench::engines()) {
    if (!o.engine.isEmpty() && engine != o.engine) continue;
    const QString name = Bench::engineName(engine);
    QMap<int, TradeFixture::Summary> databases;
    for (int y : o.years) {
      trade.years = y;
      if (!TradeBench::openDatabase(engine, trade, &databases[y])) {
        databases.remove(y);
        ok = false;
      }
    }
    QMap<int, TradeBench::Figures> byYears;
    QMap<int, QList<TradeBench::Figures>> rounds;  // each length's figures of each run
    for (auto db = databases.cbegin(); db != databases.cend(); ++db) rounds[db.key()].resize(o.runs);
    Bench::Seam seam;
    for (const QString& item : windowItems()) {
      const WindowCatalog::Entry entry = WindowCatalog::find(item);
      const int complaints = seam.complaints();
      QMap<int, double> best;
      for (int run = 0; run < o.runs; ++run) {
        for (auto db = databases.cbegin(); db != databases.cend(); ++db) {
          TradeBench::switchTo(db.value());
          openOnce(entry);
          const double ms = openOnce(entry);
          if (ms < 0) ok = false;
          else if (!best.contains(db.key()) || ms < best[db.key()]) best[db.key()] = ms;
          rounds[db.key()][run].put(item, ms);
        }
      }
      if (seam.complaints() != complaints) {
        std::fprintf(stderr, "%s: the window reported a fault while opening\n", qPrintable(item));
        ok = false;
      }
      for (auto b = best.cbegin(); b != best.cend(); ++b) byYears[b.key()].put(item, b.value());
    }
    modConn::Reset();
    for (auto f = byYears.cbegin(); f != byYears.cend(); ++f) {
      std::printf("%-11s %d year(s)\n", qPrintable(name), f.key());
      for (const QString& what : f->order) Bench::figure(name, what, f->ms.value(what));
    }
    ok = TradeBench::compareYears(name, rounds) && ok;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  TradeBench::Program p;
  p.name = "bench_windows";
  p.title = "every window opened over a wholesaler's trade";
  p.defaults.runs = 7;
  p.figureIs = QStringLiteral("least");
  p.runAll = runInterleaved;
  return TradeBench::main(argc, argv, p);
}
