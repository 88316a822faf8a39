/*
 * Sets up the shared settlement inquiry for suppliers: goods receipts, valued at cost. Its export
 * adds title lines, built from the criteria and name panels as they stand when exportSpec is
 * called.
 */
#include "windows/reports/frmPB_SupplierInStock.h"

#include <QLabel>
#include <QLineEdit>

#include "domain/input/CharacterFilter.h"
#include "domain/lookups/DomainLookups.h"
#include "domain/lookups/modDB_ZORIV.h"

namespace {

SettlementInquiry::Side supplierSide() {
  return {modDB_ZORIV::TargetSupplier, QStringLiteral("OR_HeadInStock"), QStringLiteral("OR_DetailInStock"),
          QStringLiteral("BF_Supplier"), QStringLiteral("SupplierID"), QStringLiteral("Cost"), QStringLiteral("成本"),
          QStringLiteral("入庫量")};
}

}  // namespace

frmPB_SupplierInStock::frmPB_SupplierInStock(QWidget* parent)
    : SettlementInquiry(inquirySetup(QStringLiteral("供應商結帳查詢")), supplierSide(), parent) {
  setObjectName(QStringLiteral("frmPB_SupplierInStock"));
  placeControls({"SSPanel1", QStringLiteral("供應商"), "txtSupplierID", "sspSupplierName", "cmdSelectSupplier",
                 modUI::FieldType::SupplierCode, 396, 6120, 1572, 8400, 9960, 11520});
  // The controls must exist by now, since the statements read the partner and date boxes.
  Form_Load();
}

ReportForm::ExportSpec frmPB_SupplierInStock::exportSpec() {
  // The firm's own company title of the supplier in the box.
  QString company, phone, address;
  // With an empty box the lookup is skipped and company stays empty, leaving the first title line
  // blank.
  if (!partnerCode().isEmpty())
    modDB_ZORIV::GetSelfCompany(modDB_ZORIV::TargetSupplier, partnerCode(), &company, &phone, &address);
  ExportSpec e;
  const bool d = detail();
  e.mask = d ? 471 : 259;
  // In the summary, columns 6 and 7 hold empty texts, so there is nothing in them to format.
  if (d) e.formattedCols = {6, 7};
  e.numberCols = {6, 7, 8};  // cost, received quantity, amount
  e.titleLines = {company, title(), QStringLiteral("供應商名稱：") + sspPartnerName->text(),
                  QStringLiteral("付款方式：") + sspPaymentTypeName->text(),
                  QStringLiteral("單據日期：") + txtDate1->text() + QStringLiteral(" ～ ") + txtDate2->text()};
  e.widths = {{1, 18}, {2, 14}};
  // Added in the summary only, after the two widths that both modes share.
  if (!d) e.widths << QPair<int, double>(3, 50);
  return e;
}
