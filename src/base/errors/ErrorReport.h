#pragma once
// The one reporter of unexpected errors: the report's text and the dialog it shows through the
// modal seam. The step runner that acts on its answer lives with the connection
// (data/database/StepRunner.h).
#include <QString>
#include <exception>

#include "base/errors/DbError.h"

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
// Shows the error dialog through the modal seam and answers the user's choice. Inside a
// transaction the dialog's default is to leave, so a save is never carried on past a failure
// by a stray Enter. (The data layer's form without the flag asks the connection.)
int ShowErrorReport(const DbError* err, const QString& contextText, bool inTransaction);

// Any exception as the error the report shows.
DbError ToReportedError(const std::exception& e);

}  // namespace modSystem

// The padded form of a window procedure's context text.
QString PaddedContext(const QString& procedure);
