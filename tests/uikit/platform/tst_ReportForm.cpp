// The report window as the reports configure it: the fill with its totals row, the totals'
// rounding, the catty display, merged columns, the heading sort with its bands, the caption,
// a failing statement, the keys and the refused export of an empty grid. Configured here on
// a small table of documents made by the test.
#include <QAction>
#include <QLineEdit>
#include <QToolBar>
#include <QtTest>

#include "base/run/RunState.h"
#include "data/database/modConn.h"
#include "support/TestDb.h"
#include "support/TestSeam.h"
#include "uikit/platform/FlexGrid.h"
#include "uikit/platform/ReportForm.h"

namespace {

// Documents with a number, a date, a unit, a quantity and an amount; the amounts summed.
class Docs : public ReportForm {
public:
  static Setup setup() {
    Setup s;
    s.title = QStringLiteral("單據報表");
    s.cols = 5;
    s.totals = Totals::WhenRecords;
    s.totalsCols = {4};
    s.keyCol = 0;
    s.nameCol = 1;
    s.unitCol = 2;
    s.qtyCols = {3};
    s.sortTypes = {0, 10};
    return s;
  }
  Docs() : ReportForm(setup()) {
    txtFilter = addTextBox("txtFilter", 1680, 840, 1212);
    Form_Load();
  }
  QString sql = QStringLiteral("SELECT Doc, Day, Unit, Qty, ROUND(Amount, 0) AS Amount FROM RF_Docs ORDER BY Seq");
  QLineEdit* txtFilter;

protected:
  QString gridStatement(modConn::Params&) override { return sql; }
  QString totalsStatement(modConn::Params&) override {
    return QStringLiteral("SELECT '', '', '', SUM(Qty), SUM(Amount) FROM RF_Docs");
  }
  QList<Column> columns() const override {
    return {{QStringLiteral("單據"), 1200, Qt::AlignLeft, true},
            {QStringLiteral("日期"), 1200, Qt::AlignHCenter, true},
            {QString(), 0, {}, false},
            {QStringLiteral("數量"), 1000, Qt::AlignRight, false},
            {QStringLiteral("金額"), 1000, Qt::AlignRight, false}};
  }
  ExportSpec exportSpec() override { return {}; }
};

// "doc,day,unit,qty,amount;…" into the fixture table, in that order.
bool docs(const QString& rows) {
  QStringList sql{QStringLiteral("CREATE TABLE RF_Docs (Seq INTEGER, Doc VARCHAR(8), Day VARCHAR(10), Unit INTEGER, "
                                 "Qty NUMERIC, Amount NUMERIC)")};
  int seq = 0;
  for (const QString& r : rows.split(u';', Qt::SkipEmptyParts)) {
    const QStringList f = r.split(u',');
    sql << QStringLiteral("INSERT INTO RF_Docs VALUES (%1, '%2', '%3', %4, %5, %6)")
               .arg(++seq)
               .arg(f.at(0), f.at(1), f.at(2), f.at(3), f.at(4));
  }
  return TestDb::execAll(sql);
}

// The records as "doc,day,qty,amount" from the first row under the fixed rows.
QStringList body(const Docs& w) {
  QStringList out;
  for (int r = w.flxMain->FixedRows(); r < w.flxMain->Rows(); ++r)
    out << QStringList{w.flxMain->TextMatrix(r, 0), w.flxMain->TextMatrix(r, 1), w.flxMain->TextMatrix(r, 3),
                       w.flxMain->TextMatrix(r, 4)}
               .join(u',');
  return out;
}

void clickHeading(Docs& w, int col) { emit w.flxMain->MouseUp(Qt::LeftButton, 0, col); }

}  // namespace

class tst_ReportForm : public QObject {
  Q_OBJECT

private slots:
  void cleanup() { modConn::Reset(); }

  void opening() {
    TestSeam seam;
    Docs w;
    QCOMPARE(w.windowTitle(), QStringLiteral("單據報表"));
    QCOMPARE(w.flxMain->Rows(), 15);
    QCOMPARE(w.flxMain->FixedRows(), 1);
    QCOMPARE(w.flxMain->Cols(), 5);
    QCOMPARE(w.flxMain->TextMatrix(0, 0), QStringLiteral("單據"));
    QCOMPARE(w.flxMain->ColWidth(2), 0);
    QCOMPARE(w.recordCount(), 0);
    QStringList shown;
    for (QAction* a : w.tlbMain->actions())
      if (a->isVisible()) shown << a->objectName();
    QCOMPARE(shown, (QStringList{"Refresh", "Export", "Quit"}));
  }

  // The records, the totals row and the caption after a refresh.
  void refresh_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<bool>("catty");
    QTest::addColumn<int>("roundLength");
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<QString>("totals");
    for (const QString& e : TestDb::engines()) {
      TestDb::engineRow(e, "no record: no totals row") << "" << false << 0 << QStringList{} << QString();
      TestDb::engineRow(e, "one record under the totals row") << "A1,2024/3/5,10,2,30" << false << 0 << QStringList{"A1,2024/3/5,2,30"}
                                             << "30";
      // Each record rounded by the statement, the totals row the unrounded sum half to even.
      TestDb::engineRow(e, "totals of 20.8 round to 21") << "A1,2024/3/5,10,1,10.4;A2,2024/3/6,10,1,10.4" << false << 0
                                        << QStringList{"A1,2024/3/5,1,10", "A2,2024/3/6,1,10"} << "21";
      TestDb::engineRow(e, "a half goes to the even 2") << "A1,2024/3/5,10,1,2.5" << false << 0 << QStringList{"A1,2024/3/5,1,3"} << "2";
      TestDb::engineRow(e, "a half goes to the even 4") << "A1,2024/3/5,10,1,3.5" << false << 0 << QStringList{"A1,2024/3/5,1,4"} << "4";
      TestDb::engineRow(e, "two decimals, no trailing zero") << "A1,2024/3/5,10,1,2.125;A2,2024/3/5,10,1,0.075" << false << 2
                                           << QStringList{"A1,2024/3/5,1,2", "A2,2024/3/5,1,0"} << "2.2";
      TestDb::engineRow(e, "catty rows as catty text") << "A1,2024/3/5,5,12.5,1;A2,2024/3/5,5,12,1;A3,2024/3/5,10,12.5,1" << true << 0
                                      << QStringList{"A1,2024/3/5,12/8,1", "A2,2024/3/5,12,1", "A3,2024/3/5,12.5,1"} << "3";
      TestDb::engineRow(e, "another default unit converts nothing") << "A1,2024/3/5,5,12.5,1" << false << 0
                                                   << QStringList{"A1,2024/3/5,12.5,1"} << "1";
    }
  }
  void refresh() {
    USE_FRESH_DB();
    QFETCH(QString, rows);
    QFETCH(bool, catty);
    QFETCH(int, roundLength);
    QFETCH(QStringList, records);
    QFETCH(QString, totals);
    QVERIFY(docs(rows));
    modSystem_ZORIV::DefaultUnitIsCatty = catty;
    modSystem_ZORIV::RoundLengthAmount = qint16(roundLength);
    TestSeam seam;
    Docs w;
    w.subRefresh();
    QCOMPARE(body(w), records);
    QCOMPARE(w.recordCount(), records.size());
    QCOMPARE(w.flxMain->FixedRows(), records.isEmpty() ? 1 : 2);
    if (!records.isEmpty()) {
      QCOMPARE(w.flxMain->TextMatrix(1, 4), totals);
      QCOMPARE(w.flxMain->TextMatrix(1, 3), QString());  // only the totals columns show
    }
    QCOMPARE(w.windowTitle(), QStringLiteral("單據報表： - （共 %1 筆紀錄）").arg(records.size()));
    QVERIFY(seam.reports.isEmpty());
  }

  // A heading click sorts the records under both fixed rows and the bands start again; the
  // merged columns join anew.
  void sortAndMerges_data() { TestDb::addEngineRows(); }
  void sortAndMerges() {
    USE_FRESH_DB();
    QVERIFY(docs("A1,2024/3/5,10,7,1;A1,2024/10/1,10,1,1;A2,2024/10/1,10,2,1;A2,2024/10/1,10,6,1;"
                 "A3,2024/10/1,10,3,1;A3,2024/1/9,10,5,1;A4,2024/1/9,10,4,1"));
    modSystem_ZORIV::DefaultUnitIsCatty = false;
    TestSeam seam;
    Docs w;
    w.subRefresh();
    const QColor window = w.flxMain->palette().color(QPalette::Base);
    const QColor tooltip = w.flxMain->palette().color(QPalette::ToolTipBase);
    // Merged: the number where it repeats; the date only within the number's joins.
    QCOMPARE(w.flxMain->MergedRows(2, 0), 2);
    QCOMPARE(w.flxMain->MergedRows(3, 1), 1);  // 2024/10/1 of A1 and of A2 stay apart
    QCOMPARE(w.flxMain->MergedRows(4, 1), 2);
    QCOMPARE(w.flxMain->MergedRows(6, 1), 1);

    emit w.flxMain->MouseUp(Qt::LeftButton, 3, 3);  // a record row: no sort
    QCOMPARE(w.flxMain->TextMatrix(2, 3), QStringLiteral("7"));
    clickHeading(w, 3);
    QCOMPARE(w.flxMain->TextMatrix(0, 3), QStringLiteral("數量△"));
    QCOMPARE(w.flxMain->TextMatrix(1, 4), QStringLiteral("7"));  // the totals row stays
    QStringList qty;
    for (int r = 2; r < w.flxMain->Rows(); ++r) qty << w.flxMain->TextMatrix(r, 3);
    QCOMPARE(qty, (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
    QCOMPARE(w.flxMain->grid()->backColor(2, 0), window);
    QCOMPARE(w.flxMain->grid()->backColor(7, 4), tooltip);
    QCOMPARE(w.flxMain->MergedRows(2, 0), 1);  // A1, A2, A3: joined anew after the sort
    clickHeading(w, 3);
    QCOMPARE(w.flxMain->TextMatrix(0, 3), QStringLiteral("數量▽"));
    QCOMPARE(w.flxMain->TextMatrix(2, 3), QStringLiteral("7"));

    // Dates sort as dates.
    clickHeading(w, 1);
    QStringList days;
    for (int r = 2; r < w.flxMain->Rows(); ++r) days << w.flxMain->TextMatrix(r, 1);
    QCOMPARE(days.first(), QStringLiteral("2024/1/9"));
    QCOMPARE(days.last(), QStringLiteral("2024/10/1"));
    QCOMPARE(w.recordCount(), 7);
  }

  // A statement that fails is told; the program goes on with no record, count 0, no totals.
  void failedStatement_data() { TestDb::addEngineRows(); }
  void failedStatement() {
    USE_FRESH_DB();
    QVERIFY(docs("A1,2024/3/5,10,1,10"));
    TestSeam seam;
    Docs w;
    w.subRefresh();
    QCOMPARE(w.flxMain->TextMatrix(1, 4), QStringLiteral("10"));
    w.sql = QStringLiteral("SELECT Doc FROM RF_Missing");
    w.subRefresh();
    QCOMPARE(seam.reports.size(), 1);
    QCOMPARE(w.recordCount(), 0);
    QCOMPARE(w.flxMain->FixedRows(), 1);
    QCOMPARE(w.flxMain->Rows(), 1);
    QCOMPARE(w.windowTitle(), QStringLiteral("單據報表： - （共 0 筆紀錄）"));
  }

  // F5 refreshes from inside a box; the export of an empty grid is refused and the busy
  // state ends; Esc closes.
  void keysAndEmptyExport_data() { TestDb::addEngineRows(); }
  void keysAndEmptyExport() {
    USE_FRESH_DB();
    QVERIFY(docs("A1,2024/3/5,10,1,10"));
    TestSeam seam;
    auto* w = new Docs;
    w->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<Docs> alive = w;
    w->show();
    w->txtFilter->setFocus();
    QTest::keyClick(w->txtFilter, Qt::Key_F5);
    QCOMPARE(w->recordCount(), 1);
    QCOMPARE(w->flxMain->TextMatrix(2, 0), QStringLiteral("A1"));

    w->sql = QStringLiteral("SELECT Doc, Day, Unit, Qty, Amount FROM RF_Docs WHERE 1 = 0");
    w->subRefresh();
    w->button(QStringLiteral("Export"))->trigger();
    QCOMPARE(seam.lastMessageText(), QStringLiteral("無資料，無法列印！"));
    QCOMPARE(seam.messages.last().title, QStringLiteral("列印"));
    QVERIFY(!seam.busy());
    QVERIFY(w->isEnabled());

    QTest::keyClick(w->txtFilter, Qt::Key_Escape);
    QTRY_VERIFY(alive.isNull());
  }
};

QTEST_MAIN(tst_ReportForm)
#include "tst_ReportForm.moc"
