#pragma once
// The suppliers window: the firm's suppliers with their names, tax number, persons,
// telephones, addresses, payment terms, the weight unit they deliver in and the own company
// title printed on the documents exchanged with them. Whether a supplier that products or
// goods receipts name may be deleted is the database's decision.
#include "windows/masterdata/partners/frmBF_Partner.h"

class frmBF_Supplier : public frmBF_Partner {
  Q_OBJECT
public:
  explicit frmBF_Supplier(QWidget* parent = nullptr);

  QLineEdit* txtSupplierID;
  QLineEdit* txtSupplierName;
  QLineEdit* txtSupplierNameShort;
  QLineEdit* txtCompanyVAT;

  bool FormSaveCheck() override;
};
