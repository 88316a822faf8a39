// Lookups of names, units, payment types, company titles, prices, stock and product codes.
#include <QtTest>

#include "base/run/RunState.h"
#include "data/database/modConn.h"
#include "domain/lookups/DomainLookups.h"
#include "support/TestDb.h"
#include "support/TestSeam.h"

namespace {
// Asks the lookups about a few fixed rows and compares values, names and the answers for missing
// data. Each case starts with a fresh database, then prepare() inserts these rows and sets the
// global settings the lookups read. C001 has its fields filled and C002 has them NULL, so the pair
// shows a found value against an absent one. The unit and company rows name no ID: the cases count
// on the fresh database numbering them 10 and 1.
const QStringList kFixture = {
    "INSERT INTO BC_MeasurementUnit (MeasurementUnitName, SystemWeightUnit) VALUES ('箱', 0)",
    "INSERT INTO BF_SelfCompanyTitle (CompanyName, PhoneTel, AddressCompany) VALUES ('好菜行', '02-1234', NULL)",
    "INSERT INTO BF_Supplier (SupplierID, SupplierName, PaymentTypeID, MeasurementUnitID) VALUES ('S001', '北農', 2, 2)",
    "INSERT INTO BF_Customer (CustomerID, CustomerName, PaymentTypeID, MeasurementUnitID, SelfCompanyTitleID) "
    "VALUES ('C001', '大華餐廳', 4, 2, 1), ('C002', '小吃店', NULL, NULL, NULL)",
    "INSERT INTO BF_Product (ProductID, ProductName, SupplierID, MeasurementUnitID, Price) VALUES "
    "('P001', '高麗菜', 'S001', 5, 30), ('P002', '紙箱裝梨', 'S001', 10, NULL)",
    "INSERT INTO BF_User (IdUser, NameUser) VALUES ('ANN', '安')",
};
}  // namespace

class tst_DomainLookups : public QObject {
  Q_OBJECT

  // The fixture's rows and the code lengths the lookups check by. Callers QVERIFY it: a case
  // whose rows could not be made stops there, with the engine's words.
  [[nodiscard]] bool prepare() {
    QString error;
    if (!TestDb::execAll(kFixture, &error)) {
      qWarning("the fixture's rows were not made: %s", qPrintable(error));
      return false;
    }
    // With length 4, C01 is turned away for its length, while P999 passes that check and is looked
    // for in the table.
    modSystem_ZORIV::FixedLengthCustomerID = modSystem_ZORIV::FixedLengthSupplierID =
        modSystem_ZORIV::FixedLengthProductID = 4;
    // The unit a stock quantity is given in when the caller passes -1.
    modSystem_ZORIV::DefaultUnitID = 5;
    modSystem_ZORIV::UnitSeparateString = "/";
    modSystem_ZORIV::RoundLengthQty = 2;
    return true;
  }

private slots:
  void cleanup() { modConn::Reset(); }

  void names_data() { TestDb::addEngineRows(); }
  void names() {
    USE_FRESH_DB();
    QVERIFY(prepare());
    using namespace modDB_ZORIV;
    QCOMPARE(GetSupplierName("S001"), QStringLiteral("北農"));
    QCOMPARE(GetCustomerName("C001"), QStringLiteral("大華餐廳"));
    QCOMPARE(GetCustomerName("C01"), QString());  // wrong length: no query, no name
    QCOMPARE(GetProductName("P001"), QStringLiteral("高麗菜"));
    QCOMPARE(GetUserNameByID("ANN"), QStringLiteral("安"));
    QVERIFY(IsExistCustomer("C001"));
    QVERIFY(!IsExistCustomer("c001"));  // compared as stored text
    QCOMPARE(GetProductPrice("P001"), 30.0);
    // P002 has a NULL price and P009 has no row; both give 0, so only a code of the wrong length
    // is told apart, by -1.
    QCOMPARE(GetProductPrice("P002"), 0.0);
    QCOMPARE(GetProductPrice("P009"), 0.0);
    QCOMPARE(GetProductPrice("P1"), -1.0);
    QCOMPARE(GetSelfCompanyName(TargetCustomer, "C001"), QStringLiteral("好菜行"));
    QCOMPARE(GetSelfCompanyName(TargetCustomer, "C002"), QString());
    QVERIFY(IsWeightUnit(5));
    QVERIFY(!IsWeightUnit(10));
    // A unit that does not exist counts as no weight unit, just like one stored with
    // SystemWeightUnit 0.
    QVERIFY(!IsWeightUnit(99));
    QVERIFY(!IsValidUnitID(0));
  }

  void units_data() { TestDb::addEngineRows(); }
  void units() {
    USE_FRESH_DB();
    QVERIFY(prepare());
    using namespace modDB_ZORIV;
    QString name;
    QCOMPARE(int(GetPartnerUnit(TargetSupplier, "S001", &name)), 2);
    QCOMPARE(name, QStringLiteral("公斤"));
    // C002 has no unit: the answer is 0, and the name left from the call before must be cleared.
    QCOMPARE(int(GetPartnerUnit(TargetCustomer, "C002", &name)), 0);
    QCOMPARE(name, QString());
    // A product weighed in catties is sold in the customer's weight unit.
    QCOMPARE(int(GetProductUnit("P001", TargetCustomer, "C001", &name)), 2);
    QCOMPARE(name, QStringLiteral("公斤"));
    // A unit of the firm's own stays the product's.
    QCOMPARE(int(GetProductUnit("P002", TargetCustomer, "C001", &name)), 10);
    QCOMPARE(name, QStringLiteral("箱"));
    // An unknown customer: -1, with the product's unit name.
    QCOMPARE(int(GetProductUnit("P001", TargetCustomer, "C999", &name)), -1);
    QCOMPARE(name, QStringLiteral("台斤"));
    // An unknown product also gives -1; the empty name tells it from an unknown customer.
    QCOMPARE(int(GetProductUnit("P999", TargetCustomer, "C001", &name)), -1);
    QCOMPARE(name, QString());
  }

  void partners_data() { TestDb::addEngineRows(); }
  void partners() {
    USE_FRESH_DB();
    QVERIFY(prepare());
    using namespace modDB_ZORIV;
    QString type;
    QCOMPARE(int(GetPartnerPaymentType(TargetSupplier, "S001", &type)), 2);
    QCOMPARE(type, QStringLiteral("旬結"));
    // A NULL payment type gives -1, unlike a NULL unit, which gives 0.
    QCOMPARE(int(GetPartnerPaymentType(TargetCustomer, "C002", &type)), -1);
    // The x values show what is written: the company's NULL address must replace its x with empty
    // text.
    QString company = "x", phone = "x", address = "x";
    GetSelfCompany(TargetCustomer, "C001", &company, &phone, &address);
    QCOMPARE(company, QStringLiteral("好菜行"));
    QCOMPARE(phone, QStringLiteral("02-1234"));
    QCOMPARE(address, QString());
    // C002 has no company title, and then the caller's text is left as it was.
    company = "kept";
    GetSelfCompany(TargetCustomer, "C002", &company, &phone, &address);
    QCOMPARE(company, QStringLiteral("kept"));
    // The lookups must have closed each connection they opened.
    QCOMPARE(modConn::OpenDepth(), 0);
  }

  void stock_data() { TestDb::addEngineRows(); }
  void stock() {
    USE_FRESH_DB();
    QVERIFY(prepare());
    // A stocktaking of 2.5 in unit 5 is the only stock document here, so it alone makes up the
    // quantity.
    QVERIFY(TestDb::execAll({
        "INSERT INTO OR_HeadStockTaking (OrderID, StockRoomID, OrderDate, Active) VALUES ('X26ZZZZ03001', 'ZZZZ', '2026-03-01', 1)",
        "INSERT INTO OR_DetailStockTaking (OrderID, ItemNo, ProductID, MeasurementUnitID, STQty, ItemActive) "
        "VALUES ('X26ZZZZ03001', 1, 'P001', 5, 2.5, 1)",
    }));
    using namespace modDB_ZORIV;
    // 2.5 catties are 2 whole and 0.5 x 16 = 8 sixteenths, joined by the separator set in
    // prepare().
    QCOMPARE(GetProductStockQty("P001", -1), QStringLiteral("2/8"));  // the default unit: catties
    QCOMPARE(GetProductStockQty("P001", 5), QStringLiteral("2/8"));
    // A catty is 600 grams, so 2.5 x 600 = 1500, shown as a plain number without a separator.
    QCOMPARE(GetProductStockQty("P001", 3), QStringLiteral("1500"));  // in grams
    QCOMPARE(GetProductStockQty("P01", 5), QString());
  }

  void productIDProblem_data() { TestDb::addEngineRows(); }
  void productIDProblem() {
    USE_FRESH_DB();
    QVERIFY(prepare());
    // Made before the first lookup, so that a message from any of them would be recorded.
    TestSeam seam;
    QVERIFY(modDB_ZORIV::CheckProductID("P001"));
    QCOMPARE(modDB_ZORIV::ProductIDProblem("P001"), QString());
    QVERIFY(!modDB_ZORIV::CheckProductID("P01"));
    QCOMPARE(modDB_ZORIV::ProductIDProblem("P01"),
             QStringLiteral("您輸入的「產品代碼：P01」長度不正確\r\n\r\n系統限制的產品代碼長度固定為 4 碼"));
    // Four characters pass the length check, so this one fails in the database search, where case
    // matters, and gets the other text.
    QVERIFY(!modDB_ZORIV::CheckProductID("p001"));
    QCOMPARE(modDB_ZORIV::ProductIDProblem("p001"), QStringLiteral("資料庫中找不到此「產品代碼： p001 」"));
    QVERIFY(seam.messages.isEmpty());  // a lookup never talks to the user
  }
};

QTEST_GUILESS_MAIN(tst_DomainLookups)
#include "tst_DomainLookups.moc"
