// The unit quantity calculator: its unit lists, its defaults, and one table of conversions
// (catty text in and out, factors both ways, a pair without a factor).
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "base/run/RunState.h"
#include "data/database/modConn.h"
#include "domain/calculator/UnitQtyCalculation.h"
#include "support/TestDb.h"
#include "support/TestSeam.h"
#include "windows/system/frmSU_UnitQtyCalculate.h"

namespace {

// Both lists carry the unit ID as item data in text form. Choosing units does not calculate; a
// test still has to click the button or press F5.
void chooseUnits(frmSU_UnitQtyCalculate& w, int from, int to) {
  w.cmbUnitFrom->setCurrentIndex(w.cmbUnitFrom->findData(QString::number(from)));
  w.cmbUnitTo->setCurrentIndex(w.cmbUnitTo->findData(QString::number(to)));
}

// What the result side shows: hidden panels as "-".
QString shown(const QLabel* panel) { return panel->isVisibleTo(panel->parentWidget()) ? panel->text() : QStringLiteral("-"); }

}  // namespace

// A test sets the run-wide values and changes its rows before it builds the window, because the
// unit lists are filled during construction. The conversion table then drives the real window
// through its text boxes and button, while the number formatting is tested directly, without a
// window or a database.
class tst_frmSU_UnitQtyCalculate : public QObject {
  Q_OBJECT

  void started() {
    // Both values outlive a test, and cleanup() does not put them back, so tests that open the
    // window call this first.
    modSystem_ZORIV::UnitSeparateString = "/";
    modSystem_ZORIV::RoundLengthQty = 0;
  }

private slots:
  void cleanup() { modConn::Reset(); }

  void plainNumbers_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("grouped");
    QTest::newRow("whole") << 250.0 << "250" << "250";
    // 100 / 0.6 has no finite decimal form. Three digits before the point leave twelve after it,
    // the last one rounded up to 7.
    QTest::newRow("fifteen significant digits") << 100 / 0.6 << "166.666666666667" << "167";
    QTest::newRow("small, no exponent") << 0.0000125 << "0.0000125" << "0";
    QTest::newRow("large, no grouping in plain text") << 1234567.5 << "1234567.5" << "1,234,568";
    // Halves go to the even neighbour: 2.5 becomes 2, and -1.5 in the next row becomes -2.
    QTest::newRow("a half to the even neighbour") << 2.5 << "2.5" << "2";
    QTest::newRow("negative") << -1.5 << "-1.5" << "-2";
  }
  void plainNumbers() {
    QFETCH(double, value);
    QFETCH(QString, plain);
    QFETCH(QString, grouped);
    QCOMPARE(UnitQtyCalculation::PlainNumber(value), plain);
    QCOMPARE(UnitQtyCalculation::GroupedWhole(value), grouped);
  }

  // One table: source and target unit, price and quantity typed, a fixture for the pair,
  // and what the window shows after 計算.
  void conversions_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("cattyFrom");  // "-": hidden
    QTest::addColumn<QString>("qtyTo");
    QTest::addColumn<QString>("cattyTo");    // "-": hidden
    QTest::addColumn<QString>("priceTo");
    QTest::addColumn<QString>("amountTo");
    // The quantity box after the calculation, which can differ from what was typed: "abc" in
    // kilograms turns into "0".
    QTest::addColumn<QString>("qtyBox");
    struct Case {
      // The cases below are filled in by position and most fields share one type, so a swapped
      // pair would still compile. Keep this order in step with the table.
      const char* tag; int from, to; const char *price, *qty, *fixture, *cattyFrom, *qtyTo, *cattyTo, *priceTo, *amountTo, *qtyBox;
    };
    // A catty has 16 taels, so 2/8 is 2 + 8/16 = 2.5 catties. To kilograms the factor is 0.6: the
    // quantity becomes 2.5 x 0.6 = 1.5, the price 100 / 0.6 = 166.666666666667, and the amount
    // stays 100 x 2.5 = 250. The minus sign covers the taels too: -2/8 is -2.5, not -1.5, and its
    // amount at price 1 is rounded to the even -2.
    const Case cases[] = {
        {"the defaults: catty to catty", 5, 5, "1", "1", "", "1", "1", "1", "1", "1", "1"},
        {"catty text in, kilograms out", 5, 2, "100", "2/8", "", "2.5", "1.5", "-", "166.666666666667", "250", "2/8"},
        {"kilograms in, catty text out", 2, 5, "50", "3", "", "-", "5", "5", "30", "150", "3"},
        {"taels out", 5, 5, "10", "1/8", "", "1.5", "1/8", "1.5", "10", "15", "1/8"},
        {"kilograms to grams", 2, 3, "200", "1.25", "", "-", "1250", "-", "0.2", "250", "1.25"},
        {"a negative catty quantity", 5, 2, "1", "-2/8", "", "-2.5", "-1.5", "-", "1.66666666666667", "-2", "-2/8"},
        {"catty text with two separators reads 0", 5, 2, "1", "1/2/3", "", "0", "0", "-", "1.66666666666667", "0", "1/2/3"},
        {"not a number in another unit: the box shows 0", 2, 3, "5", "abc", "", "-", "0", "-", "0.005", "0", "0"},
        {"a pair without a row converts nothing", 2, 5, "50", "3",
         "DELETE FROM SC_MeasurementUnitTransform WHERE FromUnitID = 2 AND ToUnitID = 5", "-", "", "", "", "", "3"},
        {"a factor of 0 converts nothing", 5, 2, "100", "2/8",
         "UPDATE SC_MeasurementUnitTransform SET TransformFactor = 0 WHERE FromUnitID = 5 AND ToUnitID = 2",
         "2.5", "", "-", "", "", "2/8"},
    };
    // The engine goes into the tag so that the same case has a distinct name for each database.
    for (const QString& e : TestDb::engines())
      for (const Case& c : cases)
        QTest::newRow(qPrintable(e + ": " + c.tag))
            << e << c.from << c.to << c.price << c.qty << c.fixture << c.cattyFrom << c.qtyTo << c.cattyTo
            << c.priceTo << c.amountTo << c.qtyBox;
  }
  void conversions() {
    USE_FRESH_DB();
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, price);
    QFETCH(QString, qty);
    QFETCH(QString, fixture);
    QFETCH(QString, cattyFrom);
    QFETCH(QString, qtyTo);
    QFETCH(QString, cattyTo);
    QFETCH(QString, priceTo);
    QFETCH(QString, amountTo);
    QFETCH(QString, qtyBox);
    started();
    // Removes the factor or sets it to 0 before the window exists, so the calculation meets the
    // changed table.
    if (!fixture.isEmpty()) QVERIFY(TestDb::exec(fixture));
    TestSeam seam;
    frmSU_UnitQtyCalculate w;
    chooseUnits(w, from, to);
    w.txtPriceFrom->setText(price);
    w.txtQtyFrom->setText(qty);
    w.cmdCalculate->click();
    // The decimal value of the catty text, 2.5 for "2/8". The panel is hidden when the source is
    // not the catty.
    QCOMPARE(shown(w.sspQtyCathyFrom), cattyFrom);
    // The caption must be hidden exactly when its panel is; its wording is not compared.
    QCOMPARE(shown(w.sspQtyCathyFromLabel) == "-", cattyFrom == "-");
    // Stays empty when the factor is missing or 0, which is distinct from the "0" that an
    // unreadable quantity gives.
    QCOMPARE(w.sspQtyTo->text(), qtyTo);
    // An empty text and "-" differ here. Without a factor for kilogram to catty the panel is
    // visible but blank, while with kilograms as the target it is hidden.
    QCOMPARE(shown(w.sspQtyCathyTo), cattyTo);
    QCOMPARE(shown(w.sspQtyCathyToLabel) == "-", cattyTo == "-");
    // The price is divided by the factor that multiplies the quantity: 200 per kilogram is 200 /
    // 1000 = 0.2 per gram.
    QCOMPARE(w.sspPriceTo->text(), priceTo);
    QCOMPARE(w.sspAmountTo->text(), amountTo);
    // Catty text that cannot be read, such as "1/2/3", stays in the box although it counts as 0.
    // In another unit the box itself is overwritten with 0.
    QCOMPARE(w.txtQtyFrom->text(), qtyBox);
    // A missing or zero factor is shown by empty results alone, with no message and no error
    // report.
    QVERIFY(seam.messages.isEmpty() && seam.reports.isEmpty());
  }

  // The system weight units that are not withdrawn, in their sort order; a Null flag is
  // no withdrawal.
  void unitLists_data() { TestDb::addEngineRows(); }
  void unitLists() {
    USE_FRESH_DB();
    QStringList fixture;
    // SELECT * copies by position, so the new table must list its columns in the order of the old
    // one. The four statements depend on one another and must run in this sequence.
    if (engine == "sqlite") {
      // The flag may not be Null in the schema; a copy of the table without that rule.
      fixture << "CREATE TABLE units_copy AS SELECT * FROM BC_MeasurementUnit"
              << "DROP TABLE BC_MeasurementUnit"
              << "CREATE TABLE BC_MeasurementUnit (MeasurementUnitID INTEGER PRIMARY KEY, MeasurementUnitName VARCHAR(20), "
                 "SystemWeightUnit SMALLINT, SystemDefaultUnit SMALLINT, UnitSeparateString VARCHAR(1), SortOrder INTEGER, "
                 "RoundLength SMALLINT, InActive SMALLINT, Note VARCHAR(200))"
              << "INSERT INTO BC_MeasurementUnit SELECT * FROM units_copy";
    } else {
      fixture << "ALTER TABLE BC_MeasurementUnit ALTER COLUMN InActive DROP NOT NULL";
    }
    // One row for each rule: unit 7 with a Null flag stays listed, unit 8 is withdrawn, unit 9
    // moves to the front with sort order 0, and unit 10 is active but not a weight unit, so it
    // must not appear.
    fixture << "UPDATE BC_MeasurementUnit SET InActive = NULL WHERE MeasurementUnitID = 7"
            << "UPDATE BC_MeasurementUnit SET InActive = 1 WHERE MeasurementUnitID = 8"
            << "UPDATE BC_MeasurementUnit SET SortOrder = 0 WHERE MeasurementUnitID = 9"
            << "INSERT INTO BC_MeasurementUnit (MeasurementUnitID, MeasurementUnitName, SystemWeightUnit, SystemDefaultUnit, "
               "SortOrder, InActive) VALUES (10, '箱', 0, 0, 1, 0)";
    QVERIFY(TestDb::execAll(fixture));
    started();
    frmSU_UnitQtyCalculate w;
    QStringList units;
    for (int i = 0; i < w.cmbUnitFrom->count(); ++i) units << w.cmbUnitFrom->itemText(i);
    // Eight names: the nine weight units less the withdrawn one. The first is unit 9, moved there
    // by its new sort order.
    QCOMPARE(units, (QStringList{"公擔", "公噸", "公斤", "公克", "市斤", "台斤", "台兩", "磅"}));
    QCOMPARE(w.cmbUnitTo->count(), units.size());
  }

  void defaultsAndKeys() {
    QVERIFY(!TestDb::useFresh("sqlite").isEmpty());
    started();
    frmSU_UnitQtyCalculate w;
    w.show();
    // Setting the focus takes effect in an active window, and the key checks below rely on it.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("單位數量轉換計算"));
    QCOMPARE(w.cmbUnitFrom->currentText(), QStringLiteral("台斤"));
    QCOMPARE(w.cmbUnitTo->currentText(), QStringLiteral("台斤"));
    QCOMPARE(w.txtPriceFrom->text(), QStringLiteral("1"));
    QCOMPARE(w.txtQtyFrom->text(), QStringLiteral("1"));
    QCOMPARE(w.txtPriceFrom->maxLength(), 32);
    // Masked because the alignment value can hold vertical flags as well.
    QCOMPARE(w.txtPriceFrom->alignment() & Qt::AlignRight, Qt::AlignRight);
    QVERIFY(!w.sspQtyCathyFrom->isVisible() && !w.sspQtyCathyTo->isVisible() && !w.sspQtyCathyFromLabel->isVisible());
    // Prices take digits and the minus sign; the quantity takes every key.
    w.txtPriceFrom->setFocus();
    w.txtPriceFrom->clear();
    QTest::keyClicks(w.txtPriceFrom, "1.5a-");
    // The point and the letter are dropped, while the minus sign is taken even at the end. Such a
    // text is not a number, a case used again further down.
    QCOMPARE(w.txtPriceFrom->text(), QStringLiteral("15-"));
    w.txtPriceFrom->setText("40");
    w.txtQtyFrom->setFocus();
    w.txtQtyFrom->clear();
    QTest::keyClicks(w.txtQtyFrom, "2/8");
    QCOMPARE(w.txtQtyFrom->text(), QStringLiteral("2/8"));
    // F5 calculates.
    QTest::keyClick(w.txtQtyFrom, Qt::Key_F5);
    // Catty to catty gives the quantity back in catty text. The amount below is 40 x 2.5 = 100.
    QCOMPARE(w.sspQtyTo->text(), QStringLiteral("2/8"));
    QCOMPARE(w.sspAmountTo->text(), QStringLiteral("100"));
    QVERIFY(w.sspQtyCathyFrom->isVisible() && w.sspQtyCathyTo->isVisible());
    // Choosing a unit or typing changes nothing until the next calculation.
    chooseUnits(w, 2, 3);
    w.txtQtyFrom->setText("9");
    QCOMPARE(w.sspQtyTo->text(), QStringLiteral("2/8"));
    QVERIFY(w.sspQtyCathyTo->isVisible());
    // A price that is not a number leaves the converted price and the subtotal as they were.
    w.txtPriceFrom->setText("-");
    w.cmdCalculate->click();
    // The quantity is converted even though the price cannot be read: 9 kilograms are 9000 grams.
    // The 40 and 100 below are left from the F5 calculation.
    QCOMPARE(w.sspQtyTo->text(), QStringLiteral("9000"));
    QCOMPARE(w.sspPriceTo->text(), QStringLiteral("40"));
    QCOMPARE(w.sspAmountTo->text(), QStringLiteral("100"));
    // Neither unit is the catty now, and this calculation is what hides the panels; the change of
    // units alone left them visible.
    QVERIFY(!w.sspQtyCathyFrom->isVisible() && !w.sspQtyCathyTo->isVisible());
    // Esc closes the window.
    QTest::keyClick(w.cmbUnitFrom, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
  }

  // A click into a filled box selects its text, as Tab does: what is typed replaces it.
  void clickSelects_data() {
    QTest::addColumn<QString>("box");
    QTest::newRow("price") << "txtPriceFrom";
    QTest::newRow("quantity") << "txtQtyFrom";
  }
  void clickSelects() {
    QFETCH(QString, box);
    QVERIFY(!TestDb::useFresh("sqlite").isEmpty());
    started();
    frmSU_UnitQtyCalculate w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Puts the focus elsewhere first, so that the click is what brings it into the box. In a box
    // that already has the focus a click selects nothing.
    w.cmbUnitFrom->setFocus();
    auto* b = w.findChild<QLineEdit*>(box);
    QCOMPARE(b->text(), QStringLiteral("1"));
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
    QCOMPARE(QApplication::focusWidget(), b);
    // Typing replaces the selected "1". Without the selection the new digits would be added to it
    // and the text would have four characters.
    QTest::keyClicks(b, "100");
    QCOMPARE(b->text(), QStringLiteral("100"));
    // A second click in the box it already has only puts the cursor where it lands.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() / 2, b->height() / 2));
    QVERIFY(!b->hasSelectedText());
  }
};

// Brings its own main(), so this test is built as a program separate from the settings dialog's
// test.
QTEST_MAIN(tst_frmSU_UnitQtyCalculate)
#include "tst_frmSU_UnitQtyCalculate.moc"
