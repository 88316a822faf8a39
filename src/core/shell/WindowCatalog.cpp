#include "core/shell/WindowCatalog.h"

#include "core/settings/frmST_SettingClient.h"
#include "core/settings/frmST_SettingSystem.h"

namespace WindowCatalog {

Entry find(const QString& menuItem) {
  if (menuItem == QLatin1String("mnuSS_SystemSetting"))
    return {Kind::Modal, [] { return static_cast<QWidget*>(new frmST_SettingSystem); }};
  if (menuItem == QLatin1String("mnuSS_SettingClient"))
    return {Kind::Modal, [] { return static_cast<QWidget*>(new frmST_SettingClient); }};
  return {Kind::Child, nullptr};
}

}  // namespace WindowCatalog
