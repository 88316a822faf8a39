#pragma once
// The workstation settings window: the address of this workstation's database server.
#include <QDialog>

class QLineEdit;
class QToolBar;

class frmST_SettingClient : public QDialog {
  Q_OBJECT
public:
  explicit frmST_SettingClient(QWidget* parent = nullptr);

  QLineEdit* txtSystem_ServerIP;
  QToolBar* tlbOrder;

  void subFormSave();

protected:
  void keyPressEvent(QKeyEvent* e) override;
};
