// The calendar picker, driven headless through the modal seam.
#include <QCalendarWidget>
#include <QTableView>
#include <QtTest>

#include "support/TestSeam.h"
#include "uikit/pickers/frmAP_ModCalendar.h"
#include "uikit/platform/Twips.h"

namespace {

// The grid is a private child of QCalendarWidget, reachable only by the object name Qt gives it.
// findChild answers null if that name does not match, and the callers use the pointer unchecked.
QTableView* daysOf(frmAP_ModCalendar* d) { return d->mvw->findChild<QTableView*>("qt_calendar_calendarview"); }

// The cell of a day of the month shown (the days of the months around it are skipped).
QModelIndex dayCell(QTableView* v, int day) {
  QAbstractItemModel* m = v->model();
  // Flips at each cell reading 1: the first opens the month shown, the second opens the next one.
  // With 26, 27, 28, 1, 2 in the grid, asking for 27 passes over the leading one. Cells that are
  // not numbers are skipped, and a day not found gives an invalid index.
  bool inMonth = false;
  for (int r = 0; r < m->rowCount(); ++r)
    for (int c = 0; c < m->columnCount(); ++c) {
      bool ok = false;
      const int d = m->index(r, c).data().toInt(&ok);
      if (!ok) continue;
      if (d == 1) inMonth = !inMonth;
      if (inMonth && d == day) return m->index(r, c);
    }
  return {};
}

}  // namespace

class tst_frmAP_ModCalendar : public QObject {
  Q_OBJECT
private slots:
  void pickDate_data() {
    QTest::addColumn<QString>("selectedDate");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("expected");
    const QString today = QDate::currentDate().toString("yyyy/MM/dd");
    QTest::newRow("Enter takes the date shown, two-digit month and day") << "2009/03/05" << "enter" << "2009/03/05";
    QTest::newRow("a date in another form") << "2009-3-5" << "enter" << "2009/03/05";
    // Right goes from the 5th to the 6th, and down adds a week, which gives the 13th.
    QTest::newRow("the arrow keys move, Enter takes") << "2009/03/05" << "right down enter" << "2009/03/13";
    QTest::newRow("a day clicked") << "2009/03/05" << "day20" << "2009/03/20";
    QTest::newRow("Esc leaves the text") << "2009/03/05" << "esc" << "unchanged";
    QTest::newRow("the title bar leaves the text") << "2009/03/05" << "close" << "unchanged";
    QTest::newRow("no date opens on today") << "" << "enter" << today;
    QTest::newRow("a text that is no date opens on today") << "2024/13/45" << "enter" << today;
  }
  void pickDate() {
    QFETCH(QString, selectedDate);
    QFETCH(QString, action);
    QFETCH(QString, expected);
    TestSeam seam;
    QString caption;
    // Queued before PickDate, because the handler has to run while that call is still waiting. It
    // captures by reference, so the locals it uses must outlive the call.
    seam.dialogHandlers.enqueue([&](QObject* o) {
      auto* d = qobject_cast<frmAP_ModCalendar*>(o);
      if (!d) return -1;
      d->show();
      if (!QTest::qWaitForWindowExposed(d)) return -1;
      caption = d->windowTitle();
      QTableView* days = daysOf(d);
      for (const QString& step : action.split(' ')) {
        if (step == "enter") QTest::keyClick(days, Qt::Key_Return);
        else if (step == "right") QTest::keyClick(days, Qt::Key_Right);
        else if (step == "down") QTest::keyClick(days, Qt::Key_Down);
        else if (step == "esc") QTest::keyClick(days, Qt::Key_Escape);
        else if (step == "close") d->close();
        else if (step.startsWith("day"))
          QTest::mouseClick(days->viewport(), Qt::LeftButton, {},
                            days->visualRect(dayCell(days, step.mid(3).toInt())).center());
      }
      return d->result();
    });
    frmAP_ModCalendar calendar;
    // A marker that is no date, so the cases that leave the picker without choosing can show that
    // PickDate did not write to the text.
    QString text = "unchanged";
    calendar.PickDate(text, selectedDate);
    calendar.Dispose();
    QCOMPARE(seam.dialogs.size(), 1);
    QCOMPARE(caption, QStringLiteral("選擇日期"));
    QCOMPARE(text, expected);
    QVERIFY(!calendar.isVisible());
  }

  void placeAndFont() {
    frmAP_ModCalendar calendar;
    QCOMPARE(calendar.pos(), QPoint(Twips::px(3000), Twips::px(2232)));
    QCOMPARE(calendar.font().family(), QStringLiteral("Arial"));
    QCOMPARE(calendar.font().pointSizeF(), 16.2);
    calendar.setDateValue("2024/02/29");
    QCOMPARE(calendar.mvw->selectedDate(), QDate(2024, 2, 29));
    // Text that cannot be read as a date must keep the day already selected, here the leap day set
    // just before.
    calendar.setDateValue("no date");
    QCOMPARE(calendar.mvw->selectedDate(), QDate(2024, 2, 29));
  }
};

// The test class is declared in this .cpp, so its generated .moc has to be included here, after
// the class.
QTEST_MAIN(tst_frmAP_ModCalendar)
#include "tst_frmAP_ModCalendar.moc"
