// The supplier payables inquiry: criteria to receipts and totals (summary and detail, date
// edges, nullified receipts, a code that names no supplier, amounts beyond eight digits) and
// the settlement period that choosing a supplier sets.
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

#include "base/run/RunState.h"
#include "data/database/modConn.h"
#include "data/database/modDB.h"
#include "domain/lookups/SettlementPeriods.h"
#include "support/ReportFixtures.h"
#include "support/TestDb.h"
#include "support/TestSeam.h"
#include "uikit/platform/FlexGrid.h"
#include "windows/reports/frmPB_SupplierInStock.h"

namespace {

// Summary rows as "number,date,amount"; detail rows as "number,date,name,quantity,amount".
QStringList records(const frmPB_SupplierInStock& w, bool detail) {
  QStringList out;
  // Starting at FixedRows() leaves out the headings and, where there is one, the totals row. The
  // amount is in column 8 in both modes; name and quantity are added only for detail, since a
  // summary row covers a whole receipt.
  for (int r = w.flxMain->FixedRows(); r < w.flxMain->Rows(); ++r) {
    QStringList cells{w.flxMain->TextMatrix(r, 0), w.flxMain->TextMatrix(r, 1)};
    if (detail) cells << w.flxMain->TextMatrix(r, 2) << w.flxMain->TextMatrix(r, 7);
    cells << w.flxMain->TextMatrix(r, 8);
    out << cells.join(u',');
  }
  return out;
}

}  // namespace

class tst_frmPB_SupplierInStock : public QObject {
  Q_OBJECT

private slots:
  void cleanup() { modConn::Reset(); }

  void refresh_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("supplier");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("detail");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("totals");
    for (const QString& e : TestDb::engines()) {
      // The code is given in lower case with a trailing blank and must still find S001. I02 and
      // I03 lie on the first and last day of the period, while I01 of the 4th and I04 of the 12th
      // fall just outside.
      TestDb::engineRow(e, "a week of one supplier, both ends included")
          << "s001 " << "2024/03/05" << "2024/03/11" << false << QStringList{"I02,2024/3/5,725", "I03,2024/3/11,10"}
          << "735";
      // Rows rounded by the statement, the totals row the unrounded sum; beyond eight digits.
      TestDb::engineRow(e, "every supplier, no dates") << "" << "" << "" << false
                                      << QStringList{"I01,2024/3/4,10", "I02,2024/3/5,725", "I03,2024/3/11,10",
                                                     "I04,2024/3/12,50", "I06,2024/3/6,200000000"}
                                      << "200000796";
      // The rows shown add up to 10 + 725 + 10 + 50 = 795, yet the total is 796, because it sums
      // the amounts before rounding. A total computed from the displayed rows would fail here.
      TestDb::engineRow(e, "one date box alone restricts nothing") << "S001" << "2024/03/05" << "" << false
                                                  << QStringList{"I01,2024/3/4,10", "I02,2024/3/5,725",
                                                                 "I03,2024/3/11,10", "I04,2024/3/12,50"}
                                                  << "796";
      // A start with month 13 counts as no date, which leaves the end date alone, and one date by
      // itself does not restrict.
      TestDb::engineRow(e, "text that is no date restricts nothing") << "S002" << "2024/13/01" << "2024/03/31" << false
                                                    << QStringList{"I06,2024/3/6,200000000"} << "200000000";
      // Dates without leading zeros are accepted. 12/8 is 12 catties and 8 taels of 16, thus 12.5,
      // and gives 125; with the 600 of the second line that makes the receipt's 725.
      TestDb::engineRow(e, "detail: lines by number and line, catty text") << "S001" << "2024/3/5" << "2024/3/5" << true
                                                          << QStringList{"I02,2024/3/5,高麗菜,12/8,125",
                                                                         "I02,2024/3/5,蘋果,2,600"}
                                                          << "725";
      TestDb::engineRow(e, "a nullified receipt is never listed") << "S001" << "2024/03/08" << "2024/03/08" << false << QStringList{}
                                                 << "";
      TestDb::engineRow(e, "a code that names no supplier lists nothing") << "S999" << "" << "" << false << QStringList{} << "";
    }
  }
  void refresh() {
    USE_FRESH_DB();
    QFETCH(QString, supplier);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, detail);
    QFETCH(QStringList, rows);
    QFETCH(QString, totals);
    QVERIFY(ReportFixtures::receipts());
    TestSeam seam;
    frmPB_SupplierInStock w;
    // The supplier goes in first, because choosing one fills both date boxes with its current
    // period. Set the other way round, the dates under test would be overwritten.
    w.txtSupplierID->setText(supplier);
    w.txtDate1->setText(from);
    w.txtDate2->setText(to);
    (detail ? w.ssoQueryDetail : w.ssoQueryTotal)->setChecked(true);
    w.subRefresh();
    QVERIFY2(seam.reports.isEmpty(), qPrintable(seam.reports.join("\n")));
    QCOMPARE(records(w, detail), rows);
    QCOMPARE(w.recordCount(), rows.size());
    // The totals row is a second fixed row that exists only when there are records; an empty list
    // keeps just the headings. records() relies on this count.
    QCOMPARE(w.flxMain->FixedRows(), rows.isEmpty() ? 1 : 2);
    if (!rows.isEmpty()) QCOMPARE(w.flxMain->TextMatrix(1, 8), totals);
    QCOMPARE(w.flxMain->TextMatrix(0, 8), QStringLiteral("小計"));
    // The product name column stays in the grid in summary mode, with a width of zero, so the
    // column numbers are the same in both modes.
    QCOMPARE(w.flxMain->ColWidth(2) > 0, detail);
    QVERIFY(w.windowTitle().endsWith(QStringLiteral("（共 %1 筆紀錄）").arg(rows.size())));
  }

  // Choosing a supplier sets its current period; a start date given later snaps to its
  // period's first day and the end follows.
  void periods_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("paymentType");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    for (const QString& e : TestDb::engines()) {
      TestDb::engineRow(e, "weekly, a Wednesday") << "1" << "2024/05/22" << "2024/05/20" << "2024/05/26";
      // Weeks run from Monday to Sunday, so a Sunday closes its week: the 26th belongs to the 20th
      // to 26th, not to the week after.
      TestDb::engineRow(e, "weekly, a Sunday") << "1" << "2024/05/26" << "2024/05/20" << "2024/05/26";
      // The last part of a ten-day month runs from the 21st to the month's end, whatever its
      // length, here eight days up to 28 February.
      TestDb::engineRow(e, "ten-day, the 25th of February") << "2" << "2023/02/25" << "2023/02/21" << "2023/02/28";
      TestDb::engineRow(e, "ten-day, the 15th") << "2" << "2024/05/15" << "2024/05/11" << "2024/05/20";
      // The 16th opens the second half, which lasts to the end of the month; the first half ends
      // on the 15th.
      TestDb::engineRow(e, "half-month, the 16th") << "3" << "2024/05/16" << "2024/05/16" << "2024/05/31";
      TestDb::engineRow(e, "half-month, the 3rd") << "3" << "2024/05/03" << "2024/05/01" << "2024/05/15";
      TestDb::engineRow(e, "monthly") << "4" << "2024/05/10" << "2024/05/01" << "2024/05/31";
      // Without a payment type the start stays and the end copies it.
      TestDb::engineRow(e, "no payment type") << "NULL" << "2024/05/22" << "2024/05/22" << "2024/05/22";
    }
  }
  void periods() {
    USE_FRESH_DB();
    QFETCH(QString, paymentType);
    QFETCH(QString, date);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QVERIFY(ReportFixtures::receipts());
    // The value is joined in without quotes, so "NULL" becomes an SQL null and the digits a
    // number. It has to be changed after the fixture has filled the table and before the form
    // looks the supplier up.
    QVERIFY(TestDb::exec("UPDATE BF_Supplier SET PaymentTypeID = " + paymentType + " WHERE SupplierID = 'S001'"));
    TestSeam seam;
    frmPB_SupplierInStock w;
    w.txtSupplierID->setText("S001");
    QCOMPARE(w.sspSupplierName->text(), QStringLiteral("甲農場"));
    // Without a payment type there is no current period to compare with, so only the snapping
    // below is checked.
    if (paymentType != "NULL") {
      const QString today = modDB::GetServerTime().date().toString("yyyy/MM/dd");
      QCOMPARE(w.txtDate1->text(), modSystem_ZORIV::GetPeriodStartDate(paymentType.toShort(), today));
      QCOMPARE(w.txtDate2->text(), modSystem_ZORIV::GetPeriodEndDate(paymentType.toShort(), w.txtDate1->text()));
    }
    w.txtDate1->setText(date);
    // The start is snapped first, because the end is worked out from it: weekly, 2024/05/22 goes
    // back to 05/20, and from there the end becomes 05/26.
    w.SetDateBegin(date);
    w.SetDateEnd();
    QCOMPARE(w.txtDate1->text(), start);
    QCOMPARE(w.txtDate2->text(), end);
  }
};

QTEST_MAIN(tst_frmPB_SupplierInStock)
#include "tst_frmPB_SupplierInStock.moc"
