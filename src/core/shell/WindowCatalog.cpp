/*
 * Maps the name of a menu item to the window it opens and the way it is shown. find compares the
 * name with a fixed list and answers a kind together with a function that makes the window, so
 * looking up an entry builds nothing. A new item needs its header included here and a branch of
 * its own in find.
 */
#include "core/shell/WindowCatalog.h"

#include "core/calculator/frmSU_UnitQtyCalculate.h"
#include "core/security/frmAP_PermissionFormTree.h"
#include "core/security/frmBF_User.h"
#include "core/settings/frmST_SettingClient.h"
#include "core/settings/frmST_SettingSystem.h"
#include "documents/customer/frmOR_CustomerOrder.h"
#include "documents/customer/frmOR_CustomerQuote.h"
#include "documents/customer/frmOR_OutOrder.h"
#include "masterdata/partners/frmBF_Customer.h"
#include "masterdata/partners/frmBF_Supplier.h"
#include "masterdata/reference/frmBC_MeasurementUnit.h"
#include "masterdata/reference/frmBC_OrderItemNote.h"
#include "masterdata/reference/frmBC_ProductCategory.h"
#include "masterdata/reference/frmBF_SelfCompanyTitle.h"

namespace WindowCatalog {

// Names must match exactly, including case. Each call of the returned function makes a new window
// without a parent, so the caller has to place it and see to its deletion.
Entry find(const QString& menuItem) {
  if (menuItem == QLatin1String("mnuSS_SystemSetting"))
    return {Kind::Modal, [] { return static_cast<QWidget*>(new frmST_SettingSystem); }};
  if (menuItem == QLatin1String("mnuSS_SettingClient"))
    return {Kind::Modal, [] { return static_cast<QWidget*>(new frmST_SettingClient); }};
  if (menuItem == QLatin1String("mnuSS_User"))
    return {Kind::Modal, [] { return static_cast<QWidget*>(new frmBF_User); }};
  if (menuItem == QLatin1String("mnuSS_PermissionFormTree"))
    return {Kind::Modal, [] { return static_cast<QWidget*>(new frmAP_PermissionFormTree); }};
  // This is the one entry that opens as a window of its own, neither modal nor a child of the main
  // window.
  if (menuItem == QLatin1String("mnuSU_UnitQtyCalculate"))
    return {Kind::OwnWindow, [] { return static_cast<QWidget*>(new frmSU_UnitQtyCalculate); }};
  if (menuItem == QLatin1String("mnuOR_CustomerQuote"))
    return {Kind::Child, [] { return static_cast<QWidget*>(new frmOR_CustomerQuote); }};
  if (menuItem == QLatin1String("mnuOR_CustomerOrder"))
    return {Kind::Child, [] { return static_cast<QWidget*>(new frmOR_CustomerOrder); }};
  if (menuItem == QLatin1String("mnuOR_OutOrder"))
    return {Kind::Child, [] { return static_cast<QWidget*>(new frmOR_OutOrder); }};
  if (menuItem == QLatin1String("mnuBC_MeasurementUnit"))
    return {Kind::Child, [] { return static_cast<QWidget*>(new frmBC_MeasurementUnit); }};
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
  // An unknown name still answers a kind, so only the empty function tells that nothing opens.
  // Test it before calling, since calling an empty std::function throws std::bad_function_call.
  return {Kind::Child, nullptr};
}

}  // namespace WindowCatalog
