// Every window of the menu opened on a wholesaler's trade of one and of three years, as a clerk
// opens it: constructed, shown and painted (a document window shows its list and its first
// document, a master-data window its list and first record, a report its empty grid and
// criteria). Prints each window's time at each volume and holds three years within 1.3 times
// one year, the windows' promise that opening them does not grow with the history. SQLite
// always; PostgreSQL as well when ORVELLA_TEST_PG holds a server's address.
//
//   bench_windows [--scale F] [--years 1,3] [--runs N] [--cache DIR] [--engine sqlite|postgresql]
#include <QApplication>
#include <QMap>
#include <QWidget>
#include <cstdio>
#include <memory>

#include "core/database/modConn.h"
#include "core/security/Permissions.h"
#include "core/shell/WindowCatalog.h"
#include "BenchHarness.h"
#include "TradeFixture.h"

namespace {

int gRuns = 7;

struct Figures {
  QStringList order;
  QMap<QString, double> ms;
};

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

bool measure(Figures& f) {
  Bench::Seam seam;
  bool ok = true;
  for (const QString& item : windowItems()) {
    const WindowCatalog::Entry entry = WindowCatalog::find(item);
    const int complaints = seam.complaints();
    const double ms = Bench::medianMs(gRuns, [&] {
      std::unique_ptr<QWidget> w(entry.create());
      w->show();
      QCoreApplication::processEvents();
      w->repaint();
      return w->isVisible();
    }, &ok);
    if (seam.complaints() != complaints) {
      std::fprintf(stderr, "%s: the window reported a fault while opening\n", qPrintable(item));
      ok = false;
    }
    f.order << item;
    f.ms[item] = ms;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  Bench::isolateSettings();
  TradeFixture::Options o;
  QList<int> years{1, 3};
  QString onlyEngine;
  const QStringList args = app.arguments();
  for (int i = 1; i + 1 < args.size(); i += 2) {
    const QString& k = args.at(i);
    const QString& v = args.at(i + 1);
    if (k == QLatin1String("--scale")) o.scale = qBound(0.001, v.toDouble(), 1.0);
    else if (k == QLatin1String("--runs")) gRuns = qMax(1, v.toInt());
    else if (k == QLatin1String("--cache")) o.cacheDir = v;
    else if (k == QLatin1String("--engine")) onlyEngine = v;
    else if (k == QLatin1String("--years")) {
      years.clear();
      for (const QString& y : v.split(QLatin1Char(','))) years << qMax(1, y.toInt());
    } else {
      std::fprintf(stderr, "usage: bench_windows [--scale F] [--years 1,3] [--runs N] [--cache DIR] "
                   "[--engine sqlite|postgresql]\n");
      return 2;
    }
  }
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::printf("every window opened over a wholesaler's trade, scale %.3f of about 200 orders a day (median of %d "
              "runs)\n", o.scale, gRuns);
  bool ok = true;
  for (const QString& engine : Bench::engines()) {
    if (!onlyEngine.isEmpty() && engine != onlyEngine) continue;
    const QString name = Bench::engineName(engine);
    QMap<int, Figures> byYears;
    for (int y : years) {
      o.years = y;
      TradeFixture::Summary s;
      QString error;
      if (!TradeFixture::open(engine, Bench::postgresAddress(), o, &s, &error)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(error));
        ok = false;
        continue;
      }
      Bench::signIn();
      std::printf("\n%-11s %d year(s): %s, %lld orders, %lld deliveries, %lld receipts\n", qPrintable(name), y,
                  qPrintable(s.name), s.orders, s.deliveries, s.receipts);
      Figures& f = byYears[y];
      ok = measure(f) && ok;
      for (const QString& what : f.order) Bench::figure(name, what, f.ms.value(what));
      modConn::Reset();
    }
    if (byYears.contains(1) && byYears.contains(3)) {
      std::printf("%-11s three years against one year\n", qPrintable(name));
      for (const QString& what : byYears[3].order)
        ok = Bench::report(name, what, byYears[3].ms.value(what), byYears[1].ms.value(what), 1.3, "1 year") && ok;
    }
  }
  return ok ? 0 : 1;
}
