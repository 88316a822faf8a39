/*
 * Turns exceptions into a report for the user and lets the answer steer the work. StepRunner calls
 * a step, catches what derives from std::exception, composes the text and returns whether the
 * procedure goes on. RunTransaction puts a whole body of such steps between begin and commit and
 * repeats it when a rerun was requested. The two meet in modConn's state: a failed step aborts the
 * transaction there and leaves the rerun request for RunTransaction to read.
 */
#include "core/errors/ErrorReport.h"

#include "core/database/modConn.h"
#include "core/platform/ModalSeam.h"
#include "core/shell/RunState.h"

namespace modSystem {

const QString kFaultLine = QStringLiteral("例外說明　　　　：");

QString FaultMessage(const DbError& err) {
  using F = DbError::Fault;
  switch (err.fault) {
    case F::Lost: return QStringLiteral("無法連線至資料庫伺服器，請確認伺服器已開啟且網路連線正常後再試一次");
    case F::Busy: return QStringLiteral("資料正由其它工作站使用中，請稍後再試一次");
    case F::Timeout: return QStringLiteral("資料庫伺服器未在時限內完成，請稍後再試一次");
    case F::DiskFull: return QStringLiteral("資料庫所在的磁碟已滿，請清出磁碟空間後再試一次");
    case F::NotDatabase: return QStringLiteral("資料庫檔案不是本系統的資料庫，或檔案已損毀");
    case F::ReadOnly: return QStringLiteral("資料庫為唯讀，無法寫入資料");
    // An empty answer makes ComposeErrorReport leave out the fault line and start with the error's
    // number.
    default: return QString();
  }
}

QString ComposeErrorReport(const DbError* err, const QString& contextText) {
  QString text;
  if (err && !FaultMessage(*err).isEmpty()) text += kFaultLine + FaultMessage(*err) + QStringLiteral("\r\n");
  if (err) {
    text += QStringLiteral("例外編號　　　　：") + QString::number(err->number) + QStringLiteral("\r\n");
    text += QStringLiteral("例外描述　　　　：") + err->description + QStringLiteral("\r\n");
    text += QStringLiteral("例外來源　　　　：") + err->source + QStringLiteral("\r\n");
  }
  return text + contextText;
}

int ShowErrorReport(const DbError* err, const QString& contextText) {
  const int defaultAnswer = modConn::TransLevel() > 0 ? ErrReturnExit : ErrReturnIgnore;
  const int answer = Modal::seam().errorReport(ComposeErrorReport(err, contextText), defaultAnswer);
  // Any answer other than retry or ignore counts as leave, so an unexpected value from the dialog
  // never carries the work on.
  return (answer == ErrReturnRetry || answer == ErrReturnIgnore) ? answer : ErrReturnExit;
}

DbError ToReportedError(const std::exception& e) {
  if (auto db = dynamic_cast<const DbError*>(&e)) return *db;
  return DbError(DbError::E_STATEMENT, QString::fromLocal8Bit(e.what()), QStringLiteral("Orvella"));
}

}  // namespace modSystem

StepRunner::StepRunner(std::function<QString()> contextText) : context_(std::move(contextText)) {}
StepRunner::StepRunner(const QString& contextText) : context_([contextText] { return contextText; }) {}

bool StepRunner::operator()(const std::function<void()>& step) {
  // Shared by all runners, so a step run inside another step gets a savepoint name of its own.
  static int serial = 0;
  for (;;) {
    const bool inTrans = modConn::TransLevel() > 0 && modConn::IsOpen();
    // A transaction rolled back by an earlier failure runs nothing more.
    if (inTrans && modConn::TransactionAborted()) return false;
    const QString sp = QStringLiteral("orv_step_%1").arg(++serial);
    DbError error;
    try {
      if (inTrans) modConn::Savepoint(sp);
      step();
      if (inTrans) modConn::ReleaseSavepoint(sp);
      return true;
    } catch (const std::exception& e) {
      error = modSystem::ToReportedError(e);
    }
    if (inTrans || modConn::TransactionAborted()) {
      // Already reported by the step that rolled the transaction back.
      if (error.fault == DbError::Fault::Aborted || modConn::TransactionAborted()) return false;
      // Nothing stays locked while the user reads the report.
      try {
        modConn::AbortTransaction();
      } catch (const std::exception&) {
        // The session itself is gone; the transaction went with it.
      }
    }
    modSystem::ErrText = context_();
    const int answer = modSystem::ShowErrorReport(&error, modSystem::ErrText);
    // The work is already rolled back here, so no answer can resume it. Retry only records the
    // request for a rerun, and the false returned must make the body stop.
    if (inTrans) {
      if (answer == modSystem::ErrReturnRetry) modConn::AbortTransaction(true);
      if (answer == modSystem::ErrReturnIgnore) skipped_ = true;
      return false;
    }
    if (answer == modSystem::ErrReturnRetry) continue;
    if (answer == modSystem::ErrReturnIgnore) {
      // Ignore answers true although the step failed, so a caller that needs its result must ask
      // skipped() as well. The flag is not cleared by later steps.
      skipped_ = true;
      return true;
    }
    return false;
  }
}

// The body can run more than once, so it must set up at its start whatever it changes outside the
// database; a total captured by reference would otherwise keep the sums of the failed run.
bool RunTransaction(const std::function<QString()>& contextText, const std::function<bool(StepRunner&)>& body) {
  for (;;) {
    bool committed = false;
    bool rerun = false;
    {
      modConn::Guard guard;  // leaving on any path rolls back and closes
      if (!modConn::OpenConnection()) return false;
      // A request left from an earlier run would otherwise repeat this transaction without the
      // user asking.
      modConn::ClearRerun();
      StepRunner run(contextText);
      const int level = modConn::TransLevel();
      // An ignored failure to begin still answers true, hence the checks of skipped() and of the
      // level before the body runs. The checks after it stop the commit even when a body overlooks
      // a failed step and answers true.
      if (run([] { modConn::BeginTrans(); }) && !run.skipped() && modConn::TransLevel() > level &&
          body(run) && !run.skipped() && !modConn::TransactionAborted()) {
        try {
          committed = modConn::CommitTrans();
        } catch (const std::exception& e) {
          // The commit ends the transaction it stands in: its failure is the whole save's.
          const DbError err = modSystem::ToReportedError(e);
          try {
            modConn::AbortTransaction();
          } catch (const std::exception&) {
          }
          modSystem::ErrText = contextText();
          if (modSystem::ShowErrorReport(&err, modSystem::ErrText) == modSystem::ErrReturnRetry)
            modConn::AbortTransaction(true);
          rerun = modConn::RerunRequested();
        }
      }
      // Picks up a retry chosen in one of the body's steps; the line above covers only a failed
      // commit.
      rerun = rerun || modConn::RerunRequested();
      if (committed) modConn::CloseConnection();
    }
    if (committed) return true;
    if (!rerun) return false;
  }
}

QString PaddedContext(const QString& procedure) {
  return QStringLiteral("例外程序　　　　：") + procedure + QStringLiteral("\r\n\r\n");
}
