#include "domain/lookups/DocumentNumbers.h"

#include <QSqlError>
#include <QSqlQuery>

#include "base/errors/DbError.h"
#include "data/database/Dialect.h"
#include "data/database/modConn.h"
#include "data/database/modDB.h"
#include "domain/lookups/modDB_ZORIV.h"

namespace DocumentNumbers {

bool kindOf(qint16 orderType, Kind* kind) {
  switch (orderType) {
    case 1: *kind = {QChar('A'), QStringLiteral("OR_HeadCustomerQuote"), QStringLiteral("CustomerID")}; return true;
    case 10: *kind = {QChar('G'), QStringLiteral("OR_HeadCustomerOrder"), QStringLiteral("CustomerID")}; return true;
    case 20: *kind = {QChar('K'), QStringLiteral("OR_HeadInStock"), QStringLiteral("SupplierID")}; return true;
    case 30: *kind = {QChar('Q'), QStringLiteral("OR_HeadOutOrder"), QStringLiteral("CustomerID")}; return true;
    case 60: *kind = {QChar('X'), QStringLiteral("OR_HeadStockTaking"), QStringLiteral("StockRoomID")}; return true;
    default: return false;
  }
}

QString prefix(const Kind& kind, const QString& partnerID, const QDate& today) {
  return kind.letter + QStringLiteral("%1").arg(today.year() % 100, 2, 10, QLatin1Char('0')) + partnerID +
         QStringLiteral("%1").arg(today.month(), 2, 10, QLatin1Char('0'));
}

namespace {

// A stable 63-bit key for the kind and partner, the same on every workstation.
qint64 lockKey(qint16 orderType, const QString& partnerID) {
  quint64 h = 1469598103934665603ULL;
  const QByteArray bytes = (QString::number(orderType) + '|' + partnerID).toUtf8();
  for (const char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ULL;
  }
  return static_cast<qint64>(h & 0x7fffffffffffffffULL);
}

QSqlQuery run(QSqlDatabase& db, const QString& sql, const QVariantList& params) {
  QSqlQuery q(db);
  q.setForwardOnly(true);
  if (!q.prepare(sql)) throw modConn::ErrorOf(q.lastError(), db);
  for (int i = 0; i < params.size(); ++i) q.bindValue(i, params.at(i));
  if (!q.exec()) throw modConn::ErrorOf(q.lastError(), db);
  return q;
}

}  // namespace

QString draw(QSqlDatabase& db, bool inTransaction, qint16 orderType, const QString& partnerID, const QDate& today) {
  Kind kind;
  if (!kindOf(orderType, &kind)) return QString();
  if (const QString lockSql = Dialect::keyLockSql(db); inTransaction && !lockSql.isEmpty()) {
    // Held until the save commits or rolls back.
    run(db, lockSql, {lockKey(orderType, partnerID)});
  }
  const QString head = prefix(kind, partnerID, today);
  // The documents of this kind, partner, year and month, nullified ones included. The typed
  // code is matched as text, never as a pattern.
  QSqlQuery q = run(db,
                    QStringLiteral("SELECT OrderID FROM %1 WHERE %2 = ? AND OrderID LIKE ? ESCAPE '!'")
                        .arg(kind.table, kind.partnerColumn),
                    {partnerID, modDB_ZORIV::EscapeLike(head) + QLatin1Char('%')});
  QSet<QString> taken;
  int highest = 0;
  while (q.next()) {
    const QString id = q.value(0).toString();
    taken.insert(id);
    bool ok = false;
    const int n = id.mid(head.size()).toInt(&ok);
    if (ok) highest = qMax(highest, n);
  }
  // One more than the documents there are, and past any number in use: a document removed
  // from the table must not make the next number collide with a later one.
  int next = qMax(int(taken.size()), highest) + 1;
  QString number;
  do {
    number = head + QStringLiteral("%1").arg(next++, 3, 10, QLatin1Char('0'));
  } while (taken.contains(number));
  return number;
}

}  // namespace DocumentNumbers

namespace modDB_ZORIV {

QString GetNewOrderID(qint16 orderType, const QString& partnerID) {
  modConn::Guard guard;
  const QDate today = modDB::GetServerTime().date();
  if (!modConn::OpenConnection()) return QString();
  QSqlDatabase db = modConn::Database();
  const QString number = DocumentNumbers::draw(db, modConn::TransLevel() > 0, orderType, partnerID, today);
  modConn::CloseConnection();
  return number;
}

}  // namespace modDB_ZORIV
