#pragma once
// The floating editor of a grid column, and the typing limit of an edit box.
//
// A document grid is not typed into directly: each editable column has a hidden edit box
// that the window places over the cell being edited. Enter hands the text to the column's
// rule, Esc hides the editor without writing, and so does the focus leaving it for another
// control of the window (a message or picker the rule shows is no such leaving: the editor
// stays open for correction).
#include <QLineEdit>
#include <functional>

namespace modUI {
class TextBoxBehaviour;
}

// Limits what the user types, pastes or drops into a box to a number of characters. The limit
// is on the user's input only: text the program puts in the box is never cut, so a loaded
// value longer than the limit is shown and written back whole. The limit is the
// shared edit-box rule (modUI::SetTypingLimit), which also keeps control characters out.
namespace TypingLimit {
// Installs the limit on a box or changes the one installed; 0 lifts it. Width, when given,
// is the box's column: no text beyond it stays in the box, the program's included.
void apply(QLineEdit* box, int limit, int width = 0);
int limitOf(QLineEdit* box);
}  // namespace TypingLimit

class CellEditor : public QLineEdit {
  Q_OBJECT
public:
  // A hidden editor named as the window names it (txtBuffProductID, txtBuffQty), with the
  // shared character filter of its field type.
  CellEditor(QWidget* form, const QString& name, qint16 fieldType);

  void setTypingLimit(int limit) { TypingLimit::apply(this, limit); }
  int typingLimit() const { return TypingLimit::limitOf(const_cast<CellEditor*>(this)); }
  // The catty/tael separator is accepted (the quantity of a catty line).
  void setAllowSeparator(bool on);
  modUI::TextBoxBehaviour* behaviour() const { return behaviour_; }

  // What the window does on the editor's keys and focus.
  std::function<void()> onEnter;
  std::function<void()> onEscape;
  std::function<void()> onFocusIn;
  std::function<void()> onLeft;  // hidden because the focus went to another control

  // Hides the editor without writing anything.
  void hideEditor();
  // Opens the editor over a grid cell (made current and scrolled to), as the window shows
  // the cell and 20 twips wider, with a text: all of it selected, or the caret after it when
  // the text is a key just typed.
  void openOn(class FlexGrid* grid, int row, int col, const QString& text, bool typed);

protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  modUI::TextBoxBehaviour* behaviour_;
};
