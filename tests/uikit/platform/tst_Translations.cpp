// The platform's standard dialogs speak Traditional Chinese once the program's start-up has
// installed the translations.
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include "uikit/platform/Translations.h"

// Installs the translations once, before the other slots run, then builds real widgets and
// compares the texts they show with Traditional Chinese ones. Both tests depend on that first
// step: Qt Test skips them when initTestCase fails.
class tst_Translations : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { QVERIFY(Translations::Install(QCoreApplication::instance())); }

  void standardButtons_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("OK") << int(QDialogButtonBox::Ok) << QStringLiteral("確定");
    QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << QStringLiteral("取消");
  }
  void standardButtons() {
    QFETCH(int, button);
    QFETCH(QString, text);
    QMessageBox box(QMessageBox::Question, "t", "m", QMessageBox::Ok | QMessageBox::Cancel);
    // The button text may hold an & marking its shortcut key, so it is taken out before the
    // comparison.
    QCOMPARE(box.button(QMessageBox::StandardButton(button))->text().remove('&'), text);
  }

  void calendarNames() {
    QCalendarWidget c;
    QCOMPARE(c.locale().language(), QLocale::Chinese);
    QCOMPARE(c.locale().standaloneMonthName(1), QStringLiteral("1月"));
    // Qt counts weekdays from Monday as 1.
    QCOMPARE(c.locale().dayName(1, QLocale::ShortFormat), QStringLiteral("週一"));
  }
};

QTEST_MAIN(tst_Translations)
#include "tst_Translations.moc"
