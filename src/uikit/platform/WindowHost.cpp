/*
 * Finds the host by walking the application's top-level windows and casting each one.
 */
#include "uikit/platform/WindowHost.h"

#include <QApplication>
#include <QWidget>

WindowHost::~WindowHost() = default;

WindowHost* WindowHost::current() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* host = dynamic_cast<WindowHost*>(w)) return host;
  return nullptr;
}
