#pragma once
// The program's modal seam: real message boxes, the real error dialog, dialogs run modally.
#include <memory>

#include "base/platform/ModalSeam.h"

class QMessageBox;
class QWidget;

class WidgetSeam : public Modal::Seam {
public:
  // The message box of a message, ready to be run: its text, icon, buttons, and a width that
  // shows its title whole.
  static std::unique_ptr<QMessageBox> messageBox(const Modal::Message& m, QWidget* parent);

  int message(const Modal::Message& m) override;
  int errorReport(const QString& reportText, int defaultAnswer) override;
  int exec(QObject* dialog) override;
  bool busy() const override;
  void setBusy(bool on) override;
};
