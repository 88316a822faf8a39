// Prices and costs read from typed text and written back as the shortest text.
#include <QtTest>

#include "domain/masterdata/partners/ProductPrices.h"

class tst_ProductPrices : public QObject {
  Q_OBJECT

private slots:
  void leadingNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("shown");
    QTest::newRow("whole") << "30" << 30.0 << "30";
    QTest::newRow("leading zeros") << "0030" << 30.0 << "30";
    QTest::newRow("trailing zero of a fraction") << "12.50" << 12.5 << "12.5";
    QTest::newRow("rest ignored") << " 12abc" << 12.0 << "12";
    QTest::newRow("second point ends it") << "1.2.3" << 1.2 << "1.2";
    QTest::newRow("point at the end") << "7." << 7.0 << "7";
    QTest::newRow("negative") << "-3" << -3.0 << "-3";
    QTest::newRow("empty") << "" << 0.0 << "0";
    QTest::newRow("no number") << "abc" << 0.0 << "0";
    QTest::newRow("sign alone") << "-" << 0.0 << "0";
    QTest::newRow("six digits stay plain") << "100000" << 100000.0 << "100000";
    QTest::newRow("single precision") << "0.1" << 0.1 << "0.1";
  }
  void leadingNumber() {
    QFETCH(QString, text);
    QFETCH(double, number);
    QFETCH(QString, shown);
    QCOMPARE(ProductPrices::LeadingNumber(text), number);
    QCOMPARE(ProductPrices::SingleText(ProductPrices::LeadingNumber(text)), shown);
  }

  // A number beyond single precision is written as single precision reads it.
  void singlePrecision() {
    QCOMPARE(ProductPrices::SingleText(16777217.0), QStringLiteral("16777216"));
    QCOMPARE(ProductPrices::SingleText(-0.0), QStringLiteral("0"));
  }
};

QTEST_GUILESS_MAIN(tst_ProductPrices)
#include "tst_ProductPrices.moc"
