#pragma once
// A failure injector: a trigger that makes a statement on a table fail with "refused", on
// the engine of the current test database, until the test lifts it. What the window does
// with a failed statement is then checked on both engines with the same words.
#include <QString>

namespace Failures {

// Makes every `event` ("INSERT", "UPDATE" or "DELETE") on `table` fail for the rows where
// `when` holds (a condition on NEW, or OLD for a delete), until lift(). Several refusals may
// stand at once. Answers false when the trigger could not be made (the caller fails).
bool refuse(const QString& engine, const QString& table, const QString& event, const QString& when = "1 = 1");
// Lets every refused statement through again (the triggers stay, idle).
bool lift();
// The statement that lifts the refusals, for a session of the test's own.
QString liftSql();

}  // namespace Failures
