#include "core/platform/CellEditor.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>

#include "core/input/modUI.h"

// ---- TypingLimit ----

TypingLimit::TypingLimit(QLineEdit* box, int limit) : QObject(box), box_(box), limit_(limit) {
  setObjectName(QStringLiteral("TypingLimit"));
}

TypingLimit* TypingLimit::apply(QLineEdit* box, int limit) {
  if (!box) return nullptr;
  // The line edit's own maximum would cut text the program sets; the limit is ours alone.
  box->setMaxLength(32767);
  auto* existing = box->findChild<TypingLimit*>(QStringLiteral("TypingLimit"), Qt::FindDirectChildrenOnly);
  if (existing) {
    existing->limit_ = limit;
    // Filters run newest first: stand in front of any behaviour attached since.
    box->removeEventFilter(existing);
    box->installEventFilter(existing);
    return existing;
  }
  auto* t = new TypingLimit(box, limit);
  box->installEventFilter(t);
  return t;
}

int TypingLimit::limitOf(const QLineEdit* box) {
  if (!box) return 0;
  const auto* t = box->findChild<TypingLimit*>(QStringLiteral("TypingLimit"), Qt::FindDirectChildrenOnly);
  return t ? t->limit_ : 0;
}

bool TypingLimit::eventFilter(QObject* watched, QEvent* e) {
  if (watched != box_ || e->type() != QEvent::KeyPress || limit_ <= 0 || box_->isReadOnly()) return false;
  auto* k = static_cast<QKeyEvent*>(e);
  const int kept = int(box_->text().size() - box_->selectedText().size());
  const int room = qMax(0, limit_ - kept);
  if (k->matches(QKeySequence::Paste)) {
    QString text = QApplication::clipboard()->text();
    if (const modUI::TextBoxBehaviour* b = modUI::Behaviour(box_))
      if (b->parts() & modUI::TextBoxBehaviour::KeyPress)
        text = modUI::FilterInput(text, b->fieldType(), b->allowSeparator());
    text.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    box_->insert(text.left(room));
    return true;
  }
  if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const QString typed = k->text();
  if (typed.isEmpty() || !typed.at(0).isPrint()) return false;
  // A character that would pass the limit is refused.
  return int(typed.size()) > room;
}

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
