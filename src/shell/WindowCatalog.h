#pragma once
// Which window each menu item of the main window opens, and how: as a child of the main
// window, modally, or as a window of its own. Every menu item that opens a window has its
// entry here; the menu headings and the window menu's arrangements, which the main window
// handles itself, have none.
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
