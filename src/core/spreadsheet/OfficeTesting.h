#pragma once
// For tests and the benchmark only: run the office without a display, with a profile of its
// own, and end it when done, so no office process outlives the run.
#include <QString>

namespace modVBA_Excel::Testing {

// From now on the office starts headless with the profile in profileDir (created as needed).
void UseHeadlessOffice(const QString& profileDir);
// Ends the office processes this program started and waits until they are gone.
void EndOffice();

}  // namespace modVBA_Excel::Testing
