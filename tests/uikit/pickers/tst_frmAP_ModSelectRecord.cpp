// The record picker, driven headless through the modal seam on both engines.
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <functional>

#include "base/errors/DbError.h"
#include "data/database/modConn.h"
#include "support/TestDb.h"
#include "support/TestSeam.h"
#include "uikit/pickers/frmAP_ModSelectRecord.h"
#include "uikit/platform/FlexGrid.h"

namespace {

// The price and name values put P001 neither first by price nor first by name, so a sort moves it
// off row 1. In code order the three products fill grid rows 1 to 3, which the clicks on row 3 in
// choose() count on to hit P003.
bool makeProducts() {
  return TestDb::execAll({
      "INSERT INTO BF_Supplier (SupplierID, SupplierName) VALUES ('S001', '甲農場'), ('S002', '乙農場')",
      "INSERT INTO BF_Product (ProductID, ProductName, SupplierID, Price) VALUES "
      "('P001', '高麗菜', 'S001', 35), ('P002', '大白菜', 'S002', 120), ('P003', '一心', 'S001', 9)",
  });
}
// The product picker's shape: code, name and wider columns, with the supplier as a bound value
// where one is wanted.
const char* const kProducts =
    "SELECT P.ProductID AS ProductCode, P.ProductName AS 產品名稱, S.SupplierName AS 供應廠商, P.Price AS 單價 "
    "FROM BF_Product P LEFT JOIN BF_Supplier S ON P.SupplierID = S.SupplierID ORDER BY P.ProductID";

// Wraps the steps as a handler for the modal seam. It shows the dialog and waits until it is
// exposed, because the steps click at real cell and heading positions. Any other object, or a
// window that never appears, gives -1 and the steps do not run. Otherwise the answer is the
// dialog's result after the steps, so the steps must close the dialog themselves.
std::function<int(QObject*)> drive(std::function<void(frmAP_ModSelectRecord*)> steps) {
  return [steps](QObject* o) {
    auto* d = qobject_cast<frmAP_ModSelectRecord*>(o);
    if (!d) return -1;
    d->show();
    if (!QTest::qWaitForWindowExposed(d)) return -1;
    steps(d);
    return d->result();
  };
}

// The row is counted as TextMatrix counts it, headings included, while the model holds data rows
// only: with one heading row, row 3 is model row 2. The point is in viewport coordinates, so
// clicks must go to the viewport, not to the grid itself.
QPoint cellCentre(FlexGrid* g, int row, int col) {
  return g->visualRect(g->grid()->index(row - g->FixedRows(), col)).center();
}

// Clicks 10 pixels inside the section's left edge at half the header's height. The header is a
// scrolling view, so it takes mouse events on its viewport.
void clickHeading(FlexGrid* g, int col) {
  QHeaderView* h = g->horizontalHeader();
  QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(col) + 10, h->height() / 2));
}

}  // namespace

// Each test queues its handler before calling Show(), since Show() returns only after the dialog
// has been driven and ended. Handlers capture the test's locals by reference, which is sound
// because they run inside that call.
class tst_frmAP_ModSelectRecord : public QObject {
  Q_OBJECT
private slots:
  void columnsAndCaption_data() { TestDb::addEngineRows(); }
  // The steps only record what the window shows; the comparisons follow Show(), where a failing
  // one ends the test itself and not just the handler.
  void columnsAndCaption() {
    USE_FRESH_DB();
    QVERIFY(makeProducts());
    TestSeam seam;
    QStringList headings, captions;
    QList<int> widths;
    int headingAlignment = 0;
    seam.dialogHandlers.enqueue(drive([&](frmAP_ModSelectRecord* d) {
      for (int c = 0; c < d->flxMain->Cols(); ++c) {
        headings << d->flxMain->TextMatrix(0, c);
        widths << d->flxMain->ColWidth(c);
      }
      headingAlignment = d->flxMain->grid()->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt();
      captions << d->windowTitle();
      QTest::keyClick(d->flxMain, Qt::Key_Down);  // the caption follows the current row
      captions << d->windowTitle();
      // The click lands in the supplier column, yet the caption must still be built from code and
      // name, so it follows the row and not the clicked cell.
      QTest::mouseClick(d->flxMain->viewport(), Qt::LeftButton, {}, cellCentre(d->flxMain, 1, 2));
      captions << d->windowTitle();
      QTest::keyClick(d->flxMain, Qt::Key_Escape);
    }));
    frmAP_ModSelectRecord picker;
    picker.setSelectCommandText(kProducts);
    picker.Show();
    QCOMPARE(headings, (QStringList{"ProductCode", "產品名稱", "供應廠商", "單價"}));
    QCOMPARE(widths, (QList<int>{2190, 2190, 2190, 2190}));  // 9360 / 4 - 150
    QCOMPARE(Qt::Alignment(headingAlignment), Qt::Alignment(Qt::AlignCenter));
    QCOMPARE(captions, (QStringList{"選擇資料列：P001 - 高麗菜 （共 3 筆記錄）", "選擇資料列：P002 - 大白菜 （共 3 筆記錄）",
                                    "選擇資料列：P001 - 高麗菜 （共 3 筆記錄）"}));
    QCOMPARE(picker.cmdOK->text(), QStringLiteral("確定(Enter)"));
    QCOMPARE(picker.cmdCancel->text(), QStringLiteral("取消(Esc)"));
    QCOMPARE(picker.Label1->text(), QStringLiteral("說明：點選欄標題可針對該欄排序"));
    QVERIFY(!picker.Selected());
    picker.Dispose();
  }

  void choose_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("name");
    // The action words are matched again in choose(): the two "sort by" cases by their beginning,
    // while "title bar" is whatever falls through to the last else. A renamed action must be
    // changed in both places.
    const struct {
      const char* action;
      bool selected;
      const char* value;
      const char* name;
    } cases[] = {
        {"enter at once", true, "P001", "高麗菜"},
        {"down and enter", true, "P002", "大白菜"},
        {"double-click", true, "P003", "一心"},
        {"click and OK", true, "P003", "一心"},
        // The highlighted record stays highlighted through a sort: Enter takes it, not the
        // record that came to stand in its place.
        {"sort by name, then enter", true, "P001", "高麗菜"},
        {"sort by price descending, then OK", true, "P001", "高麗菜"},
        {"down, sort by price descending, then enter", true, "P002", "大白菜"},
        {"cancel", false, "P002", "大白菜"},  // the values stay as they stood
        {"esc", false, "P002", "大白菜"},
        {"title bar", false, "P002", "大白菜"},
    };
    for (const QString& engine : TestDb::engines())
      for (const auto& c : cases)
        QTest::newRow(qPrintable(engine + ": " + c.action))
            << engine << QString(c.action) << c.selected << QString(c.value) << QString(c.name);
  }
  // Runs one way of ending the dialog and then reads the answer from the picker. The dialog opens
  // with the first record, P001, as the current one, which is why Enter at once takes it.
  void choose() {
    QFETCH(QString, action);
    QFETCH(bool, selected);
    QFETCH(QString, value);
    QFETCH(QString, name);
    USE_FRESH_DB();
    QVERIFY(makeProducts());
    TestSeam seam;
    seam.dialogHandlers.enqueue(drive([&](frmAP_ModSelectRecord* d) {
      FlexGrid* g = d->flxMain;
      if (action == "enter at once") {
        QTest::keyClick(g, Qt::Key_Return);
      } else if (action == "down and enter") {
        QTest::keyClick(g, Qt::Key_Down);
        // Key_Enter is the keypad's key and Key_Return the main one; the cases use both, so both
        // must accept the record.
        QTest::keyClick(g, Qt::Key_Enter);
      } else if (action == "double-click") {
        // A double click arrives as a press and release, then the double click.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellCentre(g, 3, 1));
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cellCentre(g, 3, 1));
      } else if (action == "click and OK") {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellCentre(g, 3, 1));
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
      } else if (action.startsWith("sort by name")) {
        clickHeading(g, 1);  // 高麗菜, current, goes to the last row and stays current
        // A comparison that fails in here returns from the steps only; drive() still hands back
        // the dialog's result and the checks after Show() run as well.
        QCOMPARE(g->TextMatrix(3, 0), QStringLiteral("P001"));
        QCOMPARE(g->Row(), 3);
        QCOMPARE(d->windowTitle(), QStringLiteral("選擇資料列：P001 - 高麗菜 （共 3 筆記錄）"));
        QTest::keyClick(g, Qt::Key_Return);
      } else if (action == "down, sort by price descending, then enter") {
        QTest::keyClick(g, Qt::Key_Down);  // 大白菜, the dearest, goes to the first row
        // The first click sorts ascending and the second turns the order round, giving prices 120,
        // 35, 9. P002 moves from row 2 to row 1 and must still be the one Enter takes.
        clickHeading(g, 3);
        clickHeading(g, 3);
        QTest::keyClick(g, Qt::Key_Return);
      } else if (action.startsWith("sort by price")) {
        // After two clicks P001 (35) stands in row 2 and P002 (120) in row 1, so an answer taken
        // by the old row number would be P002 instead of P001.
        clickHeading(g, 3);
        clickHeading(g, 3);
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
      } else {
        // Moving to P002 first shows that a dismissed picker still reports the record last
        // current, so callers must ask Selected() before they use the value.
        QTest::keyClick(g, Qt::Key_Down);
        if (action == "cancel") QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
        else if (action == "esc") QTest::keyClick(g, Qt::Key_Escape);
        else d->close();
      }
    }));
    frmAP_ModSelectRecord picker;
    picker.setSelectCommandText(kProducts);
    picker.Show();
    // The window is hidden but the object still holds its answer; the values are read before
    // Dispose().
    QVERIFY(!picker.isVisible());
    QCOMPARE(picker.Selected(), selected);
    QCOMPARE(picker.SelectValue(), value);
    QCOMPARE(picker.SelectName(), name);
    picker.Dispose();
    // Whatever connection Show() opened has been closed again, however the dialog ended.
    QCOMPARE(modConn::OpenDepth(), 0);
  }

  // OK over a result without rows answers no choice, never an empty code.
  void emptyResult_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("action");
    for (const QString& engine : TestDb::engines())
      for (const char* a : {"OK", "enter", "double-click"})
        QTest::newRow(qPrintable(engine + ": " + a)) << engine << QString(a);
  }
  // No products are inserted, so the statement runs well but yields no rows and only the headings
  // are there.
  void emptyResult() {
    QFETCH(QString, action);
    USE_FRESH_DB();
    TestSeam seam;
    QString caption;
    seam.dialogHandlers.enqueue(drive([&](frmAP_ModSelectRecord* d) {
      caption = d->windowTitle();
      if (action == "OK") QTest::mouseClick(d->cmdOK, Qt::LeftButton);
      else if (action == "enter") QTest::keyClick(d->flxMain, Qt::Key_Return);
      else {
        // There is no cell whose centre could be taken, so the clicks go to a fixed point in the
        // empty viewport.
        QTest::mouseClick(d->flxMain->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseDClick(d->flxMain->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
      }
      // Enter or a double click may leave the window open when there is nothing to take; OK then
      // ends it, so the modal call can return.
      if (d->isVisible()) d->cmdOK->click();
    }));
    frmAP_ModSelectRecord picker;
    picker.setSelectCommandText(kProducts);
    picker.Show();
    QCOMPARE(caption, QStringLiteral("選擇資料列： -  （共 0 筆記錄）"));
    QVERIFY(!picker.Selected());
    // QString comparison treats null and empty as equal, so this holds for either.
    QCOMPARE(picker.SelectValue(), QString());
  }

  void boundValue_data() { TestDb::addEngineRows(); }
  void boundValue() {
    USE_FRESH_DB();
    QVERIFY(makeProducts());
    TestSeam seam;
    // Starts at -1 so that a handler that never ran is not mistaken for an empty list.
    int rows = -1;
    seam.dialogHandlers.enqueue(drive([&](frmAP_ModSelectRecord* d) {
      rows = d->flxMain->Rows() - d->flxMain->FixedRows();
      QTest::keyClick(d->flxMain, Qt::Key_Down);
      QTest::keyClick(d->flxMain, Qt::Key_Return);
    }));
    frmAP_ModSelectRecord picker;
    // Supplier S001 has P001 and P003, so two rows are listed and one Down reaches P003. The code
    // column has another heading than in kProducts, and the value still comes from it.
    picker.setSelectCommandText("SELECT ProductID AS 產品編號, ProductName AS 產品名稱 FROM BF_Product "
                                "WHERE SupplierID = ? ORDER BY ProductID",
                                {QStringLiteral("S001")});
    picker.Show();
    QCOMPARE(rows, 2);
    QVERIFY(picker.Selected());
    QCOMPARE(picker.SelectValue(), QStringLiteral("P003"));
  }

  // A statement the server refuses goes to the caller's error handling; the connection is
  // closed again and no window was shown.
  void failingStatement_data() { TestDb::addEngineRows(); }
  // No handler is queued, because the error must come out of Show() before any dialog reaches the
  // seam. Only DbError is caught; another exception type would fail the test.
  void failingStatement() {
    USE_FRESH_DB();
    TestSeam seam;
    frmAP_ModSelectRecord picker;
    picker.setSelectCommandText("SELECT Nothing FROM zz_no_such_table");
    bool thrown = false;
    try {
      picker.Show();
    } catch (const DbError&) {
      thrown = true;
    }
    QVERIFY(thrown);
    QCOMPARE(seam.dialogs.size(), 0);
    QCOMPARE(modConn::OpenDepth(), 0);
    QVERIFY(!picker.Selected());
    picker.Dispose();
  }
};

QTEST_MAIN(tst_frmAP_ModSelectRecord)
#include "tst_frmAP_ModSelectRecord.moc"
