#pragma once
// The user accounts window: the people who may sign in, with their ID, name, password and
// note. A master-data window with the key "Edit" for modify and Esc as its only shortcut.
// Passwords are stored as salted hashes and never shown; an ID or password is accepted only
// when the sign-in boxes let a person type it.
#include "uikit/platform/MasterDataForm.h"

class QLabel;
class QLineEdit;

class frmBF_User : public MasterDataForm {
  Q_OBJECT
public:
  explicit frmBF_User(QWidget* parent = nullptr);

  QLineEdit* txtIdUser;
  QLineEdit* txtPWD;
  QLineEdit* txtPwdVerify;
  QLineEdit* txtNameUser;
  QLineEdit* txtNote;
  QLabel* imgPwdOK;
  QLabel* imgPwdReject;

  void subFormUserModeModify(bool editing) override;
  bool FormSaveCheck() override;

protected:
  void takeKeyAndName() override;
  modConn::Fields recordColumns() override;
  void showRecord(const Recordset& rs) override;
  void FormClear() override;
  void beginAdd() override;
  void beginModify() override;
  bool deleteCheck(const QString& key, const QString& name) override;
  bool confirmDelete(const QString& key, const QString& name) override;
  QString deleteMissingText(const QString& key) const override;
  QString deletedText(const QString& key, const QString& name) const override;
  bool deleteRecord(const QString& key) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // Leaving the confirmation box shows whether the two password boxes agree.
  void txtPwdVerify_Validate();
  bool refuse(const QString& text, QLineEdit* box);
};
