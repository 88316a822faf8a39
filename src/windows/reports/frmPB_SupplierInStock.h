#pragma once
// The supplier payables inquiry: the goods receipts in force of one supplier, or of all,
// within a date range, per receipt or per line, with the total amount; exported under the
// firm's own company title for the supplier, the supplier, its payment type and the period.
#include "windows/reports/SettlementInquiry.h"

class frmPB_SupplierInStock : public SettlementInquiry {
  Q_OBJECT
public:
  explicit frmPB_SupplierInStock(QWidget* parent = nullptr);
  QLineEdit*& txtSupplierID = txtPartnerID;
  QLabel*& sspSupplierName = sspPartnerName;

protected:
  ExportSpec exportSpec() override;
};
