/*
 * Turns a failed operation into the text of the error dialog and the user's answer to it. An
 * exception becomes a DbError, its fault picks a plain message, and message, error details and the
 * caller's context are joined and shown through the modal seam. The answer is narrowed to retry,
 * ignore or leave.
 */
#include "base/errors/ErrorReport.h"

#include "base/platform/ModalSeam.h"

namespace modSystem {

// The header's extern declaration gives this const external linkage; without it the name would be
// local here.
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
    // Nothing is run again while the server has not said: it may have stored the data already.
    case F::InDoubt:
      return QStringLiteral("與資料庫伺服器的連線在儲存時中斷，無法確認資料是否已經儲存，"
                            "請確認伺服器已開啟且網路連線正常後按「重試」查明結果，查明之前請勿再次儲存");
    // None and Aborted have no message, so their report starts with the error number.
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

int ShowErrorReport(const DbError* err, const QString& contextText, bool inTransaction) {
  const int defaultAnswer = inTransaction ? ErrReturnExit : ErrReturnIgnore;
  const int answer = Modal::seam().errorReport(ComposeErrorReport(err, contextText), defaultAnswer);
  // Anything but retry or ignore counts as leaving: an answer of 0 becomes ErrReturnExit.
  return (answer == ErrReturnRetry || answer == ErrReturnIgnore) ? answer : ErrReturnExit;
}

// A DbError keeps its fault; any other exception gets Fault::None and so no fault line.
DbError ToReportedError(const std::exception& e) {
  if (auto db = dynamic_cast<const DbError*>(&e)) return *db;
  return DbError(DbError::E_STATEMENT, QString::fromLocal8Bit(e.what()), QStringLiteral("Orvella"));
}

}  // namespace modSystem

QString PaddedContext(const QString& procedure) {
  return QStringLiteral("例外程序　　　　：") + procedure + QStringLiteral("\r\n\r\n");
}
