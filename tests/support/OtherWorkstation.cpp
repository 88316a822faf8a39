/*
 * Runs a transaction in a second thread and steps it against the test through stage_. With
 * meanwhile, the thread writes, sets 1, waits for ready() to set 2, and commits once watch_ sees
 * the window's session blocked. Without it, the thread commits straight away and ready() waits for
 * its end.
 */
#include "support/OtherWorkstation.h"

#include <QDeadlineTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

#include "base/errors/DbError.h"
#include "base/run/RunState.h"
#include "data/database/Dialect.h"
#include "data/database/modConn.h"

OtherWorkstation::OtherWorkstation(std::function<void(QSqlDatabase&)> work, bool meanwhile) : meanwhile_(meanwhile) {
  {
    modConn::Guard guard;
    if (modConn::OpenConnection()) watch_.watch(modConn::Database());  // the session the window's save uses
  }
  const QString address = modSystem::ServerIP, catalog = modSystem::DatabaseName;
  thread_ = QThread::create([this, work, address, catalog] {
    {
      QSqlDatabase db = Dialect::configure(QStringLiteral("other_workstation"), address, catalog);
      try {
        if (!db.open()) throw DbError(0, db.lastError().text(), QStringLiteral("open"));
        Dialect::prepareSession(db);
        QSqlQuery q(db);
        if (!q.exec(Dialect::beginSql(db))) throw DbError(0, q.lastError().text(), QStringLiteral("begin"));
        work(db);
        stage_ = 1;
        if (meanwhile_) {
          QDeadlineTimer deadline(20000);
          while (stage_ < 2 && !deadline.hasExpired()) QThread::msleep(2);
          // Committing earlier would release the locks before the window met them. The exception
          // skips COMMIT, and closing the session then rolls the work back.
          if (!watch_.seenWaiting())
            throw DbError(0, QStringLiteral("the window's session was never seen waiting"), QStringLiteral("watch"));
        }
        if (!q.exec(QStringLiteral("COMMIT"))) throw DbError(0, q.lastError().text(), QStringLiteral("commit"));
      } catch (const DbError& e) {
        failure_ = e.description;
      }
      db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other_workstation"));
    stage_ = 3;
  });
  thread_->start();
}

OtherWorkstation::~OtherWorkstation() {
  // Releases a thread still waiting for stage 2 when ready() was never called. The thread uses
  // watch_ and failure_, so it has to end before the members are destroyed.
  stage_ = 3;
  thread_->wait(30000);
  delete thread_;
}

bool OtherWorkstation::ready(int ms) {
  if (!meanwhile_) return thread_->wait(ms) && failure_.isEmpty();
  QDeadlineTimer deadline(ms);
  while (stage_ < 1 && !deadline.hasExpired()) QTest::qWait(2);
  int written = 1;
  // Only 1 moves to 2. If the work failed the stage is already 3, and after a timeout it is still
  // 0; both leave it unchanged and answer false.
  return stage_.compare_exchange_strong(written, 2);
}

QString OtherWorkstation::finish(int ms) {
  if (!thread_->wait(ms)) return QStringLiteral("the other workstation did not end");
  return failure_;
}
