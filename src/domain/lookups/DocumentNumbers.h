#pragma once
// Document numbers: the kind's letter, the year, the partner's code, the month and a running
// count of at least three digits ("G26C00103001").
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

namespace modDB_ZORIV {

// The next number of a kind (OrderType 1, 10, 20, 30, 60) for a partner, from the server's
// clock. Called while adding it is a preview; called inside the save's transaction it is the
// number the save stores: the drawing then holds the kind-and-partner lock until the
// transaction ends, so two workstations saving at once never draw the same number.
// Errors pass to the caller.
QString GetNewOrderID(qint16 orderType, const QString& partnerID);

}  // namespace modDB_ZORIV

namespace DocumentNumbers {

struct Kind {
  QChar letter;
  QString table;
  QString partnerColumn;
};
// The kind of an OrderType; false for a type that has no documents.
bool kindOf(qint16 orderType, Kind* kind);

// The number's leading part: letter, two-digit year, partner code, two-digit month.
QString prefix(const Kind& kind, const QString& partnerID, const QDate& today);

// The number drawn on a session of its own (another workstation in tests): takes the lock
// when the session is inside a transaction, then counts. Throws DbError.
QString draw(QSqlDatabase& db, bool inTransaction, qint16 orderType, const QString& partnerID, const QDate& today);

}  // namespace DocumentNumbers
