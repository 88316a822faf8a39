#pragma once
// The customer receivables inquiry: the delivery orders in force of one customer, or of all,
// within a date range, per delivery or per line, with the total amount.
#include "windows/reports/SettlementInquiry.h"

class frmPB_CustomerOutOrder : public SettlementInquiry {
  Q_OBJECT
public:
  explicit frmPB_CustomerOutOrder(QWidget* parent = nullptr);
  QLineEdit*& txtCustomerID = txtPartnerID;
  QLabel*& sspCustomerName = sspPartnerName;

protected:
  ExportSpec exportSpec() override;
};
