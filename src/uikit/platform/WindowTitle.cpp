#include "uikit/platform/WindowTitle.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace WindowTitle {

int minimumWidth(const QString& title) {
  // The title bars' font as the platform gives it to the toolkit (the application's font
  // where it gives none), bold as window managers draw titles.
  QFont font = QApplication::font("QMdiSubWindowTitleBar");
  font.setBold(true);
  const QFontMetrics fm(font);
  // The frame's icon, its three buttons, their gaps and the title's padding: a line high
  // each, and some to spare.
  return fm.horizontalAdvance(title) + 8 * fm.height();
}

void fitMessageBox(QMessageBox& box) {
  // The box takes the smallest width its layout allows when it shows: a row as wide as the
  // title raises that width.
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;
  grid->addItem(new QSpacerItem(minimumWidth(box.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace WindowTitle
