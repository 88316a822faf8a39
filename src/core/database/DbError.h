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

  int number = E_STATEMENT;
  QString description;
  QString source;
  bool connectionLost = false;  // the session to the server is gone; the next open reconnects

  DbError() = default;
  DbError(int n, QString d, QString s, bool lost = false)
      : number(n), description(std::move(d)), source(std::move(s)), connectionLost(lost) {}
  const char* what() const noexcept override { return "database error"; }
};
