#include "uikit/platform/CellEditor.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include "uikit/input/modUI.h"
#include "uikit/platform/FlexGrid.h"
#include "uikit/platform/Twips.h"

// ---- TypingLimit ----

void TypingLimit::apply(QLineEdit* box, int limit, int width) { modUI::SetTypingLimit(box, limit, width); }

int TypingLimit::limitOf(QLineEdit* box) { return modUI::TypingLimitOf(box); }

// ---- CellEditor ----

CellEditor::CellEditor(QWidget* form, const QString& name, qint16 fieldType) : QLineEdit(form) {
  setObjectName(name);
  QFont f(QStringLiteral("Arial"));
  f.setPointSize(12);
  setFont(f);
  setContextMenuPolicy(Qt::NoContextMenu);
  setAcceptDrops(false);
  hide();
  // The editor takes its own Enter and Esc; the shared behaviour gives only the filter.
  behaviour_ = modUI::Attach(this, fieldType, modUI::TextBoxBehaviour::KeyPress);
  TypingLimit::apply(this, 0);
  installEventFilter(this);  // last installed, first asked
}

void CellEditor::setAllowSeparator(bool on) { behaviour_->setAllowSeparator(on); }

void CellEditor::hideEditor() { hide(); }

void CellEditor::openOn(FlexGrid* grid, int row, int col, const QString& text, bool typed) {
  grid->setCurrent(row, col);
  const QModelIndex i = grid->currentIndex();
  grid->scrollTo(i);
  const QRect cell = grid->visualRect(i);
  const QPoint at = grid->viewport()->mapTo(parentWidget(), cell.topLeft());
  setGeometry(at.x(), at.y(), cell.width() + Twips::px(20), cell.height());
  setText(text);
  show();
  raise();
  if (typed) modUI::SetFocusTextBox(this, false, true);
  else modUI::SetFocusTextBox(this, true);
}

bool CellEditor::eventFilter(QObject* watched, QEvent* e) {
  if (watched != this) return false;
  switch (e->type()) {
    case QEvent::KeyPress: {
      const int key = static_cast<QKeyEvent*>(e)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (onEnter) onEnter();
        return true;
      }
      if (key == Qt::Key_Escape) {
        if (onEscape) onEscape();
        return true;
      }
      return false;
    }
    case QEvent::FocusIn:
      if (onFocusIn) onFocusIn();
      return false;
    case QEvent::FocusOut: {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
      // A message box or picker over the window takes the focus only for a while: the
      // editor stays open under it. Any other control of the window ends the edit.
      if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
      if (isVisible()) {
        hide();
        if (onLeft) onLeft();
      }
      return false;
    }
    default:
      return false;
  }
}
