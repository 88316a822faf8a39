#pragma once
// The sign-in window: the user's ID and password, checked against the users table.
#include <QDialog>

class QLineEdit;
class QPushButton;

class frmAP_Login : public QDialog {
  Q_OBJECT
public:
  explicit frmAP_Login(QWidget* parent = nullptr);

  // The sign-in check. True when the ID and password match a user: the run's user is set
  // and remembered on this workstation. False otherwise, with the message in *prompt
  // (left as it was when the server could not be reached).
  bool CheckLogin(QString* prompt);

  QLineEdit* txtIdUser;
  QLineEdit* txtPWD;
  QPushButton* cmdLogin;

signals:
  // Signed in: the caller opens the main window.
  void signedIn();

protected:
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void cmdLogin_Click();
};
