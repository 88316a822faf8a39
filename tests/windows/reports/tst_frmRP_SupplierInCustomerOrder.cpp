// The supplier product demand analysis: the demand of one supplier's products with their
// stock and each customer's ordered quantity, an empty supplier box, and the catty display.
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include "base/run/RunState.h"
#include "data/database/modConn.h"
#include "support/ReportFixtures.h"
#include "support/TestDb.h"
#include "support/TestSeam.h"
#include "uikit/platform/FlexGrid.h"
#include "windows/reports/frmRP_SupplierInCustomerOrder.h"

namespace {

// "product,unit,stock,ordered,customers" by product code.
QMap<QString, QString> products(const frmRP_SupplierInCustomerOrder& w) {
  QMap<QString, QString> out;
  for (int r = 1; r < w.flxMain->Rows(); ++r) {
    if (w.flxMain->TextMatrix(r, 0).isEmpty()) continue;
    out.insert(w.flxMain->TextMatrix(r, 0),
               QStringList{w.flxMain->TextMatrix(r, 2), w.flxMain->TextMatrix(r, 4), w.flxMain->TextMatrix(r, 5),
                           w.flxMain->TextMatrix(r, 6)}
                   .join(u','));
  }
  return out;
}

}  // namespace

class tst_frmRP_SupplierInCustomerOrder : public QObject {
  Q_OBJECT

private slots:
  void cleanup() { modConn::Reset(); }

  void refresh_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("supplier");
    QTest::addColumn<int>("roundLengthQty");
    QTest::addColumn<QStringList>("rows");
    for (const QString& e : TestDb::engines()) {
      // C店 first by its sort order, then A店 before B店 by name; A店 twice, once per unit
      // (0.6 kg is one catty of the demand). Boxes have no factor: the stock as a whole number.
      TestDb::engineRow(e, "a supplier's demand with each customer") << "s001" << 1
          << QStringList{"P001,台斤,10,5,C店=0/8（台斤）；A店=0.6（公斤）；A店=2（台斤）；B店=1/8（台斤）",
                         "P002,箱,3,2.5,B店=2.5（箱）"};
      // The customers' quantities round on the client, half to even; the totals are the server's.
      TestDb::engineRow(e, "customer quantities to whole numbers") << "S001" << 0
          << QStringList{"P001,台斤,10,5,C店=0/8（台斤）；A店=1（公斤）；A店=2（台斤）；B店=1/8（台斤）",
                         "P002,箱,3,2.5,B店=2（箱）"};
      TestDb::engineRow(e, "an empty box lists nothing") << "" << 2 << QStringList{};
      TestDb::engineRow(e, "a supplier nobody ordered from") << "S002" << 2 << QStringList{};
    }
  }
  void refresh() {
    USE_FRESH_DB();
    QFETCH(QString, supplier);
    QFETCH(int, roundLengthQty);
    QFETCH(QStringList, rows);
    QVERIFY(ReportFixtures::demand());
    modSystem_ZORIV::RoundLengthQty = qint16(roundLengthQty);
    TestSeam seam;
    frmRP_SupplierInCustomerOrder w;
    w.txtSupplierID->setText(supplier);
    w.subRefresh();
    QVERIFY2(seam.reports.isEmpty(), qPrintable(seam.reports.join("\n")));
    QMap<QString, QString> expected;
    for (const QString& r : rows) expected.insert(r.section(u',', 0, 0), r.section(u',', 1));
    QCOMPARE(products(w), expected);
    QCOMPARE(w.recordCount(), rows.size());
    QVERIFY(w.windowTitle().endsWith(QStringLiteral("（共 %1 筆紀錄）").arg(rows.size())));
    if (rows.isEmpty()) {
      w.button("Export")->trigger();
      QCOMPARE(seam.lastMessageText(), QStringLiteral("無資料，無法列印！"));
    }
  }
};

QTEST_MAIN(tst_frmRP_SupplierInCustomerOrder)
#include "tst_frmRP_SupplierInCustomerOrder.moc"
