#pragma once
// The one reporter of unexpected errors and the step runner that acts on its answer.
#include <QString>
#include <exception>
#include <functional>

#include "core/database/DbError.h"

namespace modSystem {

constexpr int ErrReturnExit = 3;
constexpr int ErrReturnRetry = 4;
constexpr int ErrReturnIgnore = 5;

// What the user is told of a fault the engine's code names, in the system's own words
// (empty for any other error).
QString FaultMessage(const DbError& err);
// The first line of a report that carries such a message, before the message itself.
extern const QString kFaultLine;

// The report text: the fault's message (when the engine's code names one), the error's
// number, description and source (when an error is given), then the caller's context text
// unchanged. The description keeps the engine's own text for the details.
QString ComposeErrorReport(const DbError* err, const QString& contextText);
// Shows the error dialog and answers the user's choice. Inside a transaction the dialog's
// default is to leave, so a save is never carried on past a failure by a stray Enter.
int ShowErrorReport(const DbError* err, const QString& contextText);

// Any exception as the error the report shows.
DbError ToReportedError(const std::exception& e);

}  // namespace modSystem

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

// The padded form of a window procedure's context text.
QString PaddedContext(const QString& procedure);
