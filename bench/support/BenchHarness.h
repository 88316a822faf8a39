#pragma once
// What the timing programs share: the run's engines and databases, a modal seam that never
// waits on a user, the timing loop (a warm-up, then the median of several runs), reading a
// statement's rows as a window does, and the printed line of a figure against its bound.
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <vector>

#include "base/platform/ModalSeam.h"

namespace Bench {

// Nothing waits on a user: dialogs are rejected (or handed to onDialog), messages take their
// first answer, and whatever the windows report is printed and counted, so that a failed path
// is never timed as a fast one.
class Seam : public Modal::Seam {
public:
  Seam();   // installs itself
  ~Seam() override;
  int message(const Modal::Message& m) override;
  int errorReport(const QString& text, int) override;
  int exec(QObject* dialog) override;
  bool busy() const override { return busy_; }
  void setBusy(bool on) override { busy_ = on; }
  int complaints() const { return messages + reports; }
  int messages = 0, reports = 0;
  std::function<int(QObject*)> onDialog;

private:
  bool busy_ = false;
};

// The clerk the windows run for, and the settings of the benchmarks' databases.
void signIn();
// The windows remember their places: kept away from the workstation's own settings.
void isolateSettings();

// "sqlite", and "postgresql" when ORVELLA_TEST_PG names a server.
QStringList engines();
QString postgresAddress();
const char* engineName(const QString& engine);  // "SQLite" / "PostgreSQL"

// A new empty database of the engine from the program's schema, the shared connection pointed
// at it; dropped by the Scratch's end.
class Scratch {
public:
  explicit Scratch(const QString& engine);
  ~Scratch();
  bool ok() const { return ok_; }
  QString error() const { return error_; }

private:
  QString engine_, file_, catalog_;
  bool ok_ = false;
  QString error_;
};

// The time of one run of step in milliseconds; *ok turns false when the step answers false.
double msOf(const std::function<bool()>& step, bool* ok);
// One warm-up run (caches, prepared statements, the first window), then the median of runs.
// *ok turns false when any run answers false.
double medianMs(int runs, const std::function<bool()>& step, bool* ok);
// The least of several runs of a step that times itself (the run least disturbed by the
// machine); a run answering a negative number failed and turns *ok false.
double bestOf(int runs, const std::function<double()>& run, bool* ok = nullptr);
// For steps that time themselves (answering milliseconds, or a negative number on failure).
double medianOf(int runs, const std::function<double()>& run, bool* ok);
// The middle of figures taken elsewhere (0 when there are none).
double median(std::vector<double> figures);

// Runs a statement on the shared connection and reads every value of every row, as a window
// filling its grid does. Answers the rows read, -1 when it failed (printed).
int readAll(const QString& sql, const QVariantList& params = {});

// Prints "engine  what  baseline  measured  ratio  (met / NOT met)"; answers whether
// measured <= allowed * baseline.
bool report(const QString& engine, const QString& what, double measured, double baseline, double allowed,
            const QString& baselineName = QStringLiteral("raw"));
// The same line for a ratio found elsewhere (the median of several rounds' ratios), printed
// beside the two figures it stands for.
bool reportRatio(const QString& engine, const QString& what, double measured, double baseline, double ratio,
                 double allowed, const QString& baselineName);
// Prints a figure without a bound.
void figure(const QString& engine, const QString& what, double ms, const QString& note = QString());

}  // namespace Bench
