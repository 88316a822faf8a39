/*
 * Offers the supplier and customer pickers and reports product code problems in a message box.
 * Both pickers run through selectPartner(), differing only in lookup type and caption, and write
 * the caller's code only when a row was chosen.
 */
#include "uikit/pickers/modUI_ZORIV.h"

#include <QApplication>

#include "uikit/input/modUI.h"
#include "domain/lookups/DomainLookups.h"
#include "domain/lookups/modDB_ZORIV.h"
#include "base/platform/ModalSeam.h"
#include "uikit/pickers/frmAP_ModSelectItem.h"

namespace modUI_ZORIV {

namespace {

bool selectPartner(qint16 lookupType, const QString& caption, QString& code, QWidget* owner) {
  const modDB_ZORIV::LookupSQL stmt = modDB_ZORIV::GetLookupSQL(lookupType, QString(), QString());
  frmAP_ModSelectItem picker(owner ? owner : QApplication::activeWindow());
  // The statement has to come first, since setCaption() already fills the list.
  picker.setSelectCommandText(stmt.sql, stmt.params);
  picker.setCaption(caption);
  picker.setMultiSelect(false);
  // Show() is used instead of ShowSelect(), so the user confirms even a list of one row.
  picker.Show();
  const bool chosen = picker.SelectedCount() > 0;
  if (chosen) code = picker.SelectedValue(0);
  picker.Dispose();
  return chosen;
}

}  // namespace

bool SelectSupplier(QString& SupplierID, QWidget* owner) {
  return selectPartner(modUI::FieldType::SupplierCode, QStringLiteral("選擇廠商"), SupplierID, owner);
}

bool SelectCustomer(QString& CustomerID, QWidget* owner) {
  return selectPartner(modUI::FieldType::CustomerCode, QStringLiteral("選擇客戶"), CustomerID, owner);
}

namespace {
void tellProductProblem(const QString& problem) {
  Modal::msgBox(problem, Modal::Icon::Warning, QStringLiteral("產品代碼檢查模組"));
}
}  // namespace

bool CheckProductID(const QString& productID) {
  // An empty problem text means that the code is usable; otherwise the text itself is what the
  // user is shown.
  const QString problem = modDB_ZORIV::ProductIDProblem(productID);
  if (!problem.isEmpty()) tellProductProblem(problem);
  return problem.isEmpty();
}

void TellProductMissing(const QString& productID) { tellProductProblem(modDB_ZORIV::ProductMissingText(productID)); }

}  // namespace modUI_ZORIV
