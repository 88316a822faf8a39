#include "domain/documents/shared/deMain.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "base/errors/DbError.h"
#include "data/database/Dialect.h"
#include "data/database/modConn.h"

namespace deMain {

namespace {

const QString kConnectionName = QStringLiteral("orvella_conDE");

// Lines print in their line order, which only the command's own ORDER BY guarantees: the
// order in which a view hands its rows over is the server's affair.
const QString kCustomerQuote = QStringLiteral("SELECT * FROM VOR_CustomerQuote WHERE (OrderID = ?) ORDER BY ItemNo");
const QString kCustomerOrder = QStringLiteral(
    "SELECT *, GetFinalQty(Qty, MeasurementUnitID) AS FinalQty  FROM VOR_CustomerOrder WHERE (OrderID = ?) "
    "ORDER BY ItemNo");
const QString kOutOrder = QStringLiteral(
    "SELECT *, GetFinalQty(Qty, MeasurementUnitID) AS FinalQty  FROM VOR_OutOrder WHERE (OrderID = ?) "
    "ORDER BY ItemNo");
const QString kInStock = QStringLiteral(
    "SELECT *, GetFinalQty(Qty,  MeasurementUnitID) AS FinalQty, FORMAT(Amount, '###,##0') AS AmountFr "
    "FROM VOR_InStock WHERE (OrderID = ?) ORDER BY ItemNo");

DbError errorOf(const QSqlError& e, const QSqlDatabase& db, const QString& source) {
  DbError err = modConn::ErrorOf(e, db);  // the fault as the engine's code names it
  bool ok = false;
  const int native = e.nativeErrorCode().toInt(&ok);
  err.number = ok ? native : DbError::E_STATEMENT;
  err.description = e.databaseText().trimmed().isEmpty() ? e.driverText().trimmed() : e.databaseText().trimmed();
  err.source = source;
  return err;
}

// Runs one command on conDE and keeps every row it reads. The session lives for the read
// only: the rows stay with the result set, so no second session idles beside the shared one
// between prints.
Report::Rows read(const QString& sql, const QString& orderID) {
  QStringList columns;
  QList<QVariantList> rows;
  {
    // The connection module's address and catalog, on a session of its own.
    QSqlDatabase db = modConn::OpenSeparate(kConnectionName);
    const QString source = Dialect::providerName(Dialect::engineOf(db));
    struct Closer {
      QSqlDatabase& db;
      ~Closer() { db.close(); }
    } closer{db};
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(Dialect::statementText(db, sql))) throw errorOf(q.lastError(), db, source);
    q.addBindValue(orderID.isNull() ? QStringLiteral("") : orderID);
    if (!q.exec()) throw errorOf(q.lastError(), db, source);
    const QSqlRecord record = q.record();
    for (int i = 0; i < record.count(); ++i) columns << record.fieldName(i);
    while (q.next()) {
      QVariantList row;
      row.reserve(columns.size());
      for (int i = 0; i < columns.size(); ++i) row << q.value(i);
      rows << row;
    }
  }
  return Report::Rows(columns, rows);
}

Report::Rows& resultSet(int i) {
  static Report::Rows sets[4];
  return sets[i];
}

}  // namespace

void cmdVOR_CustomerQuote(const QString& orderID) { resultSet(0) = read(kCustomerQuote, orderID); }
void cmdVOR_CustomerOrder(const QString& orderID) { resultSet(1) = read(kCustomerOrder, orderID); }
void cmdVOR_OutOrder(const QString& orderID) { resultSet(2) = read(kOutOrder, orderID); }
void cmdVOR_InStock(const QString& orderID) { resultSet(3) = read(kInStock, orderID); }

Report::Rows& rscmdVOR_CustomerQuote() { return resultSet(0); }
Report::Rows& rscmdVOR_CustomerOrder() { return resultSet(1); }
Report::Rows& rscmdVOR_OutOrder() { return resultSet(2); }
Report::Rows& rscmdVOR_InStock() { return resultSet(3); }

}  // namespace deMain
