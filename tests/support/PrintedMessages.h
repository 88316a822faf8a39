#pragma once
// Catches what the program prints (warnings of the toolkit and its drivers among them) while
// it lives, so that a test can show that nothing was printed.
#include <QStringList>
#include <QtGlobal>

class PrintedMessages {
public:
  PrintedMessages();
  ~PrintedMessages();
  PrintedMessages(const PrintedMessages&) = delete;
  PrintedMessages& operator=(const PrintedMessages&) = delete;

  QStringList lines() const;

private:
  QtMessageHandler previous_;
};
