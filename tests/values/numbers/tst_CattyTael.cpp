// Catty/tael text: reading, writing, the readers by unit and the quantity check.
#include <QtTest>
#include <cmath>
#include <limits>

#include "base/errors/DbError.h"
#include "base/errors/ErrorReport.h"
#include "base/run/RunState.h"
#include "support/TestSeam.h"
#include "values/numbers/CattyTael.h"

using namespace modSystem_ZORIV;

// Checks the conversions between a quantity held as a double in catties and its text, where a
// catty has 16 taels. Tables of rows drive the readers, the writers and the validity checks, and a
// sweep of quantities ties writing and reading together. The functions take the separator and the
// rounding length from shared run settings, so a test sets those before it converts. Unit 5
// selects the catty/tael form and unit 3 stands for plain numbers. The readers differ on bad text:
// one gives 0 and a flag, one throws, one keeps the leading number.
class tst_CattyTael : public QObject {
  Q_OBJECT

private slots:
  // Qt Test calls this before every data row too, so the separator changed in noStoredSeparator
  // cannot reach a later test.
  void init() {
    RunState::reset();
    UnitSeparateString = QStringLiteral("/");
  }

  // An empty separator column means the stored one, "/" from init. Taels count as sixteenths and
  // may pass 15: "1/20" is 1 + 20/16 = 2.25. Refused text has to give 0 as well as a false flag.
  void reading_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<double>("catties");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("catties and taels") << "2/8" << "" << 2.5 << true;
    QTest::newRow("catties only") << "3" << "" << 3.0 << true;
    QTest::newRow("taels only") << "/4" << "" << 0.25 << true;
    QTest::newRow("trailing separator") << "5/" << "" << 5.0 << true;
    QTest::newRow("spaces around") << "  2/8  " << "" << 2.5 << true;
    QTest::newRow("taels above 16") << "1/20" << "" << 2.25 << true;
    QTest::newRow("taels with decimals") << "1/8.5" << "" << 1.53125 << true;
    QTest::newRow("tenth of a tael") << "1/0.1" << "" << 1.00625 << true;
    QTest::newRow("minus makes it all negative") << "-2/8" << "" << -2.5 << true;
    // The sign has to come from the text, because a catty part of -0 equals 0 as a number and
    // would lose it: -(0 + 8/16) = -0.5.
    QTest::newRow("minus zero catties") << "-0/8" << "" << -0.5 << true;
    QTest::newRow("plus sign") << "+2/8" << "" << 2.5 << true;
    QTest::newRow("zero") << "0" << "" << 0.0 << true;
    QTest::newRow("other separator given") << "2@8" << "@" << 2.5 << true;
    QTest::newRow("backslash given") << "2\\8" << "\\" << 2.5 << true;
    QTest::newRow("second separator") << "1/2/3" << "" << 0.0 << false;
    QTest::newRow("empty") << "" << "" << 0.0 << false;
    QTest::newRow("blank") << "   " << "" << 0.0 << false;
    QTest::newRow("separator alone") << "/" << "" << 0.0 << false;
    QTest::newRow("minus alone") << "-" << "" << 0.0 << false;
    QTest::newRow("letters") << "abc" << "" << 0.0 << false;
    QTest::newRow("letters as catties") << "x/4" << "" << 0.0 << false;
    QTest::newRow("letters as taels") << "4/x" << "" << 0.0 << false;
    QTest::newRow("digit grouping") << "1,200" << "" << 0.0 << false;
    QTest::newRow("separator of another setting") << "2@8" << "" << 0.0 << false;
    QTest::newRow("exponent") << "1e3" << "" << 0.0 << false;
  }
  void reading() {
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(double, catties);
    QFETCH(bool, accepted);
    // Starts as the wrong answer, so a reader that leaves the flag untouched fails the check
    // below.
    bool ok = !accepted;
    QCOMPARE(ConvertCattyTaelToCatty(text, separator, &ok), catties);
    QCOMPARE(ok, accepted);
    // The flag is optional, and leaving it out must not change the value, even for refused text.
    QCOMPARE(ConvertCattyTaelToCatty(text, separator), catties);
  }

  // With no separator stored the reader and the writer still agree on one ("/"), so 2.5
  // catties is never written "28" nor read back as 28 catties.
  void noStoredSeparator() {
    UnitSeparateString.clear();
    QCOMPARE(ConvertCattyToCattyTael(2.5), QStringLiteral("2/8"));
    bool ok = false;
    QCOMPARE(ConvertCattyTaelToCatty(QStringLiteral("2/8"), QString(), &ok), 2.5);
    QVERIFY(ok);
    // Text without a separator is all catties, never 2 catties and 8 taels run together.
    QCOMPARE(ConvertCattyTaelToCatty(QStringLiteral("28"), QString(), &ok), 28.0);
    // A stored separator takes the place of the fallback in both directions.
    UnitSeparateString = QStringLiteral("@");
    QCOMPARE(ConvertCattyToCattyTael(2.5), QStringLiteral("2@8"));
    QCOMPARE(ConvertCattyTaelToCatty(QStringLiteral("2@8")), 2.5);
  }

  // The tael part is the fraction times 16, rounded to roundLength decimals with halves going to
  // the even digit: 1.09375 has 1.5 taels, which become 2, while 1.03125 has 0.5, which becomes 0
  // and drops out of the text.
  void writing_data() {
    QTest::addColumn<double>("catties");
    QTest::addColumn<int>("roundLength");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("text");
    QTest::newRow("half a catty") << 2.5 << 0 << "" << "2/8";
    QTest::newRow("whole") << 3.0 << 0 << "" << "3";
    QTest::newRow("quarter") << 0.25 << 0 << "" << "0/4";
    QTest::newRow("half tael to even 0") << 1.03125 << 0 << "" << "1";
    QTest::newRow("tael and a half to even 2") << 1.09375 << 0 << "" << "1/2";
    QTest::newRow("14.5 taels to even 14") << 1.90625 << 0 << "" << "1/14";
    // 0.96875 × 16 = 15.5 rounds to 16, a full catty, so the text is "2" and not "1/16". The carry
    // has to follow the rounding, which is why 1.9999 carries at two decimals but 1.99 does not.
    QTest::newRow("15.5 taels carry") << 1.96875 << 0 << "" << "2";
    QTest::newRow("15.84 taels carry") << 1.99 << 0 << "" << "2";
    QTest::newRow("15.84 taels kept with 2 decimals") << 1.99 << 2 << "" << "1/15.84";
    QTest::newRow("15.9984 taels carry at 2 decimals") << 1.9999 << 2 << "" << "2";
    QTest::newRow("one decimal") << 1.1 << 1 << "" << "1/1.6";
    QTest::newRow("half a tael with decimals") << 1.53125 << 2 << "" << "1/8.5";
    QTest::newRow("negative") << -1.5 << 0 << "" << "-1/8";
    QTest::newRow("negative below one") << -0.5 << 0 << "" << "-0/8";
    // Half a tael rounds to 0 and the minus goes with it. The row above keeps its minus because 8
    // taels remain.
    QTest::newRow("negative rounding to zero") << -0.03125 << 0 << "" << "0";
    QTest::newRow("zero") << 0.0 << 0 << "" << "0";
    // The double lies just under 1.09375, as sums of decimals often do. It must still count as 1.5
    // taels and round to 2, not fall to 1.
    QTest::newRow("drifted sum") << 1.0937499999999998 << 0 << "" << "1/2";
    QTest::newRow("drifted below whole") << 2.9999999999999996 << 2 << "" << "3";
    QTest::newRow("separator given") << 2.5 << 0 << "@" << "2@8";
    // The top of the range; one catty more throws in unwritableQuantityThrows.
    QTest::newRow("largest whole catties") << 2147483647.0 << 0 << "" << "2147483647";
  }
  void writing() {
    QFETCH(double, catties);
    QFETCH(int, roundLength);
    QFETCH(QString, separator);
    QFETCH(QString, text);
    RoundLengthQty = qint16(roundLength);
    QCOMPARE(ConvertCattyToCattyTael(catties, separator), text);
    // FormatQty is given no separator and so can only match the rows that use the stored one.
    if (separator.isEmpty()) QCOMPARE(FormatQty(catties, CattyUnitID), text);
  }

  // Writing and reading back gives the quantity up to the rounding of the taels.
  void roundTrip_data() {
    QTest::addColumn<int>("roundLength");
    for (int r : {0, 1, 2, 3}) QTest::newRow(qPrintable(QStringLiteral("%1 decimals").arg(r))) << r;
  }
  void roundTrip() {
    QFETCH(int, roundLength);
    RoundLengthQty = qint16(roundLength);
    // Rounding moves the taels by at most half of the last digit kept, and dividing by 16 turns
    // that into catties: 0.5 / 16 = 0.03125 with no decimals. The 1e-12 allows for floating-point
    // error.
    const double tolerance = 0.5 * std::pow(10.0, -roundLength) / 16 + 1e-12;
    // Covers about -9.59 to 9.59 catties, including negatives below one catty. For i = 100, 1.37
    // has 5.92 taels, is written "1/6" and reads back as 1.375, which is 0.005 away.
    for (int i = -700; i <= 700; ++i) {
      const double q = i * 0.0137;
      const QString text = ConvertCattyToCattyTael(q);
      bool ok = false;
      const double back = ConvertCattyTaelToCatty(text, QString(), &ok);
      QVERIFY2(ok, qPrintable(text));
      QVERIFY2(std::fabs(back - q) <= tolerance, qPrintable(QStringLiteral("%1 -> %2").arg(q).arg(text)));
      // Text written from the value read back is the same text: one quantity, one text.
      QCOMPARE(ConvertCattyToCattyTael(back), text);
    }
  }

  void unwritableQuantityThrows_data() {
    QTest::addColumn<double>("catties");
    QTest::newRow("beyond 32 bits") << 2147483648.0;
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
  }
  void unwritableQuantityThrows() {
    QFETCH(double, catties);
    TestSeam seam;
    try {
      ConvertCattyToCattyTael(catties);
      // Reached only when nothing was thrown; without it the test would pass silently.
      QFAIL("a quantity that cannot be written gave a text");
    } catch (const DbError& e) {
      QVERIFY2(e.description.startsWith(QStringLiteral("數值超出範圍：")), qPrintable(e.description));
      QCOMPARE(e.source, QStringLiteral("modSystem_ZORIV.ConvertCattyToCattyTael"));
    }
    QVERIFY(seam.reports.isEmpty());  // a computation never asks the user
  }

  void plainQuantities_data() {
    QTest::addColumn<double>("qty");
    QTest::addColumn<int>("roundLength");
    QTest::addColumn<QString>("text");
    QTest::newRow("half to even down") << 2.5 << 0 << "2";
    QTest::newRow("half to even up") << 3.5 << 0 << "4";
    // As a double 2.675 lies slightly below the half and 12.345 slightly above it. The half is
    // judged on the decimal digits instead, so 7 goes up to the even 8 and 4 stays.
    QTest::newRow("decimal half, odd digit") << 2.675 << 2 << "2.68";
    QTest::newRow("decimal half, even digit") << 12.345 << 2 << "12.34";
    QTest::newRow("no trailing zeros") << 2.5 << 3 << "2.5";
    QTest::newRow("drifted sum") << 0.1 + 0.2 << 2 << "0.3";
    QTest::newRow("negative") << -1.25 << 1 << "-1.2";
    QTest::newRow("negative showing zero") << -0.001 << 2 << "0";
    // Must come out as a bare 0, with no exponent and no row of zeros.
    QTest::newRow("tiny") << 1e-11 << 8 << "0";
    QTest::newRow("large") << 123456789.5 << 0 << "123456790";
  }
  void plainQuantities() {
    QFETCH(double, qty);
    QFETCH(int, roundLength);
    QFETCH(QString, text);
    RoundLengthQty = qint16(roundLength);
    QCOMPARE(PlainQtyText(qty), text);
    QCOMPARE(FormatQty(qty, 3), text);
  }

  // The strict reader: text that is not wholly a quantity is refused with an exception, so "12.5
  // kg" never becomes 12.5. Spaces around a number are accepted.
  void parseQty_data() {
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("qty");
    QTest::addColumn<bool>("refused");
    QTest::newRow("catties and taels") << 5 << "3/8" << 3.5 << false;
    QTest::newRow("plain number") << 3 << " 12.5 " << 12.5 << false;
    QTest::newRow("negative number") << 3 << "-2" << -2.0 << false;
    QTest::newRow("number with a unit") << 3 << "12.5 kg" << 0.0 << true;
    QTest::newRow("digit grouping") << 3 << "1,200" << 0.0 << true;
    QTest::newRow("letters") << 3 << "abc" << 0.0 << true;
    QTest::newRow("unreadable catty text") << 5 << "abc" << 0.0 << true;
    QTest::newRow("second separator") << 5 << "1/2/3" << 0.0 << true;
    QTest::newRow("empty catty text") << 5 << "" << 0.0 << true;
  }
  void parseQty() {
    QFETCH(int, unit);
    QFETCH(QString, text);
    QFETCH(double, qty);
    QFETCH(bool, refused);
    if (refused) {
      QVERIFY_THROWS_EXCEPTION(DbError, ParseQty(qint16(unit), text));
      return;
    }
    QCOMPARE(ParseQty(qint16(unit), text), qty);
  }

  // The lenient reader: for a plain unit it returns the number the text begins with, even when it
  // reports the text invalid. The value alone therefore doesn't show that the text was good:
  // "1,200" gives 1 with a false flag. Unreadable catty text gives 0.
  void parseQtyByUnit_data() {
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("qty");
    QTest::addColumn<bool>("valid");
    QTest::newRow("number with a unit reads its number") << 3 << "12.5 kg" << 12.5 << false;
    QTest::newRow("letters after digits") << 3 << "12kg" << 12.0 << false;
    QTest::newRow("letters") << 3 << "abc" << 0.0 << false;
    QTest::newRow("empty") << 3 << "" << 0.0 << false;
    QTest::newRow("grouping stops the number") << 3 << "1,200" << 1.0 << false;
    QTest::newRow("signed decimal") << 3 << "-3.5" << -3.5 << true;
    QTest::newRow("catty text") << 5 << "12/8" << 12.5 << true;
    QTest::newRow("negative catty text") << 5 << "-0/8" << -0.5 << true;
    QTest::newRow("unreadable catty text") << 5 << "abc" << 0.0 << false;
  }
  void parseQtyByUnit() {
    QFETCH(int, unit);
    QFETCH(QString, text);
    QFETCH(double, qty);
    QFETCH(bool, valid);
    bool ok = !valid;
    QCOMPARE(modMain::ParseQtyByUnit(text, qint16(unit), &ok), qty);
    QCOMPARE(ok, valid);
    // The separate check has to agree with the flag, so callers may use either.
    QCOMPARE(modMain::IsValidQtyByUnit(text, qint16(unit)), valid);
  }

  void isValidQtyByUnit_data() {
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    // "12" is a good number, so only the unit can be the reason for refusal here and in the next
    // row.
    QTest::newRow("no unit") << 0 << "12" << false;
    QTest::newRow("negative unit") << -1 << "12" << false;
    QTest::newRow("number") << 3 << " 12 " << true;
    QTest::newRow("signed") << 3 << "+4" << true;
    QTest::newRow("decimal point only") << 3 << "." << false;
    // A point needs a digit on one side at least: "1." and ".5" pass, "." alone does not.
    QTest::newRow("trailing point") << 3 << "1." << true;
    QTest::newRow("leading point") << 3 << ".5" << true;
    QTest::newRow("grouping refused") << 3 << "1,200" << false;
    QTest::newRow("blank") << 3 << "  " << false;
    QTest::newRow("catty second separator") << 5 << "1/2/3" << false;
    QTest::newRow("catty empty") << 5 << "" << false;
    QTest::newRow("catty letters") << 5 << "abc" << false;
    QTest::newRow("catty text") << 5 << "12/8" << true;
    QTest::newRow("catty plain") << 5 << "12" << true;
  }
  void isValidQtyByUnit() {
    QFETCH(int, unit);
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(modMain::IsValidQtyByUnit(text, qint16(unit)), valid);
  }

  // The catty rows of the tables above rest on 5 being the catty unit.
  void cattyUnit() {
    QVERIFY(IsCattyTaelUnit(5));
    QVERIFY(!IsCattyTaelUnit(6));
    QVERIFY(!IsCattyTaelUnit(0));
  }
};

// No widgets are made here, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(tst_CattyTael)
#include "tst_CattyTael.moc"
