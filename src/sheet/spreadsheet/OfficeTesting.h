#pragma once
// For tests and the benchmark only: run the office without a display, with a profile of its
// own, and end it when done, so no office process outlives the run.
#include <QString>

namespace modVBA_Excel::Testing {

// From now on the office starts headless with the profile in profileDir (created as needed).
void UseHeadlessOffice(const QString& profileDir);
// Ends the office processes this program started and waits until they are gone. Each start
// of a headless office does the same with the one before.
void EndOffice();
// The process serving the pipe of the office started last, and that pipe's name.
qint64 OfficeProcess();
// A pidfd of that process for the caller, who closes it (-1 when none): readable once the
// process has ended, whatever process its number goes to afterwards.
int HoldOfficeProcess();
QString OfficePipe();
// (CurrentOffice, which answers a UNO context, is declared with the office objects.)

}  // namespace modVBA_Excel::Testing
