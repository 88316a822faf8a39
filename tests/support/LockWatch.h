#pragma once
// Sees a session wait for another session's lock, as the database itself shows it, so that
// a concurrency test lets the holder go on only once the other is really waiting: on
// PostgreSQL the session's server process holds a lock not yet granted (pg_locks); on
// SQLite the session got a busy answer (its busy handler ran).
#include <QSqlDatabase>
#include <QString>
#include <atomic>

struct sqlite3;

class LockWatch {
public:
  LockWatch();   // takes the test database's address from the run state
  // A watched SQLite session still open gets its own busy timeout back. Destroy the watch
  // in the thread of that session, after the other threads are done with it.
  ~LockWatch();

  // Watches a session that is open; call it in the thread that uses the session.
  void watch(QSqlDatabase db);
  // Whether the watched session is seen waiting within ms (counted from the call, which
  // may come before watch()); callable from any thread (it reads through a session of its
  // own).
  bool seenWaiting(int ms = 20000);

private:
  static int busy(void* self, int count);
  QString address_, catalog_, connection_;
  std::atomic<int> pid_{0};        // PostgreSQL: the watched session's server process
  std::atomic<bool> busy_{false};  // SQLite: a busy answer came
  std::atomic<sqlite3*> handle_{nullptr};
  std::atomic<bool> watched_{false};
  int timeoutMs_ = 0;
};
