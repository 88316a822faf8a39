#pragma once
// The supplier code criterion of the order reports: the box with the shared supplier-code
// behaviour (picker on Enter, check when left), the supplier's name beside it and the picker
// button.
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace SupplierCriterion {
// tidyOnLeave: leaving the box replaces its text by itself trimmed and upper-cased.
void attach(QWidget* window, QLineEdit* box, QLabel* name, QPushButton* picker, bool tidyOnLeave = false);
// The code as the box holds it, trimmed and upper-cased.
QString code(const QLineEdit* box);
}  // namespace SupplierCriterion
