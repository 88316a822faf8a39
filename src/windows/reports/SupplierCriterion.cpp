/*
 * Wires a supplier code box to its name label and picker button; a typed or picked code raises
 * textChanged, which looks up the name from the tidied code, so " s01" is looked up as "S01".
 */
#include "windows/reports/SupplierCriterion.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "domain/lookups/DomainLookups.h"
#include "uikit/input/modUI.h"
#include "uikit/pickers/modUI_ZORIV.h"
#include "uikit/platform/WindowCore.h"

namespace SupplierCriterion {

QString code(const QLineEdit* box) { return box->text().trimmed().toUpper(); }

namespace {
class TidyOnLeave : public QObject {
public:
  using QObject::QObject;
  // Returning false lets the box handle the focus event itself.
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::FocusOut)
      if (auto* box = qobject_cast<QLineEdit*>(watched))
        if (box->text() != code(box)) box->setText(code(box));
    return false;
  }
};
}  // namespace

void attach(QWidget* window, QLineEdit* box, QLabel* name, QPushButton* picker, bool tidyOnLeave) {
  modUI::Attach(box, modUI::FieldType::SupplierCode);
  // The box is the filter's parent and deletes it along with itself.
  if (tidyOnLeave) box->installEventFilter(new TidyOnLeave(box));
  // With the window as context, Qt drops the connection when the window is destroyed.
  QObject::connect(box, &QLineEdit::textChanged, window, [box, name] {
    WindowCore::guarded("txtSupplierID_Change", [&] { name->setText(modDB_ZORIV::GetSupplierName(code(box))); });
  });
  modUI::ConnectPickerButton(box, picker, "cmdSelectSupplier_Click", [window, box] {
    QString chosen;
    // A cancelled choice leaves the box and its name untouched.
    if (!modUI_ZORIV::SelectSupplier(chosen, window)) return false;
    box->setText(chosen);
    return true;
  });
}

}  // namespace SupplierCriterion
