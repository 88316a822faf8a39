/*
 * Maps a menu item's name to a way of showing a window and a function that builds it, through a
 * run of exact string tests. The lookup itself builds nothing: frmAP_Main::choose() asks for an
 * entry only after checking the right and finding no open window of that name, then calls the
 * creator and handles the new window according to its kind. The names must match those in the main
 * window's menu table, so the two change together.
 */
#include "shell/WindowCatalog.h"

#include "windows/system/frmSU_UnitQtyCalculate.h"
#include "windows/system/frmAP_PermissionFormTree.h"
#include "windows/system/frmBF_User.h"
#include "windows/system/frmST_SettingClient.h"
#include "windows/system/frmST_SettingSystem.h"
#include "windows/documents/customer/frmOR_CustomerOrder.h"
#include "windows/documents/customer/frmOR_CustomerQuote.h"
#include "windows/documents/customer/frmOR_OutOrder.h"
#include "windows/masterdata/partners/frmBF_Customer.h"
#include "windows/masterdata/partners/frmBF_Product.h"
#include "windows/masterdata/partners/frmBF_ProductPriceList.h"
#include "windows/masterdata/partners/frmBF_Supplier.h"
#include "windows/documents/stock/frmOR_InStock.h"
#include "windows/documents/stock/frmOR_StockTaking.h"
#include "windows/masterdata/reference/frmBC_MeasurementUnit.h"
#include "windows/masterdata/reference/frmBC_OrderItemNote.h"
#include "windows/masterdata/reference/frmBC_ProductCategory.h"
#include "windows/masterdata/reference/frmBF_SelfCompanyTitle.h"
#include "windows/reports/frmPB_CustomerOutOrder.h"
#include "windows/reports/frmPB_SupplierInStock.h"
#include "windows/reports/frmRP_CustomerOrderInSupplier.h"
#include "windows/reports/frmRP_StockCompany.h"
#include "windows/reports/frmRP_SupplierInCustomerOrder.h"

namespace WindowCatalog {

// Each call of a returned creator makes another window without a parent, which the caller must
// then own. Nothing here prevents duplicates; choose() does, by looking among its open windows
// first.
Entry find(const QString& menuItem) {
  // For a modal entry choose() turns the window into a dialog of the main window, runs it and
  // deletes it when it returns.
  if (menuItem == QLatin1String("mnuSS_SystemSetting"))
    return {Kind::Modal, [] { return static_cast<QWidget*>(new frmST_SettingSystem); }};
  if (menuItem == QLatin1String("mnuSS_SettingClient"))
    return {Kind::Modal, [] { return static_cast<QWidget*>(new frmST_SettingClient); }};
  if (menuItem == QLatin1String("mnuSS_User"))
    return {Kind::Modal, [] { return static_cast<QWidget*>(new frmBF_User); }};
  if (menuItem == QLatin1String("mnuSS_PermissionFormTree"))
    return {Kind::Modal, [] { return static_cast<QWidget*>(new frmAP_PermissionFormTree); }};
  // This window gets no sub-window around it, so choosing it again while it is open takes the
  // show-and-raise branch of choose().
  if (menuItem == QLatin1String("mnuSU_UnitQtyCalculate"))
    return {Kind::OwnWindow, [] { return static_cast<QWidget*>(new frmSU_UnitQtyCalculate); }};
  // From here on the windows are children, which ShowForm() puts into sub-windows of the work
  // area.
  if (menuItem == QLatin1String("mnuOR_CustomerQuote"))
    return {Kind::Child, [] { return static_cast<QWidget*>(new frmOR_CustomerQuote); }};
  if (menuItem == QLatin1String("mnuOR_CustomerOrder"))
    return {Kind::Child, [] { return static_cast<QWidget*>(new frmOR_CustomerOrder); }};
  if (menuItem == QLatin1String("mnuOR_OutOrder"))
    return {Kind::Child, [] { return static_cast<QWidget*>(new frmOR_OutOrder); }};
  if (menuItem == QLatin1String("mnuOR_InStock"))
    return {Kind::Child, [] { return static_cast<QWidget*>(new frmOR_InStock); }};
  if (menuItem == QLatin1String("mnuOR_StockTaking"))
    return {Kind::Child, [] { return static_cast<QWidget*>(new frmOR_StockTaking); }};
  if (menuItem == QLatin1String("mnuBC_MeasurementUnit"))
    return {Kind::Child, [] { return static_cast<QWidget*>(new frmBC_MeasurementUnit); }};
  if (menuItem == QLatin1String("mnuBF_Product"))
    return {Kind::Child, [] { return static_cast<QWidget*>(new frmBF_Product); }};
  if (menuItem == QLatin1String("mnuBF_ProductPriceList"))
    return {Kind::Child, [] { return static_cast<QWidget*>(new frmBF_ProductPriceList); }};
  if (menuItem == QLatin1String("mnuBF_SelfCompanyTitle"))
    return {Kind::Child, [] { return static_cast<QWidget*>(new frmBF_SelfCompanyTitle); }};
  if (menuItem == QLatin1String("mnuBC_ProductCategory"))
    return {Kind::Child, [] { return static_cast<QWidget*>(new frmBC_ProductCategory); }};
  if (menuItem == QLatin1String("mnuBC_OrderItemNote"))
    return {Kind::Child, [] { return static_cast<QWidget*>(new frmBC_OrderItemNote); }};
  if (menuItem == QLatin1String("mnuBF_Supplier"))
    return {Kind::Child, [] { return static_cast<QWidget*>(new frmBF_Supplier); }};
  if (menuItem == QLatin1String("mnuBF_Customer"))
    return {Kind::Child, [] { return static_cast<QWidget*>(new frmBF_Customer); }};
  if (menuItem == QLatin1String("mnuPB_SupplierInStock"))
    return {Kind::Child, [] { return static_cast<QWidget*>(new frmPB_SupplierInStock); }};
  if (menuItem == QLatin1String("mnuPB_CustomerOutOrder"))
    return {Kind::Child, [] { return static_cast<QWidget*>(new frmPB_CustomerOutOrder); }};
  if (menuItem == QLatin1String("mnuRP_StockCompany"))
    return {Kind::Child, [] { return static_cast<QWidget*>(new frmRP_StockCompany); }};
  if (menuItem == QLatin1String("mnuRP_CustomerOrderInSupplier"))
    return {Kind::Child, [] { return static_cast<QWidget*>(new frmRP_CustomerOrderInSupplier); }};
  // The final "i" belongs to the key, because the menu table spells the item that way. Dropping it
  // on one side only would make the lookup fall through, and the menu item would open nothing.
  if (menuItem == QLatin1String("mnuRP_SupplierInCustomerOrderi"))
    return {Kind::Child, [] { return static_cast<QWidget*>(new frmRP_SupplierInCustomerOrder); }};
  // An unmatched name gets an empty creator, which choose() tests before it calls anything. The
  // kind is only a filler here and says nothing about the item.
  return {Kind::Child, nullptr};
}

}  // namespace WindowCatalog
