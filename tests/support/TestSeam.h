#pragma once
// A scripted modal seam: records every message, report and dialog, and answers them from
// queues the test fills, so windows are driven headless and nothing ever blocks.
#include <QList>
#include <QQueue>
#include <QString>
#include <functional>

#include "base/platform/ModalSeam.h"

class TestSeam : public Modal::Seam {
public:
  TestSeam();   // installs itself
  ~TestSeam() override;  // and steps back

  int message(const Modal::Message& m) override;
  int errorReport(const QString& reportText, int defaultAnswer) override;
  int exec(QObject* dialog) override;
  bool busy() const override { return busy_; }
  void setBusy(bool on) override { busy_ = on; ++busyChanges; }

  // What was shown.
  QList<Modal::Message> messages;
  QStringList reports;
  QList<int> reportDefaults;
  QStringList dialogs;  // class names of the dialogs run
  int busyChanges = 0;

  // Answers: a message without a queued answer takes its default button (else its first);
  // a report without one answers leave (3); a dialog without a handler is rejected (0).
  QQueue<int> messageAnswers;
  QQueue<int> reportAnswers;
  QQueue<std::function<int(QObject*)>> dialogHandlers;
  // Runs while an error report is on the screen, before it is answered (a user who mends
  // the cause before choosing to retry, a test that looks at the database meanwhile).
  std::function<void()> beforeReportAnswer;
  // Runs while a message is on the screen, before it is answered (a test that reads what the
  // window shows when it tells something, another workstation acting while a question waits).
  std::function<void(const Modal::Message&)> whileMessageShown;

  QString lastMessageText() const { return messages.isEmpty() ? QString() : messages.last().text; }
  // Whether a message with exactly this text was shown.
  bool hasMessage(const QString& text) const {
    for (const Modal::Message& m : messages)
      if (m.text == text) return true;
    return false;
  }
  void clear();

private:
  bool busy_ = false;
};
