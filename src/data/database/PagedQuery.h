#pragma once
// A statement's rows read a page at a time, as they are asked for, so that a list of two
// hundred thousand documents opens as fast as a list of two hundred. Rows are texts (as
// modDB::FieldToString gives them), in the statement's order.
//
// Two ways of paging:
// - by key: the statement has a column that orders its rows and is unique (a document's
//   number). Pages are read after or before a known key, and a row is found by counting the
//   keys before it; the statement itself carries no ORDER BY.
// - by position: any SELECT, in its own order; pages are read by LIMIT and OFFSET.
// Every read opens and closes the shared connection; a failing statement throws DbError.
// LIMIT and OFFSET are written into the statement, not bound: a bound limit lets PostgreSQL
// plan a page as if it could be any size (a generic plan that walks the whole table).
#include <QHash>
#include <QSqlRecord>
#include <QStringList>
#include <QVector>

#include "data/database/modConn.h"

class PagedQuery {
public:
  explicit PagedQuery(QString sql, modConn::Params params = {}, QString keyColumn = QString(), int pageSize = 200);

  // The number of rows (counted once; a short first page counts itself).
  int count();
  // The number of rows as something else keeps it (a count the database maintains).
  void setCount(int rows) { count_ = rows; }
  // The cells of a row; empty when the statement has no such row (any more).
  QStringList row(int r);
  // The cell of a row, "" when there is none.
  QString text(int r, int col);
  // The result's columns as the engine names them (read with the first page).
  QSqlRecord record();
  // The row of a key (key paging only), its page read; -1 when the statement has no such row.
  int rowOfKey(const QString& key);
  // Every row, in order (the pages not read yet are read now).
  QVector<QStringList> all();
  // Whether a row is read already (no statement runs).
  bool isLoaded(int r) const { return pages_.contains(r / pageSize_); }
  int pageSize() const { return pageSize_; }

private:
  using Rows = QVector<QStringList>;
  QString wrapped(const QString& tail) const;
  Rows read(const QString& sql, const modConn::Params& params);
  void loadPage(int page);
  int keyColumnIndex();

  QString sql_;
  modConn::Params params_;
  QString key_;
  int pageSize_;
  int count_ = -1;
  QSqlRecord record_;
  bool haveRecord_ = false;
  QHash<int, Rows> pages_;
};
