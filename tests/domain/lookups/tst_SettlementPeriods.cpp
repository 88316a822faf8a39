// Settlement periods by payment type and the default document date.
#include <QtTest>

#include "data/database/modConn.h"
#include "data/database/modDB.h"
#include "domain/lookups/SettlementPeriods.h"
#include "support/TestDb.h"

class tst_SettlementPeriods : public QObject {
  Q_OBJECT
private slots:
  void periods_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::newRow("week: Sunday") << 1 << "2026/03/15" << "2026/03/09" << "2026/03/15";
    QTest::newRow("week: Monday") << 1 << "2026/03/16" << "2026/03/16" << "2026/03/22";
    QTest::newRow("week across the year") << 1 << "2027/01/01" << "2026/12/28" << "2027/01/03";
    QTest::newRow("ten days: February's third") << 2 << "2026/02/25" << "2026/02/21" << "2026/02/28";
    QTest::newRow("ten days: the 31st") << 2 << "2026/01/31" << "2026/01/21" << "2026/01/31";
    QTest::newRow("ten days: the 11th") << 2 << "2026/01/11" << "2026/01/11" << "2026/01/20";
    QTest::newRow("ten days: the 10th") << 2 << "2026/01/10" << "2026/01/01" << "2026/01/10";
    QTest::newRow("half month: leap February") << 3 << "2024/02/20" << "2024/02/16" << "2024/02/29";
    QTest::newRow("half month: the 15th") << 3 << "2026/04/15" << "2026/04/01" << "2026/04/15";
    QTest::newRow("half month: common February") << 3 << "2026/02/16" << "2026/02/16" << "2026/02/28";
    QTest::newRow("month: December") << 4 << "2026/12/31" << "2026/12/01" << "2026/12/31";
    QTest::newRow("month: leap February") << 4 << "2000/02/10" << "2000/02/01" << "2000/02/29";
    QTest::newRow("no type: the day") << 0 << "2026/05/07" << "2026/05/07" << "2026/05/07";
    QTest::newRow("dashes and no zeros") << 4 << "2026-5-7" << "2026/05/01" << "2026/05/31";
    QTest::newRow("month 13") << 4 << "2026/13/01" << "" << "";
    QTest::newRow("30 February") << 1 << "2026/02/30" << "" << "";
    QTest::newRow("not a date") << 2 << "abc" << "" << "";
  }
  void periods() {
    QFETCH(int, type);
    QFETCH(QString, date);
    QFETCH(QString, first);
    QFETCH(QString, last);
    const QString start = modSystem_ZORIV::GetPeriodStartDate(qint16(type), date);
    QCOMPARE(start, first);
    QCOMPARE(modSystem_ZORIV::GetPeriodEndDate(qint16(type), start.isEmpty() ? date : start), last);
  }

  void defaultOrderDate_data() { TestDb::addEngineRows(); }
  void defaultOrderDate() {
    USE_FRESH_DB();
    const QDate server = modDB::GetServerTime().date();
    QCOMPARE(modMain::GetDefaultOrderDate(10), server.addDays(1).toString("yyyy/MM/dd"));
    modConn::Reset();
  }
};

QTEST_GUILESS_MAIN(tst_SettlementPeriods)
#include "tst_SettlementPeriods.moc"
