/*
 * Stands in for the user while it lives. Each call is recorded first, and message and errorReport
 * run an optional hook before taking their answer, so the hook may still queue it.
 */
#include "support/TestSeam.h"

#include <QObject>

TestSeam::TestSeam() { Modal::setSeam(this); }
TestSeam::~TestSeam() { Modal::setSeam(nullptr); }

int TestSeam::message(const Modal::Message& m) {
  messages << m;
  if (whileMessageShown) whileMessageShown(m);
  if (!messageAnswers.isEmpty()) return messageAnswers.dequeue();
  if (m.defaultButton != Modal::NoButton) return m.defaultButton;
  // Without a default button the first one offered in this order wins: a Yes and No question gets
  // Yes.
  for (int b : {Modal::Ok, Modal::Yes, Modal::No, Modal::Cancel})
    if (m.buttons & b) return b;
  return Modal::Ok;
}

int TestSeam::errorReport(const QString& reportText, int defaultAnswer) {
  reports << reportText;
  reportDefaults << defaultAnswer;
  if (beforeReportAnswer) beforeReportAnswer();
  return reportAnswers.isEmpty() ? 3 : reportAnswers.dequeue();
}

int TestSeam::exec(QObject* dialog) {
  dialogs << QString::fromLatin1(dialog->metaObject()->className());
  if (dialogHandlers.isEmpty()) return 0;
  // The handler leaves the queue before it runs, so a dialog opened inside it takes the next one.
  return dialogHandlers.dequeue()(dialog);
}

void TestSeam::clear() {
  messages.clear();
  reports.clear();
  reportDefaults.clear();
  dialogs.clear();
  messageAnswers.clear();
  reportAnswers.clear();
  dialogHandlers.clear();
  beforeReportAnswer = nullptr;
  whileMessageShown = nullptr;
  busyChanges = 0;
}
