/*
 * Drives the timing programs over the generated trade databases, from command line to exit code.
 * main reads the options and hands them either to the program's own runAll or to run, which opens
 * every length of trade, measures them in turn over several rounds, and reduces the rounds to
 * medians for printing, judging and the comparison of years. runOnCopies is the separate path for
 * programs that write. The figures travel as Figures, whose order list keeps the printing in the
 * order of measuring. The shared connection must be pointed at a database before it is measured,
 * which switchTo does between databases.
 */
#include "TradeBench.h"

#include <QApplication>
#include <cstdio>
#include <vector>

#include "BenchHarness.h"
#include "base/run/RunState.h"
#include "data/database/modConn.h"

namespace TradeBench {

void Figures::put(const QString& what, double v, const bool* pathOk) {
  // A name put twice keeps its first place in the order and takes the newer value.
  if (!ms.contains(what)) order << what;
  ms[what] = v;
  // failed_ keeps this to one line for each Figures: later paths often fail only because an
  // earlier one did.
  if (pathOk && !*pathOk && !failed_) {
    std::fprintf(stderr, "did not do its work: %s\n", qPrintable(what.trimmed()));
    failed_ = true;
  }
}

bool parse(const QStringList& args, const QString& usage, const QStringList& ownKeys, Options* o) {
  // args starts with the program's name, so complete key and value pairs make the count odd; a key
  // without its value makes it even and is refused before anything is read.
  bool good = args.size() % 2 == 1;
  for (int i = 1; good && i + 1 < args.size(); i += 2) {
    const QString& k = args.at(i);
    const QString& v = args.at(i + 1);
    // Text that is no number reads as 0 and is raised to the lower bound, here 0.001, and 1 for
    // the counts below; it is not refused.
    if (k == QLatin1String("--scale")) o->trade.scale = qBound(0.001, v.toDouble(), 1.0);
    else if (k == QLatin1String("--runs")) o->runs = qMax(1, v.toInt());
    else if (k == QLatin1String("--rounds")) o->rounds = qMax(1, v.toInt());
    else if (k == QLatin1String("--cache")) o->trade.cacheDir = v;
    else if (k == QLatin1String("--engine")) o->engine = v;
    else if (k == QLatin1String("--years")) {
      // The given list replaces the default lengths; it does not add to them.
      o->years.clear();
      for (const QString& y : v.split(QLatin1Char(','))) o->years << qMax(1, y.toInt());
    } else if (ownKeys.contains(k)) {
      o->own[k] = v;
    } else {
      // Ends the loop, but pairs read before the unknown key have already changed *o.
      good = false;
    }
  }
  if (!good) std::fprintf(stderr, "usage: %s\n", qPrintable(usage));
  return good;
}

namespace {

// Opens the trade database of the engine by `open` (itself or a copy) and prints its heading.
bool openAndHead(const QString& engine, const TradeFixture::Options& trade, TradeFixture::Summary* summary,
                 decltype(&TradeFixture::open) open) {
  const QString name = Bench::engineName(engine);
  TradeFixture::Summary& s = *summary;
  QString error;
  // open is either TradeFixture::open or openCopy, which share one signature; both leave the
  // shared connection on the database they opened.
  if (!open(engine, Bench::postgresAddress(), trade, &s, &error)) {
    std::fprintf(stderr, "%s: cannot make the trade database: %s\n", qPrintable(name), qPrintable(error));
    return false;
  }
  std::printf("\n%-11s %d year(s): %s, %lld orders (%lld lines), %lld deliveries (%lld lines), %lld receipts "
              "(%lld lines), %lld adjustment lines%s\n",
              qPrintable(name), trade.years, qPrintable(s.name), s.orders, s.orderLines, s.deliveries, s.deliveryLines,
              s.receipts, s.receiptLines, s.adjustmentLines,
              s.fromCache ? "" : qPrintable(QStringLiteral(" (generated in %1 s)").arg(s.seconds, 0, 'f', 1)));
  return true;
}

}  // namespace

bool openDatabase(const QString& engine, const TradeFixture::Options& trade, TradeFixture::Summary* summary) {
  return openAndHead(engine, trade, summary, &TradeFixture::open);
}

bool runOnCopies(const Options& o, const MeasureCopy& measure) {
  bool ok = true;
  TradeFixture::Options trade = o.trade;
  for (const QString& engine : Bench::engines()) {
    if (!o.engine.isEmpty() && engine != o.engine) continue;
    for (int y : o.years) {
      trade.years = y;
      TradeFixture::Summary s;
      if (!openAndHead(engine, trade, &s, &TradeFixture::openCopy)) {
        // One database that cannot be made fails the whole run, yet the others are still measured.
        ok = false;
        continue;
      }
      // Comes after the opening, which resets the shared connection and points it elsewhere.
      Bench::signIn();
      // measure stands before ok so that && cannot skip it after an earlier failure; the same
      // order is used wherever results are gathered here.
      ok = measure(engine, s) && ok;
      TradeFixture::dropCopy();
    }
  }
  return ok;
}

// The connection is let go first, then the globals are set, then it is set up again: the same
// order as in TradeFixture::open.
void switchTo(const TradeFixture::Summary& s) {
  modConn::Reset();
  modSystem::DatabaseName = s.catalog;
  modSystem::ServerIP = s.address;
  modConn::Setup(s.address);
  Bench::signIn();
}

Figures medianOf(const QList<Figures>& rounds) {
  Figures out;
  if (rounds.isEmpty()) return out;
  // The first round decides the names and their order. A figure missing from a later round is the
  // median of the rounds that have it.
  for (const QString& what : rounds.first().order) {
    std::vector<double> v;
    for (const Figures& f : rounds)
      if (f.ms.contains(what)) v.push_back(f.ms.value(what));
    out.put(what, Bench::median(v));
  }
  for (const Figures& f : rounds) out.ok = out.ok && f.ok;
  return out;
}

bool compareYears(const QString& name, const QMap<int, QList<Figures>>& byYears, double allowed,
                  const QStringList& compared) {
  // Only the lengths 1 and 3 are compared; with other lengths there is nothing to judge and the
  // answer is true.
  if (!byYears.contains(1) || !byYears.contains(3)) return true;
  bool ok = true;
  std::printf("%-11s three years against one year (the median of %lld rounds' ratios)\n", qPrintable(name),
              qlonglong(qMin(byYears[1].size(), byYears[3].size())));
  const QList<Figures>& one = byYears[1];
  const QList<Figures>& three = byYears[3];
  const Figures oneMedian = medianOf(one), threeMedian = medianOf(three);
  for (const QString& what : threeMedian.order) {
    if (what.startsWith(QLatin1Char(' ')) || (!compared.isEmpty() && !compared.contains(what))) continue;
    std::vector<double> ratios;
    // Round r of one length is paired with round r of the other, as they ran close together. With
    // 10, 20, 11 ms for one year and 12, 22, 30 for three, the ratios are 1.2, 1.1 and 2.73 and
    // their median is 1.2, where the medians alone (22 against 11) would give 2.0. A round whose
    // one-year figure is zero or missing is left out.
    for (qsizetype r = 0; r < qMin(one.size(), three.size()); ++r)
      if (one[r].ms.value(what) > 0) ratios.push_back(three[r].ms.value(what) / one[r].ms.value(what));
    // Without a single usable ratio 1e9 stands in, so that a figure that was not measured misses
    // its bound.
    ok = Bench::reportRatio(name, what, threeMedian.ms.value(what), oneMedian.ms.value(what),
                            ratios.empty() ? 1e9 : Bench::median(ratios), allowed, "1 year") && ok;
  }
  return ok;
}

bool compareYears(const QString& name, const QMap<int, Figures>& byYears, double allowed, const QStringList& compared) {
  QMap<int, QList<Figures>> rounds;
  for (auto y = byYears.cbegin(); y != byYears.cend(); ++y) rounds[y.key()] << y.value();
  return compareYears(name, rounds, allowed, compared);
}

bool run(const Options& o, const Measure& measure, const Judge& judge, double allowed, const QStringList& compared) {
  bool ok = true;
  TradeFixture::Options trade = o.trade;
  for (const QString& engine : Bench::engines()) {
    if (!o.engine.isEmpty() && engine != o.engine) continue;
    const QString name = Bench::engineName(engine);
    // Every length opened (made when the cache lacks it) before any is measured.
    QMap<int, TradeFixture::Summary> databases;
    // A length that cannot be opened is left out of databases, and with it out of the rounds; a
    // length given twice is measured once.
    for (int y : o.years) {
      trade.years = y;
      TradeFixture::Summary s;
      if (openDatabase(engine, trade, &s)) databases[y] = s;
      else ok = false;
    }
    QMap<int, QList<Figures>> byYears;
    for (int round = 0; round < o.rounds; ++round)
      for (auto d = databases.cbegin(); d != databases.cend(); ++d) {
        // Needed before every measuring, since the round before left the connection on another
        // length.
        switchTo(d.value());
        Figures f;
        ok = measure(engine, d.value(), f) && ok;
        // Kept even when measure failed, so that the rounds of the lengths stay paired by index.
        byYears[d.key()] << f;
      }
    modConn::Reset();
    for (auto y = byYears.cbegin(); y != byYears.cend(); ++y) {
      const Figures f = medianOf(y.value());
      std::printf("%-11s %d year(s), the median of %lld rounds\n", qPrintable(name), y.key(), qlonglong(y.value().size()));
      for (const QString& what : f.order) Bench::figure(name, what, f.ms.value(what));
      if (judge) ok = judge(name, QStringLiteral(" (%1 y)").arg(y.key()), f) && ok;
    }
    ok = compareYears(name, byYears, allowed, compared) && ok;
  }
  return ok;
}

int main(int argc, char** argv, const Program& p) {
  // Qt reads the platform when QApplication is constructed, so it must be set before; a value
  // already in the environment wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  Bench::isolateSettings();
  Options o = p.defaults;
  const QString usage = p.name + QStringLiteral(" [--scale F] [--years 1,3] [--runs N] [--rounds N] [--cache DIR] ") +
                        (p.ownUsage.isEmpty() ? QString() : p.ownUsage + QLatin1Char(' ')) +
                        QStringLiteral("[--engine sqlite|postgresql]");
  // Read from app.arguments(), from which Qt has already taken the options it knows itself.
  if (!parse(app.arguments(), usage, p.ownKeys, &o)) return 2;
  if (p.configure) p.configure(o);
  // Line buffering sends each line out as it is finished, also into a pipe or file, so that it
  // keeps its place among the messages on stderr. It has to be set before the first output to
  // stdout.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::printf("%s, scale %.3f of about 200 orders a day (%s of %d runs, %d rounds)\n", qPrintable(p.title),
              o.trade.scale, qPrintable(p.figureIs), o.runs, o.rounds);
  if (p.runAll) return p.runAll(o) ? 0 : 1;
  return run(o, p.measure, p.judge, p.allowed, p.compared) ? 0 : 1;
}

}  // namespace TradeBench
