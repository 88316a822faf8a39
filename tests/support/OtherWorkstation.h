#pragma once
// Another workstation at work while a window saves: a transaction on a session of its own, in
// a thread of its own, that commits either before the window acts or only once the window's
// session is seen waiting for the locks it holds (synchronised through the database's own
// locks, never by sleeping).
//
//   OtherWorkstation other([&](QSqlDatabase& db) { ... statements, DbError on failure ... }, meanwhile);
//   QVERIFY(other.ready());        // written (and committed unless meanwhile)
//   w.click("Save");               // meanwhile: waits for the other's commit
//   QCOMPARE(other.finish(), QString());
#include <QSqlDatabase>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

#include "support/LockWatch.h"

class QThread;

class OtherWorkstation {
public:
  // Runs work inside a transaction of its own session (the run's database); work throws
  // DbError when a statement fails.
  OtherWorkstation(std::function<void(QSqlDatabase&)> work, bool meanwhile);
  ~OtherWorkstation();
  // Whether the work was written: meanwhile, held open until the window's session waits;
  // otherwise committed and done.
  bool ready(int ms = 20000);
  // Waits for the end; the failure's text, empty when the work committed.
  QString finish(int ms = 20000);

private:
  LockWatch watch_;
  std::atomic<int> stage_{0};  // 1: written, 2: go on, 3: done
  QString failure_;            // read once the thread has ended
  bool meanwhile_ = false;
  QThread* thread_ = nullptr;
};
