#pragma once
// A window's toolbar: one action per button key (the key is the action's object name).
#include <QKeySequence>
#include <QString>
#include <QToolBar>

struct ToolButtonSpec {
  QString key;
  QString caption;
  QString toolTip;
};

namespace Toolbar {
QToolBar* create(QWidget* parent, const QString& name, const QList<ToolButtonSpec>& buttons);
QAction* button(QToolBar* bar, const QString& key);
}
