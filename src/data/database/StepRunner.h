#pragma once
// The step runner of the common error handling and the transaction that runs on it: a failed
// step is reported through the error report, and the user's answer decides what follows.
#include <QString>
#include <functional>

#include "base/errors/ErrorReport.h"

namespace modSystem {
// The error dialog with its default answer by the connection's open transaction.
int ShowErrorReport(const DbError* err, const QString& contextText);
// The connection's notice that no database server (or file) answers at the workstation's
// address: the engine's words, the address and the connection string, titled "開啟資料庫".
void ShowServerNotFound(const DbError& err);
}  // namespace modSystem

// The main window's busy pointer over one statement: set unless someone has set it already,
// back to the default when the statement ends, or earlier by release() before a report shows.
class BusyPointer {
public:
  explicit BusyPointer(bool wanted);
  ~BusyPointer() { release(); }
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;
  void release();

private:
  bool on_ = false;
};

// Runs the steps of one procedure under the common error handling: on an error the
// context text is composed, the report is shown, and the answer decides: retry runs the
// step again, ignore goes on with the next step, leave ends the procedure.
// Inside a transaction no report waits with locks held: a failed step rolls the whole
// transaction back first, and then ends the procedure whatever the answer; retry asks for the
// whole transaction to run again from its start (RunTransaction does), ignore stores nothing.
class StepRunner {
public:
  explicit StepRunner(std::function<QString()> contextText);
  explicit StepRunner(const QString& contextText);

  // Answers true to go on, false to leave the procedure.
  bool operator()(const std::function<void()>& step);
  bool skipped() const { return skipped_; }

private:
  std::function<QString()> context_;
  bool skipped_ = false;
};

// Runs one transaction of a procedure: opens the connection, begins, runs the body's steps
// and commits when the body answers true. A failure rolls everything back before its report
// shows; retry then runs the body again in a new transaction (a session that was lost is
// opened again first). Answers true when the transaction was committed.
bool RunTransaction(const std::function<QString()>& contextText, const std::function<bool(StepRunner&)>& body);
