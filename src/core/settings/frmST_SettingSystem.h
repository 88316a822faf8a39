#pragma once
// The firm-wide settings dialog (default unit, catty separator, code lengths).
#include <QDialog>

class frmST_SettingSystem : public QDialog {
  Q_OBJECT
public:
  explicit frmST_SettingSystem(QWidget* parent = nullptr);
};
