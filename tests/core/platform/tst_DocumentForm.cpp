// The document window's floating cell editors and the typing limit of its boxes, without a
// database: what the user types, what the program loads, and where the focus goes.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QtTest>

#include "core/input/modUI.h"
#include "core/platform/CellEditor.h"
#include "core/shell/RunState.h"

namespace {

struct EditorWindow {
  QWidget window;
  QLineEdit* other;
  CellEditor* editor;
  int enters = 0, escapes = 0, left = 0, focusIns = 0;

  explicit EditorWindow(qint16 fieldType = modUI::FieldType::ProductCode, int limit = 4) {
    window.resize(400, 200);
    other = new QLineEdit(&window);
    other->setObjectName("other");
    other->setGeometry(10, 10, 100, 24);
    editor = new CellEditor(&window, "txtBuffProductID", fieldType);
    editor->setTypingLimit(limit);
    editor->onEnter = [this] { ++enters; };
    editor->onEscape = [this] { ++escapes; editor->hide(); };
    editor->onLeft = [this] { ++left; };
    editor->onFocusIn = [this] { ++focusIns; };
    window.show();
    window.activateWindow();
  }
  bool open(const QString& text) {
    editor->setGeometry(10, 50, 100, 24);
    editor->setText(text);
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    return editor->hasFocus();
  }
};

}  // namespace

class tst_DocumentForm : public QObject {
  Q_OBJECT
private slots:
  // The limit counts what the user types; text the program puts in is never cut.
  void typingLimit_data() {
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("typing stops at the limit") << "" << false << "p0012" << "P001";
    QTest::newRow("loaded text longer than the limit stays whole") << "P00123" << false << "" << "P00123";
    QTest::newRow("nothing more goes into a full box") << "P00123" << false << "9" << "P00123";
    QTest::newRow("typing over a selection replaces it") << "P00123" << true << "a1" << "A1";
  }
  void typingLimit() {
    QFETCH(QString, loaded);
    QFETCH(bool, selectAll);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    EditorWindow w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QVERIFY(w.open(loaded));
    if (selectAll) w.editor->selectAll();
    else w.editor->end(false);
    QTest::keyClicks(w.editor, typed);
    QCOMPARE(w.editor->text(), expected);
  }

  void pasteIsCutToTheRoom() {
    EditorWindow w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QVERIFY(w.open("P"));
    w.editor->end(false);
    QApplication::clipboard()->setText("a-12 345");
    QTest::keySequence(w.editor, QKeySequence::Paste);
    // Filtered as the field type filters typing (upper case, no space), then cut to the room.
    QCOMPARE(w.editor->text(), QStringLiteral("PA-1"));
  }

  // The header boxes: a note longer than the box's limit, loaded from the database, is shown
  // and kept whole.
  void limitOnAnyBox() {
    QLineEdit box;
    TypingLimit::apply(&box, 3);
    box.setText("長長的備註");
    QCOMPARE(box.text(), QStringLiteral("長長的備註"));
    QCOMPARE(TypingLimit::limitOf(&box), 3);
    TypingLimit::apply(&box, 5);
    QCOMPARE(TypingLimit::limitOf(&box), 5);
  }

  // Enter and Esc belong to the editor's owner; leaving it for another control hides it
  // without any writing, while a message or picker over the window leaves it open.
  void keysAndFocus_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<int>("enters");
    QTest::addColumn<int>("escapes");
    QTest::addColumn<int>("left");
    QTest::newRow("Enter") << "enter" << true << 1 << 0 << 0;
    QTest::newRow("Esc") << "escape" << false << 0 << 1 << 0;
    QTest::newRow("another control takes the focus") << "other" << false << 0 << 0 << 1;
    QTest::newRow("a dialog over the window") << "dialog" << true << 0 << 0 << 0;
  }
  void keysAndFocus() {
    QFETCH(QString, action);
    QFETCH(bool, visible);
    QFETCH(int, enters);
    QFETCH(int, escapes);
    QFETCH(int, left);
    EditorWindow w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QVERIFY(w.open("P001"));
    QCOMPARE(w.focusIns, 1);
    if (action == "enter") {
      QTest::keyClick(w.editor, Qt::Key_Return);
    } else if (action == "escape") {
      QTest::keyClick(w.editor, Qt::Key_Escape);
    } else if (action == "other") {
      w.other->setFocus(Qt::MouseFocusReason);
    } else {
      QWidget dialog(&w.window, Qt::Dialog);
      dialog.show();
      dialog.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&dialog));
      dialog.close();
    }
    QCoreApplication::processEvents();
    QCOMPARE(w.editor->isVisible(), visible);
    QCOMPARE(w.editor->text(), QStringLiteral("P001"));
    QCOMPARE(w.enters, enters);
    QCOMPARE(w.escapes, escapes);
    QCOMPARE(w.left, left);
  }

  // The quantity editor of a catty line takes the separator; of any other line, not.
  void separatorOnCattyLinesOnly_data() {
    QTest::addColumn<bool>("catty");
    QTest::addColumn<QString>("expected");
    QTest::newRow("catty line") << true << "3/8";
    QTest::newRow("other unit") << false << "38";
  }
  void separatorOnCattyLinesOnly() {
    QFETCH(bool, catty);
    QFETCH(QString, expected);
    modSystem_ZORIV::UnitSeparateString = "/";  // the catty unit's separator, read at start-up
    EditorWindow w(modUI::FieldType::Quantity, 6);
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.editor->setAllowSeparator(catty);
    QVERIFY(w.open(""));
    QTest::keyClicks(w.editor, "3/8");
    QCOMPARE(w.editor->text(), expected);
  }
};

QTEST_MAIN(tst_DocumentForm)
#include "tst_DocumentForm.moc"
