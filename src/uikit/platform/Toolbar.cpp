/*
 * Builds a fixed toolbar from a list of specs and finds its actions again by key, the key being
 * stored as each action's object name.
 */
#include "uikit/platform/Toolbar.h"

#include <QAction>

namespace Toolbar {

QToolBar* create(QWidget* parent, const QString& name, const QList<ToolButtonSpec>& buttons) {
  auto* bar = new QToolBar(parent);
  bar->setObjectName(name);
  bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  bar->setMovable(false);
  for (const ToolButtonSpec& b : buttons) {
    QAction* a = bar->addAction(b.caption);
    a->setObjectName(b.key);
    if (!b.toolTip.isEmpty()) a->setToolTip(b.toolTip);
  }
  return bar;
}

QAction* button(QToolBar* bar, const QString& key) {
  for (QAction* a : bar->actions())
    if (a->objectName() == key) return a;
  // An unknown key gives null; of two actions with the same key, the first added is found.
  return nullptr;
}

}  // namespace Toolbar
