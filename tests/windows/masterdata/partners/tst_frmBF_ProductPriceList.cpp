// The product price list: what it lists, the editors of the new price and cost with their
// colour and change mark, the save of the marked rows (all or nothing), leaving with edits
// pending, and the grid handed to a headless Calc and read back.
#include "windows/masterdata/partners/frmBF_ProductPriceList.h"

#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/util/XCloseable.hpp>

#include <QAction>
#include <QHeaderView>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include "base/errors/ErrorReport.h"
#include "base/run/RunState.h"
#include "data/database/modConn.h"
#include "data/database/modDB.h"
#include "sheet/spreadsheet/OfficeObjects.h"
#include "sheet/spreadsheet/OfficeTesting.h"
#include "support/DocumentDriver.h"
#include "support/Failures.h"
#include "support/TestDb.h"
#include "support/TestSeam.h"
#include "uikit/platform/CellEditor.h"

using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;
using Driver = DocumentDriver<frmBF_ProductPriceList>;

namespace {

// Five products: P003 first by its sort order, with a unit, supplier and category that have
// no row; P004 withdrawn; P005 with no withdrawal flag at all.
bool products() {
  // P001 and P004 use unit 5, which isn't inserted here; listed() expects 台斤 for it, so that row
  // has to come with the fresh database. P005 goes in by its own statement because it leaves out
  // supplier and category, which stay NULL.
  return TestDb::execAll(
      {"INSERT INTO BC_MeasurementUnit (MeasurementUnitID, MeasurementUnitName) VALUES (10, '箱')",
       "INSERT INTO BF_Supplier (SupplierID, SupplierName) VALUES ('S001', '甲農場')",
       "INSERT INTO BC_ProductCategory (ProductCategoryID, ProductCategoryName) VALUES (1, '葉菜')",
       "INSERT INTO BF_Product (ProductID, ProductName, SupplierID, ProductCategoryID, MeasurementUnitID, Price, Cost, SortOrder, InActive) "
       "VALUES ('P001', '高麗菜', 'S001', 1, 5, 25, 20, 100, 0), "
       "('P002', '番茄', 'S001', NULL, 10, 120, 90, 110, 0), "
       "('P003', '蘋果', 'S999', 7, 77, 12.5, 8, 50, 0), "
       "('P004', '停用品', 'S001', 1, 5, 1, 1, 100, 1)",
       "INSERT INTO BF_Product (ProductID, ProductName, MeasurementUnitID, Price, Cost, SortOrder, InActive) "
       "VALUES ('P005', '香蕉', 10, 30, 25, 200, NULL)"});
}

// Price and cost as numbers, engine-neutral.
QString prices(const QString& id) {
  // QString::number drops trailing zeros, so 25.00 from one engine and 25 from another both give
  // "25", and P003 reads "12.5/8".
  return QString::number(modDB::GetScalarDouble("SELECT Price FROM BF_Product WHERE ProductID = ?", {id})) + '/' +
         QString::number(modDB::GetScalarDouble("SELECT Cost FROM BF_Product WHERE ProductID = ?", {id}));
}

// Row 0 holds the headings, so the search starts at 1. Tests look rows up by ID because the grid
// is ordered by SortOrder, not by ID: P003 is in row 1 and P001 in row 2. An ID that isn't listed
// gives -1.
int rowOf(const Driver& d, const QString& id) {
  for (int r = 1; r < d.grid()->Rows(); ++r)
    if (d.cell(r, 0) == id) return r;
  return -1;
}

}  // namespace

// Each test runs once per database engine, or once per engine and case, through its _data
// function. The body then opens a fresh database, inserts the products if it needs them, and
// creates the seam before the driver. That order matters: the window reads its rows when it opens,
// and the seam, declared first, is destroyed last and so outlives the window.
class tst_frmBF_ProductPriceList : public QObject {
  Q_OBJECT

private slots:
  // Runs once before the tests. The office profile is placed in the temporary directory, so that
  // directory has to be valid first.
  void initTestCase() {
    QVERIFY(work_.isValid());
    modVBA_Excel::Testing::UseHeadlessOffice(work_.filePath(QStringLiteral("profile")));
  }
  // Qt calls this before the test object is destroyed, so the office ends while its profile
  // directory still exists.
  void cleanupTestCase() { modVBA_Excel::Testing::EndOffice(); }
  void init() { modSystem::LoginIdUser = "U"; }
  // Qt calls this after every data row, also when the row failed, so the next engine doesn't start
  // on the connection of the last one.
  void cleanup() { modConn::Reset(); }

  void listed_data() { TestDb::addEngineRows(); }
  void listed() {
    USE_FRESH_DB();
    QVERIFY(products());
    TestSeam seam;
    Driver d;
    QCOMPARE(d.cells(0), (QStringList{"產品代碼", "產品名稱", "單位名稱", "MeasurementUnitID", "原始售價", "儲存後售價",
                                     "原始成本", "儲存後成本", "供應商名稱", "產品類別", "ItemActive"}));
    // The heading row plus four products. P004 is withdrawn and left out, while P005 is listed: a
    // NULL flag counts as not withdrawn.
    QCOMPARE(d.grid()->Rows(), 5);
    // P003 points at a unit, supplier and category that don't exist. It must still be listed, with
    // those names empty, and its unit ID cell is empty too rather than 77.
    QCOMPARE(d.cells(1), (QStringList{"P003", "蘋果", "", "", "12.5", "", "8", "", "", "", ""}));
    QCOMPARE(d.cells(2), (QStringList{"P001", "高麗菜", "台斤", "5", "25", "", "20", "", "甲農場", "葉菜", ""}));
    QCOMPARE(d.cells(3).mid(0, 5), (QStringList{"P002", "番茄", "箱", "10", "120"}));
    QCOMPARE(d.cells(4).mid(0, 2), (QStringList{"P005", "香蕉"}));
    // The unit ID and the change mark are hidden by a width of 0; their cells can still be read,
    // which the other tests rely on for the mark.
    QCOMPARE(d.grid()->ColWidth(3), 0);
    QCOMPARE(d.grid()->ColWidth(10), 0);
    QVERIFY(d.enabled("Save"));
    // The title follows the current row, which is the first product after opening, and its count
    // leaves out the heading row.
    QCOMPARE(d->windowTitle(), QStringLiteral("產品售價一覽：P003 - 蘋果（共 4 筆紀錄）"));
    d.focusGrid(3, 4);
    QCOMPARE(d->windowTitle(), QStringLiteral("產品售價一覽：P002 - 番茄（共 4 筆紀錄）"));
    // The bands: rows 1 to 5 in one colour.
    QCOMPARE(d.grid()->grid()->backColor(1, 0), d.grid()->grid()->backColor(4, 0));
    // A click on a heading sorts by it.
    QTest::mouseClick(d.grid()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(d.grid()->horizontalHeader()->sectionViewportPosition(0) + 5, 5));
    // The order on opening was P003, P001, P002, P005; sorting by the first column puts the IDs in
    // ascending order.
    QCOMPARE((QStringList{d.cell(1, 0), d.cell(2, 0), d.cell(3, 0), d.cell(4, 0)}), (QStringList{"P001", "P002", "P003", "P005"}));
    QVERIFY(seam.messages.isEmpty() && seam.reports.isEmpty());
  }

  // No product: nothing to save, nothing to export.
  void empty_data() { TestDb::addEngineRows(); }
  void empty() {
    USE_FRESH_DB();
    TestSeam seam;
    Driver d;
    QCOMPARE(d.grid()->Rows(), 1);
    QVERIFY(!d.enabled("Save"));
    // With no current product the ID and name are empty, so just the dash between them remains.
    QCOMPARE(d->windowTitle(), QStringLiteral("產品售價一覽： - （共 0 筆紀錄）"));
    d.click("Export");
    QCOMPARE(seam.lastMessageText(), QStringLiteral("無資料，無法列印！"));
    // The export that stops early with a message must not leave the busy state on.
    QVERIFY(!seam.busy());
  }

  // Edits on P001 (price 25, cost 20), the row below it P002: the cell, its colour, the mark.
  void edit_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QStringList>("edits");  // "5:12": column 5, typed 12 ("" Enter twice; "#7" a digit key first)
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<bool>("priceBlue");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<bool>("pending");
    for (const QString& e : TestDb::engines()) {
      QTest::newRow(qPrintable(e + ": a new price")) << e << QStringList{"5:30"} << "30" << "" << true << "1" << true;
      // The typed value is compared with the stored one: 25 against 25 is no change, so the cell
      // shows 25 but gets no blue, no mark and no pending state.
      QTest::newRow(qPrintable(e + ": the stored price again")) << e << QStringList{"5:25"} << "25" << "" << false << "" << false;
      // An empty editor counts as 0, and 0 differs from 25, so this is a real change.
      QTest::newRow(qPrintable(e + ": Enter twice writes 0")) << e << QStringList{"5:"} << "0" << "" << true << "1" << true;
      QTest::newRow(qPrintable(e + ": a digit key opens the editor")) << e << QStringList{"5:#7"} << "7" << "" << true << "1" << true;
      QTest::newRow(qPrintable(e + ": no number reads as 0")) << e << QStringList{"5:-"} << "0" << "" << true << "1" << true;
      QTest::newRow(qPrintable(e + ": leading zeros go")) << e << QStringList{"5:0030"} << "30" << "" << true << "1" << true;
      // Price and cost share one mark per row. Cost 20 equals the stored value again, but price 30
      // still differs from 25, so the mark must stay or the new price would be skipped by the
      // save.
      QTest::newRow(qPrintable(e + ": cost back to stored keeps the price's mark"))
          << e << QStringList{"5:30", "7:21", "7:20"} << "30" << "20" << true << "1" << true;
      // The mark and the pending state part here: the mark follows the present values and is
      // cleared, while the pending state, once set by 30, is not taken back by typing 25.
      QTest::newRow(qPrintable(e + ": typed back to stored stays pending"))
          << e << QStringList{"5:30", "5:25"} << "25" << "" << false << "" << true;
    }
  }
  void edit() {
    USE_FRESH_DB();
    QFETCH(QStringList, edits);
    QFETCH(QString, price);
    QFETCH(QString, cost);
    QFETCH(bool, priceBlue);
    QFETCH(QString, mark);
    QFETCH(bool, pending);
    QVERIFY(products());
    TestSeam seam;
    Driver d;
    // Looked up once, since an edit doesn't reorder the rows; every edit of the case goes to this
    // same row.
    const int row = rowOf(d, "P001");
    for (const QString& e : edits) {
      const int col = e.section(':', 0, 0).toInt();
      // Everything after the first colon, so "5:" gives an empty text, which is the case of Enter
      // pressed twice.
      const QString typed = e.section(':', 1);
      if (typed.startsWith('#')) {
        d.focusGrid(row, col);
        d.type(typed.mid(1));
        // The digit typed in the grid must have opened the editor belonging to that column and
        // moved the focus there; Enter then commits it like any other entry.
        QVERIFY(d.focus() == (col == 5 ? static_cast<QWidget*>(d->txtBuffPrice) : d->txtBuffCost));
        d.key(Qt::Key_Return);
      } else {
        d.edit(row, col, typed);
      }
      // The cursor goes down a row, to the same column.
      QCOMPARE(d.grid()->Row(), row + 1);
      QCOMPARE(d.grid()->Col(), col);
    }
    QCOMPARE(d.cell(row, 5), price);
    QCOMPARE(d.cell(row, 7), cost);
    // Blue means the value differs from the stored one; a value equal to it stays black.
    QCOMPARE(d.grid()->CellForeColor(row, 5), priceBlue ? QColor(0, 0, 255) : QColor(0, 0, 0));
    d->FlexRefreshBackColor();  // the bands painted again keep the text colour
    QCOMPARE(d.grid()->CellForeColor(row, 5), priceBlue ? QColor(0, 0, 255) : QColor(0, 0, 0));
    QCOMPARE(d.cell(row, 10), mark);
    QCOMPARE(d->editsPending(), pending);
    QCOMPARE(prices("P001"), QStringLiteral("25/20"));  // nothing written yet
    QVERIFY(seam.messages.isEmpty() && seam.reports.isEmpty());
  }

  // Only the editable columns of a named row open an editor; the last row keeps the cursor.
  void editorPlaces_data() { TestDb::addEngineRows(); }
  void editorPlaces() {
    USE_FRESH_DB();
    QVERIFY(products());
    TestSeam seam;
    Driver d;
    // Column 4 is the stored price, which can't be edited, so Enter must open neither editor.
    d.focusGrid(1, 4);
    d.key(Qt::Key_Return);
    QVERIFY(!d->txtBuffPrice->isVisible() && !d->txtBuffCost->isVisible());
    // A double-click opens the editor as Enter does.
    const QModelIndex cell = d.grid()->model()->index(1 - 1, 5);
    // It arrives as a press and release, then the double click.
    QTest::mouseClick(d.grid()->viewport(), Qt::LeftButton, {}, d.grid()->visualRect(cell).center());
    // The model doesn't count the heading row, so model row 0 is grid row 1, the row of P003.
    QTest::mouseDClick(d.grid()->viewport(), Qt::LeftButton, {}, d.grid()->visualRect(cell).center());
    QVERIFY(d->txtBuffPrice->isVisible());
    d.key(Qt::Key_Return);
    // Enter in an editor where nothing was typed writes 0, here as in the case of Enter pressed
    // twice.
    QCOMPARE(d.cell(1, 5), QStringLiteral("0"));
    d.edit(4, 7, "40");
    QCOMPARE(d.cell(4, 7), QStringLiteral("40"));
    // Row 4 is the last of the grid's five rows, so there is no row below for the cursor to go to.
    QCOMPARE(d.grid()->Row(), 4);
    // Leaving the editor for the grid drops what was typed.
    d.focusGrid(1, 5);
    d.type("99");
    QVERIFY(d->txtBuffPrice->isVisible());
    d.focusGrid(2, 5);
    QVERIFY(!d->txtBuffPrice->isVisible());
    // The 0 is from the Enter above; 99 was never committed and must not replace it.
    QCOMPARE(d.cell(1, 5), QStringLiteral("0"));
  }

  // Saving writes the marked rows only, over whatever another workstation stored meanwhile.
  void save_data() { TestDb::addEngineRows(); }
  void save() {
    USE_FRESH_DB();
    QVERIFY(products());
    TestSeam seam;
    Driver d;
    d.edit(rowOf(d, "P001"), 5, "30");
    d.edit(rowOf(d, "P002"), 7, "95");
    d.edit(rowOf(d, "P005"), 5, "30");  // its stored price: no mark
    // Stands for the other workstation: it changes two rows edited here and one that wasn't
    // touched, after the window has read its values.
    QVERIFY(TestDb::execAll({"UPDATE BF_Product SET Price = 99, Cost = 77 WHERE ProductID IN ('P002', 'P005', 'P003')"}));
    // Sent to whichever widget has the focus, so this also covers saving by shortcut instead of by
    // the button.
    QTest::keyClick(d.focus(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY2(seam.reports.isEmpty(), qPrintable(seam.reports.join('\n')));
    QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
    QCOMPARE(seam.messages.last().title, QStringLiteral("儲存"));
    QCOMPARE(prices("P001"), QStringLiteral("30/20"));
    // Just the cost was edited. The price stays at the other workstation's 99; writing back the
    // 120 still shown in the grid would undo that change.
    QCOMPARE(prices("P002"), QStringLiteral("99/95"));
    // Typing the stored price gave P005 no mark, so its 30 is not written and the 99 survives.
    QCOMPARE(prices("P005"), QStringLiteral("99/77"));
    QCOMPARE(prices("P003"), QStringLiteral("99/77"));
    // Loaded again: the stored values, no marks, nothing pending.
    QCOMPARE(d.cell(rowOf(d, "P001"), 4), QStringLiteral("30"));
    QCOMPARE(d.cell(rowOf(d, "P001"), 5), QString());
    QCOMPARE(d.cell(rowOf(d, "P001"), 10), QString());
    QVERIFY(!d->editsPending());
  }

  // A value still in its editor is taken by Save, and no editor stays over the new rows.
  void saveWithEditorOpen_data() { TestDb::addEngineRows(); }
  void saveWithEditorOpen() {
    USE_FRESH_DB();
    QVERIFY(products());
    TestSeam seam;
    Driver d;
    d.focusGrid(rowOf(d, "P002"), 5);
    d.type("150");
    QVERIFY(d->txtBuffPrice->isVisible());
    // 150 was typed without Enter, so it is still in the editor and not in the cell. Save has to
    // commit it before it looks for marked rows.
    d.click("Save");
    QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
    QCOMPARE(prices("P002"), QStringLiteral("150/90"));
    QVERIFY(!d->txtBuffPrice->isVisible());
  }

  // A row refused halfway: nothing of the save stays, the edits and marks stay on screen;
  // retry starts the whole save again.
  void saveFailsHalfway_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("answer");
    for (const QString& e : TestDb::engines()) {
      QTest::newRow(qPrintable(e + ": leave")) << e << modSystem::ErrReturnExit;
      QTest::newRow(qPrintable(e + ": ignore")) << e << modSystem::ErrReturnIgnore;
      QTest::newRow(qPrintable(e + ": retry after the cause is gone")) << e << modSystem::ErrReturnRetry;
    }
  }
  void saveFailsHalfway() {
    USE_FRESH_DB();
    QFETCH(int, answer);
    QVERIFY(products());
    TestSeam seam;
    Driver d;
    // The edits follow the grid order P003, P001, P002, so the refused row is the middle one: one
    // row is already written when the failure comes and one is still to go.
    d.edit(rowOf(d, "P003"), 5, "13");
    d.edit(rowOf(d, "P001"), 5, "30");
    d.edit(rowOf(d, "P002"), 5, "130");
    // Refuses the update of P001 alone, and is set after the edits so that it meets nothing but
    // the save. The engine variable isn't fetched in this body; it comes from USE_FRESH_DB.
    QVERIFY(Failures::refuse(engine, "BF_Product", "UPDATE", "NEW.ProductID = 'P001'"));
    seam.reportAnswers << answer;
    // The cause is removed after the report is raised but before retry is answered, so the second
    // attempt succeeds and one report is all there is.
    if (answer == modSystem::ErrReturnRetry) seam.beforeReportAnswer = [] { Failures::lift(); };
    d.click("Save");
    QCOMPARE(seam.reports.size(), 1);
    QVERIFY2(seam.reports[0].contains("例外程序　　　　：\tFormSave\r\n"), qPrintable(seam.reports[0]));
    // The report must name the row and the new price being written at the moment of failure.
    QVERIFY(seam.reports[0].contains("strProductID　　：\tP001\r\n"));
    QVERIFY(seam.reports[0].contains("strPrice　　　　：\t30\r\n"));
    if (answer == modSystem::ErrReturnRetry) {
      QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
      // P003 was written before the failure and undone with it, so finding 13 here shows that
      // retry starts from the first row and not from the refused one.
      QCOMPARE(prices("P003"), QStringLiteral("13/8"));
      QCOMPARE(prices("P001"), QStringLiteral("30/20"));
      QCOMPARE(prices("P002"), QStringLiteral("130/90"));
      return;
    }
    // Leave and ignore end the same way: ignore doesn't skip the refused row and save the others.
    QVERIFY(!seam.hasMessage("儲存成功"));
    // The row written before the failure is back at its old price, which shows the rollback; P002
    // after it would be unchanged even without one.
    QCOMPARE(prices("P003"), QStringLiteral("12.5/8"));
    QCOMPARE(prices("P001"), QStringLiteral("25/20"));
    QCOMPARE(prices("P002"), QStringLiteral("120/90"));
    QCOMPARE(d.cell(rowOf(d, "P001"), 5), QStringLiteral("30"));
    QCOMPARE(d.cell(rowOf(d, "P003"), 10), QStringLiteral("1"));
    QVERIFY(d->editsPending());
  }

  // Esc asks only while edits are pending; Quit and F5 never ask.
  void leave_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("edited");
    QTest::addColumn<bool>("inEditor");   // Esc pressed in an open editor
    QTest::addColumn<int>("answer");      // 0: no question expected
    QTest::addColumn<bool>("closes");
    for (const QString& e : TestDb::engines()) {
      QTest::newRow(qPrintable(e + ": nothing pending")) << e << false << false << 0 << true;
      // Text still in an open editor is not yet an edit, so Esc closes the window without a
      // question.
      QTest::newRow(qPrintable(e + ": nothing pending, in an editor")) << e << false << true << 0 << true;
      QTest::newRow(qPrintable(e + ": pending, yes")) << e << true << false << int(Modal::Yes) << true;
      QTest::newRow(qPrintable(e + ": pending, no")) << e << true << false << int(Modal::No) << false;
      QTest::newRow(qPrintable(e + ": pending, no, in an editor")) << e << true << true << int(Modal::No) << false;
    }
  }
  void leave() {
    USE_FRESH_DB();
    QFETCH(bool, edited);
    QFETCH(bool, inEditor);
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QVERIFY(products());
    TestSeam seam;
    Driver d;
    if (edited) d.edit(1, 5, "1");
    if (inEditor) {
      // A second row and the other editor, so the uncommitted 5 can be told apart from the
      // committed price in row 1.
      d.focusGrid(2, 7);
      d.type("5");
      QVERIFY(d->txtBuffCost->isVisible());
    }
    // The answer is queued before Esc is pressed, because the question is answered while the key
    // is being handled.
    if (answer) seam.messageAnswers << answer;
    d.key(Qt::Key_Escape);
    if (answer) {
      QCOMPARE(seam.messages.size(), 1);
      QCOMPARE(seam.messages[0].text, QStringLiteral("是否離開目前產品售價調整作業，且不需儲存目前的編輯？\r\n\r\n"));
      QCOMPARE(seam.messages[0].title, QStringLiteral("確認離開？"));
      QCOMPARE(seam.messages[0].buttons, int(Modal::YesNo));
      // No is the default button, so an unthinking Enter keeps the edits.
      QCOMPARE(seam.messages[0].defaultButton, int(Modal::No));
      QCOMPARE(seam.messages[0].icon, Modal::Icon::Question);
    } else {
      QVERIFY(seam.messages.isEmpty());
    }
    QCOMPARE(!d->isVisible(), closes);
    if (!closes) {
      // After No the window stays, but the open editor is closed, its text is dropped and the
      // focus is back in the grid.
      QVERIFY(!d->txtBuffCost->isVisible());
      QCOMPARE(d.cell(2, 7), QString());
      QCOMPARE(d.focus(), static_cast<QWidget*>(d.grid()));
      // F5 discards the edits without asking; Quit closes without asking.
      d.key(Qt::Key_F5);
      QCOMPARE(d.cell(1, 5), QString());
      QVERIFY(!d->editsPending());
      // F5 has just cleared the pending state, so a new edit is needed for Quit to have something
      // to discard.
      d.edit(1, 5, "1");
      d.click("Quit");
      QVERIFY(!d->isVisible());
      // Still the single question from Esc; neither F5 nor Quit has added one.
      QCOMPARE(seam.messages.size(), 1);
    }
  }

  // The grid as shown, unsaved values included, without the unit ID and the change mark.
  void exported_data() { TestDb::addEngineRows(); }
  void exported() {
    USE_FRESH_DB();
    QVERIFY(products());
    TestSeam seam;
    Driver d;
    d.edit(rowOf(d, "P001"), 5, "30");
    d.click("Export");
    QVERIFY2(seam.reports.isEmpty(), qPrintable(seam.reports.join('\n')));
    QCOMPARE(seam.lastMessageText(), QStringLiteral("Excel轉檔列印結束"));
    QVERIFY(!seam.busy() && d->isEnabled());

    // The workbook the export left in the office.
    auto desktop = css::frame::Desktop::create(modVBA_Excel::Testing::CurrentOffice());
    auto all = desktop->getComponents()->createEnumeration();
    // The query gives an empty reference for a component that isn't a spreadsheet, so the loop
    // goes on until it meets the first one that is.
    Reference<css::sheet::XSpreadsheetDocument> doc;
    while (all->hasMoreElements() && !doc.is()) doc.set(all->nextElement(), UNO_QUERY);
    QVERIFY(doc.is());
    Reference<css::container::XIndexAccess> sheets(doc->getSheets(), UNO_QUERY_THROW);
    QCOMPARE(sheets->getCount(), 1);
    Reference<css::sheet::XSpreadsheet> sheet(sheets->getByIndex(0), UNO_QUERY_THROW);
    QCOMPARE(modVBA_Excel::toQ(Reference<css::container::XNamed>(sheet, UNO_QUERY_THROW)->getName()), QStringLiteral("產品售價一覽"));
    // Takes the row number as Calc shows it, while getCellByPosition wants column then row, both
    // from 0. Eleven columns are read although nine are exported, so a hidden column that slipped
    // through would show. Empty cells at the end are cut, which is why the row of P003 stops at
    // its cost, 8.
    auto row = [&](int r) {
      QStringList texts;
      for (int c = 0; c < 11; ++c)
        texts << modVBA_Excel::toQ(Reference<css::text::XText>(sheet->getCellByPosition(c, r - 1), UNO_QUERY_THROW)->getString());
      while (!texts.isEmpty() && texts.last().isEmpty()) texts.removeLast();
      return texts;
    };
    QCOMPARE(row(1), QStringList{"產品售價一覽"});
    QCOMPARE(row(2), QStringList{});
    QCOMPARE(row(7), (QStringList{"產品代碼", "產品名稱", "單位名稱", "原始售價", "儲存後售價", "原始成本", "儲存後成本",
                                  "供應商名稱", "產品類別"}));
    QCOMPARE(row(8), (QStringList{"P003", "蘋果", "", "12.5", "", "8"}));
    // 30 has been typed but not saved, and is exported beside the stored 25.
    QCOMPARE(row(9), (QStringList{"P001", "高麗菜", "台斤", "25", "30", "20", "", "甲農場", "葉菜"}));
    // The four products fill rows 8 to 11, so the row after them must be empty.
    QCOMPARE(row(12), QStringList{});
    // The office is shared by all runs, and the search above takes the first spreadsheet it finds;
    // a workbook left open could be mistaken for the next engine's export.
    Reference<css::util::XCloseable>(doc, UNO_QUERY_THROW)->close(true);
  }

private:
  // Holds the office profile; the directory is removed together with the test object.
  QTemporaryDir work_;
};

QTEST_MAIN(tst_frmBF_ProductPriceList)
#include "tst_frmBF_ProductPriceList.moc"
