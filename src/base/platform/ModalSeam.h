#pragma once
// The one way to everything modal: message boxes, confirmations, the error dialog,
// pickers and dialogs. The program installs the widget implementation; tests install
// a scripted one, so no test ever waits on a window that nobody answers.
#include <QString>
#include <QtGlobal>

class QObject;

namespace Modal {

enum class Icon { NoIcon, Information, Warning, Critical, Question };

// Same values as the toolkit's standard buttons, so the widget side maps them 1:1.
enum Button : int {
  NoButton = 0x00000000,
  Ok = 0x00000400,
  Yes = 0x00004000,
  No = 0x00010000,
  Cancel = 0x00400000,
  OkCancel = Ok | Cancel,
  YesNo = Yes | No,
};

struct Message {
  QString text;
  QString title;
  Icon icon = Icon::NoIcon;
  int buttons = Ok;
  int defaultButton = NoButton;  // NoButton: the first of the buttons
  // The system id of another program's window that the box belongs over (the workbook the
  // spreadsheet shows); 0: over the program's own active window.
  quint64 overWindow = 0;
};

class Seam {
public:
  virtual ~Seam();
  // A message box; answers the button pressed (the escape answer when closed).
  virtual int message(const Message& m) = 0;
  // The error dialog over a composed report text; answers ErrReturnExit/Retry/Ignore.
  // defaultAnswer is the button Enter presses.
  virtual int errorReport(const QString& reportText, int defaultAnswer) = 0;
  // Runs a dialog (a QDialog) modally and answers its result code.
  virtual int exec(QObject* dialog) = 0;
  // The busy pointer of the main window.
  virtual bool busy() const = 0;
  virtual void setBusy(bool on) = 0;
};

Seam& seam();
// Installs a seam (not owned). Passing nullptr restores the silent fallback.
void setSeam(Seam* s);

// Shorthand for the common message box.
int msgBox(const QString& text, Icon icon = Icon::NoIcon, const QString& title = QString(),
           int buttons = Ok, int defaultButton = NoButton);

}  // namespace Modal
