/*
 * Runs benchmark steps against a temporary database and prints their times, with no one at the
 * screen. A Seam answers the dialogs the windows raise, while a Scratch makes a database, signs in
 * and points the shared connection settings at it until it is destroyed. Timings pass through
 * msOf, where a failed step clears the caller's flag, and medianOf and bestOf reduce repeated runs
 * to one figure. A negative time means failure throughout.
 */
#include "BenchHarness.h"

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QSqlError>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "base/errors/DbError.h"
#include "base/run/RunState.h"
#include "data/database/DbSchema.h"
#include "data/database/modConn.h"
#include "support/SignIn.h"

namespace Bench {

// The destructor clears the seam instead of restoring an earlier one, so two must not overlap.
Seam::Seam() { Modal::setSeam(this); }
Seam::~Seam() { Modal::setSeam(nullptr); }

// Ok wins over Yes, and Cancel is the fallback: a message offering Yes and Cancel is answered Yes.
int Seam::message(const Modal::Message& m) {
  ++messages;
  std::fprintf(stderr, "message: %s\n", qPrintable(m.text));
  return (m.buttons & Modal::Ok) ? Modal::Ok : (m.buttons & Modal::Yes) ? Modal::Yes : Modal::Cancel;
}

int Seam::errorReport(const QString& text, int) {
  ++reports;
  std::fprintf(stderr, "error report:\n%s\n", qPrintable(text));
  return 3;
}

// Without a handler the dialog is rejected, so a run never waits for input.
int Seam::exec(QObject* dialog) {
  if (onDialog) return onDialog(dialog);
  if (auto* d = qobject_cast<QDialog*>(dialog)) d->reject();
  return 0;
}

void signIn() {
  RunState::reset();
  SignIn::clerk();
}

// The directory is static because the paths set here must stay valid until the program ends.
void isolateSettings() {
  static QTemporaryDir dir;
  for (auto format : {QSettings::NativeFormat, QSettings::IniFormat}) {
    QSettings::setPath(format, QSettings::SystemScope, dir.filePath("system"));
    QSettings::setPath(format, QSettings::UserScope, dir.filePath("user"));
  }
}

QString postgresAddress() { return qEnvironmentVariable("ORVELLA_TEST_PG"); }

QStringList engines() {
  QStringList e{QStringLiteral("sqlite")};
  if (!postgresAddress().isEmpty()) e << QStringLiteral("postgresql");
  return e;
}

const char* engineName(const QString& engine) { return engine == QLatin1String("sqlite") ? "SQLite" : "PostgreSQL"; }

// The serial separates databases within one process; the process id also keeps apart runs sharing
// a PostgreSQL server. If creation fails, the connection settings stay untouched.
Scratch::Scratch(const QString& engine) : engine_(engine) {
  static QTemporaryDir dir;
  static int serial = 0;
  ++serial;
  modConn::Reset();
  signIn();
  QString address;
  if (engine == QLatin1String("sqlite")) {
    file_ = dir.filePath(QStringLiteral("bench%1.db").arg(serial));
    address = file_;
    catalog_ = QStringLiteral("ZORIV");
  } else {
    address = postgresAddress();
    catalog_ = QStringLiteral("zoriv_bench_%1_%2").arg(QCoreApplication::applicationPid()).arg(serial);
  }
  ok_ = DbSchema::CreateDatabase(address, catalog_, &error_);
  if (!ok_) return;
  modSystem::DatabaseName = catalog_;
  modSystem::ServerIP = address;
  modConn::Setup(address);
}

Scratch::~Scratch() {
  // The connection is let go before its database is dropped or its file removed.
  modConn::Reset();
  QString ignored;
  if (!ok_) return;
  if (file_.isEmpty()) DbSchema::DropDatabase(postgresAddress(), catalog_, &ignored);
  else QFile::remove(file_);
}

// The flag is only ever cleared, so one flag can gather the outcome of many steps.
double msOf(const std::function<bool()>& step, bool* ok) {
  QElapsedTimer t;
  t.start();
  const bool done = step();
  const double ms = t.nsecsElapsed() / 1e6;
  if (!done && ok) *ok = false;
  return ms;
}

double medianOf(int runs, const std::function<double()>& run, bool* ok) {
  // An extra run warms up and is not counted, though its failure is: 7 runs make 8 calls.
  if (run() < 0 && ok) *ok = false;
  std::vector<double> t;
  for (int i = 0; i < runs; ++i) {
    const double ms = run();
    if (ms < 0 && ok) *ok = false;
    t.push_back(ms);
  }
  return median(std::move(t));
}

double median(std::vector<double> figures) {
  std::sort(figures.begin(), figures.end());
  // With an even count this takes the upper middle: of four figures, the third smallest.
  return figures.empty() ? 0 : figures[figures.size() / 2];
}

// Failed runs are left out of the minimum; if none succeeds, 1e300 comes back.
double bestOf(int runs, const std::function<double()>& run, bool* ok) {
  double best = 1e300;
  for (int i = 0; i < runs; ++i) {
    const double ms = run();
    if (ms < 0) {
      if (ok) *ok = false;
      continue;
    }
    best = std::min(best, ms);
  }
  return best;
}

double medianMs(int runs, const std::function<bool()>& step, bool* ok) {
  return medianOf(runs, [&] {
    bool done = true;
    const double ms = msOf(step, &done);
    return done ? ms : -1.0;
  }, ok);
}

int readAll(const QString& sql, const QVariantList& params) {
  modConn::Guard guard;
  if (!modConn::OpenConnection()) return -1;
  try {
    QSqlQuery& q = modConn::Run(sql, params);
    const int cols = q.record().count();
    int n = 0;
    qsizetype seen = 0;
    while (q.next()) {
      ++n;
      // Converting every value makes the baseline pay for fetching whole rows, not just stepping
      // over them.
      for (int c = 0; c < cols; ++c) seen += q.value(c).toString().size();
    }
    q.finish();
    modConn::CloseConnection();
    return seen >= 0 ? n : -1;
  } catch (const DbError& e) {
    std::fprintf(stderr, "statement failed: %s\n%s\n", qPrintable(e.description), qPrintable(sql));
    return -1;
  }
}

bool report(const QString& engine, const QString& what, double measured, double baseline, double allowed,
            const QString& baselineName) {
  // A baseline of zero gives a ratio of 1e9, which misses any ordinary bound; 30 ms against 10 ms
  // gives 3.0 and still meets a bound of 3.
  return reportRatio(engine, what, measured, baseline, baseline > 0 ? measured / baseline : 1e9, allowed,
                     baselineName);
}

bool reportRatio(const QString& engine, const QString& what, double measured, double baseline, double ratio,
                 double allowed, const QString& baselineName) {
  const bool met = ratio <= allowed;
  std::printf("%-11s %-44s %-8s %9.2f ms  measured %9.2f ms  ratio %6.2fx  bound %.1fx (%s)\n", qPrintable(engine),
              qPrintable(what), qPrintable(baselineName), baseline, measured, ratio, allowed, met ? "met" : "NOT met");
  std::fflush(stdout);
  return met;
}

void figure(const QString& engine, const QString& what, double ms, const QString& note) {
  std::printf("%-11s %-44s %9.2f ms  %s\n", qPrintable(engine), qPrintable(what), ms, qPrintable(note));
  std::fflush(stdout);
}

}  // namespace Bench
