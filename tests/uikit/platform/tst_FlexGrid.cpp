// The grid: text cells by grid coordinates, the fixed heading row, filling from a statement,
// sorting its data rows, merged columns, the totals row, the cells handed to a spreadsheet,
// and mouse releases over headings and cells.
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include "support/TestDb.h"
#include "uikit/platform/FlexGrid.h"

class tst_FlexGrid : public QObject {
  Q_OBJECT
private slots:
  void textMatrixAndFixedRow() {
    FlexGrid g;
    g.setCols(3);
    g.setRows(4);
    g.setFixedRows(1);
    g.setFixedCols(1);
    g.setTextMatrix(0, 1, "代號");
    g.setTextMatrix(2, 2, "甘藍");
    QCOMPARE(g.grid()->rowCount(), 3);
    QCOMPARE(g.grid()->columnCount(), 2);
    QCOMPARE(g.grid()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("代號"));
    QCOMPARE(g.grid()->index(1, 1).data().toString(), QStringLiteral("甘藍"));
    g.setRows(6);  // growing keeps what is there
    QCOMPARE(g.TextMatrix(2, 2), QStringLiteral("甘藍"));
    g.setColWidth(2, 0);
    QVERIFY(g.isColumnHidden(1));
    g.setColWidth(2, 1500);
    QVERIFY(!g.isColumnHidden(1));
    QCOMPARE(g.columnWidth(1), 100);
    g.setCellStrikethrough(2, 2, true);
    QVERIFY(g.grid()->index(1, 1).data(Qt::FontRole).value<QFont>().strikeOut());
    g.setCurrent(3, 1);
    QCOMPARE(g.Row(), 3);
    QCOMPARE(g.Col(), 1);
  }

  void fillFromQuery_data() { TestDb::addEngineRows(); }
  void fillFromQuery() {
    USE_FRESH_DB();
    FlexGrid g;
    g.setFixedRows(1);
    const int n = g.fillFromQuery(
        "SELECT MeasurementUnitID AS 單位代號, MeasurementUnitName AS 單位名稱, UnitSeparateString AS 分隔 "
        "FROM BC_MeasurementUnit WHERE MeasurementUnitID > ? ORDER BY MeasurementUnitID DESC",
        {6});
    QCOMPARE(n, 3);
    QCOMPARE(g.Rows(), 4);
    QCOMPARE(g.Cols(), 3);
    QCOMPARE(g.TextMatrix(0, 0), QStringLiteral("單位代號"));
    QCOMPARE(g.TextMatrix(1, 0), QStringLiteral("9"));
    QCOMPARE(g.TextMatrix(3, 0), QStringLiteral("7"));
    QCOMPARE(g.TextMatrix(1, 2), QString());  // Null shows as an empty cell
  }

  // Sort codes 1 to 8 as a strict order; the second column follows its row.
  void sortCodes_data() {
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("expected");
    const QStringList numbers{"10", "2", "33", "1.5"};
    QTest::newRow("generic: numbers by value") << numbers << 1 << QStringList{"1.5", "2", "10", "33"};
    QTest::newRow("generic: numbers descending") << numbers << 2 << QStringList{"33", "10", "2", "1.5"};
    QTest::newRow("generic: sign and thousands") << QStringList{"1,200", "-5", "300"} << 1
                                                 << QStringList{"-5", "300", "1,200"};
    QTest::newRow("generic: numbers before texts") << QStringList{"b", "10", "a", "2"} << 1
                                                   << QStringList{"2", "10", "a", "b"};
    QTest::newRow("generic: texts before numbers descending") << QStringList{"b", "10", "a", "2"} << 2
                                                              << QStringList{"b", "a", "10", "2"};
    // The order stays strict where mixed cells would compare one way as text and another as numbers.
    QTest::newRow("generic: no cycle between 2, 10 and 1a") << QStringList{"1a", "10", "2"} << 1
                                                            << QStringList{"2", "10", "1a"};
    const QStringList dates{"2024/03/01", "2023/12/31", "2024/01/15", "2024/01/05"};
    QTest::newRow("dates ascending") << dates << 1 << QStringList{"2023/12/31", "2024/01/05", "2024/01/15", "2024/03/01"};
    QTest::newRow("dates descending") << dates << 2 << QStringList{"2024/03/01", "2024/01/15", "2024/01/05", "2023/12/31"};
    const QStringList days{"2024/10/1", "2024/3/5", "2023/12/31", "x"};
    QTest::newRow("date: days without leading zeros") << days << 11 << QStringList{"2023/12/31", "2024/3/5", "2024/10/1", "x"};
    QTest::newRow("date descending") << days << 12 << QStringList{"x", "2024/10/1", "2024/3/5", "2023/12/31"};
    QTest::newRow("numeric: a text counts as 0") << QStringList{"5", "x", "-1"} << 3 << QStringList{"-1", "x", "5"};
    QTest::newRow("numeric descending") << QStringList{"5", "12", "-1"} << 4 << QStringList{"12", "5", "-1"};
    QTest::newRow("text: 10 before 9") << QStringList{"9", "10"} << 5 << QStringList{"10", "9"};
    QTest::newRow("text ignoring case keeps equal cells in order") << QStringList{"b", "A", "a", "B"} << 5
                                                                   << QStringList{"A", "a", "b", "B"};
    QTest::newRow("text ignoring case descending") << QStringList{"b", "A", "c"} << 6 << QStringList{"c", "b", "A"};
    QTest::newRow("text respecting case") << QStringList{"b", "A", "a", "B"} << 7 << QStringList{"a", "A", "b", "B"};
    QTest::newRow("text respecting case descending") << QStringList{"b", "A", "a", "B"} << 8
                                                     << QStringList{"B", "b", "A", "a"};
    QTest::newRow("names by stroke count") << QStringList{"高麗菜", "大白菜", "一心", "甘藍"} << 1
                                           << QStringList{"一心", "大白菜", "甘藍", "高麗菜"};
    QTest::newRow("code 0 sorts nothing") << numbers << 0 << numbers;
    QTest::newRow("code 9 sorts nothing") << numbers << 9 << numbers;
  }
  void sortCodes() {
    QFETCH(QStringList, cells);
    QFETCH(int, code);
    QFETCH(QStringList, expected);
    FlexGrid g;
    g.setCols(2);
    g.setRows(1 + cells.size());
    g.setFixedRows(1);
    for (int i = 0; i < cells.size(); ++i) {
      g.setTextMatrix(1 + i, 0, cells.at(i));
      g.setTextMatrix(1 + i, 1, QString::number(i));
    }
    g.Sort(0, code);
    QStringList got;
    for (int r = 1; r < g.Rows(); ++r) {
      got << g.TextMatrix(r, 0);
      QCOMPARE(cells.at(g.TextMatrix(r, 1).toInt()), g.TextMatrix(r, 0));  // the row moved whole
    }
    QCOMPARE(got, expected);
  }

  // A totals row (the second fixed row) stays on top; the current cell stays where it is
  // while the rows move under it, and a row's cell styles move with it.
  void sortKeepsTotalsRowAndPlace() {
    FlexGrid g;
    g.setCols(2);
    g.setRows(5);
    g.setFixedRows(2);
    QCOMPARE(g.grid()->rowCount(), 4);  // the totals row shows in the body
    g.setTextMatrix(0, 0, "品名");
    g.setTextMatrix(1, 0, "合計");
    g.setTextMatrix(1, 1, "60");
    const QStringList names{"c", "a", "b"};
    for (int i = 0; i < 3; ++i) {
      g.setTextMatrix(2 + i, 0, names.at(i));
      g.setTextMatrix(2 + i, 1, QString::number(10 * (i + 1)));
    }
    g.setCellStrikethrough(2, 0, true);  // "c"
    g.setCurrent(2, 1);
    g.Sort(0, 1);
    QCOMPARE(g.TextMatrix(1, 0), QStringLiteral("合計"));
    QCOMPARE(g.TextMatrix(2, 0), QStringLiteral("a"));
    QCOMPARE(g.TextMatrix(4, 0), QStringLiteral("c"));
    QCOMPARE(g.TextMatrix(4, 1), QStringLiteral("10"));
    QVERIFY(g.grid()->strikethrough(4, 0));
    QVERIFY(!g.grid()->strikethrough(2, 0));
    QCOMPARE(g.Row(), 2);
    QCOMPARE(g.Col(), 1);
    QVERIFY(!(g.grid()->index(0, 0).flags() & Qt::ItemIsSelectable));  // the totals row is never chosen
  }

  void rowBands() {
    FlexGrid g;
    g.setCols(2);
    g.setRows(4);
    g.setFixedRows(1);
    g.setCellBackColor(2, 1, Qt::red);
    g.grid()->setRowBackColors(1, {Qt::white, Qt::yellow, Qt::white});
    QCOMPARE(g.grid()->backColor(2, 1), QColor(Qt::yellow));  // the band replaces the cell's colour
    QCOMPARE(g.grid()->index(2, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    g.setCellBackColor(3, 0, Qt::green);  // a later cell colour shows over the band
    QCOMPARE(g.grid()->index(2, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::green));
  }

  // Headings keep the case in which the statement writes its aliases, on both engines
  // (PostgreSQL answers unquoted names in lower case).
  void headingsKeepTheirCase_data() { TestDb::addEngineRows(); }
  void headingsKeepTheirCase() {
    USE_FRESH_DB();
    FlexGrid g;
    g.setFixedRows(1);
    QCOMPARE(g.fillFromQuery("SELECT U.MeasurementUnitID AS UnitCode, U.MeasurementUnitName, "
                             "SortOrder AS 排序, \"Quoted Name\" FROM (SELECT M.*, 'q' AS \"Quoted Name\" "
                             "FROM BC_MeasurementUnit M) U WHERE U.MeasurementUnitID = ?",
                             {5}),
             1);
    QCOMPARE(g.TextMatrix(0, 0), QStringLiteral("UnitCode"));
    QCOMPARE(g.TextMatrix(0, 1), QStringLiteral("MeasurementUnitName"));
    QCOMPARE(g.TextMatrix(0, 2), QStringLiteral("排序"));
    QCOMPARE(g.TextMatrix(0, 3), QStringLiteral("Quoted Name"));
  }

  // A release over a heading reports row 0 and the heading's column, over a cell its place.
  void mouseUpOverHeadingsAndCells() {
    QWidget w;
    auto* g = new FlexGrid(&w);
    g->setGeometry(0, 0, 400, 200);
    g->setCols(3);
    g->setRows(3);
    g->setFixedRows(1);
    g->setFixedCols(1);
    for (int c = 0; c < 3; ++c) g->setTextMatrix(0, c, QStringLiteral("H%1").arg(c));
    w.resize(400, 200);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QSignalSpy spy(g, &FlexGrid::MouseUp);
    QHeaderView* top = g->horizontalHeader();
    const QPoint onSecond(top->sectionViewportPosition(1) + top->sectionSize(1) / 2, top->height() / 2);
    QTest::mouseClick(top->viewport(), Qt::LeftButton, {}, onSecond);
    QTest::mouseClick(top->viewport(), Qt::RightButton, {}, onSecond);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->grid()->index(1, 0)).center());
    QCOMPARE(spy.count(), 3);
    QCOMPARE(spy.at(0).at(0).value<Qt::MouseButton>(), Qt::LeftButton);
    QCOMPARE(spy.at(0).at(1).toInt(), 0);
    QCOMPARE(spy.at(0).at(2).toInt(), 2);
    QCOMPARE(spy.at(1).at(0).value<Qt::MouseButton>(), Qt::RightButton);
    QCOMPARE(spy.at(2).at(1).toInt(), 2);
    QCOMPARE(spy.at(2).at(2).toInt(), 1);
  }

  void colWidthAnswersTheWidthShown() {
    FlexGrid g;
    g.setCols(2);
    g.setRows(2);
    g.setFixedRows(1);
    QVERIFY(g.ColWidth(1) > 0);  // the default width, in twips
    g.setColWidth(1, 1500);
    QCOMPARE(g.ColWidth(1), 1500);
    g.setColWidth(1, 0);
    QCOMPARE(g.ColWidth(1), 0);
  }

  // Merged columns join neighbouring data rows of equal text; a merged column right of
  // another joins only inside the joins on its left. Rows as "a,b|c,d"; spans per row of the
  // merged columns as "2,1|0,1" (0: inside a join).
  void mergedColumns_data() {
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QList<int>>("merged");
    QTest::addColumn<QString>("spans");
    QTest::newRow("one column") << "A,1|A,2|B,3|A,4" << QList<int>{0} << "2|0|1|1";
    QTest::newRow("equal texts apart stay apart") << "A,1|B,2|A,3" << QList<int>{0} << "1|1|1";
    QTest::newRow("second column within the first's joins")
        << "N1,D1|N1,D1|N2,D1|N2,D2" << QList<int>{0, 1} << "2,2|0,0|2,1|0,1";
    QTest::newRow("second column alone") << "N1,D1|N2,D1|N2,D1" << QList<int>{1} << "3|0|0";
    QTest::newRow("a column not merged is left alone") << "A,X|A,X" << QList<int>{1} << "2|0";
  }
  void mergedColumns() {
    QFETCH(QString, rows);
    QFETCH(QList<int>, merged);
    QFETCH(QString, spans);
    const QStringList lines = rows.split(u'|');
    FlexGrid g;
    g.setCols(2);
    g.setRows(2 + lines.size());
    g.setFixedRows(2);  // the totals row never joins
    g.setTextMatrix(1, 0, lines.first().section(u',', 0, 0));
    for (int c : merged) g.setMergeCol(c, true);
    for (int i = 0; i < lines.size(); ++i)
      for (int c = 0; c < 2; ++c) g.setTextMatrix(2 + i, c, lines.at(i).section(u',', c, c));
    const auto got = [&] {
      QStringList out;
      for (int i = 0; i < lines.size(); ++i) {
        QStringList row;
        for (int c : merged) row << QString::number(g.MergedRows(2 + i, c));
        out << row.join(u',');
      }
      return out.join(u'|');
    };
    QCOMPARE(got(), spans);
    QCOMPARE(g.MergedRows(1, merged.first()), 1);
  }

  // The joins follow the rows through a sort and a new fill.
  void mergesRedoneAfterSortAndFill() {
    FlexGrid g;
    g.setCols(2);
    g.setRows(5);
    g.setFixedRows(1);
    g.setMergeCol(0, true);
    const QStringList names{"A", "B", "A", "A"};
    for (int i = 0; i < 4; ++i) g.setTextMatrix(1 + i, 0, names.at(i));
    QCOMPARE(g.MergedRows(3, 0), 2);
    g.Sort(0, 1);
    QCOMPARE(g.MergedRows(1, 0), 3);
    QCOMPARE(g.MergedRows(3, 0), 0);
    QCOMPARE(g.rowSpan(0, 0), 3);
    g.grid()->fill({"x", "y"}, {"Q", "1", "Q", "2", "R", "3"}, 3);
    QCOMPARE(g.MergedRows(1, 0), 2);
    QCOMPARE(g.MergedRows(3, 0), 1);
  }

  // The totals row shows under the headings and stays there while the data rows scroll; a
  // release over it reports row 1.
  void totalsRowStaysWhileScrolling() {
    QWidget w;
    auto* g = new FlexGrid(&w);
    g->setGeometry(0, 0, 300, 150);
    g->setCols(2);
    g->setRows(60);
    g->setFixedRows(2);
    g->setTextMatrix(0, 1, "金額");
    g->setTextMatrix(1, 1, "1234");
    for (int r = 2; r < 60; ++r) g->setTextMatrix(r, 1, QString::number(r));
    w.resize(300, 150);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(g->isRowHidden(0));  // the totals row's place in the body
    QHeaderView* top = g->horizontalHeader();
    QCOMPARE(top->height(), 2 * g->verticalHeader()->defaultSectionSize());
    g->scrollToBottom();
    QVERIFY(g->verticalScrollBar()->value() > 0);
    QCOMPARE(top->geometry().top(), g->contentsRect().top());  // still on top
    QCOMPARE(g->rowAt(0), g->verticalScrollBar()->value());   // the body scrolled under it
    QSignalSpy spy(g, &FlexGrid::MouseUp);
    QTest::mouseClick(top->viewport(), Qt::LeftButton, {}, QPoint(top->sectionViewportPosition(1) + 5, top->height() * 3 / 4));
    QTest::mouseClick(top->viewport(), Qt::LeftButton, {}, QPoint(top->sectionViewportPosition(1) + 5, top->height() / 4));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(1).toInt(), 1);
    QCOMPARE(spy.at(1).at(1).toInt(), 0);
    g->setFixedRows(1);  // back to one heading row: the body shows grid row 1 again
    QVERIFY(!g->isRowHidden(0));
    QVERIFY(top->height() < 2 * g->verticalHeader()->defaultSectionSize());
  }

  // The spreadsheet reads every cell as the grid shows it; only the number columns' cells
  // under the heading (the totals row included) are numbers.
  void sheetHandsNumberColumnsAsNumbers() {
    FlexGrid g;
    g.setCols(3);
    g.setRows(4);
    g.setFixedRows(2);
    g.setColIsNumber(2, true);
    const QStringList cells{"代號", "名稱", "金額", "", "", "30", "0012", "甘藍", "1,200", "0013", "12/8", "18"};
    for (int i = 0; i < cells.size(); ++i) g.setTextMatrix(i / 3, i % 3, cells.at(i));
    const FlexGridSheet sheet = g.sheet();
    const SheetSource& source = sheet;
    QCOMPARE(source.rowCount(), 4);
    QCOMPARE(source.columnCount(), 3);
    QCOMPARE(source.fixedRows(), 2);
    QStringList numbers, texts;
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 3; ++c) {
        QCOMPARE(source.text(r, c), cells.at(r * 3 + c));
        (source.isNumber(r, c) ? numbers : texts) << source.text(r, c);
      }
    QCOMPARE(numbers, (QStringList{"30", "1,200", "18"}));
    QVERIFY(texts.contains("0012") && texts.contains("12/8") && texts.contains("金額"));
  }
};

QTEST_MAIN(tst_FlexGrid)
#include "tst_FlexGrid.moc"
