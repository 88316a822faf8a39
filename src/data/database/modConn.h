#pragma once
// The one shared connection of the program, opened and closed around each operation.
// Opening nests: an inner open finds the connection open and the matching close leaves it
// open for the outer operation, to any depth. The physical session stays open between
// operations, as a pooled provider keeps it, and is reopened when it was lost.
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariant>
#include <functional>

#include "base/errors/DbError.h"
#include "data/database/Dialect.h"
#include "data/database/Recordset.h"

namespace modConn {

using Params = QVariantList;
struct Field {
  QString name;
  QVariant value;
};
using Fields = QList<Field>;

extern QString ConnectString;

// The connection string of the run's address and catalog: "Provider=", the engine's provider,
// ";Initial Catalog=", the catalog, ";Data Source=", the address.
// It is shown and handed on; the driver itself is set up from its fields, never from it.
QString ComposeConnectString();

// Sets up the shared connection object for an address (closed); start-up calls it once.
void Setup(const QString& address);
bool IsSetUp();
Dialect::Engine Engine();
// The shared connection's session, for models that read through it. Valid while open.
QSqlDatabase Database();
// The error of a failed statement on a session, classified by the engine's code.
DbError ErrorOf(const QSqlError& e, const QSqlDatabase& d);
// A second, independent session to the same database and catalog as the shared one (the
// print data environment's own, another workstation in tests). Throws DbError: E_FAIL when
// the database cannot be reached (no address set up, no database file, no server).
QSqlDatabase OpenSeparate(const QString& connectionName);

bool OpenConnection();
void CloseConnection();
bool IsOpen();
int OpenDepth();

// Runs a statement; answers the records affected, or -1 when the connection did not open.
// A failing statement throws DbError to the caller's handler.
long ExecuteSQL(const QString& sql, const Params& params = {});

void BeginTrans();
// Commits the innermost transaction. When a step inside it was skipped after an error,
// the whole transaction is rolled back instead and the answer is false.
// A session lost at the outermost COMMIT leaves its outcome open, so the server is asked on
// a session of its own before anything else: a transaction that took effect answers true; one
// that did not throws the loss, and may run again; one whose outcome cannot be found out (the
// server out of reach) throws a DbError whose fault is InDoubt, and ResolveCommit asks again.
bool CommitTrans();
// What became of the commit that CommitTrans left in doubt.
enum class CommitOutcome { Committed, NotCommitted, Unknown };
// Asks the server again about the commit left in doubt; Unknown while it cannot be asked (or
// when nothing is in doubt). An answer settles it.
CommitOutcome ResolveCommit();
void RollbackTrans();
int TransLevel();
// A step inside the open transaction failed and was passed over.
void MarkTransactionIncomplete();
// Rolls back the whole open transaction at once, whatever its depth, so that no lock is held
// while the user is asked what to do; its levels stay open and run nothing more until they are
// closed (commit answers false). With rerun the procedure is to run again from its start.
void AbortTransaction(bool rerun = false);
bool TransactionAborted();
// A step of the last transaction asked for the whole procedure to run again.
bool RerunRequested();
void ClearRerun();

// Savepoints around one step, so that a failed step can be undone and run again.
void Savepoint(const QString& name);
void ReleaseSavepoint(const QString& name);
void RollbackToSavepoint(const QString& name);

// A forward-only recordset of a statement on the open connection; throws DbError.
Recordset OpenRecordset(const QString& sql, const Params& params = {});
// A prepared statement on the open connection, executed; throws DbError. The query is
// kept for reuse with the same text, so read it before the next call of the same text; it
// stays valid (though perhaps spent) until the outermost close.
QSqlQuery& Run(const QString& sql, const Params& params = {});

// Writes one row of a table: insert (answers the server-assigned key when identityColumn
// is given) or update by key (answers the rows changed). Names come from the program.
QVariant InsertRow(const QString& table, const Fields& fields, const QString& identityColumn = QString());
long UpdateRow(const QString& table, const Fields& fields, const Fields& keys);

// Shown when the server cannot be reached: opens the workstation settings window.
void SetServerUnreachableHandler(std::function<void()> handler);

// Restores the open depth and the transaction level to what they were when the guard was
// made: whatever path leaves a procedure, it never leaves the connection open or a
// transaction running behind it.
class Guard {
public:
  Guard();
  ~Guard();
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;

private:
  int depth_;
  int trans_;
};

// Forgets the shared connection altogether (tests between cases).
void Reset();

}  // namespace modConn
