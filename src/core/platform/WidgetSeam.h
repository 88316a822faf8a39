#pragma once
// The program's modal seam: real message boxes, the real error dialog, dialogs run modally.
#include "core/platform/ModalSeam.h"

class WidgetSeam : public Modal::Seam {
public:
  int message(const Modal::Message& m) override;
  int errorReport(const QString& reportText, int defaultAnswer) override;
  int exec(QObject* dialog) override;
  bool busy() const override;
  void setBusy(bool on) override;
};
