/*
 * Asks the database which codes of a list name a row in one master table. Both forms of Hold and
 * Missing share one query routine and differ in the lock clause it appends. Hold needs a
 * transaction already open, since the row locks last only as long as it does; Missing opens and
 * closes the shared connection itself and locks nothing.
 */
#include "domain/lookups/MasterRows.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include "data/database/Dialect.h"
#include "data/database/modConn.h"

namespace MasterRows {

namespace {

struct Table {
  QString name, key;
  bool numbered;  // the key is a number (units)
};

Table tableOf(Kind kind) {
  switch (kind) {
    case Kind::Customer: return {QStringLiteral("BF_Customer"), QStringLiteral("CustomerID"), false};
    case Kind::Supplier: return {QStringLiteral("BF_Supplier"), QStringLiteral("SupplierID"), false};
    case Kind::Product: return {QStringLiteral("BF_Product"), QStringLiteral("ProductID"), false};
    case Kind::Unit: return {QStringLiteral("BC_MeasurementUnit"), QStringLiteral("MeasurementUnitID"), true};
  }
  return {};
}

// The codes that name no row; the rows found are held when a lock clause is given.
QStringList missing(QSqlDatabase& db, Kind kind, const QStringList& codes, const QString& lock) {
  const Table t = tableOf(kind);
  QStringList asked;
  QSet<QString> seen;
  for (const QString& c : codes)
    if (!c.isEmpty() && !seen.contains(c)) {
      // Dropping duplicates here keeps the bound values few and makes each missing code appear
      // once, in the caller's order.
      seen.insert(c);
      asked << c;
    }
  QSet<QString> found;
  // In key order, a bounded number of values to a statement.
  constexpr int chunk = 500;
  // 1,200 distinct codes run as three statements of 500, 500 and 200 marks. The ORDER BY makes
  // sessions that lock overlapping rows take them in the same order, which lowers the risk of
  // deadlock.
  for (int i = 0; i < asked.size(); i += chunk) {
    QStringList marks;
    modConn::Params params;
    for (const QString& c : asked.mid(i, chunk)) {
      bool number = true;
      const qlonglong n = t.numbered ? c.toLongLong(&number) : 0;
      if (!number) continue;  // names no unit
      marks << QStringLiteral("?");
      params << (t.numbered ? QVariant(n) : QVariant(c));
    }
    // When no code of the chunk is a number, the list would be "IN ()", which is a syntax error,
    // so the statement is skipped.
    if (params.isEmpty()) continue;
    const QString sql = QStringLiteral("SELECT %2 FROM %1 WHERE %2 IN (%3) ORDER BY %2")
                            .arg(t.name, t.key, marks.join(QStringLiteral(", "))) +
                        lock;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) throw modConn::ErrorOf(q.lastError(), db);
    for (int p = 0; p < params.size(); ++p) q.bindValue(p, params.at(p));
    if (!q.exec()) throw modConn::ErrorOf(q.lastError(), db);
    while (q.next()) found.insert(q.value(0).toString());
  }
  QStringList gone;
  // A unit typed as "007" was bound as 7 and comes back as "7", so it is compared in that form.
  // Other codes must equal the stored text exactly.
  for (const QString& c : asked)
    if (!found.contains(t.numbered ? QString::number(c.toLongLong()) : c)) gone << c;
  return gone;
}

}  // namespace

QStringList Hold(QSqlDatabase& db, Kind kind, const QStringList& codes) {
  return missing(db, kind, codes, Dialect::rowLockSql(db, Dialect::RowLock::KeyShare));
}

QStringList Hold(Kind kind, const QStringList& codes) {
  QSqlDatabase db = modConn::Database();
  return Hold(db, kind, codes);
}

QStringList Missing(Kind kind, const QStringList& codes) {
  modConn::Guard guard;
  // Without a connection the answer is an empty list, the same as when every code names a row.
  if (!modConn::OpenConnection()) return {};
  QSqlDatabase db = modConn::Database();
  const QStringList gone = missing(db, kind, codes, QString());
  modConn::CloseConnection();
  return gone;
}

}  // namespace MasterRows
