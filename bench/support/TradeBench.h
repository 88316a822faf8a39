#pragma once
// The frame of the benchmarks over the trade generator's databases: the command line they
// share, and the run over the engines and the lengths of trade: each database opened (made
// when the cache lacks it), the clerk signed in, a heading printed, the benchmark's figures
// measured and printed, and at the end three years compared with one year.
//
//   bench_x [--scale F] [--years 1,3] [--runs N] [--rounds N] [--cache DIR] [--engine sqlite|postgresql]
//           [own keys]
//
// The lengths are measured in turn, round after round, in one run: a figure of a database is
// the median of its rounds, and three years against one year is the median of the rounds'
// ratios, so that a disturbance of the machine falls on both alike.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

#include "TradeFixture.h"

namespace TradeBench {

// A benchmark's figures of one database, in the order measured.
struct Figures {
  QMap<QString, double> ms;
  QStringList order;
  bool ok = true;
  // Records a figure; the first path that did not do its work (*pathOk false) is named.
  void put(const QString& what, double v, const bool* pathOk = nullptr);

private:
  bool failed_ = false;
};

struct Options {
  TradeFixture::Options trade;
  QList<int> years{1, 3};
  int runs = 5;
  int rounds = 3;                // each database measured this often, in turn with the others
  QString engine;                // only this engine, when given
  QMap<QString, QString> own;    // the program's own keys ("--only") and their values
};

// Reads the shared keys and the program's own (ownKeys, e.g. {"--only"}) into *options, whose
// defaults stand for what is not given. Prints the usage and answers false on anything else.
bool parse(const QStringList& args, const QString& usage, const QStringList& ownKeys, Options* options);

// Opens the trade database of the engine and the options' length (made when the cache lacks
// it), prints its heading line and fills in *summary; false (printed) when it cannot.
bool openDatabase(const QString& engine, const TradeFixture::Options& trade, TradeFixture::Summary* summary);
// Points the program's connection at a database opened before and signs the clerk in.
void switchTo(const TradeFixture::Summary& summary);

// For the benchmarks that write: each engine of the options and each of its lengths in a
// throw-away copy of the trade database (TradeFixture::openCopy), the clerk signed in and its
// heading printed, measured by `measure`, the copy dropped after. Answers whether every copy
// was made and every measuring passed.
using MeasureCopy = std::function<bool(const QString& engine, const TradeFixture::Summary& summary)>;
bool runOnCopies(const Options& options, const MeasureCopy& measure);

// Prints, for one engine, each figure not indented (figures named with leading blanks are
// baselines) at three years against one year within `allowed` times, or only the figures
// named in `compared` when it is not empty. Answers whether all were within; nothing to
// compare without both lengths. byYears holds a database's figures of each round; the ratio
// judged is the median of the rounds' ratios.
bool compareYears(const QString& engineName, const QMap<int, QList<Figures>>& byYears, double allowed = 1.3,
                  const QStringList& compared = {});
// The same for a single round of each length.
bool compareYears(const QString& engineName, const QMap<int, Figures>& byYears, double allowed = 1.3,
                  const QStringList& compared = {});
// The figures of several rounds as one: each figure the median of its rounds; ok when every
// round's was.
Figures medianOf(const QList<Figures>& rounds);

// One database's measuring: answers false when a path did not do its work.
using Measure = std::function<bool(const QString& engine, const TradeFixture::Summary& summary, Figures& f)>;
// One database's own bounds, judged on its printed figures (Bench::report): answers whether
// they were met.
using Judge = std::function<bool(const QString& engineName, const QString& at, const Figures& f)>;

// Measures every database of the options (each engine; its lengths in turn, round after
// round), prints each figure (the median of its rounds) and judges them (`at` is " (N y)");
// then, per engine, each figure not indented (figures named with leading blanks are
// baselines) at three years against one year within `allowed` times (the median of the
// rounds' ratios), or only the figures named in `compared` when it is not empty. Answers
// whether every measuring and every bound passed.
bool run(const Options& options, const Measure& measure, const Judge& judge = {}, double allowed = 1.3,
         const QStringList& compared = {});

// A benchmark program over the trade: what main() needs to know.
struct Program {
  QString name;                 // "bench_stock"
  QString title;                // the first line, before the scale and the runs
  QString figureIs = QStringLiteral("median");  // how a figure comes from its runs
  QStringList ownKeys;          // its own keys ("--only")
  QString ownUsage;             // and how they are written ("[--only windows|stock]")
  Options defaults;
  std::function<void(const Options&)> configure;  // takes the read options before the run
  Measure measure;
  Judge judge;
  double allowed = 1.3;
  QStringList compared;
  // Instead of the run above: the program's own run over the options' databases.
  std::function<bool(const Options&)> runAll;
};
// The whole program: offscreen windows, private settings, the command line, the run. Answers
// the exit code (0 all met, 1 a bound not met or a path failed, 2 a bad command line).
int main(int argc, char** argv, const Program& program);

}  // namespace TradeBench
