#pragma once
// The sign-in window.
#include <QDialog>

class frmAP_Login : public QDialog {
  Q_OBJECT
public:
  explicit frmAP_Login(QWidget* parent = nullptr);
};
