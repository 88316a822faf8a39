#pragma once
#include <QString>
#include <exception>

// A failed database operation, carried to the caller's error handler as the error
// the error report shows: its number, description and source.
struct DbError : std::exception {
  // The number the report shows when the server cannot be reached.
  static constexpr int E_FAIL = -2147467259;
  // Any other failed statement.
  static constexpr int E_STATEMENT = -2147217900;

  // What kind of fault it was, as the engine's code says (never read from its text).
  enum class Fault {
    None,         // any other failure
    Lost,         // the session to the server is gone or the server cannot be reached
    Busy,         // a lock held by another workstation did not come free in time
    Timeout,      // the statement ran past its bound
    DiskFull,     // the database's disk is full
    NotDatabase,  // the file is no database of this program, or is damaged
    ReadOnly,     // the database may only be read
    Aborted,      // a statement after its transaction was already rolled back
    InDoubt,      // the session was lost at COMMIT, and the server could not be asked whether it took effect
  };

  int number = E_STATEMENT;
  QString description;
  QString source;
  bool connectionLost = false;  // the session to the server is gone; the next open reconnects
  Fault fault = Fault::None;

  DbError() = default;
  DbError(int n, QString d, QString s, bool lost = false)
      : number(n), description(std::move(d)), source(std::move(s)), connectionLost(lost),
        fault(lost ? Fault::Lost : Fault::None) {}
  const char* what() const noexcept override { return "database error"; }
};
