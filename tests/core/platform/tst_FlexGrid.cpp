// The grid: text cells by grid coordinates, the fixed heading row, filling from a statement.
#include <QHeaderView>
#include <QtTest>

#include "core/platform/FlexGrid.h"
#include "support/TestDb.h"

// Checks FlexGrid by writing cells through its own coordinates, which count the fixed row and
// column, and reading them back through the Qt model behind grid(), which leaves them out. A
// second test lets a query's result set the size and the headings.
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
    // Four rows less one fixed row leave 3 in the model, and three columns less one fixed column
    // leave 2, so cell (2, 2) is model index (1, 1).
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
    // 1500 units of setColWidth come back as 100 pixels, 15 to a pixel.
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
    // Three records plus the heading row; fillFromQuery's return value leaves the heading out.
    QCOMPARE(g.Rows(), 4);
    QCOMPARE(g.Cols(), 3);
    QCOMPARE(g.TextMatrix(0, 0), QStringLiteral("單位代號"));
    QCOMPARE(g.TextMatrix(1, 0), QStringLiteral("9"));
    QCOMPARE(g.TextMatrix(3, 0), QStringLiteral("7"));
    QCOMPARE(g.TextMatrix(1, 2), QString());  // Null shows as an empty cell
  }
};

QTEST_MAIN(tst_FlexGrid)
#include "tst_FlexGrid.moc"
