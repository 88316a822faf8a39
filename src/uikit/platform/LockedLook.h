#pragma once
// How a window shows data that may be read but not changed (browse mode): the widget is
// disabled, so nothing can be typed, clicked or checked in it, but its text keeps the
// colours it has when enabled instead of the platform's faint grey.
class QWidget;

namespace LockedLook {

void KeepReadable(QWidget* w);

}  // namespace LockedLook
