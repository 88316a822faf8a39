#pragma once
// The error dialog: what failed and where, and the user's choice of ignore, retry or leave.
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class frmAP_ModErr : public QDialog {
  Q_OBJECT
public:
  explicit frmAP_ModErr(QWidget* parent = nullptr);

  int ErrReturn() const { return errReturn_; }
  void setErrReturn(int answer) { errReturn_ = answer; }
  void setReportText(const QString& text);
  QString reportText() const;
  // Which button Enter presses (ignore, except inside a transaction).
  void setDefaultAnswer(int answer);
  bool detailsVisible() const { return detailsVisible_; }

  QPushButton* cmdIgnore;
  QPushButton* cmdRetry;
  QPushButton* cmdExit;
  QPushButton* cmdInformation;
  QPushButton* cmdCopyInformation;
  QPlainTextEdit* txtErr;

protected:
  void keyPressEvent(QKeyEvent* e) override;
  void reject() override;

private:
  void SetDetailsVisible(bool visible);
  void answer(int value);

  int errReturn_;
  bool detailsVisible_ = false;
};
