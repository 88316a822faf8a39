// What the layouts print, apart from any device: number texts whatever the locale, page
// numbers, and the four layouts' fit on A4.
#include <QtTest>

#include "domain/documents/shared/drpOR.h"
#include "domain/print/ReportLayout.h"

using namespace Report;

class tst_ReportLayout : public QObject {
  Q_OBJECT

private slots:
  void cleanup() { QLocale::setDefault(QLocale::c()); }

  // Grouping with "," and "." before decimals, under locales that write them the other way
  // round or group with spaces; amounts round half away from zero.
  void numbers_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    for (const char* locale : {"C", "de_DE", "fr_FR", "zh_TW"}) {
      const QString l = QString::fromLatin1(locale);
      QTest::newRow(qPrintable(l + " delivery total")) << l << QVariant(1234567.0) << "\"NT$\"#,##0" << "NT$1,234,567";
      QTest::newRow(qPrintable(l + " half rounds up")) << l << QVariant(2.5) << "\"NT$\"#,##0" << "NT$3";
      QTest::newRow(qPrintable(l + " below a thousand")) << l << QVariant(999) << "\"NT$\"#,##0" << "NT$999";
      QTest::newRow(qPrintable(l + " negative")) << l << QVariant(-1234.5) << "\"NT$\"#,##0" << "-NT$1,235";
      QTest::newRow(qPrintable(l + " zero")) << l << QVariant(0) << "\"NT$\"#,##0" << "NT$0";
      QTest::newRow(qPrintable(l + " general decimals")) << l << QVariant(1234.5) << "" << "1234.5";
      QTest::newRow(qPrintable(l + " general whole")) << l << QVariant(36000.0) << "" << "36000";
      QTest::newRow(qPrintable(l + " general drift")) << l << QVariant(0.1 + 0.2) << "" << "0.3";
      QTest::newRow(qPrintable(l + " general text")) << l << QVariant(QStringLiteral("3/8")) << "" << "3/8";
      QTest::newRow(qPrintable(l + " general null")) << l << QVariant() << "" << "";
    }
  }
  void numbers() {
    QFETCH(QString, locale);
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QLocale::setDefault(QLocale(locale));
    QCOMPARE(format.isEmpty() ? GeneralText(value) : FormatNumber(value, format), expected);
  }

  // A sum adds numbers as they are and pre-formatted amounts by the number they show.
  void sums() {
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    Rows rows({"AmountFr", "Amount"},
              {{QStringLiteral("1,235,000"), 0.1}, {QStringLiteral("140"), 0.2}, {QVariant(), QVariant()}});
    QCOMPARE(GeneralText(ColumnSum(rows, "amountfr")), QStringLiteral("1235140"));
    QCOMPARE(GeneralText(ColumnSum(rows, "Amount")), QStringLiteral("0.3"));
    QCOMPARE(ColumnSum(rows, "NoSuchColumn"), 0.0);
  }

  void pageText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("expected");
    QTest::newRow("page of pages") << "第%p頁／共%P頁" << 2 << 12 << "第2頁／共12頁";
    QTest::newRow("no codes") << "本頁小計金額：" << 1 << 1 << "本頁小計金額：";
    QTest::newRow("other percent") << "100%" << 1 << 3 << "100%";
  }
  void pageText() {
    QFETCH(QString, text);
    QFETCH(int, page);
    QFETCH(int, pages);
    QFETCH(QString, expected);
    QCOMPARE(PageText(text, page, pages), expected);
  }

  // Every layout prints inside an A4 sheet with the margins it prints with, and every control
  // stands inside the report's width.
  void fitA4_data() {
    QTest::addColumn<int>("layout");
    QTest::newRow("quotation") << 0;
    QTest::newRow("customer order") << 1;
    QTest::newRow("delivery order") << 2;
    QTest::newRow("goods receipt") << 3;
  }
  void fitA4() {
    QFETCH(int, layout);
    const Layout l = layout == 0 ? drpOR::CustomerQuote()
                   : layout == 1 ? drpOR::CustomerOrder()
                   : layout == 2 ? drpOR::OutOrder()
                                 : drpOR::InStock();
    QVERIFY(l.leftMargin + l.reportWidth + l.rightMargin <= kA4Width);
    for (const Band& b : l.bands)
      for (const Control& c : b.controls) QVERIFY2(c.left + c.width <= l.reportWidth, qPrintable(c.name));
  }

  // A document without lines still prints one page with its heading and its report footer.
  void emptyDocument() {
    const QList<Page> pages = Paginate(drpOR::OutOrder(), 0);
    QCOMPARE(pages.size(), 1);
    QVERIFY(pages.first().reportHeader && pages.first().reportFooter);
    QCOMPARE(pages.first().rowCount, 0);
  }
};

QTEST_GUILESS_MAIN(tst_ReportLayout)
#include "tst_ReportLayout.moc"
