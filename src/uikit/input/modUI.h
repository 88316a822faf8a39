#pragma once
// What every edit box and list grid of the program shares: selecting the text on focus, the
// character filter by field type (for typed, pasted and input-method text alike), moving
// between boxes with Enter, Backspace, Left and Right, the supplier and customer pickers and
// the calendar on Enter, the supplier check when a box is left, placing the focus, sorting a
// grid by a click on its heading, and the grid's colour bands. The field types and the
// character filter itself are plain rules in domain/input/CharacterFilter.h (included here).
//
// A window attaches the behaviour to each box once:
//   modUI::Attach(txtSupplierID, modUI::FieldType::SupplierCode)->setNextBox(txtNote);
//   auto* qty = modUI::Attach(txtBuffQty, modUI::FieldType::Quantity, modUI::TextBoxBehaviour::KeyPress);
//   qty->setAllowSeparator(lineIsCatty);  // as the edited line changes
// and hands its grids' mouse releases to GridMouseUP:
//   connect(flxMain, &FlexGrid::MouseUp, this,
//           [this](Qt::MouseButton b, int row, int col) { modUI::GridMouseUP(this, flxMain, b, row, col); });
#include <QDate>
#include <QLineEdit>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <functional>

#include "domain/input/CharacterFilter.h"
#include "uikit/platform/FlexGrid.h"

class QAbstractButton;
class QComboBox;
class QKeyEvent;

namespace modUI {


// Length of the text that the latest key press, in any box, found before its character.
extern qint16 LastTextLength;

// Selects the whole text of a box that holds text.
void TextBoxGotFocus(QLineEdit* Box, qint16 fieldType = 0);
// The character filter: records LastTextLength, upper-cases for the types below 40 but the
// password, and sets KeyAscii (a character code) to 0 when the type refuses it.
// AllowSeparator lets the catty/tael separator into a number box (quantities of catty lines).
void TextBoxKeyPress(int& KeyAscii, QLineEdit* Box, qint16 fieldType, QLineEdit* NextBox = nullptr,
                     bool AllowSeparator = false);
// Moving on a key (a Qt key code): Enter moves on (opening the calendar for a date box that
// holds no date, the supplier or customer picker for their code boxes), Backspace in a box
// emptied by the previous key and Left at the start move back, Right at the end moves on.
// Answers true when moving on fell back to NextControl, Grid or the window's tab order.
bool TextBoxKeyDown(int KeyCode, Qt::KeyboardModifiers Shift, qint16 fieldType, QLineEdit* Box,
                    QLineEdit* PrevBox, QLineEdit* NextBox, QWidget* NextControl = nullptr,
                    const QString& FilterText = QString(), FlexGrid* Grid = nullptr);
// Leaving a box: a supplier code box must hold an existing supplier. Answers true (keep the
// focus in the box) after telling the user.
bool TextBoxValidate(QLineEdit* Box, qint16 fieldType);

// Focus procedures: true when the control took the focus.
bool SetFocusTextBox(QLineEdit* Box, bool SelectAll = false, bool CaretEnd = false, bool CaretStart = false);
bool SetFocusControl(QWidget* Ctl);
bool SetFocusGrid(FlexGrid* Grid, bool MoveToFirstCell);

// After a choice in a box's picker (Enter in the box, or its "..." button): the focus goes on
// from the box to its next box, control or grid, else to the field after the picker's button
// in the window's tab order, so that a clerk typing code, Enter, choice, Tab, … fills the
// fields in their order. Nothing moves while the box takes no input.
void MoveOnAfterChoice(QLineEdit* Box);
// A box's "..." picker button: a click runs pick (true when the user chose) under the error
// report of procedure, and a choice moves on from the box as MoveOnAfterChoice does. Moving
// on from the box never stops on the button, and the button is never a dialog's default.
void ConnectPickerButton(QLineEdit* Box, QAbstractButton* Button, const char* procedure, std::function<bool()> pick);

// Opens a combo box's list, to point the user at a choice that is missing.
void DropDownCombo(QComboBox* Combo);
// The main window and Frm disabled under the busy pointer while Busy, and back again.
void SetFormBusy(QWidget* Frm, bool Busy);
// Picks a date in the calendar: true and DateText "yyyy/mm/dd" when one was taken.
bool SelectDate(QString& DateText);

// A mouse release on a grid: a left click on the heading row sorts the data rows by the
// column under the mouse, ascending first and descending on the next click of the same
// heading, marking the heading "△" or "▽". SortTypes gives columns a sort kind (0 generic,
// 2 numeric, 4 text, 6 text with case, 10 date); left out, every column sorts generically.
void GridMouseUP(QWidget* Frm, FlexGrid* Grid, Qt::MouseButton Button, int MouseRow, int MouseCol,
                 const QList<int>& SortTypes = {}, int HeaderRow = 0);
// Colours the rows from FirstRow (the first data row when left out) in bands of five: the
// window background colour, then the tooltip background colour, and so on.
void FlexRefreshBackColor(FlexGrid* Grid, int FirstRow = -1);


// Dates as the program reads them: year, month and day separated by "/", "-" or "."
// ("2024/01/05", "2024-1-5"), a time of day after them allowed; an invalid date otherwise.
QDate ReadDate(const QString& text);
// A date as dates travel: "yyyy/mm/dd".
QString FormatDate(const QDate& date);

// The shared behaviour attached to one box (the box owns it). Each window says which of the
// box's events it hands over; a floating cell editor that handles its own keys takes only
// the filter.
class TextBoxBehaviour : public QObject {
  Q_OBJECT
public:
  enum Part { GotFocus = 0x1, KeyPress = 0x2, KeyDown = 0x4, Validate = 0x8, All = 0xF };
  Q_DECLARE_FLAGS(Parts, Part)

  TextBoxBehaviour(QLineEdit* box, qint16 fieldType, Parts parts = All);

  QLineEdit* box() const { return box_; }
  qint16 fieldType() const { return fieldType_; }
  void setFieldType(qint16 fieldType) { fieldType_ = fieldType; }
  Parts parts() const { return parts_; }
  void setParts(Parts parts) { parts_ = parts; }
  // The neighbours that Enter, Backspace, Left and Right move to, and the fallbacks.
  TextBoxBehaviour* setPrevBox(QLineEdit* box);
  TextBoxBehaviour* setNextBox(QLineEdit* box);
  TextBoxBehaviour* setNextControl(QWidget* control);
  TextBoxBehaviour* setGrid(FlexGrid* grid);
  QLineEdit* nextBox() const { return next_; }
  QWidget* nextControl() const { return nextControl_; }
  FlexGrid* grid() const { return grid_; }
  // The box's "..." picker button, which moving on from the box passes over.
  void setPickerButton(QAbstractButton* button);
  QAbstractButton* pickerButton() const;
  // The most characters the user puts into the box by any way; 0: no limit.
  void setTypingLimit(int limit) { limit_ = limit; }
  int typingLimit() const { return limit_; }
  // The most characters the box holds at all, the program's texts included (the column it is
  // stored in); 0: no such bound.
  void setWidth(int width) { width_ = width; }
  int width() const { return width_; }
  // Whether the box is a quantity of a catty line (the separator may be typed).
  void setAllowSeparator(bool on) { allowSeparator_ = on; }
  bool allowSeparator() const { return allowSeparator_; }

protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  friend class InputFilter;
  bool keyPress(QKeyEvent* e);
  void validateLater();
  void textChanged(const QString& text);
  void rememberPlace();

  QPointer<QLineEdit> box_;
  qint16 fieldType_;
  Parts parts_;
  QPointer<QLineEdit> prev_, next_;
  QPointer<QWidget> nextControl_;
  QPointer<FlexGrid> grid_;
  QPointer<QAbstractButton> pickerButton_;
  bool allowSeparator_ = false;
  int limit_ = 0;
  int width_ = 0;
  bool validating_ = false;
  // The box's text, caret and selection before the change being made.
  QString lastText_;
  int lastCursor_ = 0, lastSelStart_ = -1, lastSelLength_ = 0;
  QSet<QString> held_;  // texts the box held since the program last set it (undo brings them back)
};

// Attaches the shared behaviour to a box, or answers the one already attached (its field
// type and parts then set anew).
TextBoxBehaviour* Attach(QLineEdit* Box, qint16 fieldType, TextBoxBehaviour::Parts parts = TextBoxBehaviour::All);
TextBoxBehaviour* Behaviour(QLineEdit* Box);
// The rules of text on any box, with or without the behaviour's key handling: at most Limit
// characters (0: no limit) reach it from the user by typing, pasting, dropping or an input
// method, filtered by its field type, and no control character reaches it from anywhere,
// the program's own texts included (a box that hides its text, a password, keeps them for its
// window to refuse with a message). A text the program sets keeps its length up to Width,
// the column the box is stored in (0: left as it is).
void SetTypingLimit(QLineEdit* Box, int Limit, int Width = 0);
int TypingLimitOf(QLineEdit* Box);

}  // namespace modUI

Q_DECLARE_OPERATORS_FOR_FLAGS(modUI::TextBoxBehaviour::Parts)
