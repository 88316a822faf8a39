// Customer order items by supplier: the open order lines of one supplier or of all, in
// either order, merged order cells, and the quantities as the server renders them.
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

#include "base/run/RunState.h"
#include "data/database/modConn.h"
#include "support/ReportFixtures.h"
#include "support/TestDb.h"
#include "support/TestSeam.h"
#include "uikit/platform/FlexGrid.h"
#include "windows/reports/frmRP_CustomerOrderInSupplier.h"

namespace {

// "order,date,customer,product,quantity,supplier" per line.
QStringList lines(const frmRP_CustomerOrderInSupplier& w) {
  QStringList out;
  // Row 0 holds the headings, so reading starts at row 1.
  for (int r = 1; r < w.flxMain->Rows(); ++r) {
    // A row with an empty order cell gives no line, so a grid that keeps a blank row still
    // compares equal to an empty list.
    if (w.flxMain->TextMatrix(r, 0).isEmpty()) continue;
    out << QStringList{w.flxMain->TextMatrix(r, 0), w.flxMain->TextMatrix(r, 1), w.flxMain->TextMatrix(r, 2),
                       w.flxMain->TextMatrix(r, 4), w.flxMain->TextMatrix(r, 7), w.flxMain->TextMatrix(r, 8)}
               .join(u',');
  }
  return out;
}

}  // namespace

// The rows of refresh_data() drive one refresh per supplier and order choice, and
// sortThenRefresh() follows one window through sorting and refreshing again. Both start from a
// fresh database filled by ReportFixtures::orders().
class tst_frmRP_CustomerOrderInSupplier : public QObject {
  Q_OBJECT

private slots:
  void cleanup() { modConn::Reset(); }

  void refresh_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("supplier");
    QTest::addColumn<bool>("byProduct");
    QTest::addColumn<QStringList>("rows");
    for (const QString& e : TestDb::engines()) {
      // The supplier is typed in lower case while the expected rows hold S001, so this row also
      // checks that the case of the typed ID does not matter.
      TestDb::engineRow(e, "one supplier by order") << "s001" << false
                                   << QStringList{"R01,2024/03/05,C001,P001,3/8,S001", "R01,2024/03/05,C001,P002,2,S001",
                                                  "R02,2024/03/06,C002,P001,1,S001"};
      // The same three lines as above, now by product: P001 of R01 and of R02 come before P002 of
      // R01.
      TestDb::engineRow(e, "one supplier by product") << "S001" << true
                                     << QStringList{"R01,2024/03/05,C001,P001,3/8,S001", "R02,2024/03/06,C002,P001,1,S001",
                                                    "R01,2024/03/05,C001,P002,2,S001"};
      // An empty supplier box does not filter, so P003 of S002 joins the three lines of S001 and
      // makes four.
      TestDb::engineRow(e, "every supplier") << "" << false
                            << QStringList{"R01,2024/03/05,C001,P001,3/8,S001", "R01,2024/03/05,C001,P002,2,S001",
                                           "R01,2024/03/05,C001,P003,1,S002", "R02,2024/03/06,C002,P001,1,S001"};
      TestDb::engineRow(e, "a supplier without order lines") << "S404" << false << QStringList{};
    }
  }
  void refresh() {
    USE_FRESH_DB();
    QFETCH(QString, supplier);
    QFETCH(bool, byProduct);
    QFETCH(QStringList, rows);
    QVERIFY(ReportFixtures::orders());
    modSystem_ZORIV::DefaultUnitIsCatty = false;  // the server renders catty lines whatever the default
    TestSeam seam;
    frmRP_CustomerOrderInSupplier w;
    w.txtSupplierID->setText(supplier);
    (byProduct ? w.ssoSortByProductID : w.ssoSortByOrderID)->setChecked(true);
    w.subRefresh();
    QVERIFY2(seam.reports.isEmpty(), qPrintable(seam.reports.join("\n")));
    QCOMPARE(lines(w), rows);
    QCOMPARE(w.recordCount(), rows.size());
    QCOMPARE(w.windowTitle(), QStringLiteral("客戶訂購產品單據明細表： - （共 %1 筆紀錄）").arg(rows.size()));
    // Three rows by order is the case of S001 alone. Grid rows 1 and 2 are then both R01, so
    // columns 0 and 3 span two rows, while column 4 holds P001 and P002 and must stay apart.
    if (!byProduct && rows.size() == 3) {
      QCOMPARE(w.flxMain->MergedRows(1, 0), 2);  // R01's lines share the order cells
      QCOMPARE(w.flxMain->MergedRows(1, 3), 2);
      QCOMPARE(w.flxMain->MergedRows(1, 4), 1);
    }
  }

  // A refresh after the other order choice restores the chosen order after a heading sort.
  void sortThenRefresh_data() { TestDb::addEngineRows(); }
  void sortThenRefresh() {
    USE_FRESH_DB();
    QVERIFY(ReportFixtures::orders());
    TestSeam seam;
    frmRP_CustomerOrderInSupplier w;
    w.subRefresh();
    // Two clicks on the customer heading leave that column descending, so C002, which has a single
    // line, stands above the lines of C001.
    emit w.flxMain->MouseUp(Qt::LeftButton, 0, 2);
    emit w.flxMain->MouseUp(Qt::LeftButton, 0, 2);
    QCOMPARE(w.flxMain->TextMatrix(1, 2), QStringLiteral("C002"));
    w.ssoSortByProductID->setChecked(true);
    QCOMPARE(w.flxMain->TextMatrix(1, 2), QStringLiteral("C002"));  // nothing until the refresh
    w.subRefresh();
    // P001 is ordered on both R01 and R02. The check on R01 therefore also fixes which of the two
    // comes first.
    QCOMPARE(w.flxMain->TextMatrix(1, 4), QStringLiteral("P001"));
    QCOMPARE(w.flxMain->TextMatrix(1, 0), QStringLiteral("R01"));
    QCOMPARE(w.flxMain->TextMatrix(0, 2), QStringLiteral("客戶代碼"));
  }
};

QTEST_MAIN(tst_frmRP_CustomerOrderInSupplier)
#include "tst_frmRP_CustomerOrderInSupplier.moc"
