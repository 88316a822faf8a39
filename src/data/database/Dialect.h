#pragma once
// Everything that differs between the two engines lives here: which engine an address
// names, how a connection is set up, the server clock, transactions, identity keys and where
// Null goes in a sorted result.
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include "base/errors/DbError.h"

class QSqlError;

namespace Dialect {

enum class Engine { SQLite, PostgreSQL };

// A workstation address is the path of a database file (SQLite) or a server's
// host name or address, optionally with ":port" (PostgreSQL).
Engine engineForAddress(const QString& address);
// Our provider name for an engine, as the connection string shows it.
QString providerName(Engine e);
// Characters that may not stand in an address: they would read as connection-string syntax.
bool isAddressAcceptable(const QString& address);

// What is wrong with an address a workstation would keep, before it is kept.
enum class AddressProblem {
  None,
  Syntax,        // ";" or "=": connection-string syntax
  Control,       // a control character (NUL, Tab, line breaks and the like)
  TooLong,       // more than kAddressMaxLength characters
  Port,          // a server's ":port" that is no number from 1 to 65535
  FileMissing,   // a database file that does not exist
  NotAFile,      // a path to a folder or other thing that is no file
  NotADatabase,  // a file that is not a database of this program
  Unreadable,    // a file that cannot be read
};
constexpr int kAddressMaxLength = 255;
AddressProblem checkAddress(const QString& address);

// How long a session waits for a lock another session holds, and the bound of any one
// statement, in milliseconds; every session set up after the call takes them.
struct Limits {
  int lockMs = 5000;
  int statementMs = 300000;
};
void setLimits(const Limits& limits);
Limits limits();

// Sets up (without opening) a connection to the catalog at the address. The driver's own
// fields carry host, port, database and options; nothing is parsed out of a text.
QSqlDatabase configure(const QString& connectionName, const QString& address, const QString& catalog);
// What every new session needs: the engine's functions, clock and path settings.
// Throws DbError when the session cannot be prepared.
void prepareSession(QSqlDatabase& db);
// What a session does before it closes (SQLite: keeps the planner's statistics current).
// Never throws.
void finishSession(QSqlDatabase& db);

Engine engineOf(const QSqlDatabase& db);

// The kind of a failure, by the engine's own code: the SQLSTATE on PostgreSQL (and the
// session's state), the result code on SQLite.
DbError::Fault classify(const QSqlError& e, const QSqlDatabase& db);
// Whether an idle open session is still there: a server that ended it has said so on its
// socket. Asks the server nothing.
bool sessionAlive(const QSqlDatabase& db);

// The server's local date and time now.
QString serverNowSql(const QSqlDatabase& db);
QString beginSql(const QSqlDatabase& db);
// A statement that holds a lock on a number (its one bound value) until the transaction
// ends, so that the writers of one key queue; empty where the transaction's start already
// took the write lock (SQLite's BEGIN IMMEDIATE keeps every other writer waiting).
QString keyLockSql(const QSqlDatabase& db);
// The clause after a SELECT that holds the rows it reads until the transaction ends: against
// their deletion (KeyShare: writers of their other columns do not wait, nor do other holders)
// or against every other writer (Update). Empty on SQLite, whose transaction's start already
// keeps every other writer out.
enum class RowLock { KeyShare, Update };
QString rowLockSql(const QSqlDatabase& db, RowLock lock);
// A bound value as the engine stores it (dates as ISO text on SQLite).
QVariant bindable(const QSqlDatabase& db, const QVariant& v);
// An insert that answers the server-assigned key of the new row.
QString insertReturningSql(const QSqlDatabase& db, const QString& insertSql, const QString& identityColumn);

// The text a session runs for a statement of the program. Both engines sort alike: where a
// sort key can be empty, empty (Null) sorts first, as SQLite counts it the smallest value;
// on PostgreSQL each ORDER BY key that can be Null is told so (data/database/NullOrder.h).
// Every statement the program prepares passes through here.
QString statementText(const QSqlDatabase& db, const QString& sql);

// A commit whose answer never arrived. Where the engine can lose it (a server across the
// network), the transaction's id is noted before COMMIT; a new session then asks the server
// what became of that transaction. SQLite writes its file itself: nothing to note (empty).
QString transactionIdSql(const QSqlDatabase& db);
// The outcome of a noted transaction (its id the one bound value): "committed", "aborted" or
// "in progress".
QString transactionStatusSql(const QSqlDatabase& db);
// Ends the lost session (bound: the wait in milliseconds, its process, the noted id) while it
// still holds that transaction, and waits for it to be gone: its transaction then has an
// outcome. A session that no longer holds the transaction is left alone.
QString endLostSessionSql(const QSqlDatabase& db);
// The server's process of an open session (0 where there is none).
qint64 sessionProcess(const QSqlDatabase& db);

}  // namespace Dialect
