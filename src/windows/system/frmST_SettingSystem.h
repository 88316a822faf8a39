#pragma once
// The firm-wide settings dialog: the system default unit, the catty/tael separator and the
// fixed lengths of product, customer and supplier codes. It shows the values read at
// start-up; what it saves takes effect at the next start.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolBar;

class frmST_SettingSystem : public QDialog {
  Q_OBJECT
public:
  explicit frmST_SettingSystem(QWidget* parent = nullptr);

  QToolBar* tlbOrder;
  QTabWidget* sstSystem;
  QComboBox* cmbSystemDefaultUnit;
  QLabel* lblSeparateString;
  QComboBox* cmbSeparateString;
  QLabel* lblSeparateStringSample;
  QLineEdit* txtSeparateStringSampleValue;
  QLabel* lblSeparateStringSampleText;
  QComboBox* cmbIdLengthProduct;
  QComboBox* cmbIdLengthCustomer;
  QComboBox* cmbIdLengthSupplier;

  void subFormSave();
  bool CheckSettings();
  bool SaveSettings();

protected:
  void keyPressEvent(QKeyEvent* e) override;

private:
  void LoadSettings();
  void subUnitListRefresh();
  void subSeparateVisible(bool visible);
  void subSeparateSample();
  // The chosen unit's bound value as text ("" when none is chosen).
  QString unitBoundText() const;
};
