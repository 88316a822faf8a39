#pragma once
// Which window each menu item opens, and how: as a child of the main window, modally, or as
// a window of its own. Items whose window is not part of the program yet have no entry.
#include <QString>
#include <functional>

class QWidget;

namespace WindowCatalog {
enum class Kind { Child, Modal, OwnWindow };
struct Entry {
  Kind kind;
  std::function<QWidget*()> create;
};
// The entry of a menu item, or an entry without a creator when it opens nothing.
Entry find(const QString& menuItem);
}  // namespace WindowCatalog
