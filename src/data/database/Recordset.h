#pragma once
// A forward-only, read-only result: rows in the server's order, Null kept apart from "".
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

class Recordset {
public:
  Recordset() = default;
  explicit Recordset(QSqlQuery q);
  Recordset(Recordset&&) noexcept = default;
  Recordset& operator=(Recordset&&) noexcept = default;

  // True when there is no current row (no rows at all, or moved past the last).
  bool atEnd() const { return !onRow_; }
  void moveNext();
  int columnCount() const { return record_.count(); }
  QString columnName(int i) const { return record_.fieldName(i); }
  // A field by position or by column name (names match without regard to case);
  // an invalid QVariant when there is no such field or no current row.
  QVariant value(int i) const;
  QVariant value(const QString& name) const;
  bool isNull(int i) const { return value(i).isNull(); }
  void close();

private:
  QSqlQuery q_;
  QSqlRecord record_;
  bool onRow_ = false;
};
