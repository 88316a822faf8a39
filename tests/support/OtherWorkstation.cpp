#include "support/OtherWorkstation.h"

#include <QDeadlineTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include "core/database/DbError.h"
#include "core/database/Dialect.h"
#include "core/database/modDB.h"
#include "core/lookups/DocumentNumbers.h"
#include "core/shell/RunState.h"
#include "support/LockWatch.h"

OtherWorkstation::OtherWorkstation(qint16 orderType, const QString& partnerID, const QString& headSql)
    : orderType_(orderType),
      partner_(partnerID),
      headSql_(headSql),
      address_(modSystem::ServerIP),
      catalog_(modSystem::DatabaseName),
      today_(modDB::GetServerTime().date()) {}

OtherWorkstation::~OtherWorkstation() {
  if (!thread_) return;
  stage_ = 2;
  thread_->wait();
  delete thread_;
}

bool OtherWorkstation::start(LockWatch* watch) {
  thread_ = QThread::create([this, watch] {
    {
      QSqlDatabase db = Dialect::configure("other_workstation", address_, catalog_);
      try {
        if (!db.open()) throw DbError(0, db.lastError().text(), "open");
        Dialect::prepareSession(db);
        QSqlQuery q(db);
        if (!q.exec(Dialect::beginSql(db))) throw DbError(0, q.lastError().text(), "begin");
        number = DocumentNumbers::draw(db, true, orderType_, partner_, today_);
        q.prepare(headSql_);
        q.addBindValue(number);
        q.addBindValue(Dialect::bindable(db, today_));
        if (!q.exec()) throw DbError(0, q.lastError().text(), "insert");
        if (watch) {
          stage_ = 1;
          QDeadlineTimer deadline(20000);
          while (stage_ < 2 && !deadline.hasExpired()) QThread::yieldCurrentThread();
          if (!watch->seenWaiting()) throw DbError(0, "the save was never seen waiting", "watch");
        }
        if (!q.exec("COMMIT")) throw DbError(0, q.lastError().text(), "commit");
      } catch (const DbError& e) {
        failure = e.description;
      }
      db.close();
    }
    QSqlDatabase::removeDatabase("other_workstation");
    stage_ = 3;
  });
  thread_->start();
  if (!watch) return finish();
  QDeadlineTimer deadline(20000);
  while (stage_ < 1 && !deadline.hasExpired()) QThread::yieldCurrentThread();
  // Written: it goes on once the watch sees the save waiting. A failure before has ended it.
  int written = 1;
  return stage_.compare_exchange_strong(written, 2);
}

bool OtherWorkstation::finish() {
  if (thread_ && !thread_->wait(20000)) return false;
  delete thread_;
  thread_ = nullptr;
  return failure.isEmpty();
}
