/*
 * Sets up the shared settlement inquiry for customers: delivery orders, valued at the selling
 * price. The constructor places the controls before it loads, and exportSpec chooses the export
 * mask by summary or detail.
 */
#include "windows/reports/frmPB_CustomerOutOrder.h"

#include <QLineEdit>
#include <QPalette>

#include "domain/input/CharacterFilter.h"
#include "domain/lookups/DomainLookups.h"
#include "domain/lookups/modDB_ZORIV.h"

namespace {

// The values are matched to the fields of Side by position, so their order has to follow that
// struct.
SettlementInquiry::Side customerSide() {
  return {modDB_ZORIV::TargetCustomer, QStringLiteral("OR_HeadOutOrder"), QStringLiteral("OR_DetailOutOrder"),
          QStringLiteral("BF_Customer"), QStringLiteral("CustomerID"), QStringLiteral("Price"), QStringLiteral("售價"),
          QStringLiteral("出貨量")};
}

}  // namespace

frmPB_CustomerOutOrder::frmPB_CustomerOutOrder(QWidget* parent)
    : SettlementInquiry(SettlementInquiry::inquirySetup(QStringLiteral("客戶應收結帳查詢")), customerSide(), parent) {
  setObjectName(QStringLiteral("frmPB_CustomerOutOrder"));
  placeControls({"SSPanel1", QStringLiteral("客戶名稱"), "txtCustomerID", "sspCustomerName", "cmdSelectCustomer",
                 modUI::FieldType::CustomerCode, 372, 6360, 1452, 8280, 9840, 11400});
  // txtCustomerID is a reference to the base's txtPartnerID, which is null until placeControls has
  // run. The palette is changed as a copy and then set back.
  QPalette p = txtCustomerID->palette();
  p.setColor(QPalette::Text, QColor(0, 0, 255));
  txtCustomerID->setPalette(p);
  Form_Load();
}

ReportForm::ExportSpec frmPB_CustomerOutOrder::exportSpec() {
  ExportSpec e;
  e.mask = detail() ? 471 : 259;
  e.formattedCols = {6, 7};
  e.numberCols = {6, 7, 8};  // price, delivered quantity, amount
  return e;
}
