#pragma once
// The firm's own company titles as their window stores them: one title at most carries the
// system-default mark (the database refuses a second), and the window's save of a title
// marked as the default takes the mark from every other title first.
#include <QSqlDatabase>

namespace SelfCompanyTitles {

// Takes the system-default mark from every title, inside the save's transaction, before the
// title saved takes it: two workstations marking a title at once take turns here (the second
// waits for the first's commit, then finds its mark and takes it away). Throws DbError.
void ClearDefault(QSqlDatabase& db);
// The same on the shared connection, inside the transaction it has open.
void ClearDefault();

}  // namespace SelfCompanyTitles
