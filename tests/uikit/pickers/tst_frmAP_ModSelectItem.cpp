// The list picker, driven headless through the modal seam on both engines.
#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>
#include <QtTest>
#include <functional>

#include "base/run/RunState.h"
#include "data/database/modConn.h"
#include "support/TestDb.h"
#include "support/TestSeam.h"
#include "uikit/pickers/frmAP_ModSelectItem.h"
#include "uikit/platform/Twips.h"

namespace {

// Rows with the awkward cases: spaces around the code and the name, a Null, the name
// column before the code in order.
bool makeItems() {
  // Run it on a fresh database, since CREATE TABLE fails when the table is already there. The
  // padded ' A1 ' still comes first by Code, because a space sorts before the letters, so rows 0,
  // 1 and 2 are A1, B2 and C3 wherever the tests address them by number.
  return TestDb::execAll({
      "CREATE TABLE zz_pick_item (Code VARCHAR(10), Name VARCHAR(20), Note VARCHAR(20))",
      "INSERT INTO zz_pick_item (Code, Name, Note) VALUES (' A1 ', ' 甘藍 ', NULL), ('B2', '大白菜', 'x'), "
      "('C3', '一心', 'y')",
  });
}
// The first column is what SelectedValue answers and the second what SelectedName answers.
// columnsFromAliases looks for the text " ORDER BY" in this statement to insert its condition, so
// keep that spelling and the single occurrence.
const char* const kItems = "SELECT Code AS ItemCode, Name AS 名稱, Note FROM zz_pick_item ORDER BY Code";

// Null and an index outside the model both come out as empty text, so a row count has to be
// checked separately where the difference matters.
QString cell(frmAP_ModSelectItem* d, int row, int col) {
  return d->lstvMain->model()->index(row, col).data().toString();
}

// Shows the picker as the seam would and hands it to the test's steps; answers its result.
std::function<int(QObject*)> drive(std::function<void(frmAP_ModSelectItem*)> steps) {
  // The steps are copied into the handler, but what they capture by reference stays in the test
  // function, which must not return before the picker has closed. The steps themselves have to
  // close the window, so that result() is final when it is read. A window of another type, or one
  // that never appears, answers -1.
  return [steps](QObject* o) {
    auto* d = qobject_cast<frmAP_ModSelectItem*>(o);
    if (!d) return -1;
    d->show();
    if (!QTest::qWaitForWindowExposed(d)) return -1;
    steps(d);
    return d->result();
  };
}

// The point is in viewport coordinates, so clicks made with it must go to the view's viewport()
// and not to the view itself. The row is the one now displayed at that position.
QPoint rowCentre(frmAP_ModSelectItem* d, int row) {
  return d->lstvMain->visualRect(d->lstvMain->model()->index(row, 1)).center();
}

}  // namespace

// Each test queues a handler on a TestSeam, sets up a picker and calls Show or ShowSelect. The
// handler works the open window with real key and mouse events, and the test then compares what
// the picker still answers after closing. The _data slots repeat the cases for each engine that
// TestDb offers, and the tests that need rows build them anew with makeItems, so no case depends
// on another.
class tst_frmAP_ModSelectItem : public QObject {
  Q_OBJECT
private slots:
  // The headings and their widths, with rows and with none (an empty list still shows them).
  void columnsFromAliases_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QStringList>("expected");
    for (const QString& e : TestDb::engines()) {
      // The first row is stored as ' A1 ', ' 甘藍 ' and NULL, and is expected as "A1| 甘藍 |": code
      // trimmed, name with its spaces, nothing after the last bar.
      QTest::newRow(qPrintable(e + ": rows")) << e << QString()
                                               << QStringList{"A1| 甘藍 |", "B2|大白菜|x", "C3|一心|y"};
      QTest::newRow(qPrintable(e + ": no row")) << e << " WHERE Code = 'none'" << QStringList{};
    }
  }
  void columnsFromAliases() {
    USE_FRESH_DB();
    QFETCH(QString, where);
    QFETCH(QStringList, expected);
    QVERIFY(makeItems());
    TestSeam seam;
    QStringList headings, rows;
    QList<int> widths;
    QString caption, tip;
    // Headings, widths and cells are gathered while the window is open and compared only after
    // Show returns. A failed QCOMPARE returns from the function it stands in, which inside the
    // handler would leave the window unclosed.
    seam.dialogHandlers.enqueue(drive([&](frmAP_ModSelectItem* d) {
      caption = d->windowTitle();
      tip = d->lstvMain->toolTip();
      for (int c = 0; c < 3; ++c) {
        headings << d->lstvMain->model()->headerData(c, Qt::Horizontal).toString();
        widths << d->lstvMain->columnWidth(c);
      }
      for (int r = 0; r < d->lstvMain->model()->rowCount(); ++r)
        rows << cell(d, r, 0) + "|" + cell(d, r, 1) + "|" + cell(d, r, 2);
      d->cmdCancel->click();
    }));
    frmAP_ModSelectItem picker;
    // The condition goes in front of ORDER BY, where SQL requires it. An empty condition puts back
    // the same text and leaves the statement as it was.
    picker.setSelectCommandText(QString(kItems).replace(" ORDER BY", where + " ORDER BY"));
    picker.Show();
    QCOMPARE(caption, QStringLiteral("選擇"));
    QCOMPARE(tip, QStringLiteral("滑鼠點選標題列可以該欄資料進行排序"));
    // The aliases as the statement writes them, on both engines.
    QCOMPARE(headings, (QStringList{"ItemCode", "名稱", "Note"}));
    QCOMPARE(widths, (QList<int>{Twips::px(2220), Twips::px(2220), Twips::px(2220)}));
    // The code comes back trimmed, the name as it is, Null as empty text.
    QCOMPARE(rows, expected);
    QCOMPARE(picker.RecordCount(), expected.size());
    QCOMPARE(picker.lstvMain->font().family(), QStringLiteral("Arial"));
    QCOMPARE(picker.lstvMain->font().pointSize(), 12);
    picker.Dispose();
  }

  // Every way of closing the picker, and what it answers.
  void choose_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("present");  // the lists are there (after OK), or absent
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("name");
    const struct {
      const char* action;
      int count;
      bool present;
      const char* value;
      const char* name;
    } cases[] = {
        {"enter at once takes the first row", 1, true, "A1", " 甘藍 "},
        {"down and enter", 1, true, "B2", "大白菜"},
        {"double-click", 1, true, "C3", "一心"},
        {"click and OK", 1, true, "C3", "一心"},
        {"OK with no row selected", 0, true, "", ""},
        {"cancel", 0, false, "", ""},
        {"esc", 0, false, "", ""},
        {"title bar", 0, false, "", ""},
    };
    for (const QString& engine : TestDb::engines())
      for (const auto& c : cases)
        QTest::newRow(qPrintable(engine + ": " + c.action))
            << engine << QString(c.action) << c.count << c.present << QString(c.value) << QString(c.name);
  }
  void choose() {
    QFETCH(QString, action);
    QFETCH(int, count);
    QFETCH(bool, present);
    QFETCH(QString, value);
    QFETCH(QString, name);
    USE_FRESH_DB();
    QVERIFY(makeItems());
    TestSeam seam;
    seam.dialogHandlers.enqueue(drive([&](frmAP_ModSelectItem* d) {
      QTreeView* v = d->lstvMain;
      // Matches only the case that begins with the word; "down and enter" has its own branch.
      // Between them the two branches cover both Return and the keypad's Enter.
      if (action.startsWith("enter")) {
        QTest::keyClick(v, Qt::Key_Return);
      } else if (action == "down and enter") {
        QTest::keyClick(v, Qt::Key_Down);
        QTest::keyClick(v, Qt::Key_Enter);
      } else if (action == "double-click") {
        // A double click arrives as a press and release, then the double click.
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, rowCentre(d, 2));
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, rowCentre(d, 2));
      } else if (action == "click and OK") {
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, rowCentre(d, 2));
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
      } else if (action == "OK with no row selected") {
        // The picker opens with its first row selected, so the selection has to be removed by
        // hand. clearSelection leaves the current index where it is, so the expected count of 0
        // also shows that OK goes by the selection and not by the current row.
        v->clearSelection();
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
      } else if (action == "cancel") {
        QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
      } else if (action == "esc") {
        QTest::keyClick(v, Qt::Key_Escape);
      } else {
        d->close();
      }
    }));
    frmAP_ModSelectItem picker;
    picker.setSelectCommandText(kItems);
    picker.setMultiSelect(false);
    picker.Show();
    QVERIFY(!picker.isVisible());
    QCOMPARE(picker.SelectedCount(), count);
    QCOMPARE(picker.SelectedValue().has_value(), present);
    QCOMPARE(picker.SelectedName().has_value(), present);
    // Dereferencing an absent list would be undefined, so the size is compared only when the list
    // is there.
    if (present) QCOMPARE(picker.SelectedValue()->size(), count);
    // Position 0 is asked for even when the list is empty or absent; both must answer empty text.
    QCOMPARE(picker.SelectedValue(0), value);
    QCOMPARE(picker.SelectedName(0), name);
    picker.Dispose();
    // Each open of the shared connection must have been matched by a close, whichever way the
    // window was left.
    QCOMPARE(modConn::OpenDepth(), 0);
  }

  // The one-call form: nothing to choose cancels, one row is taken, both without showing.
  void showSelect_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("value");
    for (const QString& engine : TestDb::engines()) {
      QTest::newRow(qPrintable(engine + ": none")) << engine << "Code = 'ZZ'" << 0 << 0 << "";
      QTest::newRow(qPrintable(engine + ": one")) << engine << "Code = 'B2'" << 1 << 0 << "B2";
      // The three matching rows make the window appear, and Esc then leaves no value although
      // RecordCount stays 3.
      QTest::newRow(qPrintable(engine + ": several, cancelled")) << engine << "Code <> 'ZZ'" << 3 << 1 << "";
    }
  }
  void showSelect() {
    QFETCH(QString, where);
    QFETCH(int, records);
    QFETCH(int, shown);
    QFETCH(QString, value);
    USE_FRESH_DB();
    QVERIFY(makeItems());
    TestSeam seam;
    QString caption;
    // Queued in every case, but run only when several rows match. For none or one the picker
    // decides by itself, the caption stays empty, and that is why it is compared only if a window
    // was shown.
    seam.dialogHandlers.enqueue(drive([&](frmAP_ModSelectItem* d) {
      caption = d->windowTitle();
      QTest::keyClick(d->lstvMain, Qt::Key_Escape);
    }));
    frmAP_ModSelectItem picker;
    picker.ShowSelect("SELECT Code AS 單據代碼, Name AS 單據日期 FROM zz_pick_item WHERE " + where + " ORDER BY Code",
                      QStringLiteral("選擇客戶訂購單"), false);
    QCOMPARE(seam.dialogs.size(), shown);
    if (shown) QCOMPARE(caption, QStringLiteral("選擇客戶訂購單"));
    QCOMPARE(picker.RecordCount(), records);
    QCOMPARE(picker.SelectedCount(), value.isEmpty() ? 0 : 1);
    QCOMPARE(picker.SelectedValue(0), value);
    QCOMPARE(picker.SelectedValue().has_value(), !value.isEmpty());
    picker.Dispose();
  }

  void boundValues_data() { TestDb::addEngineRows(); }
  void boundValues() {
    USE_FRESH_DB();
    TestSeam seam;
    frmAP_ModSelectItem picker;
    // The text for the question mark travels in the last argument, apart from the statement. The
    // test creates no rows, so it relies on the fresh database holding the unit 台斤 under ID 5.
    // That single match is taken without a window, and the ID comes back as text.
    picker.ShowSelect("SELECT MeasurementUnitID AS 代號, MeasurementUnitName AS 名稱 FROM BC_MeasurementUnit "
                      "WHERE MeasurementUnitName = ?",
                      QString(), false, {QStringLiteral("台斤")});
    QCOMPARE(picker.RecordCount(), 1);
    QCOMPARE(picker.SelectedValue(0), QStringLiteral("5"));
    QCOMPARE(picker.SelectedName(0), QStringLiteral("台斤"));
  }

  // Several rows chosen with Ctrl; they come back in list order, or in the order clicked
  // when a click-order column is set.
  void multiSelect_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("orderColumn");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("marks");  // the click-order column of rows 0 to 2
    for (const QString& engine : TestDb::engines()) {
      // Order column 0 stands for no click order: the rows clicked as C3, then A1 come back as A1,
      // C3.
      QTest::newRow(qPrintable(engine + ": list order")) << engine << 0 << QStringList{"A1", "C3"} << QStringList{};
      // With column 2 the rows are numbered as they are clicked: C3 gets "01" and A1 "02", while
      // B2 stays blank. Read from row 0 down, the marks are "02", "", "01".
      QTest::newRow(qPrintable(engine + ": click order")) << engine << 2 << QStringList{"C3", "A1"}
                                                          << QStringList{"02", "", "01"};
    }
  }
  void multiSelect() {
    QFETCH(int, orderColumn);
    QFETCH(QStringList, values);
    QFETCH(QStringList, marks);
    USE_FRESH_DB();
    QVERIFY(makeItems());
    TestSeam seam;
    QStringList shownMarks;
    seam.dialogHandlers.enqueue(drive([&](frmAP_ModSelectItem* d) {
      // The plain click must come first. It replaces the opening selection of row 0, so that the
      // Ctrl click below adds that row; with row 0 still selected, Ctrl would take it out.
      QTest::mouseClick(d->lstvMain->viewport(), Qt::LeftButton, {}, rowCentre(d, 2));
      QTest::mouseClick(d->lstvMain->viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(d, 0));
      // The marks are read before OK closes the window, and only when some are expected. In the
      // list-order case both lists stay empty and compare equal.
      if (!marks.isEmpty())
        for (int r = 0; r < 3; ++r) shownMarks << cell(d, r, 2);
      QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    }));
    frmAP_ModSelectItem picker;
    picker.setSelectCommandText("SELECT Code AS 代碼, Name AS 名稱, '' AS 順序 FROM zz_pick_item ORDER BY Code");
    picker.setMultiSelect(true);
    picker.setSelectOrderIndex(orderColumn);
    QVERIFY(picker.MultiSelect());
    picker.Show();
    QCOMPARE(picker.SelectedCount(), 2);
    QCOMPARE(*picker.SelectedValue(), values);
    QCOMPARE(shownMarks, marks);
  }

  // Headings sort the list as text; the same heading again reverses, another keeps the
  // direction; the selected row stays selected.
  void headingSort_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QStringList>("codes");
    for (const QString& engine : TestDb::engines()) {
      // ' 甘藍 ' begins with a space and so sorts first, and 一 comes before 大 in Unicode, which
      // gives A1, C3, B2.
      QTest::newRow(qPrintable(engine + ": by name")) << engine << QList<int>{1} << QStringList{"A1", "C3", "B2"};
      QTest::newRow(qPrintable(engine + ": by name, reversed")) << engine << QList<int>{1, 1}
                                                                << QStringList{"B2", "C3", "A1"};
      // The second click on the name turned the order to descending. Moving to the code column
      // keeps that, so the codes run C3, B2, A1 and not upwards.
      QTest::newRow(qPrintable(engine + ": then by code, still descending")) << engine << QList<int>{1, 1, 0}
                                                                             << QStringList{"C3", "B2", "A1"};
    }
  }
  void headingSort() {
    QFETCH(QList<int>, clicks);
    QFETCH(QStringList, codes);
    USE_FRESH_DB();
    QVERIFY(makeItems());
    TestSeam seam;
    QStringList got;
    seam.dialogHandlers.enqueue(drive([&](frmAP_ModSelectItem* d) {
      QTest::keyClick(d->lstvMain, Qt::Key_Down);  // B2 selected
      QHeaderView* h = d->lstvMain->header();
      for (int c : clicks)
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(c) + 10, h->height() / 2));
      for (int r = 0; r < 3; ++r) got << cell(d, r, 0);
      QTest::keyClick(d->lstvMain, Qt::Key_Return);
    }));
    frmAP_ModSelectItem picker;
    picker.setSelectCommandText("SELECT Code AS 代碼, Name AS 名稱 FROM zz_pick_item ORDER BY Code");
    picker.Show();
    QCOMPARE(got, codes);
    // B2 was selected in row 1 before sorting and ends in row 2, 0 or 1 depending on the case.
    // Return must still take B2, so the selection follows the record and not the row number.
    QCOMPARE(picker.SelectedValue(0), QStringLiteral("B2"));
  }

  // A statement that fails is reported; whatever the answer, the shared connection is
  // closed again and the list stays empty.
  void fillFailure_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<int>("reports");
    for (const QString& engine : TestDb::engines()) {
      QTest::newRow(qPrintable(engine + ": leave")) << engine << QList<int>{3} << 1;
      // Answer 4 runs the statement again, which fails and reports a second time; answer 3 then
      // ends it. There must be one answer for each report expected.
      QTest::newRow(qPrintable(engine + ": retry, then leave")) << engine << QList<int>{4, 3} << 2;
      QTest::newRow(qPrintable(engine + ": ignore")) << engine << QList<int>{5} << 1;
    }
  }
  void fillFailure() {
    QFETCH(QList<int>, answers);
    QFETCH(int, reports);
    USE_FRESH_DB();
    TestSeam seam;
    // ShowSelect asks for these while it is running, so they have to be queued before the call, in
    // the order they will be used.
    for (int a : answers) seam.reportAnswers.enqueue(a);
    frmAP_ModSelectItem picker;
    picker.ShowSelect("SELECT Nothing, Nowhere FROM zz_no_such_table", QStringLiteral("選擇"), false);
    QCOMPARE(seam.reports.size(), reports);
    // The report has to name the routine in which the statement failed, as its last line.
    QVERIFY(seam.reports.at(0).endsWith(QStringLiteral("例外程序：\tfrmAP_ModSelectItem.FormRefresh\r\n")));
    QCOMPARE(modConn::OpenDepth(), 0);
    QCOMPARE(picker.RecordCount(), 0);
    QCOMPARE(picker.SelectedCount(), 0);
    QCOMPARE(seam.dialogs.size(), 0);  // nothing to choose: not shown
    QVERIFY(modConn::OpenConnection());  // the connection still serves the next operation
    modConn::CloseConnection();
  }

  void serverUnreachable() {
    RunState::reset();
    // The folder does not exist, so no database can be opened there. The statement used below
    // needs no table, which leaves the connection as the only thing that can fail.
    modConn::Setup(QStringLiteral("/nonexistent/folder/zoriv.db"));
    TestSeam seam;
    frmAP_ModSelectItem picker;
    picker.ShowSelect("SELECT 1 AS a, 2 AS b", QString(), false);
    QCOMPARE(seam.messages.size(), 1);  // the connection's own message
    QCOMPARE(seam.reports.size(), 0);
    QCOMPARE(seam.dialogs.size(), 0);
    QCOMPARE(picker.RecordCount(), 0);
    QCOMPARE(picker.SelectedCount(), 0);
    QCOMPARE(modConn::OpenDepth(), 0);
    // Drops the unusable path, so that it does not stay set for the tests that follow.
    modConn::Reset();
  }

  // The list is filled once, when the window is first touched; a disposed picker is done.
  void filledOnce_data() { TestDb::addEngineRows(); }
  void filledOnce() {
    USE_FRESH_DB();
    QVERIFY(makeItems());
    TestSeam seam;
    frmAP_ModSelectItem picker;
    picker.setSelectCommandText(kItems);
    picker.setCaption(QStringLiteral("選擇品項"));
    // By this call at the latest the three rows are read. Deleting them and setting a statement
    // that would give a single row must then change nothing, and Show still presents three.
    QCOMPARE(picker.RecordCount(), 3);
    QVERIFY(TestDb::exec("DELETE FROM zz_pick_item"));
    picker.setSelectCommandText("SELECT 'x' AS a, 'y' AS b");
    picker.Show();  // no handler: the seam closes it unanswered
    QCOMPARE(picker.lstvMain->model()->rowCount(), 3);
    QCOMPARE(picker.SelectedCount(), 0);
    picker.Dispose();
    // Dispose empties the list, but the view and its model can still be asked afterwards.
    QCOMPARE(picker.lstvMain->model()->rowCount(), 0);
    QVERIFY(!picker.isVisible());
  }
};

QTEST_MAIN(tst_frmAP_ModSelectItem)
#include "tst_frmAP_ModSelectItem.moc"
