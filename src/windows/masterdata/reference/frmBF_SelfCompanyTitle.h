#pragma once
// The own company titles window: the letterheads printed at the head of documents. Every
// supplier and customer points to one title; the title marked as system default is preset
// for a new partner. Titles are numbered by the database; a title that a customer or a
// supplier names is never deleted.
#include "uikit/platform/MasterDataForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;

class frmBF_SelfCompanyTitle : public MasterDataForm {
  Q_OBJECT
public:
  explicit frmBF_SelfCompanyTitle(QWidget* parent = nullptr);

  QLineEdit* sspSelfCompanyID;  // the number, shown and never typed
  QLineEdit* txtCompanyName;
  QLineEdit* txtCompanyVAT;
  QLineEdit* txtPhoneTel;
  QLineEdit* txtPhoneFax;
  QLineEdit* txtAddressCompany;
  QCheckBox* sscInActive;
  QLabel* sspSystemDefault;
  QCheckBox* sscSystemDefault;
  QLineEdit* txtNote;

  bool FormSaveCheck() override;

protected:
  bool FormSaveStepsBefore(StepRunner& run) override;
  bool confirmDelete(const QString& key, const QString& name) override;
};
