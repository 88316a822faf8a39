#pragma once
// The supplier and customer pickers over the whole master tables, and the product code check
// as the windows tell it.
#include <QString>

class QWidget;

namespace modUI_ZORIV {

// Shows the list picker over every supplier (caption "選擇廠商"); true with the chosen code
// in SupplierID, false (SupplierID unchanged) when none was chosen. The owner, when given,
// is the window the picker centres on; otherwise the active window.
bool SelectSupplier(QString& SupplierID, QWidget* owner = nullptr);
// The same over every customer (caption "選擇客戶").
bool SelectCustomer(QString& CustomerID, QWidget* owner = nullptr);

// Whether a product code is usable; when not, tells the user why (title "產品代碼檢查模組").
bool CheckProductID(const QString& productID);
// Tells that a product code of the right length names no product (as CheckProductID does).
void TellProductMissing(const QString& productID);

}  // namespace modUI_ZORIV
