#pragma once
// Drives a document window as the user does, headless: opens and activates it, types into
// its grid's floating editors and its header boxes, presses keys and clicks its toolbar
// buttons. Questions and pickers are answered through TestSeam (and PickerAnswers).
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <memory>

#include "uikit/platform/CellEditor.h"
#include "uikit/platform/FlexGrid.h"

template <class W>
struct DocumentDriver {
  std::unique_ptr<W> w;

  DocumentDriver() : w(new W) {
    w->show();
    activate();
  }
  // Brings the window to the front; false when it did not become active.
  bool activate() {
    w->activateWindow();
    return QTest::qWaitForWindowActive(w.get());
  }
  W* operator->() const { return w.get(); }

  FlexGrid* grid() const { return w->flxMain; }
  QString cell(int r, int c) const { return grid()->TextMatrix(r, c); }
  QStringList cells(int r) const {
    QStringList out;
    for (int c = 0; c < grid()->Cols(); ++c) out << cell(r, c);
    return out;
  }
  bool enabled(const char* key) const { return w->button(key)->isEnabled(); }
  void click(const char* key) { w->button(key)->trigger(); }

  static QWidget* focus() { return QApplication::focusWidget(); }
  static void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(focus(), Qt::Key(k), m); }
  static void type(const QString& s) {
    for (const QChar c : s) QTest::keyClick(focus(), c.toLatin1());
  }
  void focusGrid(int row, int col) {
    grid()->setCurrent(row, col);
    grid()->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
  }
  // A line typed as the user types it: the product code into the code column, Enter, then
  // (unless next is null) the next column's text and Enter.
  void typeLine(int row, const QString& code, const QString& next) {
    focusGrid(row, 0);
    type(code);
    key(Qt::Key_Return);
    if (!next.isNull()) {
      type(next);
      key(Qt::Key_Return);
    }
  }
  // Enter on a cell, the text typed over what the editor holds (nothing when null), Enter.
  void edit(int row, int col, const QString& typed) {
    focusGrid(row, col);
    key(Qt::Key_Return);
    if (!typed.isNull()) type(typed);
    key(Qt::Key_Return);
  }
  // Keys as a case table writes them: characters typed, <Enter> and <Esc> pressed.
  static void press(const QString& keys) {
    for (int i = 0; i < keys.size(); ++i) {
      if (keys.at(i) != u'<') {
        type(keys.mid(i, 1));
        continue;
      }
      const int end = keys.indexOf(u'>', i);
      key(keys.mid(i + 1, end - i - 1) == QLatin1String("Esc") ? Qt::Key_Escape : Qt::Key_Return);
      i = end;
    }
  }
  // The grid's current cell as "row,col".
  QString at() const { return QStringLiteral("%1,%2").arg(grid()->Row()).arg(grid()->Col()); }
  // The open cell editor as "name:text" ("" when none is open).
  QString openEditor() const {
    const CellEditor* e = w->openCellEditor();
    return e ? e->objectName() + u':' + e->text() : QString();
  }
  // A header box emptied and typed into, as far as the box takes it.
  void typeInto(QLineEdit* box, const QString& text) {
    box->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    box->clear();
    type(text);
  }
};
