#include "core/errors/ErrorReport.h"

#include "core/database/modConn.h"
#include "core/platform/ModalSeam.h"
#include "core/shell/RunState.h"

namespace modSystem {

QString ComposeErrorReport(const DbError* err, const QString& contextText) {
  QString text;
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
  static int serial = 0;
  for (;;) {
    const bool inTrans = modConn::TransLevel() > 0 && modConn::IsOpen();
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
    if (inTrans && modConn::TransLevel() > 0) {
      try {
        modConn::RollbackToSavepoint(sp);
      } catch (const std::exception&) {
        // The session itself is gone; the caller's leave path rolls back what is left.
      }
    }
    modSystem::ErrText = context_();
    const int answer = modSystem::ShowErrorReport(&error, modSystem::ErrText);
    if (answer == modSystem::ErrReturnRetry) continue;
    if (answer == modSystem::ErrReturnIgnore) {
      skipped_ = true;
      if (inTrans) modConn::MarkTransactionIncomplete();
      return true;
    }
    return false;
  }
}

QString PaddedContext(const QString& procedure) {
  return QStringLiteral("例外程序　　　　：") + procedure + QStringLiteral("\r\n\r\n");
}
