// A line's amount and the totals row, as pure rules: no database, no window.
#include <QtTest>

#include "domain/lookups/DocumentAmounts.h"

// Feeds prices and quantities to DocumentAmounts and compares the text that comes out. LineAmount
// rounds an amount to the asked decimals; AmountText then writes it with thousands separators, or
// TotalText adds several up. The same decimals go to both steps in each case, out-of-range ones
// included.
class tst_DocumentAmounts : public QObject {
  Q_OBJECT
private slots:
  void lineAmount_data() {
    QTest::addColumn<double>("price");
    QTest::addColumn<double>("qty");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("amount");
    QTest::newRow("whole") << 1200.0 << 3.0 << 0 << "3,600";
    QTest::newRow("catty fraction to whole dollars") << 45.0 << 0.0625 << 0 << "3";  // 2.8125
    QTest::newRow("to two decimals") << 45.0 << 0.0625 << 2 << "2.81";
    QTest::newRow("a half goes away from zero") << 133.0 << 1.5 << 0 << "200";      // 199.5
    QTest::newRow("a negative half too") << 133.0 << -1.5 << 0 << "-200";
    QTest::newRow("an even half also goes up") << 5.0 << 0.5 << 0 << "3";           // 2.5
    QTest::newRow("zero") << 40.0 << 0.0 << 0 << "0";
    QTest::newRow("decimals beyond an amount's are cut to it") << 1.0 << 0.5 << 99 << "0.5000000000";
    QTest::newRow("negative decimals count as 0") << 1.0 << 2.4 << -3 << "2";
  }
  void lineAmount() {
    QFETCH(double, price);
    QFETCH(double, qty);
    QFETCH(int, decimals);
    QFETCH(QString, amount);
    const auto a = DocumentAmounts::LineAmount(price, qty, decimals);
    // LineAmount can return no amount, and a failed QVERIFY leaves the function, so *a below is
    // read only when there is one.
    QVERIFY(a);
    QCOMPARE(DocumentAmounts::AmountText(*a, decimals), amount);
  }

  // The totals add the amounts as the lines show them, not the unrounded products.
  void totals_data() {
    QTest::addColumn<QList<double>>("qtys");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("total");
    // At a price of 45 each line is 2.8125 and shows 3, so three lines make 9; the unrounded sum
    // 8.4375 would show 8.
    QTest::newRow("rounded lines") << QList<double>{0.0625, 0.0625, 0.0625} << 0 << "9";  // 3 x 2.8125
    QTest::newRow("grouped") << QList<double>{100.0, 1.0} << 0 << "4,545";
    // 2.81 + 2.81 = 5.62, where the unrounded 5.625 would round to 5.63.
    QTest::newRow("with decimals") << QList<double>{0.0625, 0.0625} << 2 << "5.62";
    // The list still holds the one absent amount that totals() appends, and the total is empty
    // text, not 0.
    QTest::newRow("no line") << QList<double>{} << 0 << "";
  }
  void totals() {
    QFETCH(QList<double>, qtys);
    QFETCH(int, decimals);
    QFETCH(QString, total);
    QList<std::optional<DocumentAmounts::Fixed>> amounts;
    for (double q : qtys) amounts << DocumentAmounts::LineAmount(45.0, q, decimals);
    amounts << std::nullopt;  // a line without an amount adds nothing
    QCOMPARE(DocumentAmounts::TotalText(amounts, decimals), total);
  }
};

QTEST_GUILESS_MAIN(tst_DocumentAmounts)
#include "tst_DocumentAmounts.moc"
