#pragma once
// Another workstation saving a document of the same kind in its own session and transaction,
// with the program's own drawing of numbers: it draws its number, writes its header and
// commits, either at once or only once this workstation's save is seen waiting for its lock.
//
//   LockWatch watch;  ... watch.watch(the session the window's save uses);
//   OtherWorkstation other(10, "C001",
//       "INSERT INTO OR_HeadCustomerOrder (OrderID, OrderDate, CustomerID, Active) VALUES (?, ?, 'C001', 1)");
//   QVERIFY(other.start(&watch));   // drawn and written, waiting to commit
//   w.click("Save");                // waits for the other's lock, then draws the next number
//   QVERIFY2(other.finish(), qPrintable(other.failure));
#include <QDate>
#include <QString>
#include <atomic>

class LockWatch;
class QThread;

class OtherWorkstation {
public:
  // The header statement takes the drawn number and the date as its two values.
  OtherWorkstation(qint16 orderType, const QString& partnerID, const QString& headSql);
  ~OtherWorkstation();

  // Runs the other workstation until its header is written. With a watch it then commits only
  // once the watched session is seen waiting; without one it commits at once and has ended
  // when this answers. False when it failed (see failure).
  bool start(LockWatch* watch = nullptr);
  // Waits for its end; false when it failed.
  bool finish();

  QString number;   // the number it drew
  QString failure;  // why it failed; empty when it did not

private:
  qint16 orderType_;
  QString partner_, headSql_, address_, catalog_;
  QDate today_;
  QThread* thread_ = nullptr;
  std::atomic<int> stage_{0};  // 1: its header written, 2: go on, 3: done
};
