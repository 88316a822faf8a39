/*
 * Steps forward through a query's rows, standing on the first once built.
 */
#include "data/database/Recordset.h"

Recordset::Recordset(QSqlQuery q) : q_(std::move(q)) {
  record_ = q_.record();
  onRow_ = q_.next();
}

void Recordset::moveNext() {
  if (onRow_) onRow_ = q_.next();
}

QVariant Recordset::value(int i) const {
  if (!onRow_ || i < 0 || i >= record_.count()) return QVariant();
  return q_.value(i);
}

QVariant Recordset::value(const QString& name) const {
  // An unknown name gives -1, hence an invalid QVariant.
  return value(record_.indexOf(name));
}

void Recordset::close() {
  q_.finish();
  q_ = QSqlQuery();
  // record_ is kept, so columns can still be named.
  onRow_ = false;
}
