#pragma once
// What a window shows cut at the platform's fonts: a caption wider or lower than its place, a
// tab that does not show whole (the tab bar scrolls), a toolbar that hides buttons, and a title
// wider than the window leaves room for in its frame. The window is looked at as it stands,
// every tab of its tab controls in turn.
#include <QStringList>

class QWidget;

namespace WholeTexts {
// One line for each text shown cut; empty when every text shows whole.
QStringList cut(QWidget* window);
}  // namespace WholeTexts
