/*
 * Detects that a session is blocked on a lock. watch() runs in the session's thread and either
 * installs a SQLite busy handler or notes the PostgreSQL process id; seenWaiting() then polls the
 * handler's flag or pg_locks. The two may run in different threads and meet through the atomics.
 */
#include "support/LockWatch.h"

#include <QDeadlineTimer>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QThread>
#include <sqlite3.h>

#include "base/run/RunState.h"
#include "data/database/Dialect.h"

LockWatch::LockWatch() : address_(modSystem::ServerIP), catalog_(modSystem::DatabaseName) {}

LockWatch::~LockWatch() {
  // A session that is still open waits by its own timeout again; a closed one is gone.
  sqlite3* h = handle_.load();
  // The handler holds a pointer to this object, so it must be replaced before the object goes.
  // Comparing handles avoids touching a connection that was reopened under the same name.
  if (!h || !QSqlDatabase::contains(connection_)) return;
  const QSqlDatabase db = QSqlDatabase::database(connection_, false);
  const QVariant now = db.isOpen() ? db.driver()->handle() : QVariant();
  if (now.isValid() && qstrcmp(now.typeName(), "sqlite3*") == 0 && *static_cast<sqlite3* const*>(now.data()) == h)
    sqlite3_busy_timeout(h, timeoutMs_);
}

// SQLite passes the number of earlier calls for the same wait. With timeoutMs_ at 100, counts 0 to
// 19 sleep 5 ms each and count 20 returns 0, which ends the wait as busy.
int LockWatch::busy(void* self, int count) {
  auto* w = static_cast<LockWatch*>(self);
  w->busy_ = true;
  // Waits as the session's own timeout would, in small steps.
  if (count * 5 >= w->timeoutMs_) return 0;
  sqlite3_sleep(5);
  return 1;
}

void LockWatch::watch(QSqlDatabase db) {
  if (Dialect::engineOf(db) == Dialect::Engine::SQLite) {
    const QVariant h = db.driver()->handle();
    sqlite3* handle = (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0) ? *static_cast<sqlite3* const*>(h.data()) : nullptr;
    if (!handle) {
      // Lets seenWaiting() answer false at once instead of using up its deadline.
      watched_ = true;
      return;
    }
    timeoutMs_ = qMax(1, Dialect::limits().lockMs);
    connection_ = db.connectionName();
    handle_ = handle;
    sqlite3_busy_handler(handle, &LockWatch::busy, this);
  } else {
    QSqlQuery q(db);
    if (q.exec("SELECT pg_backend_pid()") && q.next()) pid_ = q.value(0).toInt();
  }
  // Set last, so that a thread seeing watched_ also finds handle_ or pid_ filled in.
  watched_ = true;
}

bool LockWatch::seenWaiting(int ms) {
  QDeadlineTimer deadline(ms);
  // The session may be watched by another thread that is still opening it.
  while (!watched_ && !deadline.hasExpired()) QThread::msleep(2);
  if (handle_.load()) {
    while (!busy_ && !deadline.hasExpired()) QThread::msleep(2);
    return busy_;
  }
  if (pid_ == 0) return false;
  // Connection names are global in Qt; the thread id keeps pollers in different threads apart.
  const QString name = QStringLiteral("lock_watch_%1").arg(quintptr(QThread::currentThreadId()));
  bool seen = false;
  {
    QSqlDatabase db = Dialect::configure(name, address_, catalog_);
    if (db.open()) {
      {
        QSqlQuery q(db);
        q.prepare("SELECT COUNT(*) FROM pg_locks WHERE pid = ? AND NOT granted");
        while (!seen && !deadline.hasExpired()) {
          q.addBindValue(pid_.load());
          seen = q.exec() && q.next() && q.value(0).toInt() > 0;
          if (!seen) QThread::msleep(2);
        }
      }
      db.close();
    }
  }
  // The query and the database object have left their blocks by now, as removeDatabase() requires.
  QSqlDatabase::removeDatabase(name);
  return seen;
}
