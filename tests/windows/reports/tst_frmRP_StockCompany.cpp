// The company stock report: every product with its stock and values, the totals row of the
// unrounded values, products without a supplier or category row, the unsorted merged
// columns, and an empty stock.
#include <QtTest>

#include "base/run/RunState.h"
#include "data/database/modConn.h"
#include "support/ReportFixtures.h"
#include "support/TestDb.h"
#include "support/TestSeam.h"
#include "uikit/platform/FlexGrid.h"
#include "windows/reports/frmRP_StockCompany.h"

namespace {

// The shown columns of each product, by product code (the rows have no defined order).
QMap<QString, QString> products(const frmRP_StockCompany& w) {
  QMap<QString, QString> out;
  for (int r = 2; r < w.flxMain->Rows(); ++r) {
    QStringList cells;
    for (int c : {0, 2, 4, 5, 9, 10, 11, 12, 14}) cells << w.flxMain->TextMatrix(r, c);
    out.insert(w.flxMain->TextMatrix(r, 1), cells.join(u'|'));
  }
  return out;
}

}  // namespace

class tst_frmRP_StockCompany : public QObject {
  Q_OBJECT

private slots:
  void cleanup() { modConn::Reset(); }

  void refresh_data() { TestDb::addEngineRows(); }
  void refresh() {
    USE_FRESH_DB();
    QVERIFY(ReportFixtures::stock());
    TestSeam seam;
    frmRP_StockCompany w;
    QCOMPARE(w.flxMain->FixedRows(), 2);
    w.subRefresh();
    QVERIFY2(seam.reports.isEmpty(), qPrintable(seam.reports.join("\n")));
    QCOMPARE(w.recordCount(), 3);
    const QMap<QString, QString> expected{
        {"P001", "高麗菜|箱|1|3|0.4|0|1|甲農場|葉菜"},
        {"P002", "芒果|箱|1|1000|0.4|0|400||"},
        {"P003", "高山菜|台斤|100|120|12|1,200|1,440|甲農場|"},
    };
    QCOMPARE(products(w), expected);
    // The totals row: the unrounded values summed, half to even, without separators.
    QCOMPARE(w.flxMain->TextMatrix(1, 10), QStringLiteral("1201"));
    QCOMPARE(w.flxMain->TextMatrix(1, 11), QStringLiteral("1841"));
    QCOMPARE(w.flxMain->TextMatrix(0, 9), QStringLiteral("庫存量"));

    // The merged supplier and category columns never sort; any other heading does, under
    // the totals row.
    const QString first = w.flxMain->TextMatrix(2, 1);
    emit w.flxMain->MouseUp(Qt::LeftButton, 0, 12);
    emit w.flxMain->MouseUp(Qt::LeftButton, 0, 14);
    QCOMPARE(w.flxMain->TextMatrix(2, 1), first);
    QCOMPARE(w.flxMain->TextMatrix(0, 12), QStringLiteral("供應商"));
    emit w.flxMain->MouseUp(Qt::LeftButton, 0, 1);
    emit w.flxMain->MouseUp(Qt::LeftButton, 0, 1);
    QCOMPARE(w.flxMain->TextMatrix(2, 1), QStringLiteral("P003"));
    QCOMPARE(w.flxMain->TextMatrix(1, 10), QStringLiteral("1201"));
  }

  // No product: the two fixed rows alone, count 0, no totals, the export refused.
  void empty_data() { TestDb::addEngineRows(); }
  void empty() {
    USE_FRESH_DB();
    TestSeam seam;
    frmRP_StockCompany w;
    w.subRefresh();
    QCOMPARE(w.recordCount(), 0);
    QCOMPARE(w.flxMain->Rows(), 2);
    QCOMPARE(w.flxMain->TextMatrix(1, 10), QString());
    QCOMPARE(w.windowTitle(), QStringLiteral("公司庫存表： - （共 0 筆紀錄）"));
    w.button("Export")->trigger();
    QCOMPARE(seam.lastMessageText(), QStringLiteral("無資料，無法列印！"));
  }
};

QTEST_MAIN(tst_frmRP_StockCompany)
#include "tst_frmRP_StockCompany.moc"
