#include "data/database/StepRunner.h"

#include "base/platform/ModalSeam.h"
#include "base/run/RunState.h"
#include "data/database/modConn.h"

namespace modSystem {

int ShowErrorReport(const DbError* err, const QString& contextText) {
  return ShowErrorReport(err, contextText, modConn::TransLevel() > 0);
}

void ShowServerNotFound(const DbError& err) {
  Modal::msgBox(QStringLiteral("找不到資料庫伺服器，請檢查「用戶端電腦設定」中的伺服器IP位址是否正確\r\n\r\n"
                               "詳細錯誤訊息：") + err.description +
                    QStringLiteral("\r\n資料庫伺服器：") + ServerIP + QStringLiteral("\r\n連線字串：") +
                    modConn::ConnectString,
                Modal::Icon::Critical, QStringLiteral("開啟資料庫"));
}

}  // namespace modSystem

BusyPointer::BusyPointer(bool wanted) {
  if (wanted && !Modal::seam().busy()) {
    Modal::seam().setBusy(true);
    on_ = true;
  }
}

void BusyPointer::release() {
  if (!on_) return;
  Modal::seam().setBusy(false);
  on_ = false;
}

StepRunner::StepRunner(std::function<QString()> contextText) : context_(std::move(contextText)) {}
StepRunner::StepRunner(const QString& contextText) : context_([contextText] { return contextText; }) {}

bool StepRunner::operator()(const std::function<void()>& step) {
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
    if (inTrans) {
      if (answer == modSystem::ErrReturnRetry) modConn::AbortTransaction(true);
      if (answer == modSystem::ErrReturnIgnore) skipped_ = true;
      return false;
    }
    if (answer == modSystem::ErrReturnRetry) continue;
    if (answer == modSystem::ErrReturnIgnore) {
      skipped_ = true;
      return true;
    }
    return false;
  }
}

namespace {

// A commit that failed is reported; retry runs the transaction again, but only one known not
// to have taken effect. One whose outcome is in doubt is asked about again at each retry, and
// is never run twice. Answers true when the commit turned out to have taken effect.
bool commitFailed(const DbError& failure, const std::function<QString()>& contextText) {
  DbError err = failure;
  for (;;) {
    modSystem::ErrText = contextText();
    if (modSystem::ShowErrorReport(&err, modSystem::ErrText) != modSystem::ErrReturnRetry) return false;
    if (err.fault != DbError::Fault::InDoubt) {
      modConn::AbortTransaction(true);
      return false;
    }
    switch (modConn::ResolveCommit()) {
      case modConn::CommitOutcome::Committed: return true;
      case modConn::CommitOutcome::NotCommitted: modConn::AbortTransaction(true); return false;
      case modConn::CommitOutcome::Unknown: break;
    }
  }
}

}  // namespace

bool RunTransaction(const std::function<QString()>& contextText, const std::function<bool(StepRunner&)>& body) {
  for (;;) {
    bool committed = false;
    bool rerun = false;
    {
      modConn::Guard guard;  // leaving on any path rolls back and closes
      if (!modConn::OpenConnection()) return false;
      modConn::ClearRerun();
      StepRunner run(contextText);
      const int level = modConn::TransLevel();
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
          committed = commitFailed(err, contextText);
          rerun = modConn::RerunRequested();
        }
      }
      rerun = rerun || modConn::RerunRequested();
      if (committed) modConn::CloseConnection();
    }
    if (committed) return true;
    if (!rerun) return false;
  }
}
