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

// The report text: the error's number, description and source (when an error is given),
// then the caller's context text unchanged.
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
// Inside a transaction each step stands on a savepoint, so a failed step is undone before
// it is retried, and a passed-over step makes the transaction's commit fail.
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

// The padded form of a window procedure's context text.
QString PaddedContext(const QString& procedure);
