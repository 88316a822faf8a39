/*
 * Collects messages in one process-wide list, emptied by each constructor, and puts the previously
 * installed handler back on destruction, so nested objects must end in reverse order of creation.
 */
#include "support/PrintedMessages.h"

namespace {
QStringList& caught() {
  static QStringList c;
  return c;
}
void catchMessage(QtMsgType, const QMessageLogContext&, const QString& msg) { caught() << msg; }
}  // namespace

PrintedMessages::PrintedMessages() {
  caught().clear();
  previous_ = qInstallMessageHandler(catchMessage);
}

PrintedMessages::~PrintedMessages() { qInstallMessageHandler(previous_); }

QStringList PrintedMessages::lines() const { return caught(); }
