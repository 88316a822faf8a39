#pragma once
// A window's title is drawn by the window manager in the frame around the window: a window
// narrower than its title shows it cut.
#include <QString>

class QMessageBox;

namespace WindowTitle {

// The width a window needs for its title to show whole: the title in the platform's title
// bar font, bold as title bars draw it, and room beside it for the frame's icon and buttons.
int minimumWidth(const QString& title);

// Widens a message box (which sizes itself to its text) so that its title shows whole.
void fitMessageBox(QMessageBox& box);

}  // namespace WindowTitle
