#pragma once
// The measurement units window: the units products are counted and priced in. The system
// weight units are seed rows of the database: they are never deleted here, and their name and
// withdrawal never change; the two system flags are shown, never written. The firm's own
// units are numbered by the database when their row is inserted.
#include "uikit/platform/MasterDataForm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class frmBC_MeasurementUnit : public MasterDataForm {
  Q_OBJECT
public:
  explicit frmBC_MeasurementUnit(QWidget* parent = nullptr);

  QLineEdit* sspMeasurementUnitID;  // the number, shown and never typed
  QLineEdit* txtMeasurementUnitName;
  QLineEdit* txtSortOrder;
  QComboBox* cmbRoundLength;
  QCheckBox* sscInActive;
  QLineEdit* txtNote;
  QCheckBox* sscUnitWeight;
  QCheckBox* sscSystemDefault;
  QLabel* sspUnitName;
  QLabel* sspInActive;
  QLabel* sspUnitWeigth;
  QLabel* sspSystemDefault;

  bool FormSaveCheck() override;
  // Asks before deleting, and refuses a system weight unit.
  void subFormDelete() override;
  void subFormSystemFlagDisable();

protected:
  modConn::Fields recordColumns() override;
  void showRecord(const Recordset& rs) override;
  void beginAdd() override;
  void beginModify() override;
  bool deleteAllowed() const override;
};
