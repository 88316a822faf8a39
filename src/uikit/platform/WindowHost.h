#pragma once
// The main window as the windows see it: the frame a window opens in. The shell's main
// window is the one host; a window that opens itself asks for the current host instead of
// reaching up to the shell.
#include <QString>

class QMdiArea;
class QWidget;

class WindowHost {
public:
  virtual ~WindowHost();
  // Shows a window as a child, bringing it to the front when it is open already.
  virtual void ShowForm(const QString& name, QWidget* form) = 0;
  virtual QMdiArea* mdiArea() const = 0;

  // The open host (a top-level window that is one), or nullptr.
  static WindowHost* current();
};
