#pragma once
// The customers window: the firm's customers, built as the suppliers window, with the
// invoice title, a withdrawal flag and a display order (100 for a new customer, never edited
// here). Its names are stored as typed. Whether a customer that documents name may be
// deleted is the database's decision.
#include "windows/masterdata/partners/frmBF_Partner.h"

class QCheckBox;

class frmBF_Customer : public frmBF_Partner {
  Q_OBJECT
public:
  explicit frmBF_Customer(QWidget* parent = nullptr);

  QLineEdit* txtCustomerID;
  QLineEdit* txtCustomerName;
  QLineEdit* txtCustomerNameShort;
  QLineEdit* txtCompanyVAT;
  QLineEdit* txtInvoiceTitle;
  QLineEdit* txtSortOrder;  // hidden
  QCheckBox* sscInActive;

  bool FormSaveCheck() override;

protected:
  void showRecord(const Recordset& rs) override;
  modConn::Fields recordColumns() override;
};
