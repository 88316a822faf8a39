#pragma once
// Why a database could not be opened, found out by what the workstation can check itself
// (the file, the host name, the server's port, a session to the server's own maintenance
// database) rather than by reading the driver's message, whose words differ by language
// and by version.
#include <QString>

class QSqlDatabase;

namespace ConnectFailure {

enum class Cause {
  FileMissing,         // the embedded database's file is not there
  FileUnusable,        // the file is there but cannot be opened as the database
  UnknownHost,         // the server's host name does not resolve
  Refused,             // the host refuses connections on the server's port
  NoAnswer,            // the host does not answer on the server's port
  AuthenticationFailed,  // the server is there but does not let this user in
  Other                // the server let the user in elsewhere: the catalog itself failed
};

// The cause for a connection object whose open has just failed (or whose file is missing).
Cause Classify(const QSqlDatabase& db);

// The cause in words, for the detail line of the message shown when the database cannot be
// reached; empty for Other.
QString Describe(Cause cause, const QSqlDatabase& db);

}  // namespace ConnectFailure
