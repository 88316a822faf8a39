// The shared edit-box behaviour through real edit boxes (filter, moves, pickers on Enter,
// the supplier check), and the grid's heading sort and colour bands.
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtTest>

#include "base/run/RunState.h"
#include "data/database/modConn.h"
#include "support/PickerAnswers.h"
#include "support/TestDb.h"
#include "support/TestSeam.h"
#include "uikit/input/modUI.h"
#include "uikit/pickers/frmAP_ModCalendar.h"
#include "uikit/pickers/frmAP_ModSelectItem.h"
#include "uikit/pickers/modUI_ZORIV.h"
#include "uikit/platform/CellEditor.h"
#include "uikit/platform/FlexGrid.h"

using modUI::TextBoxBehaviour;
namespace FT = modUI::FieldType;

namespace {

// A small window: three boxes in a row, a button and a grid after them in the tab order.
struct Form {
  // Declared first because the children below take its address as their parent. It owns and
  // deletes them, so the plain pointers need no clean-up and are good as long as the Form lives.
  QWidget w;
  QLineEdit* prev = new QLineEdit(&w);
  QLineEdit* box = new QLineEdit(&w);
  QLineEdit* next = new QLineEdit(&w);
  QPushButton* after = new QPushButton(QStringLiteral("確定"), &w);
  FlexGrid* grid = new FlexGrid(&w);

  // The object names are what focusName reports, so the tests compare against them. The tab order
  // follows the order in which the children are created above, not the layout. With one fixed row
  // and one fixed column, the grid's first data cell is 1,1.
  Form() {
    prev->setObjectName("prev");
    box->setObjectName("box");
    next->setObjectName("next");
    after->setObjectName("after");
    grid->setObjectName("grid");
    auto* l = new QVBoxLayout(&w);
    for (QWidget* c : std::initializer_list<QWidget*>{prev, box, next, after, grid}) l->addWidget(c);
    grid->setCols(3);
    grid->setRows(3);
    grid->setFixedRows(1);
    grid->setFixedCols(1);
  }
  // Focus can be checked only in an active window: before that QApplication::focusWidget may be
  // null. Tests call this first, check its answer, and set the focus afterwards.
  bool open() {
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
  }
};

// Types text as keys: ASCII through QTest, anything else as a key event carrying the text.
void type(QWidget* target, const QString& text) {
  for (const QChar c : text) {
    if (c.unicode() < 128) {
      QTest::keyClick(target, char(c.unicode()));
    } else {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
      // sendEvent delivers at once and does not take ownership, so an event on the stack is right
      // here; a posted event would have to be on the heap.
      QApplication::sendEvent(target, &press);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QApplication::sendEvent(target, &release);
    }
  }
}

// Plays an input method in its two steps: a text still being composed, which is not yet part of
// the box's text, then the commit that replaces it. A filter that took in the composed text too
// would leave its marks in the result.
void commitInputMethod(QWidget* target, const QString& text) {
  QInputMethodEvent preedit(QStringLiteral("ㄍㄢ"), {});
  QApplication::sendEvent(target, &preedit);
  QInputMethodEvent commit;
  commit.setCommitString(text);
  QApplication::sendEvent(target, &commit);
}

// Gives an empty name when nothing has the focus, so a lost focus shows as a failed comparison
// instead of a null pointer.
QString focusName() {
  QWidget* f = QApplication::focusWidget();
  return f ? f->objectName() : QString();
}

}  // namespace

// Most slots build a fresh Form, attach the behaviour to its boxes with modUI::Attach, open the
// window and send real key or mouse events. Tests that would open a dialog or a message create a
// TestSeam first: it takes queued handlers that answer the dialogs and records what was shown. A
// slot ending in _data fills the rows for the slot of the same name, which then runs once a row.
class tst_modUI : public QObject {
  Q_OBJECT
private slots:
  // Runs before each test row. Run state and the last text length are global, so what one row
  // leaves behind would otherwise reach the next.
  void init() {
    RunState::reset();
    modUI::LastTextLength = 0;
  }

  // ---- The character filter, one table for every field type ----

  void keyFilter_data() {
    QTest::addColumn<int>("fieldType");
    QTest::addColumn<bool>("allowSeparator");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    const QString none;
    // Codes: upper-cased; space and marks refused but "-" and "_".
    QTest::newRow("customer code upper-cases") << int(FT::CustomerCode) << false << none << "ab-_1" << "AB-_1";
    // Traced: "a", "b", "c" and "d" pass in upper case, while the space, the point and the slash
    // are dropped, which leaves "ABCD".
    QTest::newRow("customer code refuses space and marks") << int(FT::CustomerCode) << false << none << "a b.c/d" << "ABCD";
    QTest::newRow("supplier code") << int(FT::SupplierCode) << false << none << "x!y~z" << "XYZ";
    QTest::newRow("product code") << int(FT::ProductCode) << false << none << "p@1[2]" << "P12";
    QTest::newRow("free code") << int(FT::FreeCode) << false << none << "g24a{}" << "G24A";
    QTest::newRow("code takes double-byte text") << int(FT::ProductCode) << false << none << "甲a" << "甲A";
    QTest::newRow("code ignores the separator") << int(FT::CustomerCode) << true << "/" << "a/b" << "AB";
    // Name punctuation refused, the space and "-" taken.
    QTest::newRow("password keeps case") << int(FT::Password) << false << none << "aB-!x" << "aB-x";
    QTest::newRow("user id") << int(FT::UserID) << false << none << "ab!-_" << "AB-_";
    QTest::newRow("tax number") << int(FT::TaxNumber) << false << none << "12:3 4" << "123 4";
    QTest::newRow("free text takes everything") << int(FT::FreeText) << false << none << "ab, 甘藍!" << "AB, 甘藍!";
    QTest::newRow("yes/no") << int(FT::YesNo) << false << none << "yxn1" << "YN";
    QTest::newRow("date with slashes") << int(FT::Date) << false << none << "2024/01/05" << "2024/01/05";
    QTest::newRow("date with dashes") << int(FT::Date) << false << none << "2024-01-05" << "2024-01-05";
    // The letter and the double-byte character go, and the point stays because it is taken as a
    // date mark: "2024a.1甲" becomes "2024.1".
    QTest::newRow("date refuses letters") << int(FT::Date) << false << none << "2024a.1甲" << "2024.1";
    // Numbers: whole numbers, a sign where the type may be negative.
    QTest::newRow("quantity") << int(FT::Quantity) << false << none << "12-3.5" << "12-35";
    QTest::newRow("quantity refuses double-byte digits") << int(FT::Quantity) << false << none << "１２3" << "3";
    // The separator passes when two things hold: the box allows it and one is set. The two rows
    // after this take away one condition each, and "3/8" then becomes "38".
    QTest::newRow("catty line takes the separator") << int(FT::Quantity) << true << "/" << "3/8" << "3/8";
    QTest::newRow("other lines refuse it") << int(FT::Quantity) << false << "/" << "3/8" << "38";
    QTest::newRow("no separator set") << int(FT::Quantity) << true << none << "3/8" << "38";
    // The set separator replaces the slash and does not add to it: the backslash stays and the
    // slash is dropped, so 3\8/1 becomes 3\81.
    QTest::newRow("backslash separator") << int(FT::Quantity) << true << "\\" << "3\\8/1" << "3\\81";
    QTest::newRow("at-sign separator") << int(FT::Quantity) << true << "@" << "-3@8" << "-3@8";
    QTest::newRow("sort order: no sign") << int(FT::WholeNumber) << false << none << "-12.0" << "120";
    QTest::newRow("price") << int(FT::Price) << false << none << "-1.5" << "-15";
    QTest::newRow("other code: everything, upper-cased") << 0 << false << none << "a.b" << "A.B";
  }
  void keyFilter() {
    QFETCH(int, fieldType);
    QFETCH(bool, allowSeparator);
    QFETCH(QString, separator);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    // The separator is global and is set for each row, an empty one included, so no row sees the
    // separator of the row before.
    modSystem_ZORIV::UnitSeparateString = separator;
    Form f;
    // Attach returns the behaviour object of this one box, and the permission for the separator is
    // kept there. The separator itself is shared by the boxes.
    modUI::Attach(f.box, qint16(fieldType))->setAllowSeparator(allowSeparator);
    QVERIFY(f.open());
    f.box->setFocus();
    type(f.box, typed);
    QCOMPARE(f.box->text(), expected);
  }

  // Pasted and input-method text goes through the same filter; what the program puts in a
  // box, and what undo brings back of it, is left as it is.
  void pasteAndInputMethod_data() {
    QTest::addColumn<int>("fieldType");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("expected");
    QTest::newRow("paste into a code box") << int(FT::CustomerCode) << "paste" << "ab c.1" << "ABC1";
    // Comma, point and line end are dropped, and the digits close up to 12345. The number is not
    // understood as 1234.5, only filtered character by character.
    QTest::newRow("paste into a quantity box") << int(FT::Quantity) << "paste" << "1,234.5\n" << "12345";
    QTest::newRow("input method into a code box") << int(FT::ProductCode) << "ime" << "甲a." << "甲A";
    // None of the committed characters is a digit the box takes, so it stays empty.
    QTest::newRow("input method into a number box") << int(FT::Quantity) << "ime" << "一二" << "";
    QTest::newRow("input method into free text") << int(FT::FreeText) << "ime" << "甘藍a" << "甘藍A";
  }
  void pasteAndInputMethod() {
    QFETCH(int, fieldType);
    QFETCH(QString, how);
    QFETCH(QString, inserted);
    QFETCH(QString, expected);
    Form f;
    modUI::Attach(f.box, qint16(fieldType));
    QVERIFY(f.open());
    f.box->setFocus();
    if (how == "paste") {
      QApplication::clipboard()->setText(inserted);
      // The paste goes in by its key and not by a call to paste(), so the box's key handling is
      // part of what is tested.
      QTest::keyClick(f.box, Qt::Key_V, Qt::ControlModifier);
    } else {
      commitInputMethod(f.box, inserted);
    }
    QCOMPARE(f.box->text(), expected);
  }

  void programTextAndUndoStayAsTheyAre() {
    Form f;
    modUI::Attach(f.box, FT::Quantity);
    QVERIFY(f.open());
    f.box->setFocus();
    f.box->setText("12.5");  // set by the program: not filtered
    QCOMPARE(f.box->text(), QStringLiteral("12.5"));
    // The caret stands after the last character. Of ".3" the point is refused and the 3 is added,
    // while the point already in the text stays: 12.53. A filter run over the whole text would
    // give 1253.
    f.box->setCursorPosition(4);
    type(f.box, ".3");  // typed in the middle of it: only what is typed is filtered
    QCOMPARE(f.box->text(), QStringLiteral("12.53"));
    f.box->selectAll();
    QApplication::clipboard()->setText("7.5");
    QTest::keyClick(f.box, Qt::Key_V, Qt::ControlModifier);  // pasted over the whole text
    QCOMPARE(f.box->text(), QStringLiteral("75"));
    f.box->setText(".5");
    // Pasting in front of ".5" makes "..5" for a moment. The new point must go and the old one
    // stay, though the two look the same; a filter over the whole text would leave "5".
    f.box->setCursorPosition(0);
    QApplication::clipboard()->setText(".");
    QTest::keyClick(f.box, Qt::Key_V, Qt::ControlModifier);  // a pasted mark like the one after it
    QCOMPARE(f.box->text(), QStringLiteral(".5"));
    type(f.box, "9");
    QCOMPARE(f.box->text(), QStringLiteral("9.5"));
    // Undo takes back the typed 9 and must not filter what comes back, since the point in ".5"
    // would be refused if it were typed.
    QTest::keyClick(f.box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.box->text(), QStringLiteral(".5"));  // undo brings back the program's text
  }

  // A box's length limit and its refusal of control characters hold for every way text
  // reaches it, on a box with the whole behaviour and on one with nothing but the rules (a
  // note box). Text the program sets loses its control characters but keeps its length up to
  // the box's column.
  void textRulesByEveryWay_data() {
    QTest::addColumn<bool>("behaviour");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("expected");
    // The literals are split after each hex escape because an escape takes in every hex digit that
    // follows: "\x1bb" would be one character. The text holds escape, delete, a zero, a tab and
    // 0x85 between the letters a to f, and "abcdef" is left without them.
    const QString controls = QStringLiteral("a\x1b" "b\x7f" "c") + QChar(0) + QStringLiteral("d\te\x85" "f");
    const QString long10000(10000, QChar(0x5099));
    for (const bool behaviour : {false, true}) {
      const char* kind = behaviour ? "free-text box: " : "note box: ";
      // The limit is 5 and "xx" is already typed, so three of the 10000 pasted characters fit.
      QTest::newRow(qPrintable(kind + QStringLiteral("paste keys"))) << behaviour << "keys" << long10000 << "xx備備備";
      QTest::newRow(qPrintable(kind + QStringLiteral("paste menu"))) << behaviour << "menu" << long10000 << "xx備備備";
      // The control characters are taken out before the limit counts: three of the remaining
      // "abcdef" fit after "xx". If they counted towards the limit, fewer letters would arrive.
      QTest::newRow(qPrintable(kind + QStringLiteral("drop"))) << behaviour << "insert" << controls << "xxabc";
      QTest::newRow(qPrintable(kind + QStringLiteral("input method"))) << behaviour << "ime" << long10000 << "xx備備備";
      QTest::newRow(qPrintable(kind + QStringLiteral("control characters pasted"))) << behaviour << "menu" << controls
                                                                                     << "xxabc";
      // Six characters stay although the limit is 5, because the limit is for what the user
      // enters. The next two rows show where it ends: seven characters stay whole, and 10000 are
      // cut to the column's 8.
      QTest::newRow(qPrintable(kind + QStringLiteral("set by the program"))) << behaviour << "set" << controls
                                                                            << "abcdef";
      QTest::newRow(qPrintable(kind + QStringLiteral("set longer than the limit"))) << behaviour << "set"
                                                                                   << "1234567" << "1234567";
      QTest::newRow(qPrintable(kind + QStringLiteral("set longer than the column"))) << behaviour << "set"
                                                                                    << long10000 << QString(8, QChar(0x5099));
    }
  }
  void textRulesByEveryWay() {
    QFETCH(bool, behaviour);
    QFETCH(QString, how);
    QFETCH(QString, inserted);
    QFETCH(QString, expected);
    Form f;
    if (behaviour) modUI::Attach(f.box, FT::FreeText);
    // Applied in both kinds of row, so the rules are shown to hold with the behaviour attached and
    // without it.
    TypingLimit::apply(f.box, 5, 8);  // 8: the column
    QVERIFY(f.open());
    f.box->setFocus();
    if (how != "set") {
      type(f.box, "xx");
      QApplication::clipboard()->setText(inserted);
    }
    // Each way enters the box by a different route: the paste key, the paste call, insert, an
    // input method commit and setText. A rule kept in the key handler alone would miss the last
    // four.
    if (how == "keys") QTest::keyClick(f.box, Qt::Key_V, Qt::ControlModifier);
    else if (how == "menu") f.box->paste();
    else if (how == "insert") f.box->insert(inserted);
    else if (how == "ime") commitInputMethod(f.box, inserted);
    else f.box->setText(inserted);
    // The typed "xx" turns to "XX" as well, so the whole expected text is upper-cased.
    if (behaviour && how != "set") expected = expected.toUpper();  // free text is upper-cased as typed
    QCOMPARE(f.box->text(), expected);
  }

  // Calls the key handler directly, without Attach. The key goes in by reference and comes back
  // changed, here from "a" to "A", and the length noted is that of "xyz", 3, because the character
  // is not in the box yet.
  void keyPressRecordsTheLengthBeforeTheKey() {
    Form f;
    QVERIFY(f.open());
    int key = 'a';
    f.box->setText("xyz");
    modUI::TextBoxKeyPress(key, f.box, FT::CustomerCode);
    QCOMPARE(key, int('A'));
    QCOMPARE(modUI::LastTextLength, qint16(3));
    key = '.';
    modUI::TextBoxKeyPress(key, nullptr, FT::CustomerCode);  // no box: nothing filtered or recorded
    QCOMPARE(key, int('.'));
    QCOMPARE(modUI::LastTextLength, qint16(3));
  }

  // ---- Moving between boxes ----

  // keys: a space-separated list of Enter, Right, Left, Back; setup: the box's text, "|" the caret,
  // "[...]" a selection. Answers where the focus is and the caret or selection there.
  void moves_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("neighbours");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("place");
    QTest::newRow("Enter moves on, next text selected") << "AB|" << "Enter" << "prev next" << "next" << "[XYZ]";
    QTest::newRow("Enter with the text selected") << "[AB]" << "Enter" << "prev next" << "next" << "[XYZ]";
    QTest::newRow("Right at the end moves on, caret at start") << "AB|" << "Right" << "prev next" << "next" << "|XYZ";
    QTest::newRow("Right inside stays") << "A|B" << "Right" << "prev next" << "box" << "AB|";
    QTest::newRow("Right in an empty box moves on") << "|" << "Right" << "prev next" << "next" << "|XYZ";
    QTest::newRow("Left at the start moves back, caret at end") << "|AB" << "Left" << "prev next" << "prev" << "PQ|";
    // The selection leaves the caret at its end, place 2. That is not the start, so Left stays in
    // the box and goes one place back to "A|B".
    QTest::newRow("Left with the text selected stays") << "[AB]" << "Left" << "prev next" << "box" << "A|B";
    QTest::newRow("Left without a previous box stays") << "|AB" << "Left" << "next" << "box" << "|AB";
    // The first press deletes the A, the second finds the box empty and stays, and the third moves
    // back. A box that was empty from the beginning moves back at the first press, as the row
    // after next shows.
    QTest::newRow("Backspace empties, then stays, then moves back")
        << "A|" << "Back Back" << "prev next" << "box" << "|";
    QTest::newRow("third Backspace moves back") << "A|" << "Back Back Back" << "prev next" << "prev" << "PQ|";
    QTest::newRow("Backspace in an empty box moves back") << "|" << "Back" << "prev next" << "prev" << "PQ|";
    QTest::newRow("Enter without next: the next control") << "AB|" << "Enter" << "control" << "after" << "";
    // With a grid as the follower the focus goes to the grid and its current cell becomes 1,1, the
    // first one outside the fixed row and column.
    QTest::newRow("Enter without next: the grid's first cell") << "AB|" << "Enter" << "grid" << "grid" << "cell 1,1";
    // Compare the row where Right goes to a set next box: there the caret stands at the start,
    // "|XYZ". By the tab order the text comes up selected.
    QTest::newRow("Right at the end without neighbours: the tab order") << "AB|" << "Right" << "" << "next" << "[XYZ]";
    // A disabled next box cannot take the focus, and the tab order passes over it too, so the
    // button after it gets the focus. An empty place means that no caret is checked.
    QTest::newRow("Enter past a disabled next box: the tab order") << "AB|" << "Enter" << "next disabled"
                                                                  << "after" << "";
  }
  void moves() {
    QFETCH(QString, setup);
    QFETCH(QString, keys);
    QFETCH(QString, neighbours);
    QFETCH(QString, focus);
    QFETCH(QString, place);
    Form f;
    // The neighbours get the behaviour too, because selecting the text on arrival is done by the
    // box that receives the focus.
    for (QLineEdit* b : {f.prev, f.next}) modUI::Attach(b, FT::FreeText);
    TextBoxBehaviour* tb = modUI::Attach(f.box, FT::FreeText);
    // The words are looked up one by one, so a row may name several: "next disabled" sets the next
    // box and then disables it.
    const QStringList n = neighbours.split(' ', Qt::SkipEmptyParts);
    if (n.contains("prev")) tb->setPrevBox(f.prev);
    if (n.contains("next")) tb->setNextBox(f.next);
    if (n.contains("control")) tb->setNextControl(f.after);
    if (n.contains("grid")) tb->setGrid(f.grid);
    if (n.contains("disabled")) f.next->setEnabled(false);
    f.prev->setText("PQ");
    f.next->setText("XYZ");
    QVERIFY(f.open());
    f.box->setFocus();
    QString text = setup;
    text.remove('|').remove('[').remove(']');
    f.box->setText(text);
    // A selection in the setup covers the whole text, so its length is the text's size with the
    // marks taken out. The place of the mark in the setup is also its place in the text, as no
    // other mark stands before it.
    if (setup.contains('[')) f.box->setSelection(int(setup.indexOf('[')), int(text.size()));
    else f.box->setCursorPosition(int(setup.indexOf('|')));
    for (const QString& k : keys.split(' ')) {
      const Qt::Key key = k == "Enter" ? Qt::Key_Return : k == "Right" ? Qt::Key_Right
                        : k == "Left" ? Qt::Key_Left : Qt::Key_Backspace;
      // Each key goes to the box that has the focus at that moment, so a list of keys carries on
      // in the neighbour after a move.
      QTest::keyClick(QApplication::focusWidget(), key);
    }
    QCOMPARE(focusName(), focus);
    if (place.startsWith("cell")) {
      QCOMPARE(f.grid->Row(), 1);
      QCOMPARE(f.grid->Col(), 1);
    } else if (!place.isEmpty()) {
      auto* at = qobject_cast<QLineEdit*>(QApplication::focusWidget());
      QVERIFY(at);
      QString shown = at->text();
      if (at->hasSelectedText()) {
        // The closing bracket goes in first: inserting the opening one moves the rest by one place
        // and would put the end off. For "XYZ" selected, "]" goes in at 3 and "[" at 0.
        shown.insert(at->selectionStart() + at->selectedText().size(), ']');
        shown.insert(at->selectionStart(), '[');
      } else {
        shown.insert(at->cursorPosition(), '|');
      }
      QCOMPARE(shown, place);
    }
  }

  void gotFocusSelectsTheText() {
    Form f;
    modUI::Attach(f.box, FT::FreeText);
    modUI::Attach(f.next, FT::FreeText);
    f.box->setText("甘藍");
    f.next->setText("XY");
    f.prev->setText("PQ");
    QVERIFY(f.open());
    // With this reason the toolkit selects nothing by itself, as it would for a Tab, so the
    // selection must come from the behaviour. The box without it shows the difference below.
    f.box->setFocus(Qt::OtherFocusReason);
    QCOMPARE(f.box->selectedText(), QStringLiteral("甘藍"));
    f.prev->setFocus(Qt::OtherFocusReason);
    QVERIFY(!f.prev->hasSelectedText());  // a box without the behaviour: as the toolkit does it
    QVERIFY(modUI::SetFocusTextBox(f.next, false, true));  // the caret goes after the box's own selection
    QVERIFY(!f.next->hasSelectedText());
    // The text is "XY", so 2 is the place after its last character.
    QCOMPARE(f.next->cursorPosition(), 2);
    f.next->setEnabled(false);
    // False tells the caller that the focus did not move, for a disabled box as well as for none.
    QVERIFY(!modUI::SetFocusTextBox(f.next));
    QVERIFY(!modUI::SetFocusTextBox(nullptr));
  }

  // ---- Enter in a date box: the calendar ----

  void enterInDateBox_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("answer");  // what the user does in the calendar; "" no calendar expected
    QTest::addColumn<QString>("expected");
    // There is no month 13, so the text is not read as a date: the calendar opens on today, and
    // Enter takes that day over the old text.
    QTest::newRow("no date: a date taken") << "2024/13/45" << "enter" << QDate::currentDate().toString("yyyy/MM/dd");
    QTest::newRow("no date: calendar closed") << "2024/13/45" << "esc" << "2024/13/45";
    QTest::newRow("empty: a date taken") << "" << "enter" << QDate::currentDate().toString("yyyy/MM/dd");
    QTest::newRow("a date moves on at once") << "2024/1/5" << "" << "2024/1/5";
  }
  void enterInDateBox() {
    QFETCH(QString, text);
    QFETCH(QString, answer);
    QFETCH(QString, expected);
    TestSeam seam;
    QDate shownOn;
    // Stands in for the user: it is called with the dialog, presses the key and hands back the
    // dialog's result. In the row with no calendar it is never called, and the count of dialogs
    // below is then 0.
    seam.dialogHandlers.enqueue([&](QObject* o) {
      auto* cal = qobject_cast<frmAP_ModCalendar*>(o);
      if (!cal) return 0;
      shownOn = cal->mvw->selectedDate();
      QTest::keyClick(cal, answer == "esc" ? Qt::Key_Escape : Qt::Key_Return);
      return cal->result();
    });
    Form f;
    modUI::Attach(f.box, FT::Date)->setNextBox(f.next);
    QVERIFY(f.open());
    f.box->setFocus();
    // Set by the program after the focus has come, so the text is neither filtered nor selected
    // when Enter arrives.
    f.box->setText(text);
    QTest::keyClick(f.box, Qt::Key_Return);
    QCOMPARE(seam.dialogs.size(), answer.isEmpty() ? 0 : 1);
    if (!answer.isEmpty()) QCOMPARE(shownOn, QDate::currentDate());
    QCOMPARE(f.box->text(), expected);
    QCOMPARE(focusName(), QStringLiteral("next"));  // moves on whether or not a date was taken
  }

  // The text is both input and output. A date taken replaces it, written with two-digit month and
  // day; a cancelled calendar returns false and leaves it as it was, here the date from the first
  // half.
  void selectDate() {
    TestSeam seam;
    QString text = "old";
    seam.dialogHandlers.enqueue([](QObject* o) {
      auto* cal = qobject_cast<frmAP_ModCalendar*>(o);
      cal->mvw->setSelectedDate(QDate(2009, 3, 5));
      QTest::keyClick(cal, Qt::Key_Return);
      return cal->result();
    });
    QVERIFY(modUI::SelectDate(text));
    QCOMPARE(text, QStringLiteral("2009/03/05"));
    seam.dialogHandlers.enqueue([](QObject* o) {
      auto* cal = qobject_cast<frmAP_ModCalendar*>(o);
      QTest::keyClick(cal, Qt::Key_Escape);
      return cal->result();
    });
    QVERIFY(!modUI::SelectDate(text));
    QCOMPARE(text, QStringLiteral("2009/03/05"));
  }

  void readDate_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::newRow("slashes") << "2024/01/05" << QDate(2024, 1, 5);
    QTest::newRow("dashes, one digit") << "2024-1-5" << QDate(2024, 1, 5);
    // The spaces around the date are no obstacle, and in the next row a time of day after it is
    // left out.
    QTest::newRow("points") << " 2024.12.31 " << QDate(2024, 12, 31);
    QTest::newRow("with a time of day") << "2024/01/05 08:30" << QDate(2024, 1, 5);
    // An invalid date is the answer for text that is no date. The year needs its four digits and
    // must lie from 1900 to 9999, both ends taken.
    QTest::newRow("two-digit year") << "24/01/05" << QDate();
    QTest::newRow("no such day") << "2024/13/45" << QDate();
    QTest::newRow("29 February of a common year") << "2023/02/29" << QDate();
    QTest::newRow("empty") << "" << QDate();
    QTest::newRow("year before 1900") << "1899/12/31" << QDate();
    QTest::newRow("year before 1000") << "0999/01/01" << QDate();
    QTest::newRow("first day taken") << "1900/01/01" << QDate(1900, 1, 1);
    QTest::newRow("last day taken") << "9999/12/31" << QDate(9999, 12, 31);
  }
  void readDate() {
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QCOMPARE(modUI::ReadDate(text), date);
    // What FormatDate writes must read back as the same day, since the calendar fills boxes with
    // it and Enter reads them again.
    if (date.isValid()) QCOMPARE(modUI::ReadDate(modUI::FormatDate(date)), date);
  }

  // ---- Enter in a supplier or customer box: the list picker ----

  void enterInPartnerBox_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("fieldType");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("answer");  // "take <row>", "cancel", "" (no picker expected)
    QTest::addColumn<int>("listed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("focus");
    // One table for each engine, as the search runs in the database and both must answer alike.
    // "listed" is the number of rows the picker should show, and an empty answer means that no
    // picker may open.
    const struct {
      const char* name;
      int type;
      const char* typed;
      const char* answer;
      int listed;
      const char* expected;
      const char* focus;
    } cases[] = {
        {"empty customer box lists every customer", FT::CustomerCode, "", "take 1", 3, "C002", "next"},
        {"a prefix limits the list", FT::CustomerCode, "c00", "take 0", 2, "C001", "next"},
        {"a whole code lists that one", FT::SupplierCode, "a_01", "take 0", 1, "A_01", "next"},
        {"an underscore is no wildcard", FT::SupplierCode, "a_", "take 0", 1, "A_01", "next"},
        {"cancel keeps the focus", FT::SupplierCode, "", "cancel", 3, "", "box"},
        {"no match: on without a picker", FT::CustomerCode, "ZZ", "", 0, "ZZ", "next"},
        {"a product code opens nothing", FT::ProductCode, "A", "", 0, "A", "next"},
    };
    for (const QString& engine : TestDb::engines())
      for (const auto& c : cases)
        QTest::newRow(qPrintable(engine + ": " + c.name)) << engine << c.type << QString(c.typed) << QString(c.answer)
                                                          << c.listed << QString(c.expected) << QString(c.focus);
  }
  void enterInPartnerBox() {
    QFETCH(int, fieldType);
    QFETCH(QString, typed);
    QFETCH(QString, answer);
    QFETCH(int, listed);
    QFETCH(QString, expected);
    QFETCH(QString, focus);
    USE_FRESH_DB();
    modSystem_ZORIV::FixedLengthSupplierID = 4;  // as start-up sets it
    // The codes are chosen for the rows above: "C00" fits two of the three customers. "A_" would
    // also fit AB01 if the underscore were a wildcard, and the list would then hold two suppliers
    // and not one.
    QVERIFY(TestDb::execAll({
        "INSERT INTO BF_Customer (CustomerID, CustomerName) VALUES ('C001', '北區超市'), ('C002', '南區餐廳'), "
        "('D001', '東區學校')",
        "INSERT INTO BF_Supplier (SupplierID, SupplierName) VALUES ('A_01', '甲農場'), ('AB01', '乙農場'), "
        "('B001', '丙農場')",
    }));
    TestSeam seam;
    // Starts at -1, a value no picker can report, so a handler that did not run cannot pass for an
    // empty list.
    int shownRows = -1;
    QStringList headings;
    int depthWhileShown = -1;
    // The handler only notes what it sees, and the comparisons come after the call: QCOMPARE
    // leaves a function without a value when it fails, which a handler that returns a number
    // cannot do.
    seam.dialogHandlers.enqueue([&](QObject* o) {
      auto* picker = qobject_cast<frmAP_ModSelectItem*>(o);
      if (!picker) return 0;
      depthWhileShown = modConn::OpenDepth();
      shownRows = picker->RecordCount();
      for (int c = 0; c < picker->lstvMain->model()->columnCount(); ++c)
        headings << picker->lstvMain->model()->headerData(c, Qt::Horizontal).toString();
      if (answer.startsWith("take")) {
        // The row number follows the five characters of "take ", so "take 1" picks the second row.
        const int row = answer.mid(5).toInt();
        picker->lstvMain->setCurrentIndex(picker->lstvMain->model()->index(row, 0));
        QTest::keyClick(picker->lstvMain, Qt::Key_Return);
      } else {
        QTest::keyClick(picker->lstvMain, Qt::Key_Escape);
      }
      return picker->result();
    });
    Form f;
    modUI::Attach(f.box, qint16(fieldType))->setNextBox(f.next);
    f.next->setText("XYZ");
    QVERIFY(f.open());
    f.box->setFocus();
    // Typed and not set, so the prefix passes the filter: "c00" stands in the box as "C00" when
    // Enter starts the search.
    type(f.box, typed);
    QTest::keyClick(f.box, Qt::Key_Return);
    QCOMPARE(seam.dialogs.size(), answer.isEmpty() ? 0 : 1);
    if (!answer.isEmpty()) {
      QCOMPARE(shownRows, listed);
      QCOMPARE(headings, (QStringList{"廠商代碼", "廠商名稱"}));
      QCOMPARE(depthWhileShown, 0);  // the picker does not hold the connection while it is open
    }
    // An empty expected text means that the box keeps what was typed, which is the case after a
    // cancel.
    QCOMPARE(f.box->text(), expected.isEmpty() ? typed : expected);
    QCOMPARE(focusName(), focus);
    QCOMPARE(seam.messages.size(), 0);  // a supplier taken from the picker passes the check on leaving
    // The connection is given back after the search and after the check on leaving, whichever way
    // the row went.
    QCOMPARE(modConn::OpenDepth(), 0);
  }

  // ---- After a choice in a picker: on to the field after its button ----

  // A supplier chosen by Enter in its box, or through the box's "..." button, moves the focus
  // on past the button (to the box's next box, when it has one): the clerk's next key goes to
  // the next field, and a next Enter never presses the button into a second list. Nothing
  // chosen, or a box that takes no input, leaves the focus where it was.
  void choiceMovesPastThePickerButton_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("choose");
    QTest::addColumn<QString>("focus");
    // The choice alone does not decide the focus: in the last row a supplier is chosen and the
    // focus stays on the button, because the box cannot take it.
    const struct {
      const char* name;
      const char* path;
      bool choose;
      const char* focus;
    } cases[] = {
        {"Enter, a choice", "enter", true, "after"},
        {"Enter, cancelled", "enter", false, "box"},
        {"the button, a choice", "click", true, "after"},
        {"the button, cancelled", "click", false, "button"},
        {"the button of a box with a next box", "click next", true, "next"},
        {"the button of a locked box", "click locked", true, "button"},
    };
    for (const QString& engine : TestDb::engines())
      for (const auto& c : cases)
        QTest::newRow(qPrintable(engine + ": " + c.name)) << engine << QString(c.path) << c.choose << QString(c.focus);
  }
  void choiceMovesPastThePickerButton() {
    QFETCH(QString, path);
    QFETCH(bool, choose);
    QFETCH(QString, focus);
    USE_FRESH_DB();
    modSystem_ZORIV::FixedLengthSupplierID = 4;
    QVERIFY(TestDb::exec("INSERT INTO BF_Supplier (SupplierID, SupplierName) VALUES ('A001', '甲農場'), ('B001', '乙農場')"));
    TestSeam seam;
    // A dialog, as the master-data windows are: Enter on a focused button presses it.
    QDialog dlg;
    auto* box = new QLineEdit(&dlg);
    auto* button = new QPushButton(QStringLiteral("..."), &dlg);
    auto* after = new QLineEdit(&dlg);
    auto* next = new QLineEdit(&dlg);
    box->setObjectName("box");
    button->setObjectName("button");
    after->setObjectName("after");
    next->setObjectName("next");
    auto* l = new QVBoxLayout(&dlg);
    for (QWidget* c : std::initializer_list<QWidget*>{box, button, after, next}) l->addWidget(c);
    auto* b = modUI::Attach(box, FT::SupplierCode);
    if (path == "click next") b->setNextBox(next);
    // The function given here answers whether something was chosen, and that answer decides if the
    // focus moves on. It returns before touching the box when the list is cancelled, so the old
    // text stays.
    modUI::ConnectPickerButton(box, button, "cmdSelectSupplier_Click", [&] {
      QString code;
      if (!modUI_ZORIV::SelectSupplier(code, &dlg)) return false;
      box->setText(code);
      return true;
    });
    dlg.show();
    dlg.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    // Disabled after the window is shown and before the click. The program can still set its text,
    // so the row expects B001 in the box although the focus does not move.
    if (path == "click locked") box->setEnabled(false);
    // One answer is queued, for the one list that may open. The count of dialogs, taken again
    // after the second Enter, shows that no other did.
    seam.dialogHandlers.enqueue(choose ? takeItem("B001") : cancelDialog());
    if (path == "enter") {
      box->setFocus();
      QTest::keyClick(box, Qt::Key_Return);
    } else {
      QTest::mouseClick(button, Qt::LeftButton);  // the click takes the focus to the button
    }
    QCOMPARE(seam.dialogs.size(), 1);
    QCOMPARE(box->text(), choose ? QStringLiteral("B001") : QString());
    QCOMPARE(focusName(), focus);
    // The locked box is left out: its focus is still on the button, where Enter would rightly open
    // the list again.
    if (choose && focus != "button") {
      // The next Enter goes on from the field the focus came to: no second list.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      QCOMPARE(seam.dialogs.size(), 1);
    }
    QCoreApplication::processEvents();  // the box's check on leaving
    QCOMPARE(seam.messages.size(), 0);
    QVERIFY(seam.reports.isEmpty());
  }

  // ---- Leaving a supplier box: the supplier must exist ----

  void validateSupplier_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("fieldType");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("refused");
    for (const QString& engine : TestDb::engines()) {
      QTest::newRow(qPrintable(engine + ": existing supplier")) << engine << int(FT::SupplierCode) << "S001" << false;
      QTest::newRow(qPrintable(engine + ": no such supplier")) << engine << int(FT::SupplierCode) << "S009" << true;
      QTest::newRow(qPrintable(engine + ": wrong length")) << engine << int(FT::SupplierCode) << "S01" << true;
      // The code is set by the program and so not upper-cased. It must match the stored S001
      // exactly, on an engine that ignores case when comparing as well.
      QTest::newRow(qPrintable(engine + ": the code in other case")) << engine << int(FT::SupplierCode) << "s001" << true;
      QTest::newRow(qPrintable(engine + ": empty box passes")) << engine << int(FT::SupplierCode) << "" << false;
      // S009 is no supplier either, yet it passes: the check depends on the field type and not on
      // the text.
      QTest::newRow(qPrintable(engine + ": customer box is not checked")) << engine << int(FT::CustomerCode) << "S009"
                                                                          << false;
    }
  }
  void validateSupplier() {
    QFETCH(int, fieldType);
    QFETCH(QString, text);
    QFETCH(bool, refused);
    USE_FRESH_DB();
    modSystem_ZORIV::FixedLengthSupplierID = 4;
    QVERIFY(TestDb::exec("INSERT INTO BF_Supplier (SupplierID, SupplierName) VALUES ('S001', '甲農場')"));
    TestSeam seam;
    Form f;
    modUI::Attach(f.box, qint16(fieldType));
    QVERIFY(f.open());
    f.box->setFocus();
    f.box->setText(text);
    // Nothing is selected and the caret is at the start, so the selection found after a refusal
    // must come from the refusal itself.
    f.box->setCursorPosition(0);
    QTest::keyClick(f.box, Qt::Key_Tab);
    // Tab has moved the focus by now. What the box put off until after the move, the message and
    // the way back, runs here.
    QCoreApplication::processEvents();
    if (refused) {
      QCOMPARE(seam.messages.size(), 1);
      QCOMPARE(seam.messages.at(0).text, QStringLiteral("「廠商代碼：") + text + QStringLiteral("」不正確\r\n\r\n"));
      QCOMPARE(seam.messages.at(0).title, QStringLiteral("欄位驗證"));
      QCOMPARE(seam.messages.at(0).icon, Modal::Icon::Warning);
      QCOMPARE(focusName(), QStringLiteral("box"));
      // The refused text is selected whole, so the next key typed replaces it.
      QCOMPARE(f.box->selectedText(), text);
    } else {
      QCOMPARE(seam.messages.size(), 0);
      QCOMPARE(focusName(), QStringLiteral("next"));
    }
    // True means refused. The direct call comes last, so a message it may raise is not in the
    // counts above.
    QCOMPARE(modUI::TextBoxValidate(f.box, qint16(fieldType)), refused);
  }

  // ---- Grids: the heading sort and the bands ----

  // Clicks on headings through the real grid: first ascending with "△" and 240 twips more,
  // the same heading again descending with "▽", another heading moves the mark there.
  void headingSort_data() {
    QTest::addColumn<QString>("clicks");  // columns clicked, in order
    QTest::addColumn<QStringList>("order");  // column 0 from the first data row down
    QTest::addColumn<QStringList>("headings");
    QTest::addColumn<QList<int>>("widths");  // twips
    // Sorted as numbers: 9, 35, 40, 120. As text the 120 would come first and the 9 last. The
    // marked column is 1500 plus 240 twips wide, 1740.
    QTest::newRow("numbers ascending") << "2" << QStringList{"一心", "甘藍", "大白菜", "高麗菜"}
                                       << QStringList{"代碼", "產品名稱", "單價△", "日期"}
                                       << QList<int>{1200, 1500, 1740, 1500};
    QTest::newRow("numbers descending") << "2 2" << QStringList{"高麗菜", "大白菜", "甘藍", "一心"}
                                        << QStringList{"代碼", "產品名稱", "單價▽", "日期"}
                                        << QList<int>{1200, 1500, 1740, 1500};
    QTest::newRow("numbers ascending again") << "2 2 2" << QStringList{"一心", "甘藍", "大白菜", "高麗菜"}
                                             << QStringList{"代碼", "產品名稱", "單價△", "日期"}
                                             << QList<int>{1200, 1500, 1740, 1500};
    // The first characters also stand in this order by their character codes, and the descending
    // row below is its exact reverse.
    QTest::newRow("text ascending") << "1" << QStringList{"一心", "大白菜", "甘藍", "高麗菜"}
                                    << QStringList{"代碼", "產品名稱△", "單價", "日期"}
                                    << QList<int>{1200, 1740, 1500, 1500};
    QTest::newRow("text descending") << "1 1" << QStringList{"高麗菜", "甘藍", "大白菜", "一心"}
                                     << QStringList{"代碼", "產品名稱▽", "單價", "日期"}
                                     << QList<int>{1200, 1740, 1500, 1500};
    QTest::newRow("dates ascending") << "3" << QStringList{"大白菜", "一心", "高麗菜", "甘藍"}
                                     << QStringList{"代碼", "產品名稱", "單價", "日期△"}
                                     << QList<int>{1200, 1500, 1500, 1740};
    QTest::newRow("dates descending") << "3 3" << QStringList{"甘藍", "高麗菜", "一心", "大白菜"}
                                      << QStringList{"代碼", "產品名稱", "單價", "日期▽"}
                                      << QList<int>{1200, 1500, 1500, 1740};
    // Two clicks leave the name column descending and widened. The third takes its mark and its
    // 240 twips away again, back to 1500, and the price column begins ascending whatever the
    // direction was before.
    QTest::newRow("another heading starts ascending") << "1 1 2" << QStringList{"一心", "甘藍", "大白菜", "高麗菜"}
                                                      << QStringList{"代碼", "產品名稱", "單價△", "日期"}
                                                      << QList<int>{1200, 1500, 1740, 1500};
  }
  void headingSort() {
    QFETCH(QString, clicks);
    QFETCH(QStringList, order);
    QFETCH(QStringList, headings);
    QFETCH(QList<int>, widths);
    QWidget w;
    auto* g = new FlexGrid(&w);
    g->setGeometry(0, 0, 600, 300);
    g->setCols(4);
    g->setRows(5);
    g->setFixedRows(1);
    g->setFixedCols(1);
    const QStringList head{"代碼", "產品名稱", "單價", "日期"};
    // Columns 0 and 1 hold the same name in each row. If a sort moved only some of the cells, the
    // two would no longer agree, and the last loop of the test would show it.
    const QList<QStringList> rows{{"甘藍", "甘藍", "35", "2024/12/01"},
                                  {"一心", "一心", "9", "2024/01/15"},
                                  {"高麗菜", "高麗菜", "120", "2024/02/01"},
                                  {"大白菜", "大白菜", "40", "2023/12/31"}};
    for (int c = 0; c < 4; ++c) g->setTextMatrix(0, c, head.at(c));
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) g->setTextMatrix(r + 1, c, rows.at(r).at(c));
    g->setColWidth(0, 1200);
    for (int c = 1; c < 4; ++c) g->setColWidth(c, 1500);
    // Joined by the grid's own signal as a form does it, so the test covers the way from the click
    // on the heading to the row and column handed over.
    connect(g, &FlexGrid::MouseUp, g, [&](Qt::MouseButton b, int row, int col) {
      modUI::GridMouseUP(&w, g, b, row, col);
    });
    w.resize(600, 300);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    g->setCurrent(2, 1);  // 一心 highlighted: it stays highlighted through every sort
    QHeaderView* top = g->horizontalHeader();
    for (const QString& c : clicks.split(' ')) {
      // The header does not count the fixed column, so grid column 2 is its section 1.
      const int section = c.toInt() - 1;
      // The position is read anew for each click because a sort changes the widths. Ten pixels in
      // from the left keep the click off the edge, where a press would start to resize the column.
      QTest::mouseClick(top->viewport(), Qt::LeftButton, {},
                        QPoint(top->sectionViewportPosition(section) + 10, top->height() / 2));
    }
    QStringList got, gotHeadings;
    for (int r = 1; r < g->Rows(); ++r) got << g->TextMatrix(r, 0);
    for (int c = 0; c < 4; ++c) gotHeadings << g->TextMatrix(0, c);
    QList<int> gotWidths;
    for (int c = 0; c < 4; ++c) gotWidths << g->ColWidth(c);
    QCOMPARE(got, order);
    QCOMPARE(gotHeadings, headings);
    QCOMPARE(gotWidths, widths);
    // The current cell moves to the column clicked last, while its row follows the record, as the
    // next check shows.
    QCOMPARE(g->Col(), clicks.split(' ').last().toInt());
    QCOMPARE(g->TextMatrix(g->Row(), 0), QStringLiteral("一心"));
    for (int r = 1; r < g->Rows(); ++r)  // rows moved whole
      QCOMPARE(g->TextMatrix(r, 1), g->TextMatrix(r, 0));
  }

  void headingSortLeavesAlone_data() {
    QTest::addColumn<int>("dataRows");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("row");
    QTest::newRow("one data row") << 1 << int(Qt::LeftButton) << 0;
    QTest::newRow("no data row") << 0 << int(Qt::LeftButton) << 0;
    QTest::newRow("right click on a heading") << 3 << int(Qt::RightButton) << 0;
    QTest::newRow("click on a data row") << 3 << int(Qt::LeftButton) << 2;
  }
  void headingSortLeavesAlone() {
    QFETCH(int, dataRows);
    QFETCH(int, button);
    QFETCH(int, row);
    FlexGrid g;
    g.setCols(2);
    g.setRows(1 + dataRows);
    g.setFixedRows(1);
    g.setTextMatrix(0, 1, "單價");
    // The values run downwards, 9, 8, 7, so an ascending sort would bring the 7 to the top. The 9
    // still in row 1 shows that nothing was sorted.
    for (int r = 1; r <= dataRows; ++r) g.setTextMatrix(r, 1, QString::number(10 - r));
    g.setColWidth(1, 1500);
    // Called directly with the row and the button, as the form's handler would pass them. Each row
    // of the table fails one condition: two data rows or more, the left button, or the heading
    // row.
    modUI::GridMouseUP(nullptr, &g, Qt::MouseButton(button), row, 1);
    QCOMPARE(g.TextMatrix(0, 1), QStringLiteral("單價"));
    QCOMPARE(g.ColWidth(1), 1500);
    if (dataRows > 0) QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("9"));
    modUI::GridMouseUP(nullptr, nullptr, Qt::LeftButton, 0, 1);  // no grid: nothing
  }

  void headingSortKeepsTheTotalsRowAndTakesSortTypes() {
    FlexGrid g;
    g.setCols(2);
    g.setRows(5);
    // Two fixed rows: the heading and a totals row under it. The sort may touch only the rows from
    // 2 on.
    g.setFixedRows(2);
    g.setTextMatrix(0, 0, "品名");
    g.setTextMatrix(0, 1, "代碼");
    g.setTextMatrix(1, 0, "合計");
    const QStringList codes{"b1", "A1", "a1"};
    for (int i = 0; i < 3; ++i) {
      g.setTextMatrix(2 + i, 0, QString::number(i));
      g.setTextMatrix(2 + i, 1, codes.at(i));
    }
    // The list gives a sort type for each column by its index, so column 1 gets 6. The small
    // letter comes before the capital, a1 then A1, which is not their order by character code.
    modUI::GridMouseUP(nullptr, &g, Qt::LeftButton, 0, 1, {0, 6});  // column 1: text respecting case
    QCOMPARE(g.TextMatrix(1, 0), QStringLiteral("合計"));
    QCOMPARE((QStringList{g.TextMatrix(2, 1), g.TextMatrix(3, 1), g.TextMatrix(4, 1)}),
             (QStringList{"a1", "A1", "b1"}));
    QCOMPARE(g.TextMatrix(0, 1), QStringLiteral("代碼△"));
  }

  void flexRefreshBackColor() {
    FlexGrid g;
    g.setCols(2);
    g.setRows(14);
    g.setFixedRows(2);
    const QColor window = g.palette().color(QPalette::Base), tooltip = g.palette().color(QPalette::ToolTipBase);
    // If the two colours were equal, the bands could not be told apart and the checks below would
    // prove nothing.
    QVERIFY(window != tooltip);
    modUI::FlexRefreshBackColor(&g);
    // Bands of five counted from the first data row: rows 2 to 6 have the base colour, 7 to 11 the
    // tooltip colour, 12 and 13 the base colour again.
    for (int r = 2; r < 14; ++r) QCOMPARE(g.grid()->backColor(r, 1), ((r - 2) / 5) % 2 == 0 ? window : tooltip);
    QVERIFY(!g.grid()->backColor(1, 1).isValid());  // the totals row keeps the fixed rows' colour
    // The bands now start at row 1, so the totals row is coloured too and the change comes one row
    // earlier: row 6 was in the first band before and is in the second now.
    modUI::FlexRefreshBackColor(&g, 1);
    QCOMPARE(g.grid()->backColor(1, 0), window);
    QCOMPARE(g.grid()->backColor(6, 0), tooltip);
  }

  void setFocusGrid() {
    Form f;
    QVERIFY(f.open());
    f.grid->setCurrent(2, 2);
    // Without the flag the grid keeps its current cell; with it the cell goes to 1,1. The answer
    // tells whether the grid could take the focus, so it is false for a disabled grid and for
    // none.
    QVERIFY(modUI::SetFocusGrid(f.grid, false));
    QCOMPARE(f.grid->Row(), 2);
    QVERIFY(modUI::SetFocusGrid(f.grid, true));
    QCOMPARE(f.grid->Row(), 1);
    QCOMPARE(f.grid->Col(), 1);
    QCOMPARE(focusName(), QStringLiteral("grid"));
    f.grid->setEnabled(false);
    QVERIFY(!modUI::SetFocusGrid(f.grid, true));
    QVERIFY(!modUI::SetFocusGrid(nullptr, true));
  }

  // Enter has moved on: it does not go on to press a dialog's default button as well.
  void enterDoesNotPressTheDefaultButton() {
    QDialog dlg;
    auto* box = new QLineEdit(&dlg);
    auto* next = new QLineEdit(&dlg);
    auto* ok = new QPushButton(QStringLiteral("確定"), &dlg);
    // In a dialog, an Enter the box does not use up goes on to this button. The count of clicks
    // would then be 1.
    ok->setDefault(true);
    auto* l = new QVBoxLayout(&dlg);
    l->addWidget(box);
    l->addWidget(next);
    l->addWidget(ok);
    box->setObjectName("box");
    next->setObjectName("next");
    modUI::Attach(box, FT::UserID)->setNextBox(next);
    QSignalSpy clicked(ok, &QPushButton::clicked);
    dlg.show();
    dlg.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(focusName(), QStringLiteral("next"));
    QCOMPARE(clicked.count(), 0);
    QVERIFY(dlg.isVisible());
  }

  void formBusyAndDropDown() {
    TestSeam seam;
    QWidget main;
    // The main window is not handed to SetFormBusy, yet it must be disabled and enabled together
    // with the form.
    main.setObjectName("frmAP_Main");
    main.show();
    Form f;
    QVERIFY(f.open());
    modUI::SetFormBusy(&f.w, true);
    QVERIFY(!main.isEnabled());
    QVERIFY(!f.w.isEnabled());
    QVERIFY(seam.busy());
    modUI::SetFormBusy(&f.w, false);
    QVERIFY(main.isEnabled());
    QVERIFY(f.w.isEnabled());
    QVERIFY(!seam.busy());
    auto* combo = new QComboBox(&f.w);
    combo->addItems({"甲", "乙"});
    // A disabled box cannot open its list, so DropDownCombo has to enable it first. It is shown by
    // hand because it was added after its window was already open.
    combo->setEnabled(false);
    combo->show();
    modUI::DropDownCombo(combo);
    QVERIFY(combo->isEnabled());
    QVERIFY(combo->view()->isVisible());
    // The list is a window of its own and is closed before the form goes.
    combo->hidePopup();
  }
};

// Makes the QApplication that widgets, focus and clipboard need, then runs the slots. The moc
// include follows because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(tst_modUI)
#include "tst_modUI.moc"
