// The customer receivables inquiry: criteria to deliveries and totals, a code that names no
// customer, Enter in the customer box, and the monthly period of a customer.
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

#include "data/database/modConn.h"
#include "data/database/modDB.h"
#include "domain/lookups/SettlementPeriods.h"
#include "uikit/platform/FlexGrid.h"
#include "base/run/RunState.h"
#include "windows/reports/frmPB_CustomerOutOrder.h"
#include "support/ReportFixtures.h"
#include "support/PickerAnswers.h"
#include "support/TestDb.h"
#include "support/TestSeam.h"

namespace {

// "number,date,price,quantity,amount" per record.
QStringList records(const frmPB_CustomerOutOrder& w) {
  QStringList out;
  // The fixed rows, headings and totals, are skipped, so only records are listed. The columns
  // between date and price are left out of the text.
  for (int r = w.flxMain->FixedRows(); r < w.flxMain->Rows(); ++r)
    out << QStringList{w.flxMain->TextMatrix(r, 0), w.flxMain->TextMatrix(r, 1), w.flxMain->TextMatrix(r, 6),
                       w.flxMain->TextMatrix(r, 7), w.flxMain->TextMatrix(r, 8)}
               .join(u',');
  return out;
}

}  // namespace

class tst_frmPB_CustomerOutOrder : public QObject {
  Q_OBJECT

private slots:
  void cleanup() { modConn::Reset(); }

  void refresh_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("customer");
    QTest::addColumn<bool>("detail");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("totals");
    for (const QString& e : TestDb::engines()) {
      // The lines add up to 90 + 1500 + 20.5 = 1610.5. The third line shows its 20.5 as 21, and
      // the total is rounded up as well.
      TestDb::engineRow(e, "a monthly customer's May, detail") << "C001" << true
                                              << QStringList{"O02,2024/5/1,40,2/4,90", "O02,2024/5/1,500,3,1500",
                                                             "O03,2024/5/31,20.5,1,21"}
                                              << "1611";  // the server's rounding of 1610.5
      // One row per delivery: O02 is 90 + 1500 = 1590. The same sum of 1610.5 gives 1610 here but
      // 1611 in detail, so the two expected totals must not be aligned with each other.
      TestDb::engineRow(e, "summary: one row per delivery") << "C001" << false
                                           << QStringList{"O02,2024/5/1,,,1590", "O03,2024/5/31,,,21"} << "1610";  // 1610.5 to even
      // The exact sum is 1590 + 20.5 + 60 = 1670.5, which goes to the even 1670 although the rows
      // shown add up to 1671. Rows come by number, not by date: O05 of the 12th follows O03 of the
      // 31st.
      TestDb::engineRow(e, "every customer") << "" << false << QStringList{"O02,2024/5/1,,,1590", "O03,2024/5/31,,,21", "O05,2024/5/12,,,60"}
                            << "1670";
      TestDb::engineRow(e, "a code that names no customer lists nothing") << "C999" << false << QStringList{} << "";
    }
  }
  void refresh() {
    USE_FRESH_DB();
    QFETCH(QString, customer);
    QFETCH(bool, detail);
    QFETCH(QStringList, rows);
    QFETCH(QString, totals);
    QVERIFY(ReportFixtures::deliveries());
    TestSeam seam;
    frmPB_CustomerOutOrder w;
    w.txtCustomerID->setText(customer);
    w.txtDate1->setText("2024/05/01");
    w.txtDate2->setText("2024/05/31");
    (detail ? w.ssoQueryDetail : w.ssoQueryTotal)->setChecked(true);
    w.subRefresh();
    QVERIFY2(seam.reports.isEmpty(), qPrintable(seam.reports.join("\n")));
    QCOMPARE(records(w), rows);
    QCOMPARE(w.recordCount(), rows.size());
    // The totals are read only when there are records, so the empty total of the last data row is
    // never compared.
    if (!rows.isEmpty()) QCOMPARE(w.flxMain->TextMatrix(1, 8), totals);
    QCOMPARE(w.flxMain->TextMatrix(0, 6), QStringLiteral("售價"));
    QCOMPARE(w.flxMain->TextMatrix(0, 7), QStringLiteral("出貨量"));
    // An empty list also checks that Export answers with its message.
    if (rows.isEmpty()) {
      w.button("Export")->trigger();
      QCOMPARE(seam.lastMessageText(), QStringLiteral("無資料，無法列印！"));
    }
  }

  // A customer chosen sets its month; Enter on a valid code moves to the grid's first record.
  void customerBox_data() { TestDb::addEngineRows(); }
  void customerBox() {
    USE_FRESH_DB();
    QVERIFY(ReportFixtures::deliveries());
    TestSeam seam;
    frmPB_CustomerOutOrder w;
    // The window has to be shown for the focus checks to mean anything, as a hidden widget never
    // holds the keyboard focus.
    w.show();
    w.txtCustomerID->setFocus();
    // The code is typed in lower case and must arrive in capitals. Name, payment type and period
    // are expected at once, before Enter.
    QTest::keyClicks(w.txtCustomerID, "c001");
    QCOMPARE(w.txtCustomerID->text(), QStringLiteral("C001"));
    QCOMPARE(w.sspCustomerName->text(), QStringLiteral("好鄰居超市"));
    QCOMPARE(w.sspPaymentTypeName->text(), QStringLiteral("月結"));
    // The current period depends on the day, so the expected dates are computed from the server's
    // date. The end is derived from the start box, as a period's end follows from its start.
    const QString today = modDB::GetServerTime().date().toString("yyyy/MM/dd");
    QCOMPARE(w.txtDate1->text(), modSystem_ZORIV::GetPeriodStartDate(4, today));
    QCOMPARE(w.txtDate2->text(), modSystem_ZORIV::GetPeriodEndDate(4, w.txtDate1->text()));
    // Queued before the key is sent, because a modal picker would hold up keyClick until it is
    // answered.
    seam.dialogHandlers.enqueue(takeItem("C001"));  // the picker, where it offers the one customer
    QTest::keyClick(w.txtCustomerID, Qt::Key_Return);
    // Waits for the focus, which may move only once pending events have run.
    QTRY_VERIFY(w.flxMain->hasFocus());
  }
};

QTEST_MAIN(tst_frmPB_CustomerOutOrder)
#include "tst_frmPB_CustomerOutOrder.moc"
