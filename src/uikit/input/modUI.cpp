#include "uikit/input/modUI.h"

#include "domain/lookups/SettlementPeriods.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpression>
#include <QValidator>

#include "base/errors/ErrorReport.h"
#include "base/platform/ModalSeam.h"
#include "base/run/RunState.h"
#include "data/database/StepRunner.h"
#include "domain/lookups/modDB_ZORIV.h"
#include "uikit/pickers/frmAP_ModCalendar.h"
#include "uikit/pickers/frmAP_ModSelectItem.h"
#include "uikit/platform/FlexGrid.h"

namespace modUI {

qint16 LastTextLength = 0;

namespace {

// Moving on: NextBox when it can take the focus, else NextControl, else the grid's first data
// cell, else the window's tab order (from the box itself when fromBox). Answers true when a
// fallback took it.
bool moveOn(QLineEdit* box, QLineEdit* next, QWidget* nextControl, FlexGrid* grid, bool selectAll,
            bool fromBox = false) {
  if (next && next->isEnabled() && next->isVisible()) {
    SetFocusTextBox(next, selectAll, false, !selectAll);
    return false;
  }
  if (SetFocusControl(nextControl)) return true;
  if (SetFocusGrid(grid, true)) return true;
  if (fromBox && box->window()->focusWidget() != box) box->setFocus(Qt::OtherFocusReason);
  const auto tabFrom = [](QWidget* w) {
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    QCoreApplication::sendEvent(w, &tab);
  };
  QWidget* from = box->window()->focusWidget();
  if (!from) from = box;
  tabFrom(from);
  // The box's own picker button is no field to fill: the field after it is.
  const TextBoxBehaviour* b = Behaviour(box);
  if (QAbstractButton* button = b ? b->pickerButton() : nullptr; button && box->window()->focusWidget() == button)
    tabFrom(button);
  return true;
}

void moveBack(QLineEdit* prev) {
  if (prev) SetFocusTextBox(prev, false, true, false);
}

}  // namespace

// ---- Dates ----

QDate ReadDate(const QString& text) { return modSystem_ZORIV::ParseDateText(text); }

QString FormatDate(const QDate& d) {
  if (!d.isValid()) return QString();
  return QStringLiteral("%1/%2/%3")
      .arg(d.year())
      .arg(d.month(), 2, 10, QLatin1Char('0'))
      .arg(d.day(), 2, 10, QLatin1Char('0'));
}

// ---- Edit boxes ----

void TextBoxGotFocus(QLineEdit* Box, qint16) {
  if (!Box) return;
  const int n = int(Box->text().size());
  if (n > 0) Box->setSelection(0, n);
}

void TextBoxKeyPress(int& KeyAscii, QLineEdit* Box, qint16 fieldType, QLineEdit*, bool AllowSeparator) {
  if (!Box) return;
  LastTextLength = qint16(qMin<qsizetype>(Box->text().size(), 32767));
  KeyAscii = FilterKey(KeyAscii, fieldType, AllowSeparator);
}

bool TextBoxKeyDown(int KeyCode, Qt::KeyboardModifiers, qint16 fieldType, QLineEdit* Box, QLineEdit* PrevBox,
                    QLineEdit* NextBox, QWidget* NextControl, const QString& FilterText, FlexGrid* Grid) {
  if (!Box) return false;
  const QString text = Box->text();
  const int L = int(text.size());
  const int N = int(Box->selectedText().size());
  const int S = Box->hasSelectedText() ? Box->selectionStart() : Box->cursorPosition();
  StepRunner run(QStringLiteral("例外程序：\tmodUI.TextBoxKeyDown"));

  switch (KeyCode) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      if (fieldType == FieldType::Date) {
        if (!ReadDate(text).isValid()) {
          const bool goOn = run([&] {
            QString picked;
            frmAP_ModCalendar calendar(Box->window());
            calendar.PickDate(picked, QString());
            calendar.Dispose();
            const QDate d = ReadDate(picked);
            if (d.isValid()) Box->setText(FormatDate(d));
          });
          if (!goOn) return false;
        }
        return moveOn(Box, NextBox, NextControl, Grid, true);
      }
      const modDB_ZORIV::LookupSQL stmt = modDB_ZORIV::GetLookupSQL(fieldType, text, FilterText);  // trims the prefix itself
      if (!stmt.isEmpty()) {
        // The picker is filled first and shown only when it holds rows: the statement runs
        // once, whether it finds rows or not.
        bool chosen = false, listed = false;
        if (!run([&] {
              frmAP_ModSelectItem picker(Box->window());
              picker.setSelectCommandText(stmt.sql, stmt.params);
              picker.setMultiSelect(false);
              listed = picker.RecordCount() > 0;
              if (listed) {
                picker.Show();
                if (picker.SelectedCount() > 0) {
                  Box->setText(picker.SelectedValue(0));
                  chosen = true;
                }
              }
              picker.Dispose();
            }))
          return false;
        if (listed && !chosen) return false;  // cancelled: the focus stays in the box
      }
      return moveOn(Box, NextBox, NextControl, Grid, true);
    }
    case Qt::Key_Backspace:
      if (L == 0 && N == 0 && LastTextLength == 0) moveBack(PrevBox);
      return false;
    case Qt::Key_Left:
      if (S == 0 && N == 0) moveBack(PrevBox);
      return false;
    case Qt::Key_Right:
      if (S >= L) return moveOn(Box, NextBox, NextControl, Grid, false);
      return false;
    default:
      return false;
  }
}

bool TextBoxValidate(QLineEdit* Box, qint16 fieldType) {
  if (!Box) return false;
  const QString code = Box->text();
  if (code.isEmpty() || fieldType != FieldType::SupplierCode) return false;
  if (modDB_ZORIV::IsExistSupplier(code)) return false;
  Modal::msgBox(QStringLiteral("「廠商代碼：") + code + QStringLiteral("」不正確\r\n\r\n"), Modal::Icon::Warning,
                QStringLiteral("欄位驗證"));
  SetFocusTextBox(Box, true);
  return true;
}

// ---- Focus ----

bool SetFocusTextBox(QLineEdit* Box, bool SelectAll, bool CaretEnd, bool CaretStart) {
  if (!Box) return false;
  QPointer<QLineEdit> box = Box;
  const int n = int(Box->text().size());
  bool took = false;
  if (Box->isEnabled() && Box->isVisible()) {
    Box->setFocus(Qt::OtherFocusReason);
    took = true;
  }
  // The box's own focus handling (selecting its text) runs first; the caret is placed after it.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  if (!box) return took;
  const int len = qMin(n, int(box->text().size()));
  if (SelectAll) box->setSelection(0, len);
  if (CaretEnd) box->setCursorPosition(len);
  if (CaretStart) box->setCursorPosition(0);
  return took;
}

bool SetFocusControl(QWidget* Ctl) {
  if (!Ctl || !Ctl->isEnabled() || !Ctl->isVisible()) return false;
  Ctl->setFocus(Qt::OtherFocusReason);
  return true;
}

bool SetFocusGrid(FlexGrid* Grid, bool MoveToFirstCell) {
  if (!Grid) return false;
  if (MoveToFirstCell) {
    int row = Grid->Row(), col = Grid->Col();
    if (Grid->Rows() > Grid->FixedRows()) row = Grid->FixedRows();
    if (Grid->Cols() > Grid->FixedCols()) col = Grid->FixedCols();
    if (row >= Grid->FixedRows() && col >= Grid->FixedCols()) Grid->setCurrent(row, col);
  }
  if (!Grid->isEnabled() || !Grid->isVisible()) return false;
  Grid->setFocus(Qt::OtherFocusReason);
  return true;
}

void MoveOnAfterChoice(QLineEdit* Box) {
  if (!Box || !Box->isEnabled() || !Box->isVisible()) return;
  const TextBoxBehaviour* b = Behaviour(Box);
  // The window's tab order is taken from the box, wherever the choice was made.
  moveOn(Box, b ? b->nextBox() : nullptr, b ? b->nextControl() : nullptr, b ? b->grid() : nullptr, true, true);
}

void ConnectPickerButton(QLineEdit* Box, QAbstractButton* Button, const char* procedure, std::function<bool()> pick) {
  if (!Box || !Button) return;
  TextBoxBehaviour* b = Behaviour(Box);
  if (!b) b = new TextBoxBehaviour(Box, FieldType::FreeText, TextBoxBehaviour::Parts());
  b->setPickerButton(Button);
  // Never a dialog's default button: Enter in a box moves on or does nothing, it never opens
  // a list through the button.
  if (auto* push = qobject_cast<QPushButton*>(Button)) {
    push->setAutoDefault(false);
    push->setDefault(false);
  }
  const QString context = PaddedContext(QString::fromLatin1(procedure));
  QPointer<QLineEdit> box = Box;
  QObject::connect(Button, &QAbstractButton::clicked, Box, [box, context, pick = std::move(pick)] {
    bool chosen = false;
    StepRunner run(context);
    run([&] { chosen = pick(); });
    if (chosen && box) MoveOnAfterChoice(box);
  });
}

// ---- Small services ----

void DropDownCombo(QComboBox* Combo) {
  if (!Combo) return;
  Combo->setEnabled(true);
  Combo->setVisible(true);
  if (!Combo->isEnabled() || !Combo->isVisible()) return;
  Combo->setFocus(Qt::OtherFocusReason);
  Combo->showPopup();
}

void SetFormBusy(QWidget* Frm, bool Busy) {
  QWidget* main = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("frmAP_Main")) main = w;
  for (QWidget* w : {main, Frm})
    if (w) w->setEnabled(!Busy);
  Modal::seam().setBusy(Busy);
  if (!Busy && Frm) Frm->update();
}

bool SelectDate(QString& DateText) {
  QString picked;
  {
    frmAP_ModCalendar calendar(QApplication::activeWindow());
    calendar.PickDate(picked, QString());
    calendar.Dispose();
  }
  const QDate d = ReadDate(picked);
  if (!d.isValid()) return false;
  DateText = FormatDate(d);
  return true;
}

// ---- Grids ----

void GridMouseUP(QWidget*, FlexGrid* Grid, Qt::MouseButton Button, int MouseRow, int MouseCol,
                 const QList<int>& SortTypes, int HeaderRow) {
  if (!Grid || Button != Qt::LeftButton) return;
  if (MouseRow != HeaderRow) return;
  if (Grid->Rows() - Grid->FixedRows() < 2) return;
  const int C = MouseCol;
  if (C < 0 || C >= Grid->Cols()) return;

  static const QString up = QStringLiteral("△"), down = QStringLiteral("▽");
  constexpr int allowance = 240;  // twips a marked heading is wider
  const bool redraw = Grid->updatesEnabled();
  Grid->setUpdatesEnabled(false);
  StepRunner run(QStringLiteral("例外程序：\tmodUI.GridMouseUP"));
  run([&] {
    int width = Grid->ColWidth(C) + allowance;
    bool descending = false;
    for (int i = 0; i < Grid->Cols(); ++i) {
      const QString heading = Grid->TextMatrix(0, i);
      if (!heading.endsWith(up) && !heading.endsWith(down)) continue;
      if (i != C) {
        Grid->setColWidth(i, qMax(0, Grid->ColWidth(i) - allowance));
      } else {
        descending = heading.endsWith(up);
        width = 0;  // the column has its allowance already
      }
      Grid->setTextMatrix(0, i, heading.left(heading.size() - 1));
    }
    Grid->setTextMatrix(0, C, Grid->TextMatrix(0, C) + (descending ? down : up));
    if (width > 0) Grid->setColWidth(C, width);
    int kind = (C < SortTypes.size()) ? SortTypes.at(C) : 0;
    if (kind != 0 && kind != 2 && kind != 4 && kind != 6 && kind != 10) kind = 0;
    // The highlighted record stays highlighted: it moves with its row, so that Enter or OK
    // after a sort takes the record the user had chosen. Without one, the first row is taken.
    const bool chosen = Grid->Row() >= Grid->FixedRows();
    if (chosen) Grid->setCurrent(Grid->Row(), C);
    Grid->grid()->sortRows(C, (descending ? 2 : 1) + kind, Grid->FixedRows(), true);
    if (!chosen) Grid->setCurrent(Grid->FixedRows(), C);
  });
  Grid->setUpdatesEnabled(redraw);
  if (Grid->Row() >= Grid->FixedRows()) {
    Grid->setCurrent(Grid->Row(), C);
    Grid->scrollTo(Grid->currentIndex());
  }
  Grid->viewport()->update();
}

void FlexRefreshBackColor(FlexGrid* Grid, int FirstRow) {
  if (!Grid) return;
  const int first = FirstRow < 0 ? Grid->FixedRows() : FirstRow;
  if (first >= Grid->Rows()) return;
  const QColor window = Grid->palette().color(QPalette::Base);
  const QColor tooltip = Grid->palette().color(QPalette::ToolTipBase);
  QVector<QColor> colors;
  colors.reserve(Grid->Rows() - first);
  for (int r = first; r < Grid->Rows(); ++r) colors << (((r - first) / 5) % 2 == 0 ? window : tooltip);
  const bool redraw = Grid->updatesEnabled();
  Grid->setUpdatesEnabled(false);
  Grid->grid()->setRowBackColors(first, colors);
  Grid->setUpdatesEnabled(redraw);
}

// ---- The behaviour attached to a box ----

// The box's rules on every text that reaches it, by whatever way: typed keys, paste (keys or
// menu), drop, input method, and the program setting it. What the user inserts is filtered
// by the field type (control characters only, for a box whose keys the behaviour does not
// take) and cut to the room the typing limit leaves. Text the program sets loses its control
// characters and keeps its length up to the box's width (its column); earlier texts that undo
// brings back stay as they are. A password box's hidden text is only cut, never changed.
class InputFilter : public QValidator {
public:
  explicit InputFilter(TextBoxBehaviour* owner) : QValidator(owner), owner_(owner) {}

  State validate(QString& input, int& pos) const override {
    const TextBoxBehaviour& b = *owner_;
    QLineEdit* box = b.box_;
    if (!box) return Acceptable;
    // A box that hides its text (a password) changes nothing the user cannot see: its window
    // refuses control characters with a message instead.
    const bool hidden = box->echoMode() != QLineEdit::Normal;
    if (!box->isModified()) {
      QString kept = hidden ? input : WithoutControls(input);
      if (b.width_ > 0) kept.truncate(b.width_);
      replace(input, pos, 0, int(input.size()), kept);
      return Acceptable;
    }
    if (b.held_.contains(input)) return Acceptable;
    const QString& old = b.lastText_;
    // What was inserted: the box's text, caret and selection before the change say where.
    const int removed = b.lastSelLength_ > 0 ? b.lastSelLength_ : 0;
    const int at = b.lastSelLength_ > 0 ? b.lastSelStart_ : b.lastCursor_;
    const int grown = int(input.size()) - (int(old.size()) - removed);
    int start, length;
    if (grown > 0 && at >= 0 && at + removed <= old.size() && at + grown <= input.size() &&
        QStringView(input).left(at) == QStringView(old).left(at) &&
        QStringView(input).mid(at + grown) == QStringView(old).mid(at + removed)) {
      start = at;
      length = grown;
    } else {
      // Otherwise: from where the two texts part to the caret after the change.
      int p = 0;
      const int m = int(qMin(old.size(), input.size()));
      while (p < m && old.at(p) == input.at(p)) ++p;
      start = qMin(p, pos);
      length = pos - start;
    }
    if (length <= 0) return Acceptable;
    const QString inserted = input.mid(start, length);
    QString kept = (b.parts_ & TextBoxBehaviour::KeyPress) ? FilterInput(inserted, b.fieldType_, b.allowSeparator_)
                   : hidden                                ? inserted
                                                           : WithoutControls(inserted);
    const int most = b.limit_ > 0 && b.width_ > 0 ? qMin(b.limit_, b.width_) : qMax(b.limit_, b.width_);
    if (most > 0) kept.truncate(qMax(0, most - (int(input.size()) - length)));
    replace(input, pos, start, length, kept);
    return Acceptable;
  }

private:
  // Puts kept in place of input's length characters from start, the caret following.
  static void replace(QString& input, int& pos, int start, int length, const QString& kept) {
    if (kept.size() == length && QStringView(input).mid(start, length) == kept) return;
    input = input.left(start) + kept + input.mid(start + length);
    if (pos >= start + length) pos -= length - int(kept.size());
    else if (pos > start) pos = qMin(pos, start + int(kept.size()));
    pos = qBound(0, pos, int(input.size()));
  }

  TextBoxBehaviour* owner_;
};

TextBoxBehaviour::TextBoxBehaviour(QLineEdit* box, qint16 fieldType, Parts parts)
    : QObject(box), box_(box), fieldType_(fieldType), parts_(parts) {
  setObjectName(QStringLiteral("modUI_TextBoxBehaviour"));
  lastText_ = box->text();
  held_.insert(lastText_);
  box->installEventFilter(this);
  box->setValidator(new InputFilter(this));
  connect(box, &QLineEdit::textChanged, this, &TextBoxBehaviour::textChanged);
  connect(box, &QLineEdit::cursorPositionChanged, this, &TextBoxBehaviour::rememberPlace);
  connect(box, &QLineEdit::selectionChanged, this, &TextBoxBehaviour::rememberPlace);
  rememberPlace();
}

void TextBoxBehaviour::rememberPlace() {
  if (!box_) return;
  lastCursor_ = box_->cursorPosition();
  lastSelStart_ = box_->hasSelectedText() ? box_->selectionStart() : -1;
  lastSelLength_ = int(box_->selectedText().size());
}

TextBoxBehaviour* TextBoxBehaviour::setPrevBox(QLineEdit* box) { prev_ = box; return this; }
TextBoxBehaviour* TextBoxBehaviour::setNextBox(QLineEdit* box) { next_ = box; return this; }
TextBoxBehaviour* TextBoxBehaviour::setNextControl(QWidget* control) { nextControl_ = control; return this; }
TextBoxBehaviour* TextBoxBehaviour::setGrid(FlexGrid* grid) { grid_ = grid; return this; }
void TextBoxBehaviour::setPickerButton(QAbstractButton* button) { pickerButton_ = button; }
QAbstractButton* TextBoxBehaviour::pickerButton() const { return pickerButton_; }

void TextBoxBehaviour::textChanged(const QString& text) {
  // A text the program sets starts a new edit (the box forgets its undo steps with it).
  if (!box_ || !box_->isModified() || held_.size() > 1000) held_.clear();
  held_.insert(text);
  lastText_ = text;
  rememberPlace();
}

bool TextBoxBehaviour::eventFilter(QObject* watched, QEvent* e) {
  if (watched != box_) return false;
  switch (e->type()) {
    case QEvent::FocusIn: {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
      // Coming back from a dialog or a menu is no new arrival in the box.
      if ((parts_ & GotFocus) && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        TextBoxGotFocus(box_, fieldType_);
      break;
    }
    case QEvent::FocusOut: {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
      if ((parts_ & Validate) && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        validateLater();
      break;
    }
    case QEvent::KeyPress: return keyPress(static_cast<QKeyEvent*>(e));
    default: break;
  }
  return false;
}

void TextBoxBehaviour::validateLater() {
  if (validating_ || fieldType_ != FieldType::SupplierCode || !box_ || box_->text().isEmpty()) return;
  // Checked once the focus has moved, so the check's message and its putting the focus back
  // do not run inside the focus change itself.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (!box_ || validating_) return;
        validating_ = true;
        StepRunner run(PaddedContext(box_->objectName() + QStringLiteral("_Validate")));
        run([&] { TextBoxValidate(box_, fieldType_); });
        validating_ = false;
      },
      Qt::QueuedConnection);
}

bool TextBoxBehaviour::keyPress(QKeyEvent* e) {
  const int key = e->key();
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  // Enter has done its work once it moved on or opened a picker; passed on, it would also
  // press a dialog's default button behind the box.
  const bool consumeEnter = enter && (parts_ & KeyDown);
  QPointer<TextBoxBehaviour> self = this;
  if ((parts_ & KeyDown) && (enter || key == Qt::Key_Backspace || key == Qt::Key_Left || key == Qt::Key_Right)) {
    TextBoxKeyDown(key, e->modifiers(), fieldType_, box_, prev_, next_, nextControl_, QString(), grid_);
    if (!self || !box_) return true;
  }
  if (!(parts_ & KeyPress)) return consumeEnter;

  // The character the key brings, as the filter sees it.
  if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Delete || (e->modifiers() & Qt::AltModifier))
    return consumeEnter;
  QList<int> codes;
  if (key == Qt::Key_Backspace) codes << 8;
  else if (enter) codes << 13;
  else if (key == Qt::Key_Escape) codes << 27;
  else if (e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) codes << 1;  // Ctrl+key: a control character
  else
    for (const char32_t c : e->text().toUcs4()) codes << int(c);
  if (codes.isEmpty()) return consumeEnter;

  QString out;
  bool changed = false;
  for (const int c : codes) {
    int k = c;
    TextBoxKeyPress(k, box_, fieldType_, next_, allowSeparator_);
    if (k != c) changed = true;
    if (k != 0 && !IsControlKey(k)) {
      const char32_t u = char32_t(k);
      out += QString::fromUcs4(&u, 1);
    }
  }
  if (!changed) return consumeEnter;  // the box takes the key as typed
  if (!out.isEmpty() && !box_->isReadOnly()) box_->insert(out);
  return true;
}

TextBoxBehaviour* Behaviour(QLineEdit* Box) {
  return Box ? Box->findChild<TextBoxBehaviour*>(QStringLiteral("modUI_TextBoxBehaviour"), Qt::FindDirectChildrenOnly)
             : nullptr;
}

void SetTypingLimit(QLineEdit* Box, int Limit, int Width) {
  if (!Box) return;
  TextBoxBehaviour* b = Behaviour(Box);
  if (!b) b = new TextBoxBehaviour(Box, FieldType::FreeText, TextBoxBehaviour::Parts());
  b->setTypingLimit(Limit);
  if (Width > 0) b->setWidth(Width);
}

int TypingLimitOf(QLineEdit* Box) {
  const TextBoxBehaviour* b = Behaviour(Box);
  return b ? b->typingLimit() : 0;
}

TextBoxBehaviour* Attach(QLineEdit* Box, qint16 fieldType, TextBoxBehaviour::Parts parts) {
  if (!Box) return nullptr;
  if (TextBoxBehaviour* b = Behaviour(Box)) {
    b->setFieldType(fieldType);
    b->setParts(parts);
    return b;
  }
  return new TextBoxBehaviour(Box, fieldType, parts);
}

}  // namespace modUI
