// The product's unit-change and deletion rules against documents of every kind.
#include <QtTest>

#include "base/errors/DbError.h"
#include "data/database/modConn.h"
#include "domain/masterdata/partners/ProductRules.h"
#include "support/TestDb.h"

namespace {

// Extra units: 10 and 12, 13 of the firm's own; 11 numbered as a custom unit but flagged as weighed.
const QStringList kUnits = {
    "INSERT INTO BC_MeasurementUnit (MeasurementUnitID, MeasurementUnitName, SystemWeightUnit) VALUES "
    "(10, '箱', 0), (11, '大秤', 1), (12, '籃', 0), (13, '袋', 0)",
};

struct Kind {
  const char* head;
  const char* line;
};
// By the letter of a document number in the fixture texts.
Kind kindOf(QChar letter) {
  switch (letter.unicode()) {
    case 'A': return {"OR_HeadCustomerQuote", "OR_DetailCustomerQuote"};
    case 'G': return {"OR_HeadCustomerOrder", "OR_DetailCustomerOrder"};
    case 'K': return {"OR_HeadInStock", "OR_DetailInStock"};
    case 'Q': return {"OR_HeadOutOrder", "OR_DetailOutOrder"};
    default: return {"OR_HeadStockTaking", "OR_DetailStockTaking"};
  }
}

// "G1:0:12" is customer order G1, nullified, with one line of P001 in unit 12.
QStringList documentRows(const QStringList& docs) {
  QStringList sql;
  for (const QString& d : docs) {
    const QStringList f = d.split(':');
    const Kind k = kindOf(f[0][0]);
    sql << QStringLiteral("INSERT INTO %1 (OrderID, OrderDate, Active) VALUES ('%2', '2026-03-02', %3)")
               .arg(k.head, f[0], f[1])
        << QStringLiteral("INSERT INTO %1 (OrderID, ItemNo, ProductID, MeasurementUnitID) VALUES ('%2', 1, 'P001', %3)")
               .arg(k.line, f[0], f[2]);
  }
  return sql;
}

}  // namespace

class tst_ProductRules : public QObject {
  Q_OBJECT

private slots:
  void cleanup() { modConn::Reset(); }

  // Documents of P001, the unit chosen for it, and what each rule finds ("" passes).
  void rules_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QStringList>("docs");
    QTest::addColumn<int>("newUnit");
    QTest::addColumn<QString>("unitChangeFinds");
    QTest::addColumn<QString>("deletionFinds");
    struct Case {
      const char* name;
      QStringList docs;
      int newUnit;
      const char* unitChange;
      const char* deletion;
    };
    const QList<Case> cases = {
        {"no documents", {}, 12, "", ""},
        {"quotations only", {"A1:1:12"}, 5, "", ""},
        {"nullified documents only", {"G1:0:12", "K1:0:10"}, 5, "", "客戶訂購單 G1"},
        {"custom to another custom", {"K1:1:12"}, 13, "入庫單 K1", "入庫單 K1"},
        {"same custom unit", {"Q1:1:12", "X1:1:12"}, 12, "", "送貨單 Q1"},
        {"catty to kilogram", {"Q1:1:5"}, 1, "", "送貨單 Q1"},
        {"weight with a custom line", {"X1:1:10"}, 5, "盤點單 X1", "盤點單 X1"},
        {"unit above 9 is custom whatever its flag", {"G1:1:5"}, 11, "客戶訂購單 G1", "客戶訂購單 G1"},
        {"first kind in order wins", {"X1:1:12", "Q1:1:12", "K1:1:12", "G1:1:12"}, 13, "客戶訂購單 G1",
         "客戶訂購單 G1"},
        {"line unit without its row is not custom", {"K1:1:77"}, 5, "", "入庫單 K1"},
        {"weight lines to a custom unit", {"K1:1:5"}, 10, "入庫單 K1", "入庫單 K1"},
    };
    for (const QString& engine : TestDb::engines())
      for (const Case& c : cases)
        QTest::newRow(qPrintable(engine + ": " + c.name))
            << engine << c.docs << c.newUnit << QString::fromUtf8(c.unitChange) << QString::fromUtf8(c.deletion);
  }
  void rules() {
    USE_FRESH_DB();
    QFETCH(QStringList, docs);
    QFETCH(int, newUnit);
    QFETCH(QString, unitChangeFinds);
    QFETCH(QString, deletionFinds);
    QVERIFY(TestDb::execAll(kUnits + documentRows(docs)));
    // Another product's documents never count.
    QVERIFY(TestDb::execAll({"INSERT INTO OR_HeadCustomerOrder (OrderID, OrderDate, Active) VALUES ('G9', '2026-03-02', 1)",
                             "INSERT INTO OR_DetailCustomerOrder (OrderID, ItemNo, ProductID, MeasurementUnitID) "
                             "VALUES ('G9', 1, 'P002', 10)"}));

    const auto found = [](const std::optional<ProductRules::Refusal>& r) {
      return r ? r->documentName + ' ' + r->orderID : QString();
    };
    QCOMPARE(found(ProductRules::CheckUnitChange("P001", newUnit)), unitChangeFinds);
    QCOMPARE(found(ProductRules::CheckDeletion("P001", "高麗菜")), deletionFinds);
  }

  void messages_data() { TestDb::addEngineRows(); }
  void messages() {
    USE_FRESH_DB();
    QVERIFY(TestDb::execAll(kUnits + documentRows({"K1:1:12"})));
    auto r = ProductRules::CheckUnitChange("P001", 5);
    QVERIFY(r);
    QCOMPARE(r->message, QStringLiteral("修改「預設計量單位」時違背系統規則\r\n\r\n已有單據紀錄的情況下\r\n"
                                        "不允許「計量單位」由自訂計量單位變更為秤重單位\r\n\r\n"
                                        "單據名稱：入庫單\r\n單據代碼：K1"));
    r = ProductRules::CheckUnitChange("P001", 13);
    QVERIFY(r);
    QVERIFY(r->message.contains(QStringLiteral("\r\n不允許「計量單位」由其它任一種相異單位變更至此自訂計量單位\r\n\r\n")));
    r = ProductRules::CheckDeletion("P001", "高麗菜");
    QVERIFY(r);
    QCOMPARE(r->message, QStringLiteral("單據紀錄已有此貨品紀錄，不允許刪除\r\n\r\n單據名稱：入庫單\r\n單據代碼：K1\r\n產品名稱：高麗菜"));
    // No product shown: refused before any statement.
    r = ProductRules::CheckDeletion("", "");
    QVERIFY(r);
    QCOMPARE(r->message, QStringLiteral("「產品名稱」不允許空白，請重新載入資料"));
    QVERIFY(r->orderID.isEmpty());
  }

  // A statement that fails reaches the caller, which reports it and refuses.
  void failureThrows_data() { TestDb::addEngineRows(); }
  void failureThrows() {
    USE_FRESH_DB();
    QVERIFY(TestDb::exec("ALTER TABLE OR_DetailInStock RENAME TO OR_DetailInStockGone"));
    QVERIFY_THROWS_EXCEPTION(DbError, ProductRules::CheckDeletion("P001", "高麗菜"));
  }
};

QTEST_GUILESS_MAIN(tst_ProductRules)
#include "tst_ProductRules.moc"
