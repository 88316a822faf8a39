#pragma once
// The grid keys of a document window as a table of cases, on each engine: a cell, the keys
// pressed on it (a picker answered), and where that leaves the grid: the editor open, the
// cursor, one cell's text.
#include <QList>
#include <QString>
#include <QTest>

#include "support/PickerAnswers.h"
#include "support/TestDb.h"
#include "support/TestSeam.h"

namespace CellKeys {

struct Case {
  const char* name;
  int row, col;
  const char* keys;    // as DocumentDriver::press takes them
  // The picker the keys open: "record:CODE" or "item:CODE" taken, "cancel" closed; "" for none.
  const char* picked;
  const char* editor;  // "name:text" of the editor open afterwards, "" for none
  const char* at;      // the cursor afterwards, "row,col"
  const char* cell;    // "row,col=text" of a cell afterwards, "" to check none
};

inline void addRows(const QList<Case>& cases) {
  QTest::addColumn<QString>("engine");
  QTest::addColumn<int>("row");
  QTest::addColumn<int>("col");
  QTest::addColumn<QString>("keys");
  QTest::addColumn<QString>("picked");
  QTest::addColumn<QString>("editor");
  QTest::addColumn<QString>("at");
  QTest::addColumn<QString>("cell");
  for (const QString& engine : TestDb::engines())
    for (const Case& c : cases)
      QTest::newRow(qPrintable(engine + ": " + c.name)) << engine << c.row << c.col << QString(c.keys)
                                                        << QString(c.picked) << QString(c.editor) << QString(c.at)
                                                        << QString(c.cell);
}

// Runs the current row's keys on a window in add or modify mode and checks what they left.
template <class Driver>
void run(Driver& w, TestSeam& seam) {
  QFETCH(int, row);
  QFETCH(int, col);
  QFETCH(QString, keys);
  QFETCH(QString, picked);
  QFETCH(QString, editor);
  QFETCH(QString, at);
  QFETCH(QString, cell);
  seam.clear();
  if (picked.startsWith(QLatin1String("record:"))) seam.dialogHandlers.enqueue(takeRecord(picked.mid(7)));
  else if (picked.startsWith(QLatin1String("item:"))) seam.dialogHandlers.enqueue(takeItem(picked.mid(5)));
  else if (!picked.isEmpty()) seam.dialogHandlers.enqueue(cancelDialog());
  w.focusGrid(row, col);
  w.press(keys);
  QCOMPARE(w.openEditor(), editor);
  QCOMPARE(w.at(), at);
  if (!cell.isEmpty()) {
    const QStringList place = cell.section(u'=', 0, 0).split(u',');
    QCOMPARE(w.cell(place.at(0).toInt(), place.at(1).toInt()), cell.section(u'=', 1));
  }
  QCOMPARE(seam.dialogs.size(), picked.isEmpty() ? 0 : 1);
  QCOMPARE(seam.reports, QStringList{});
}

}  // namespace CellKeys
