// The database a new catalog is made with, on each engine: the columns the program reads,
// seed rows and defaults, the keys that stop doubled documents, dates, the views' counting
// and units, and the functions GetFinalQty, GetFinalQtyRoundUp, FORMAT and GETDATE, which
// must give exactly the text the program's own writer gives.
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTemporaryDir>
#include <QSqlRecord>
#include <QtTest>
#include <atomic>
#include <cmath>
#include <ctime>
#include <cstring>

#include "base/errors/DbError.h"
#include "data/database/DbSchema.h"
#include "data/database/Dialect.h"
#include "data/database/SqliteFunctions.h"
#include "values/numbers/NumberFormat.h"
#include "data/database/modConn.h"
#include "data/database/modDB.h"
#include "values/numbers/CattyTael.h"
#include "base/run/RunState.h"
#include "support/LockWatch.h"
#include "support/TestDb.h"
#include "support/TestSeam.h"

namespace {

// The first row of a statement on the shared connection; empty when there is none.
QVariantList firstRow(const QString& sql, const modConn::Params& params = {}) {
  modConn::Guard guard;
  if (!modConn::OpenConnection()) return {};
  // Run hands back a reference to a query this helper doesn't own. The values are therefore copied
  // into row before finish() is called, because a finished query no longer answers value().
  QSqlQuery& q = modConn::Run(sql, params);
  QVariantList row;
  if (q.next())
    for (int i = 0; i < q.record().count(); ++i) row << q.value(i);
  // Ends the statement once its first row is taken. A SELECT that is left half read keeps its
  // cursor open, and on SQLite an open reader can hold up a later write or commit.
  q.finish();
  return row;
}

// QList::value(0) gives an invalid QVariant when there is no row or no connection. Its isNull() is
// true, so a missing row and a stored Null look the same to the callers that test for Null.
QVariant scalar(const QString& sql, const modConn::Params& params = {}) { return firstRow(sql, params).value(0); }

// Null and a missing row both read as 0.0 here, so the tests where Null matters call scalar() and
// isNull() instead. QCOMPARE on doubles matches 0.0 only with an exact zero, which suits the whole
// counts this mostly reads; computed values go through near().
double number(const QString& sql, const modConn::Params& params = {}) { return scalar(sql, params).toDouble(); }

// Answers true only for a DbError; another exception passes through. A statement that succeeds has
// really run, so !fails(insert) also stores its row, and noDoubledDocuments depends on that
// effect.
bool fails(const QString& sql, const modConn::Params& params = {}) {
  modConn::Guard guard;  // the failed statement leaves nothing open behind it
  try {
    modConn::ExecuteSQL(sql, params);
  } catch (const DbError&) {
    return true;
  }
  return false;
}

// For statements that must succeed. A DbError is not caught here, so a broken setup step stops the
// test instead of letting the later checks run on missing rows.
void exec(const QString& sql, const modConn::Params& params = {}) { modConn::ExecuteSQL(sql, params); }

// Writes the two settings in both places they are read from: the tables, for the SQL function, and
// the modSystem_ZORIV globals, for the program's own writer. If only one side changed, finalQty
// would compare two texts made under different settings. A Null separator is stored as Null in the
// table and becomes an empty string in the global.
void setQtySettings(int roundLength, const QVariant& separator) {
  exec("UPDATE SS_SystemSetting SET RoundLengthQty = ? WHERE ID = 1", {roundLength});
  exec("UPDATE BC_MeasurementUnit SET UnitSeparateString = ? WHERE MeasurementUnitID = 5", {separator});
  modSystem_ZORIV::RoundLengthQty = qint16(roundLength);
  modSystem_ZORIV::UnitSeparateString = separator.toString();
}

// The tolerance is 1e-9 absolute while b is at most 1 in size and relative above that: comparing
// with 0.6 allows 1e-9, comparing with 120 allows 1.2e-7. Factors such as 1/0.6 have no exact
// decimal or binary form, so products with them can't be compared for equality.
bool near(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b)); }

}  // namespace

// QtTest runs each slot once for every row that the slot with the same name plus _data adds. Where
// the tests run on several engines, the rows carry an "engine" column. USE_FRESH_DB declares a
// variable of that name, as its use in formatNumbersShortWay shows, so a method that uses the
// macro must not QFETCH the engine again.
class tst_Schema : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    // A zone away from UTC on both the program's side and the server session, so that a
    // clock in UTC cannot pass for the firm's local time.
    qputenv("TZ", "Asia/Taipei");
    // PGTZ is read by PostgreSQL's client library when it connects, so it has to be set before the
    // first connection. initTestCase runs ahead of every test, which ensures that.
    qputenv("PGTZ", "Asia/Taipei");
    // Makes the C library read TZ again. Without it, local time conversions in this process could
    // go on using the zone that was in force at start.
    tzset();
  }
  // QtTest calls this after every data row, including one that failed. A failed check returns from
  // the test at once and skips a closing CloseConnection or RollbackTrans, so the tidying can't be
  // left to the test bodies.
  void cleanup() { modConn::Reset(); }

  // Every table and view answers the columns that the program's statements read.
  void columns_data() { TestDb::addEngineRows(); }
  void columns() {
    USE_FRESH_DB();
    // Each pair is a table or view and the column list to select from it. The names must be
    // spelled exactly as the schema and the program's statements spell them, FinallPrice and
    // V_CustomerOrderInSuppier included. When a statement of the program starts to read another
    // column, this is the list to extend.
    const QList<QPair<QString, QString>> objects = {
        {"SS_SystemSetting", "ID, RoundLengthQty, RoundLengthAmount, FixedLengthCustomerID, FixedLengthProductID, "
                             "FixedLengthSupplierID"},
        {"BC_MeasurementUnit", "MeasurementUnitID, MeasurementUnitName, SystemWeightUnit, SystemDefaultUnit, "
                               "UnitSeparateString, SortOrder, RoundLength, InActive, Note"},
        {"SC_PaymentType", "PaymentTypeID, PaymentTypeName, SortOrder"},
        {"SC_MeasurementUnitTransform", "FromUnitID, ToUnitID, TransformFactor"},
        {"BC_ProductCategory", "ProductCategoryID, ProductCategoryName, Note, SortOrder, InActive"},
        {"BC_OrderItemNote", "OrderItemNoteID, OrderItemNote, SortOrder, InActiveInStock, InActiveOutOrder"},
        {"BF_User", "IdUser, NameUser, PWD, Note, IdUserAddNew, IdUserModifyFirst, TimeModifyFirst, "
                    "IdUserModifyLast, TimeModifyLast"},
        {"SM_UserFormPermissionTree", "IdUser, NodeKey, Checked"},
        {"BF_SelfCompanyTitle", "SelfCompanyID, CompanyName, CompanyVAT, PhoneTel, PhoneFax, AddressCompany, Note, "
                                "SystemDefault, InActive, IdUserAddNew, IdUserModifyFirst, TimeModifyFirst, "
                                "IdUserModifyLast, TimeModifyLast"},
        {"BF_Supplier", "SupplierID, SupplierName, SupplierNameShort, CompanyVAT, NameCEO, NameContact, "
                        "PhoneMobileCEO, PhoneMobileContact, Phone1, Phone2, PhoneFax, AddressCompany, "
                        "AddressContact, PaymentTypeID, MeasurementUnitID, SelfCompanyTitleID, Note, IdUserAddNew, "
                        "IdUserModifyFirst, TimeModifyFirst, IdUserModifyLast, TimeModifyLast"},
        {"BF_Customer", "CustomerID, CustomerName, CustomerNameShort, CompanyVAT, InvoiceTitle, NameCEO, NameContact, "
                        "PhoneMobileCEO, PhoneMobileContact, Phone1, Phone2, PhoneFax, AddressCompany, "
                        "AddressContact, PaymentTypeID, MeasurementUnitID, SelfCompanyTitleID, SortOrder, InActive, "
                        "Note, IdUserAddNew, IdUserModifyFirst, TimeModifyFirst, IdUserModifyLast, TimeModifyLast"},
        {"BF_Product", "ProductID, ProductName, SupplierID, ProductCategoryID, MeasurementUnitID, Price, Cost, "
                       "IsLoadDefaultItem, SortOrder, IsPrintBarCode, InActive, Note, IdUserModifyFirst, "
                       "TimeModifyFirst, IdUserModifyLast, TimeModifyLast"},
        {"OR_HeadCustomerQuote", "OrderID, CustomerID, OrderDate, Note, Active, IdUserAddNew, IdUserModifyFirst, "
                                 "TimeModifyFirst, IdUserModifyLast, TimeModifyLast, IdUserNullify, TimeNullify"},
        {"OR_DetailCustomerQuote", "OrderID, ItemNo, ProductID, MeasurementUnitID, Price"},
        {"OR_HeadCustomerOrder", "OrderID, OrderDate, CustomerID, Active, Note, IdUserAddNew, IdUserModifyFirst, "
                                 "TimeModifyFirst, IdUserModifyLast, TimeModifyLast, IdUserNullify, TimeNullify, "
                                 "IsCompleteOutOrder, OutOrderID"},
        {"OR_DetailCustomerOrder", "OrderID, ItemNo, ProductID, MeasurementUnitID, Qty, ColumnIndex, RowIndex, "
                                   "ItemActive"},
        {"OR_HeadOutOrder", "OrderID, OrderDate, CustomerID, CustomerOrderID, Active, Note, IdUserAddNew, "
                            "IdUserModifyFirst, TimeModifyFirst, IdUserModifyLast, TimeModifyLast, IdUserNullify, "
                            "TimeNullify"},
        {"OR_DetailOutOrder", "OrderID, ItemNo, ProductID, MeasurementUnitID, Price, Qty, CurrentOrdQty, "
                              "OrderItemNoteID"},
        {"OR_HeadInStock", "OrderID, OrderDate, SupplierID, Active, Note, IdUserAddNew, IdUserModifyFirst, "
                           "TimeModifyFirst, IdUserModifyLast, TimeModifyLast, IdUserNullify, TimeNullify"},
        {"OR_DetailInStock", "OrderID, ItemNo, ProductID, MeasurementUnitID, Cost, Qty, CurrentStockQty, "
                             "CurrentOrdQty, OrderItemNoteID"},
        {"OR_HeadStockTaking", "OrderID, StockRoomID, OrderDate, Note, Active, IdUserAddNew, IdUserModifyFirst, "
                               "TimeModifyFirst, IdUserModifyLast, TimeModifyLast, IdUserNullify, TimeNullify"},
        {"OR_DetailStockTaking", "OrderID, ItemNo, ProductID, MeasurementUnitID, STQty, ItemActive, ItemNote"},
        {"VSM_ProductStock", "ProductID, ProductName, StockQty, FinalMeasurementUnitID, FinalMeasurementUnitName, "
                             "FinalCost, FinalPrice, InQty, OutQty, STQty, SupplierID, ProductCategoryID"},
        {"V_MeasurementUnitFromSystemDefault", "FromUnitID, ToUnitID, TransformFactor"},
        {"V_ProductCostInSupplier", "ProductID, FinalCost"},
        {"V_ProductPriceInSystemDefaultUnit", "ProductID, FinallPrice"},
        {"V_CustomerOrderInSupplierPrdtGroup", "SupplierID, ProductID, ProductName, FinalMeasurementUnitID, "
                                               "FinalMeasurementUnitName, OrdQty"},
        {"V_CustomerOrderInSuppier", "OrderID, OrderDate, CustomerID, CustomerName, ProductID, ProductName, "
                                     "MeasurementUnitID, MeasurementUnitName, Qty, SupplierID, SupplierName, "
                                     "FinalMeasurementUnitID, FinalMeasurementUnitName, FinalQty"},
        {"V_CustomerOrderInCustomer", "CustomerID, OrderID"},
        {"VOR_CustomerQuote", "OrderID, ProductID, ProductName, MeasurementUnitName, Price"},
        {"VOR_CustomerOrder", "OrderID, ProductID, ProductName, MeasurementUnitName, Qty, MeasurementUnitID"},
        {"VOR_OutOrder", "OrderID, ProductName, MeasurementUnitName, Qty, MeasurementUnitID, Price, Amount, "
                         "OrderItemNote"},
        {"VOR_InStock", "OrderID, ProductID, ProductName, MeasurementUnitName, Qty, MeasurementUnitID, Cost, Amount, "
                        "OrderItemNote"},
    };
    // The engine has to resolve every name before it can run the statement, while WHERE 1 = 0
    // keeps any row from coming back. A missing column therefore fails even though most tables are
    // empty. The object's name is the failure message, so the log shows which entry broke.
    for (const auto& [object, columnList] : objects)
      QVERIFY2(!fails(QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 0").arg(columnList, object)), qPrintable(object));
    // The print commands that read these views are run as they are by tst_DocumentPrint.
  }

  void seedRows_data() { TestDb::addEngineRows(); }
  void seedRows() {
    USE_FRESH_DB();
    // firstRow gives an empty list when there is no row, so a size of 6 shows both that the
    // settings row exists and that all six columns were answered.
    QCOMPARE(firstRow("SELECT ID, RoundLengthQty, RoundLengthAmount, FixedLengthCustomerID, FixedLengthProductID, "
                      "FixedLengthSupplierID FROM SS_SystemSetting")
                 .size(),
             6);
    QCOMPARE(number("SELECT COUNT(*) FROM SS_SystemSetting WHERE ID = 1"), 1.0);
    // The system weight units 1 to 9, the catty (5) the default and holding the separator.
    QCOMPARE(number("SELECT COUNT(*) FROM BC_MeasurementUnit WHERE SystemWeightUnit = 1 AND MeasurementUnitID "
                    "BETWEEN 1 AND 9"),
             9.0);
    // Compared as a whole list, in the order of the SELECT. The flag may arrive as a wider integer
    // than the literal 1, and QVariant compares the two by value.
    QCOMPARE(firstRow("SELECT MeasurementUnitName, SystemDefaultUnit, UnitSeparateString FROM BC_MeasurementUnit "
                      "WHERE MeasurementUnitID = 5"),
             (QVariantList{QStringLiteral("台斤"), 1, QStringLiteral("/")}));
    QCOMPARE(number("SELECT COUNT(*) FROM BC_MeasurementUnit WHERE SystemDefaultUnit = 1"), 1.0);
    QCOMPARE(number("SELECT COUNT(*) FROM BC_MeasurementUnit WHERE InActive = 0"), 9.0);
    // The four settlement kinds, in their list order.
    QCOMPARE(number("SELECT COUNT(*) FROM SC_PaymentType WHERE PaymentTypeID BETWEEN 1 AND 4"), 4.0);
    QCOMPARE(scalar("SELECT PaymentTypeID FROM SC_PaymentType ORDER BY SortOrder LIMIT 1").toInt(), 1);
    // Conversion factors: the catty to itself is 1; a catty is 0.6 kg and 16 taels.
    QCOMPARE(number("SELECT TransformFactor FROM SC_MeasurementUnitTransform WHERE FromUnitID = 5 AND ToUnitID = 5"),
             1.0);
    QVERIFY(near(number("SELECT TransformFactor FROM SC_MeasurementUnitTransform WHERE FromUnitID = 5 AND "
                        "ToUnitID = 2"),
                 0.6));
    QVERIFY(near(number("SELECT TransformFactor FROM SC_MeasurementUnitTransform WHERE FromUnitID = 5 AND "
                        "ToUnitID = 6"),
                 16));
    // Nine weight units give 9 x 9 = 81 ordered pairs, each unit paired with itself included.
    QCOMPARE(number("SELECT COUNT(*) FROM SC_MeasurementUnitTransform"), 81.0);
    // Joins each factor with the one for the opposite direction and counts the pairs whose product
    // is not 1. Catty to kilogram is 0.6 and kilogram to catty 1.666..., and the rounding of the
    // second is why a difference of 1e-9 is let through. A pair without its opposite drops out of
    // the join, so only the count of 81 above would notice it.
    QCOMPARE(number("SELECT COUNT(*) FROM SC_MeasurementUnitTransform A INNER JOIN SC_MeasurementUnitTransform B "
                    "ON A.FromUnitID = B.ToUnitID AND A.ToUnitID = B.FromUnitID "
                    "WHERE ABS(A.TransformFactor * B.TransformFactor - 1) > 0.000000001"),
             0.0);
  }

  // Keys the server assigns and the defaults the program relies on.
  void keysAndDefaults_data() { TestDb::addEngineRows(); }
  void keysAndDefaults() {
    USE_FRESH_DB();
    QVERIFY(modConn::OpenConnection());
    const QVariant unit = modConn::InsertRow("BC_MeasurementUnit", {{"MeasurementUnitName", "箱"}, {"SortOrder", 100}},
                                             "MeasurementUnitID");
    // The seed rows hold the numbers 1 to 9, so a number the server assigns must start above them.
    // A counter that began at 1 would collide with the seeded units.
    QVERIFY(unit.toInt() >= 10);
    // None of these columns was given in the insert, so their defaults answer. SystemWeightUnit 0
    // matters to stock: as the views test shows, a product kept in such a unit is counted in that
    // unit and not converted to the default weight unit.
    QCOMPARE(firstRow("SELECT SystemWeightUnit, SystemDefaultUnit, InActive FROM BC_MeasurementUnit WHERE "
                      "MeasurementUnitID = ?",
                      {unit}),
             (QVariantList{0, 0, 0}));
    // This runs before any refused insert. On PostgreSQL an insert that fails can still use up a
    // number, and the step of exactly one checked below would then no longer hold.
    const QVariant second = modConn::InsertRow("BC_MeasurementUnit", {{"MeasurementUnitName", "籃"}}, "MeasurementUnitID");
    QCOMPARE(second.toInt(), unit.toInt() + 1);
    QVERIFY(modConn::InsertRow("BC_ProductCategory", {{"ProductCategoryName", "葉菜"}}, "ProductCategoryID").toInt() > 0);
    QVERIFY(modConn::InsertRow("BC_OrderItemNote", {{"OrderItemNote", "去頭"}}, "OrderItemNoteID").toInt() > 0);
    QVERIFY(modConn::InsertRow("BF_SelfCompanyTitle", {{"CompanyName", "青果行"}}, "SelfCompanyID").toInt() > 0);
    modConn::CloseConnection();
    // A unit name, a category, a note and a company title are each unique.
    QVERIFY(fails("INSERT INTO BC_MeasurementUnit (MeasurementUnitName) VALUES ('箱')"));
    QVERIFY(fails("INSERT INTO BC_ProductCategory (ProductCategoryName) VALUES ('葉菜')"));

    // An order's lines are active unless written otherwise; a new order is not delivered.
    exec("INSERT INTO OR_HeadCustomerOrder (OrderID, OrderDate, CustomerID, Active) VALUES ('G1', ?, 'C001', 1)",
         {QDate(2026, 3, 5)});
    // ItemActive is left out, so the column's default answers in the next check. The demand views
    // count active lines only; a default of 0 would make such lines vanish from the open demand.
    exec("INSERT INTO OR_DetailCustomerOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty) "
         "VALUES ('G1', 1, 'P001', 5, 3.5)");
    QCOMPARE(scalar("SELECT ItemActive FROM OR_DetailCustomerOrder WHERE OrderID = 'G1'").toInt(), 1);
    QCOMPARE(scalar("SELECT IsCompleteOutOrder FROM OR_HeadCustomerOrder WHERE OrderID = 'G1'").toInt(), 0);
    // The settings table holds the single row with ID 1. The settings are updated by WHERE ID = 1,
    // so a second row would be one that those updates never reach.
    QVERIFY(fails("INSERT INTO SS_SystemSetting (ID) VALUES (2)"));
  }

  // Several workstations save at once: a document number and a line are stored once only.
  void noDoubledDocuments_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("insert");
    const QStringList heads = {"OR_HeadCustomerQuote", "OR_HeadCustomerOrder", "OR_HeadOutOrder", "OR_HeadInStock",
                               "OR_HeadStockTaking"};
    const QStringList lines = {"OR_DetailCustomerQuote", "OR_DetailCustomerOrder", "OR_DetailOutOrder",
                               "OR_DetailInStock", "OR_DetailStockTaking"};
    // Twelve rows for each engine: five document heads, five document lines, a permission row and
    // a user. Every statement carries its complete key, so running it twice is enough to provoke
    // the clash.
    for (const QString& e : TestDb::engines()) {
      for (const QString& h : heads)
        QTest::newRow(qPrintable(e + ' ' + h)) << e << QStringLiteral("INSERT INTO %1 (OrderID, OrderDate) VALUES "
                                                                      "('A26C00103001', '2026-03-05')").arg(h);
      // The line is stored with no head and no product row behind it. It must go in the first
      // time, so the schema can't demand either of them through a foreign key.
      for (const QString& l : lines)
        QTest::newRow(qPrintable(e + ' ' + l)) << e << QStringLiteral("INSERT INTO %1 (OrderID, ItemNo, ProductID) "
                                                                      "VALUES ('A26C00103001', 1, 'P001')").arg(l);
      QTest::newRow(qPrintable(e + " permission row"))
          << e << QStringLiteral("INSERT INTO SM_UserFormPermissionTree (IdUser, NodeKey, Checked) VALUES ('U', 'K10000', 1)");
      QTest::newRow(qPrintable(e + " user"))
          << e << QStringLiteral("INSERT INTO BF_User (IdUser, NameUser) VALUES ('ADMIN', '管理')");
    }
  }
  void noDoubledDocuments() {
    QFETCH(QString, insert);
    USE_FRESH_DB();
    // The first run must succeed and leaves its row behind. Only then does the refusal in the next
    // check come from the key and not from some other error in the statement.
    QVERIFY(!fails(insert));
    QVERIFY(fails(insert));
  }

  // Two sessions, as two workstations: the number one of them stored refuses the other.
  void secondWorkstationRefused_data() { TestDb::addEngineRows(); }
  void secondWorkstationRefused() {
    USE_FRESH_DB();
    // Runs outside a transaction, so the number is committed before the other session tries it and
    // the refusal comes at once. The case where the first session has not yet committed is tested
    // by partnerNameSavedOnce.
    exec("INSERT INTO OR_HeadCustomerOrder (OrderID, OrderDate, CustomerID) VALUES ('G26C00103001', ?, 'C001')",
         {QDate(2026, 3, 5)});
    {
      // The two nested scopes make the query go first and then this handle, before removeDatabase
      // is called. Qt requires that order: removing a connection that a query or handle still
      // refers to gives a warning and leaves them unusable.
      QSqlDatabase other = modConn::OpenSeparate("other_workstation");
      {
        QSqlQuery q(other);
        QVERIFY(q.prepare("INSERT INTO OR_HeadCustomerOrder (OrderID, OrderDate, CustomerID) VALUES (?, ?, ?)"));
        q.addBindValue(QStringLiteral("G26C00103001"));
        q.addBindValue(QStringLiteral("2026-03-05"));
        q.addBindValue(QStringLiteral("C001"));
        QVERIFY(!q.exec());
      }
      other.close();
    }
    QSqlDatabase::removeDatabase("other_workstation");
    // Counted through the shared connection. The one row is the first workstation's, which shows
    // that the refused insert left nothing behind.
    QCOMPARE(number("SELECT COUNT(*) FROM OR_HeadCustomerOrder"), 1.0);
  }

  // A supplier or customer that products or documents name, a product that lines of orders,
  // receipts, deliveries or adjustments name, and a unit that products, partners or document
  // lines use, stays: the database refuses its deletion with a reason the error report shows.
  // Categories and notes stay deletable, and so does a product only quotations name.
  void masterRowsInUse_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QStringList>("uses");
    QTest::addColumn<QString>("remove");
    QTest::addColumn<QString>("reason");  // empty: deleted
    const QString supplier = "DELETE FROM BF_Supplier WHERE SupplierID = 'S001'";
    const QString customer = "DELETE FROM BF_Customer WHERE CustomerID = 'C001'";
    // Unit 10 is the first number above the seeded ones. masterRowsInUse stores it before each
    // case, so deleting it never touches a seed row.
    const QString unit = "DELETE FROM BC_MeasurementUnit WHERE MeasurementUnitID = 10";
    // These four texts must stay equal to the reasons the database raises on each engine. The test
    // searches the error for them, so a change of wording has to be made in the schema and here
    // together.
    const QString supplierInUse = "此供應廠商仍有產品或進貨單使用，不允許刪除";
    const QString customerInUse = "此客戶仍有單據使用，不允許刪除";
    const QString unitInUse = "此計量單位仍有產品、廠商、客戶或單據使用，不允許刪除";
    const QString product = "DELETE FROM BF_Product WHERE ProductID = 'P001'";
    const QString productRow = "INSERT INTO BF_Product (ProductID, ProductName, MeasurementUnitID) VALUES ('P001', '番茄', 5)";
    const QString productInUse = "此產品仍有單據使用，不允許刪除";
    // uses are the statements that make the row used, run in their order; remove is the deletion
    // to try. The cases come in contrasts: a nullified document or an inactive line still blocks a
    // deletion, while rows naming S002, C002 or P002 must not block S001, C001 or P001. A rule
    // that only asked whether any document exists would fail the second kind.
    const struct {
      const char* tag;
      QStringList uses;
      QString remove, reason;
    } cases[] = {
        {"supplier named by a product", {"INSERT INTO BF_Product (ProductID, SupplierID) VALUES ('P001', 'S001')"},
         supplier, supplierInUse},
        {"supplier named by a nullified goods receipt",
         {"INSERT INTO OR_HeadInStock (OrderID, OrderDate, SupplierID, Active) VALUES ('K1', '2026-03-05', 'S001', 0)"},
         supplier, supplierInUse},
        {"supplier another supplier's rows name",
         {"INSERT INTO BF_Product (ProductID, SupplierID) VALUES ('P001', 'S002')",
          "INSERT INTO OR_HeadInStock (OrderID, OrderDate, SupplierID) VALUES ('K1', '2026-03-05', 'S002')"},
         supplier, ""},
        {"customer named by a quotation",
         {"INSERT INTO OR_HeadCustomerQuote (OrderID, OrderDate, CustomerID) VALUES ('A1', '2026-03-05', 'C001')"},
         customer, customerInUse},
        {"customer named by a customer order",
         {"INSERT INTO OR_HeadCustomerOrder (OrderID, OrderDate, CustomerID) VALUES ('G1', '2026-03-05', 'C001')"},
         customer, customerInUse},
        {"customer named by a nullified delivery",
         {"INSERT INTO OR_HeadOutOrder (OrderID, OrderDate, CustomerID, Active) VALUES ('Q1', '2026-03-05', 'C001', 0)"},
         customer, customerInUse},
        {"customer another customer's documents name",
         {"INSERT INTO OR_HeadCustomerOrder (OrderID, OrderDate, CustomerID) VALUES ('G1', '2026-03-05', 'C002')"},
         customer, ""},
        {"unit of a product", {"INSERT INTO BF_Product (ProductID, MeasurementUnitID) VALUES ('P001', 10)"}, unit,
         unitInUse},
        {"unit of a supplier", {"UPDATE BF_Supplier SET MeasurementUnitID = 10"}, unit, unitInUse},
        {"unit of a customer", {"UPDATE BF_Customer SET MeasurementUnitID = 10"}, unit, unitInUse},
        {"unit of a quotation line",
         {"INSERT INTO OR_DetailCustomerQuote (OrderID, ItemNo, MeasurementUnitID) VALUES ('A1', 1, 10)"}, unit,
         unitInUse},
        {"unit of an order line",
         {"INSERT INTO OR_DetailCustomerOrder (OrderID, ItemNo, MeasurementUnitID) VALUES ('G1', 1, 10)"}, unit,
         unitInUse},
        {"unit of a delivery line",
         {"INSERT INTO OR_DetailOutOrder (OrderID, ItemNo, MeasurementUnitID) VALUES ('Q1', 1, 10)"}, unit, unitInUse},
        {"unit of a receipt line",
         {"INSERT INTO OR_DetailInStock (OrderID, ItemNo, MeasurementUnitID) VALUES ('K1', 1, 10)"}, unit, unitInUse},
        {"unit of an adjustment line",
         {"INSERT INTO OR_DetailStockTaking (OrderID, ItemNo, MeasurementUnitID) VALUES ('X1', 1, 10)"}, unit,
         unitInUse},
        {"unit nobody uses", {"INSERT INTO BF_Product (ProductID, MeasurementUnitID) VALUES ('P001', 5)"}, unit, ""},
        {"product of an order line",
         {productRow, "INSERT INTO OR_DetailCustomerOrder (OrderID, ItemNo, ProductID) VALUES ('G1', 1, 'P001')"},
         product, productInUse},
        {"product of a receipt line",
         {productRow, "INSERT INTO OR_DetailInStock (OrderID, ItemNo, ProductID) VALUES ('K1', 1, 'P001')"}, product,
         productInUse},
        {"product of a nullified delivery's line",
         {productRow,
          "INSERT INTO OR_HeadOutOrder (OrderID, OrderDate, CustomerID, Active) VALUES ('Q1', '2026-03-05', 'C001', 0)",
          "INSERT INTO OR_DetailOutOrder (OrderID, ItemNo, ProductID) VALUES ('Q1', 1, 'P001')"},
         product, productInUse},
        {"product of an inactive adjustment line",
         {productRow, "INSERT INTO OR_DetailStockTaking (OrderID, ItemNo, ProductID, ItemActive) VALUES ('X1', 1, 'P001', 0)"},
         product, productInUse},
        {"product only quoted",
         {productRow, "INSERT INTO OR_DetailCustomerQuote (OrderID, ItemNo, ProductID) VALUES ('A1', 1, 'P001')"}, product,
         ""},
        {"product another product's lines name",
         {productRow, "INSERT INTO OR_DetailCustomerOrder (OrderID, ItemNo, ProductID) VALUES ('G1', 1, 'P002')"},
         product, ""},
        {"category of a product",
         {"INSERT INTO BC_ProductCategory (ProductCategoryID, ProductCategoryName) VALUES (1, '葉菜')",
          "INSERT INTO BF_Product (ProductID, ProductCategoryID) VALUES ('P001', 1)"},
         "DELETE FROM BC_ProductCategory WHERE ProductCategoryID = 1", ""},
        {"note of a delivery line",
         {"INSERT INTO BC_OrderItemNote (OrderItemNoteID, OrderItemNote) VALUES (1, '去頭')",
          "INSERT INTO OR_DetailOutOrder (OrderID, ItemNo, OrderItemNoteID) VALUES ('Q1', 1, 1)"},
         "DELETE FROM BC_OrderItemNote WHERE OrderItemNoteID = 1", ""},
    };
    for (const QString& e : TestDb::engines())
      for (const auto& c : cases) QTest::newRow(qPrintable(e + ": " + c.tag)) << e << c.uses << c.remove << c.reason;
  }
  void masterRowsInUse() {
    USE_FRESH_DB();
    QFETCH(QStringList, uses);
    QFETCH(QString, remove);
    QFETCH(QString, reason);
    QString error;
    // The partners and unit 10 must be stored before the statements of uses. Cases such as "UPDATE
    // BF_Supplier SET MeasurementUnitID = 10" would otherwise change no rows, and the deletion
    // would then go through for the wrong reason.
    QVERIFY2(TestDb::execAll(QStringList{"INSERT INTO BC_MeasurementUnit (MeasurementUnitID, MeasurementUnitName) "
                                         "VALUES (10, '箱')",
                                         "INSERT INTO BF_Supplier (SupplierID, SupplierName) VALUES ('S001', '甲農場'), "
                                         "('S002', '乙農場')",
                                         "INSERT INTO BF_Customer (CustomerID, CustomerName) VALUES ('C001', '好鄰居'), "
                                         "('C002', '大食堂')"} +
                                 uses,
                             &error),
             qPrintable(error));
    // Takes the third word of the statement, counting from 0: "DELETE FROM BF_Supplier WHERE ..."
    // gives BF_Supplier. The statements in the cases must keep single blanks and this word order.
    const QString table = remove.section(' ', 2, 2);
    const double before = number("SELECT COUNT(*) FROM " + table);
    QString refused;
    try {
      // Declared inside the try block, so it has ended before the counts below run. They then
      // don't work on top of what a refused statement left open.
      modConn::Guard guard;
      modConn::ExecuteSQL(remove);
    } catch (const DbError& e) {
      refused = e.description;
    }
    if (reason.isEmpty()) {
      QVERIFY2(refused.isEmpty(), qPrintable(refused));
      // Exactly one row fewer. A DELETE that matched nothing raises no error either, so the
      // missing error alone would not show that the row went.
      QCOMPARE(number("SELECT COUNT(*) FROM " + table), before - 1);
    } else {
      // Searched for and not compared whole, since a driver may put words of its own around the
      // reason. The count after it shows that the refusal also kept the row.
      QVERIFY2(refused.contains(reason), qPrintable(refused));
      QCOMPARE(number("SELECT COUNT(*) FROM " + table), before);
    }
  }

  // Supplier and customer names are stored once, compared exactly on both engines: a name
  // that differs by a blank or by letter case is another name.
  void partnerNamesUnique_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("stored");
    for (const QString& e : TestDb::engines())
      for (const QString t : {"BF_Supplier", "BF_Customer"}) {
        QTest::newRow(qPrintable(e + ' ' + t + ": same name")) << e << t << "甲農場" << "甲農場" << false;
        QTest::newRow(qPrintable(e + ' ' + t + ": trailing blank")) << e << t << "甲農場" << "甲農場 " << true;
        QTest::newRow(qPrintable(e + ' ' + t + ": letter case")) << e << t << "Fresh" << "FRESH" << true;
        // QString() is a null string, which partnerNamesUnique stores as Null. A unique index on
        // either engine treats Nulls as different from each other, so any number of partners may
        // have no name.
        QTest::newRow(qPrintable(e + ' ' + t + ": no names")) << e << t << QString() << QString() << true;
      }
  }
  void partnerNamesUnique() {
    USE_FRESH_DB();
    QFETCH(QString, table);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, stored);
    const QString key = table == "BF_Supplier" ? "SupplierID" : "CustomerID";
    const QString name = table == "BF_Supplier" ? "SupplierName" : "CustomerName";
    const QString insert = QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(table, key, name);
    // A null QString is turned into a Null variant that still has the string type, so the column
    // receives SQL Null and not an empty text, which the index would compare. The keys X001 and
    // X002 differ, so only the name can cause a refusal.
    exec(insert, {"X001", first.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(first)});
    QCOMPARE(!fails(insert, {"X002", second.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(second)}), stored);
    QCOMPARE(number("SELECT COUNT(*) FROM " + table), stored ? 2.0 : 1.0);
  }

  // One own company title at most carries the default mark, whoever writes it; any number
  // stay unmarked.
  void oneDefaultTitle_data() { TestDb::addEngineRows(); }
  void oneDefaultTitle() {
    USE_FRESH_DB();
    const QString insert = "INSERT INTO BF_SelfCompanyTitle (CompanyName, SystemDefault) VALUES (?, ?)";
    exec(insert, {"佳禾蔬果行", 1});
    exec(insert, {"佳禾二店", 0});
    exec(insert, {"佳禾三店", 0});
    // Both ways of getting a second mark are tried: a new row here and a change of an existing one
    // below. A rule that watched only inserts would pass this line and fail the next.
    QVERIFY(fails(insert, {"佳禾四店", 1}));
    QVERIFY(fails("UPDATE BF_SelfCompanyTitle SET SystemDefault = 1 WHERE CompanyName = ?", {"佳禾二店"}));
    QCOMPARE(number("SELECT COUNT(*) FROM BF_SelfCompanyTitle"), 3.0);
    QCOMPARE(scalar("SELECT CompanyName FROM BF_SelfCompanyTitle WHERE SystemDefault = 1").toString(), "佳禾蔬果行");
  }

  // A database of an earlier version that holds several titles marked as the default
  // upgrades: the title with the smallest number keeps the mark, the others lose it.
  void upgradeKeepsOneDefaultTitle_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("version");
    // One row for each engine and each version below the current one. Raising CurrentVersion adds
    // the next upgrade path to this test by itself, provided useOldVersion can build that version.
    for (const QString& e : TestDb::engines())
      for (int v = 1; v < DbSchema::CurrentVersion; ++v)
        QTest::newRow(qPrintable(QStringLiteral("%1: version %2").arg(e).arg(v))) << e << v;
  }
  void upgradeKeepsOneDefaultTitle() {
    QFETCH(QString, engine);
    QFETCH(int, version);
    QString error;
    const QString address = TestDb::useOldVersion(engine, version, &error);
    QVERIFY2(!address.isEmpty(), qPrintable(error));
    // The numbers are chosen to tell the rules apart. Title 3 must win: 7 is written first, 9 has
    // the largest number, and 2 is smaller than 3 but has no mark. An upgrade that kept the first
    // row written, or simply the smallest number, would fail.
    QVERIFY(TestDb::exec("INSERT INTO BF_SelfCompanyTitle (SelfCompanyID, CompanyName, SystemDefault) VALUES "
                         "(7, '佳禾三店', 1), (3, '佳禾二店', 1), (2, '佳禾蔬果行', 0), (9, '佳禾四店', 1)"));
    // The old database was filled through the shared connection. Reset comes before the upgrade
    // and Setup after it, so the checks below read through a connection that was set up on the
    // upgraded database.
    modConn::Reset();
    QVERIFY2(DbSchema::UpgradeDatabase(address, modSystem::DatabaseName, &error), qPrintable(error));
    modConn::Setup(address);
    QCOMPARE(scalar("SELECT COUNT(*) FROM BF_SelfCompanyTitle WHERE SystemDefault = 1").toInt(), 1);
    QCOMPARE(scalar("SELECT SelfCompanyID FROM BF_SelfCompanyTitle WHERE SystemDefault = 1").toInt(), 3);
    // All four titles are still there; the upgrade may clear marks but not delete rows.
    QCOMPARE(number("SELECT COUNT(*) FROM BF_SelfCompanyTitle"), 4.0);
  }

  // Two workstations saving one new supplier name at once: the second waits for the first
  // and is refused when the first commits.
  void partnerNameSavedOnce_data() { TestDb::addEngineRows(); }
  void partnerNameSavedOnce() {
    USE_FRESH_DB();
    QVERIFY(modConn::OpenConnection());
    // The name is inserted in an open transaction and stays uncommitted until CommitTrans below.
    // That is the moment under test: the second session can't know yet whether the name will stay.
    modConn::BeginTrans();
    exec("INSERT INTO BF_Supplier (SupplierID, SupplierName) VALUES ('S001', '甲農場')");
    std::atomic<bool> done{false};
    QString failure;
    bool stored = false;
    // Copied on this thread before the other one starts, so the worker reads these two locals,
    // which nothing changes, and not the program's globals.
    const QString address = modSystem::ServerIP, catalog = modSystem::DatabaseName;
    LockWatch watch;
    QThread* other = QThread::create([&] {
      {
        // A Qt SQL connection may be used only in the thread that made it, so the second
        // workstation builds its own here instead of receiving one from the test.
        QSqlDatabase db = Dialect::configure("other_workstation", address, catalog);
        if (db.open()) {
          Dialect::prepareSession(db);
          // Has to come before the insert. Once exec blocks, this thread can't report anything,
          // and the main thread needs to know already which session to look at.
          watch.watch(db);
          QSqlQuery q(db);
          // Blocks until the first session commits. PostgreSQL makes an insert wait when an
          // uncommitted row holds the same unique key, and SQLite lets in only one writer at a
          // time.
          stored = q.exec("INSERT INTO BF_Supplier (SupplierID, SupplierName) VALUES ('S002', '甲農場')");
          if (!stored) failure = q.lastError().text();
          db.close();
        } else {
          failure = db.lastError().text();
        }
      }
      QSqlDatabase::removeDatabase("other_workstation");
      // Set last, after the connection is gone. It is atomic because the main thread reads it
      // while this one may still be running; stored and failure are plain variables and are read
      // only after wait() has returned.
      done = true;
    });
    other->start();
    const bool waited = watch.seenWaiting();
    // Read before the commit. If the second session had already finished here, it did not wait for
    // the first, whatever the result of its insert.
    const bool finishedEarly = done;
    QVERIFY(modConn::CommitTrans());
    modConn::CloseConnection();
    QVERIFY(other->wait(20000));
    delete other;
    // The verdicts come after the thread has been joined. A failed check returns from the test at
    // once, and the thread writes to locals of this method by reference.
    QVERIFY2(waited && !finishedEarly, "the second workstation must wait for the first");
    QVERIFY2(!stored, "the name must be stored once");
    QVERIFY(!failure.isEmpty());
    QCOMPARE(number("SELECT COUNT(*) FROM BF_Supplier WHERE SupplierName = '甲農場'"), 1.0);
  }

  // Flags are 0/1 on both engines and read as Booleans.
  void flagsAreZeroOrOne_data() { TestDb::addEngineRows(); }
  void flagsAreZeroOrOne() {
    USE_FRESH_DB();
    exec("INSERT INTO SM_UserFormPermissionTree (IdUser, NodeKey, Checked) VALUES (?, ?, ?)", {"U", "K10000", 1});
    exec("INSERT INTO SM_UserFormPermissionTree (IdUser, NodeKey, Checked) VALUES (?, ?, ?)", {"U", "K10100", 0});
    // Adding the flags up works only when they are stored as numbers, since PostgreSQL has no SUM
    // over a boolean column.
    QCOMPARE(number("SELECT SUM(Checked) FROM SM_UserFormPermissionTree WHERE IdUser = 'U'"), 1.0);
    QCOMPARE(number("SELECT COUNT(*) FROM SM_UserFormPermissionTree WHERE Checked = 0"), 1.0);
    QVERIFY(modDB::GetScalarBoolean("SELECT Checked FROM SM_UserFormPermissionTree WHERE NodeKey = 'K10000'"));
    QVERIFY(!modDB::GetScalarBoolean("SELECT Checked FROM SM_UserFormPermissionTree WHERE NodeKey = 'K10100'"));
    QVERIFY(fails("INSERT INTO SM_UserFormPermissionTree (IdUser, NodeKey) VALUES ('U', 'K20000')"));  // never Null
  }

  // Dates compare, sort and group as dates; a text that is no date is refused.
  void datesAreDates_data() { TestDb::addEngineRows(); }
  void datesAreDates() {
    USE_FRESH_DB();
    // The position in the list becomes the order number: Q0 and Q1 share 5 March, Q2 is 28
    // February, Q3 the last day of 2025 and Q4 10 March, the latest. Stored out of order, they
    // show that MIN, MAX and ORDER BY go by the date and not by the order of entry.
    const QList<QDate> dates = {QDate(2026, 3, 5), QDate(2026, 3, 5), QDate(2026, 2, 28), QDate(2025, 12, 31),
                                QDate(2026, 3, 10)};
    for (int i = 0; i < dates.size(); ++i)
      exec("INSERT INTO OR_HeadOutOrder (OrderID, OrderDate, CustomerID, Active) VALUES (?, ?, 'C001', 1)",
           {QStringLiteral("Q%1").arg(i), dates[i]});
    // Both ends belong to the range: 28 February (Q2) and the two orders of 5 March (Q0, Q1) make
    // three. Q3 lies before it and Q4 after it.
    QCOMPARE(number("SELECT COUNT(*) FROM OR_HeadOutOrder WHERE OrderDate >= ? AND OrderDate <= ?",
                    {QDate(2026, 2, 28), QDate(2026, 3, 5)}),
             3.0);
    // Five orders but four dates, because the two of 5 March fall into one group.
    QCOMPARE(number("SELECT COUNT(*) FROM (SELECT OrderDate FROM OR_HeadOutOrder GROUP BY OrderDate) AS G"), 4.0);
    QCOMPARE(scalar("SELECT FORMAT(MIN(OrderDate), 'yyyy/mm/dd') FROM OR_HeadOutOrder").toString(),
             QStringLiteral("2025/12/31"));
    QCOMPARE(modDB::GetScalarDate("SELECT MAX(OrderDate) FROM OR_HeadOutOrder"),
             QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
    QCOMPARE(scalar("SELECT OrderID FROM OR_HeadOutOrder ORDER BY OrderDate DESC, OrderID LIMIT 1").toString(),
             QStringLiteral("Q4"));
    // "2026-02-30" has the right shape but names no day, so checking the form of the text is not
    // enough; the engine has to check the calendar as well.
    for (const QString& bad : {QStringLiteral("abc"), QStringLiteral("2026-02-30"), QString("")})
      QVERIFY2(fails("INSERT INTO OR_HeadOutOrder (OrderID, OrderDate) VALUES ('QX', ?)", {bad}), qPrintable(bad));
    QVERIFY(fails("UPDATE OR_HeadOutOrder SET TimeNullify = ? WHERE OrderID = 'Q0'", {QStringLiteral("nine o'clock")}));
    exec("UPDATE OR_HeadOutOrder SET TimeNullify = ? WHERE OrderID = 'Q0'",
         {QDateTime(QDate(2026, 3, 5), QTime(14, 30, 5))});
    QCOMPARE(modDB::GetScalarDate("SELECT TimeNullify FROM OR_HeadOutOrder WHERE OrderID = 'Q0'"),
             QDateTime(QDate(2026, 3, 5), QTime(14, 30, 5)));
  }

  // Every text column has the same width on both engines, and SQLite checks it: neither
  // engine can hold a text that the other refuses.
  void textWidthsAgree() {
    // Reads a schema text line by line into a map from "Table.Column" to its width. Under CREATE
    // TABLE BF_User, an indented line "Note VARCHAR(64) ..." becomes BF_User.Note = 64. It counts
    // on the layout of the schema files: one column to a line, indented, with the table closed by
    // a line that starts with ");". VARCHAR columns written otherwise are not seen.
    const auto widths = [](const QString& schema, QStringList* unchecked) {
      QMap<QString, int> out;
      static const QRegularExpression table(QStringLiteral("^CREATE TABLE (\\w+)"));
      static const QRegularExpression column(QStringLiteral("^\\s+(\\w+)\\s+VARCHAR\\((\\d+)\\)(.*)$"));
      QString current;
      for (const QString& line : schema.split('\n')) {
        if (const auto t = table.match(line); t.hasMatch()) current = t.captured(1);
        else if (line.startsWith(QLatin1String(");"))) current.clear();
        else if (const auto c = column.match(line); c.hasMatch() && !current.isEmpty()) {
          out.insert(current + '.' + c.captured(1), c.captured(2).toInt());
          // Built from the column's own name and width, so a check that names another column or
          // another number counts as missing. For a Note of 64 it must read exactly "CHECK
          // (length(Note) <= 64)".
          const QString check = QStringLiteral("CHECK (length(%1) <= %2)").arg(c.captured(1), c.captured(2));
          if (unchecked && !c.captured(3).contains(check)) *unchecked << current + '.' + c.captured(1);
        }
      }
      return out;
    };
    QStringList unchecked;
    const QMap<QString, int> sqlite = widths(DbSchema::schemaText(QStringLiteral("sqlite")), &unchecked);
    QMap<QString, int> postgresql = widths(DbSchema::schemaText(QStringLiteral("postgresql")), nullptr);
    // PostgreSQL alone queues a transaction's stock and count changes (and the documents it
    // wrote afresh) until its commit; SQLite, whose writers take turns anyway, changes them at
    // once and has no such tables.
    postgresql.removeIf([](const auto& c) {
      return c.key().startsWith(QLatin1String("SM_StockChange.")) ||
             c.key().startsWith(QLatin1String("SM_StockDocument.")) ||
             c.key().startsWith(QLatin1String("SM_PartnerDocumentCountChange."));
    });
    // Guards the comparison below. If the expressions stopped matching the layout of the schema,
    // both maps would be empty and would compare as equal.
    QVERIFY(sqlite.size() > 100);
    // Compares names and widths in both directions, so a column that only one engine has fails
    // here as well as a different width.
    QCOMPARE(sqlite, postgresql);
    QVERIFY2(unchecked.isEmpty(), qPrintable(unchecked.join(", ")));
  }

  // A text longer than its column is refused on both engines, counted in characters; a file
  // made before the widths were checked refuses it too once upgraded, and still lets a row
  // that holds an over-long text from before change its other columns.
  void textsLongerThanTheirColumn_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("upgraded");
    for (const QString& e : TestDb::engines()) QTest::newRow(qPrintable(e)) << e << false;
    QTest::newRow("sqlite file upgraded") << QStringLiteral("sqlite") << true;
  }
  void textsLongerThanTheirColumn() {
    QFETCH(QString, engine);
    QFETCH(bool, upgraded);
    QTemporaryDir dir;
    if (upgraded) {
      QVERIFY(dir.isValid());
      const QString path = dir.filePath(QStringLiteral("before.db"));
      QString schema = DbSchema::schemaText(QStringLiteral("sqlite"));
      // Turns today's schema into one without width checks: "Note VARCHAR(64) CHECK (length(Note)
      // <= 64)," becomes "Note VARCHAR(64),". The expression must follow the exact form of the
      // checks, the same form that textWidthsAgree looks for. If it removed nothing, the over-long
      // row below would already be refused.
      schema.remove(QRegularExpression(QStringLiteral(" CHECK \\(length\\(\\w+\\) <= \\d+\\)")));
      QFile upgrade(QFINDTESTDATA("../../../db/sqlite/upgrade/v2-10-lengths.sql"));
      QVERIFY(upgrade.open(QIODevice::ReadOnly));
      {
        // A connection of its own, since the file has to be made and upgraded before the program's
        // shared connection is set up on it. The scope ends the query and the handle before
        // removeDatabase.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("before"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        for (const QString& s : DbSchema::splitStatements(schema)) QVERIFY2(q.exec(s), qPrintable(s));
        // A row stored before the upgrade, longer than its column.
        QVERIFY(q.exec(QStringLiteral("INSERT INTO BF_User (IdUser, Note) VALUES ('OLD', '%1')").arg(QString(65, 'n'))));
        // The upgrade's statements run in one transaction, so the file is changed as a whole or,
        // if one statement fails and COMMIT is not reached, not at all.
        QVERIFY(q.exec(QStringLiteral("BEGIN")));
        for (const QString& s : DbSchema::splitStatements(QString::fromUtf8(upgrade.readAll())))
          QVERIFY2(q.exec(s), qPrintable(s));
        QVERIFY(q.exec(QStringLiteral("COMMIT")));
        db.close();
      }
      QSqlDatabase::removeDatabase(QStringLiteral("before"));
      modConn::Reset();
      RunState::reset();
      modSystem::DatabaseName = QStringLiteral("ZORIV");
      // For SQLite the server address is the path of the database file.
      modSystem::ServerIP = path;
      modConn::Setup(path);
      exec("UPDATE BF_User SET NameUser = '舊' WHERE IdUser = 'OLD'");
      // The new text is as long as the stored one but made of another letter, so the column really
      // changes. Together with the update above, it shows that the old over-long text is tolerated
      // only while it stays as it is.
      QVERIFY(fails("UPDATE BF_User SET Note = ? WHERE IdUser = 'OLD'", {QString(65, 'm')}));
    } else {
      QString freshError;
      if (TestDb::useFresh(engine, &freshError).isEmpty()) QFAIL(qPrintable(freshError));
    }
    exec("INSERT INTO BF_User (IdUser) VALUES ('U1')");
    exec("INSERT INTO OR_HeadCustomerOrder (OrderID, OrderDate) VALUES ('O1', ?)", {QDate(2026, 3, 5)});
    // statement takes the text as its only parameter, and width is the number of characters its
    // column allows.
    struct Column {
      const char* statement;
      int width;
    };
    const QList<Column> columns = {
        {"UPDATE OR_HeadCustomerOrder SET Note = ? WHERE OrderID = 'O1'", 64},
        {"INSERT INTO OR_HeadOutOrder (OrderID, OrderDate, Note) VALUES ('D1', '2026-03-05', ?)", 64},
        {"UPDATE BF_User SET NameUser = ? WHERE IdUser = 'U1'", 32},
        {"INSERT INTO BF_User (IdUser) VALUES (?)", 32},
        {"UPDATE BC_MeasurementUnit SET UnitSeparateString = ? WHERE MeasurementUnitID = 5", 1},
        {"INSERT INTO BF_Customer (CustomerID, Phone1) VALUES ('C9', ?)", 28},
        {"INSERT INTO OR_DetailStockTaking (OrderID, ItemNo, ItemNote) VALUES ('S1', 1, ?)", 64},
    };
    for (const Column& c : columns) {
      const QString sql = QString::fromLatin1(c.statement);
      // The text that is one character too long goes first. It is refused and stores nothing, so
      // the INSERT statements can use the same key again in the next check. The character takes
      // three bytes in UTF-8: 64 of them are 192 bytes, and an engine that counted bytes would
      // refuse the text that fits.
      QVERIFY2(fails(sql, {QString(c.width + 1, QChar(0x5099))}), c.statement);
      QVERIFY2(!fails(sql, {QString(c.width, QChar(0x5099))}), c.statement);
    }
    // The longest allowed text comes back complete, so the engine neither cut it nor kept anything
    // of the refused one.
    QCOMPARE(scalar("SELECT Note FROM OR_HeadCustomerOrder WHERE OrderID = 'O1'").toString(), QString(64, QChar(0x5099)));
  }

  // Amounts the server rounds are rounded on the decimals they stand for, half away from
  // zero, as the program rounds them: never on SQLite's binary doubles.
  void exactRounding_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<double>("expected");
    for (const QString& e : TestDb::engines()) {
      // 15 x 4.1 is 61.5 and rounds to 62. As doubles the product is 61.49999999999999, which
      // would give 61.
      QTest::newRow(qPrintable(e + ": 15 x 4.1")) << e << "ROUND(15 * 4.1, 0)" << 62.0;
      QTest::newRow(qPrintable(e + ": negative")) << e << "ROUND(-15 * 4.1, 0)" << -62.0;
      // The double nearest to 1.005 lies slightly below it, so rounding its binary value would
      // give 1.00 in place of 1.01.
      QTest::newRow(qPrintable(e + ": to cents")) << e << "ROUND(1.005, 2)" << 1.01;
      QTest::newRow(qPrintable(e + ": one argument")) << e << "ROUND(2.5)" << 3.0;
      QTest::newRow(qPrintable(e + ": printed amount")) << e << "(SELECT Amount FROM VOR_OutOrder WHERE OrderID = 'D1')"
                                                        << 62.0;
    }
  }
  void exactRounding() {
    USE_FRESH_DB();
    QFETCH(QString, expression);
    QFETCH(double, expected);
    // Stored for every case, though only "printed amount" reads it: price 15 times quantity 4.1 is
    // again 61.5, this time multiplied and rounded inside the view.
    exec("INSERT INTO OR_HeadOutOrder (OrderID, OrderDate) VALUES ('D1', ?)", {QDate(2026, 3, 5)});
    exec("INSERT INTO OR_DetailOutOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Price, Qty) "
         "VALUES ('D1', 1, 'P1', 2, 15, 4.1)");
    QCOMPARE(number("SELECT " + expression), expected);
    // Null stays Null. The cast gives it a type, which PostgreSQL needs in order to choose between
    // its ROUND functions.
    QVERIFY(scalar("SELECT ROUND(CAST(NULL AS NUMERIC), 0)").isNull());
  }

  // SQLite's ROUND answers the double that the rounded decimal's text reads as, bit for bit,
  // over values of every size and each number of decimals.
  void exactRoundingIsTheDecimal() {
    QVERIFY(!TestDb::useFresh("sqlite").isEmpty());
    QList<double> values{0.5, -0.5, 1.005, 2.675, 15 * 4.1, 0.1 + 0.2, 1e15 + 0.3, 9007199254740993.0, 1e20 / 3, -1e26 / 7};
    // Spreads 2999 values over many sizes without random numbers, so a failure can be repeated. i
    // = 1 gives 104729 / 10 = 10472.9, i = 2 gives 209458 / 100 with a minus sign, -2094.58. The
    // divisor runs from 1 to 10^12 and the sign changes with every step.
    for (int i = 1; i < 3000; ++i) values << (i * 104729 % 1000003) / std::pow(10.0, i % 13) * (i % 2 ? 1 : -1);
    for (const double v : values)
      for (int d = 0; d < 10; ++d) {
        const auto f = CattyTael::toFixed(v);
        QVERIFY(f);
        // The expected double takes the program's own path: the value as a fixed decimal, rounded
        // to d places half away from zero, written as text and read back. Comparing with
        // std::round would bring in the very binary error that this test excludes.
        const double expected =
            CattyTael::fixedText(CattyTael::roundFixed(*f, d, CattyTael::Rounding::HalfAwayFromZero), 0, d).toDouble();
        const double got = number("SELECT ROUND(?, ?)", {v, d});
        // Compares the bytes, with no tolerance. It also tells 0.0 from -0.0, which == treats as
        // equal. The message prints 17 digits, enough to identify any double.
        QVERIFY2(std::memcmp(&got, &expected, sizeof got) == 0,
                 qPrintable(QStringLiteral("ROUND(%1, %2): %3 against %4").arg(v, 0, 'g', 17).arg(d)
                                .arg(got, 0, 'g', 17).arg(expected, 0, 'g', 17)));
      }
  }

  // The views on a small set of documents: which documents count and in which unit.
  void views_data() { TestDb::addEngineRows(); }
  void views() {
    USE_FRESH_DB();
    // Two decimals and "/" apply to every quantity text below, for example 7.5 catties as "7/8"
    // and 4.5 kilograms as "4.5".
    setQtySettings(2, "/");
    exec("INSERT INTO BC_MeasurementUnit (MeasurementUnitName) VALUES ('箱')");
    // The number comes from the server, so it is looked up and put into the statements below
    // instead of being assumed.
    const int box = scalar("SELECT MeasurementUnitID FROM BC_MeasurementUnit WHERE MeasurementUnitName = '箱'").toInt();
    QVERIFY(TestDb::execAll({
        "INSERT INTO BF_Supplier (SupplierID, SupplierName, MeasurementUnitID) VALUES ('S001', '菜商', 5)",
        "INSERT INTO BF_Supplier (SupplierID, SupplierName, MeasurementUnitID) VALUES ('S002', '果商', 2)",
        "INSERT INTO BF_Customer (CustomerID, CustomerName, MeasurementUnitID) VALUES ('C001', '餐廳', 2)",
        "INSERT INTO BF_Customer (CustomerID, CustomerName, MeasurementUnitID) VALUES ('C002', '超市', 5)",
        // Kept in kilograms, supplied in catties; price and cost per kilogram.
        "INSERT INTO BF_Product (ProductID, ProductName, SupplierID, MeasurementUnitID, Price, Cost) "
        "VALUES ('P001', '高麗菜', 'S001', 2, 100, 50)",
        QStringLiteral("INSERT INTO BF_Product (ProductID, ProductName, SupplierID, MeasurementUnitID, Price, Cost) "
                       "VALUES ('P002', '箱裝', 'S001', %1, 300, 200)").arg(box),
        // No document names it; supplied in kilograms.
        "INSERT INTO BF_Product (ProductID, ProductName, SupplierID, MeasurementUnitID, Price, Cost) "
        "VALUES ('P003', '蘋果', 'S002', 5, 40, 20)",
        "INSERT INTO OR_HeadInStock (OrderID, OrderDate, SupplierID, Active) VALUES ('K1', '2026-03-05', 'S001', 1)",
        QStringLiteral("INSERT INTO OR_DetailInStock (OrderID, ItemNo, ProductID, MeasurementUnitID, Cost, Qty) "
                       "VALUES ('K1', 1, 'P001', 5, 30, 10), ('K1', 2, 'P002', %1, 200, 4)").arg(box),
        "INSERT INTO OR_HeadInStock (OrderID, OrderDate, SupplierID, Active) VALUES ('K2', '2026-03-05', 'S001', 0)",
        "INSERT INTO OR_DetailInStock (OrderID, ItemNo, ProductID, MeasurementUnitID, Cost, Qty) "
        "VALUES ('K2', 1, 'P001', 5, 30, 100)",
        "INSERT INTO OR_HeadOutOrder (OrderID, OrderDate, CustomerID, Active) VALUES ('Q1', '2026-03-06', 'C001', 1)",
        "INSERT INTO OR_DetailOutOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Price, Qty) "
        "VALUES ('Q1', 1, 'P001', 2, 100, 1.2)",
        "INSERT INTO OR_HeadOutOrder (OrderID, OrderDate, CustomerID, Active) VALUES ('Q2', '2026-03-06', 'C001', 0)",
        "INSERT INTO OR_DetailOutOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Price, Qty) "
        "VALUES ('Q2', 1, 'P001', 5, 60, 50)",
        "INSERT INTO OR_HeadStockTaking (OrderID, OrderDate, StockRoomID, Active) VALUES ('X1', '2026-03-07', 'ZZZZ', 1)",
        QStringLiteral("INSERT INTO OR_DetailStockTaking (OrderID, ItemNo, ProductID, MeasurementUnitID, STQty, "
                       "ItemActive) VALUES ('X1', 1, 'P001', 5, -0.5, 1), ('X1', 2, 'P002', %1, 99, 0)").arg(box),
        "INSERT INTO OR_HeadStockTaking (OrderID, OrderDate, StockRoomID, Active) VALUES ('X2', '2026-03-08', 'ZZZZ', 0)",
        "INSERT INTO OR_DetailStockTaking (OrderID, ItemNo, ProductID, MeasurementUnitID, STQty, ItemActive) "
        "VALUES ('X2', 1, 'P001', 5, 7, 1)",
        // G1 open (one inactive line), G2 delivered, G3 nullified, G4 open, G5 open without lines.
        "INSERT INTO OR_HeadCustomerOrder (OrderID, OrderDate, CustomerID, Active, IsCompleteOutOrder) "
        "VALUES ('G1', '2026-03-05', 'C001', 1, 0), ('G2', '2026-03-05', 'C001', 1, 1), "
        "('G3', '2026-03-05', 'C001', 0, 0), ('G4', '2026-03-06', 'C002', 1, NULL), ('G5', '2026-03-06', 'C002', 1, 0)",
        QStringLiteral("INSERT INTO OR_DetailCustomerOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty, "
                       "ItemActive) VALUES ('G1', 1, 'P001', 2, 3, 1), ('G1', 2, 'P002', %1, 2, 1), "
                       "('G1', 3, 'P001', 2, 1, 0), ('G2', 1, 'P001', 2, 6, 1), ('G3', 1, 'P001', 2, 6, 1), "
                       "('G4', 1, 'P003', 5, 2, 1)").arg(box),
    }));

    // Stock: receipts in, deliveries out, active adjustment lines, each in the stock unit
    // (the default unit, the catty, for weight products; the box for the boxed product).
    const QString stock = "SELECT FinalMeasurementUnitID, GetFinalQty(StockQty, FinalMeasurementUnitID), InQty, "
                          "OutQty, STQty, FinalCost, FinalPrice, FinalMeasurementUnitName FROM VSM_ProductStock "
                          "WHERE ProductID = ?";
    // P001 has 10 catties in, 1.2 kg out, which is 1.2 / 0.6 = 2 catties, and an adjustment of
    // -0.5. That leaves 7.5 catties, or 7 catties 8 taels. Price and cost are kept per kilogram
    // and turned to the catty by the same factor: 100 x 0.6 = 60 and 50 x 0.6 = 30.
    QVariantList p1 = firstRow(stock, {"P001"});
    QCOMPARE(p1.value(0).toInt(), 5);
    QCOMPARE(p1.value(1).toString(), QStringLiteral("7/8"));
    QVERIFY(near(p1.value(2).toDouble(), 10) && near(p1.value(3).toDouble(), 2) && near(p1.value(4).toDouble(), -0.5));
    QVERIFY(near(p1.value(5).toDouble(), 30) && near(p1.value(6).toDouble(), 60));
    QCOMPARE(p1.value(7).toString(), QStringLiteral("台斤"));
    // The box is no weight unit, so nothing is converted: 4 boxes came in and the cost stays 200.
    // The adjustment of 99 is on an inactive line, so STQty is 0.
    QVariantList p2 = firstRow(stock, {"P002"});
    QCOMPARE(p2.value(0).toInt(), box);
    QCOMPARE(p2.value(1).toString(), QStringLiteral("4"));
    QVERIFY(near(p2.value(4).toDouble(), 0) && near(p2.value(5).toDouble(), 200));
    QVariantList p3 = firstRow(stock, {"P003"});  // a product without documents still has its row
    QCOMPARE(p3.value(1).toString(), QStringLiteral("0"));
    QCOMPARE(number("SELECT COUNT(*) FROM VSM_ProductStock"), 3.0);
    // Together with the count above, this shows one row of the view for each product. A join
    // inside the view that doubled a product would raise both counts.
    QCOMPARE(number("SELECT COUNT(*) FROM BF_Product P INNER JOIN VSM_ProductStock V ON V.ProductID = P.ProductID"),
             3.0);

    // The stock in another weight unit through the default unit's factors (a product lookup).
    QCOMPARE(scalar("SELECT GetFinalQty(PS.StockQty * M.TransformFactor, M.ToUnitID) FROM VSM_ProductStock AS PS "
                    "INNER JOIN V_MeasurementUnitFromSystemDefault AS M ON M.FromUnitID = PS.FinalMeasurementUnitID "
                    "WHERE PS.ProductID = ? AND M.ToUnitID = ?",
                    {"P001", 2})
                 .toString(),
             QStringLiteral("4.5"));
    QCOMPARE(number("SELECT COUNT(*) FROM V_MeasurementUnitFromSystemDefault WHERE FromUnitID = 5"), 9.0);
    QCOMPARE(number("SELECT COUNT(DISTINCT ToUnitID) FROM V_MeasurementUnitFromSystemDefault"), 9.0);

    // Prices per default unit, costs per supply unit.
    QVERIFY(near(number("SELECT FinallPrice FROM V_ProductPriceInSystemDefaultUnit WHERE ProductID = 'P001'"), 60));
    QVERIFY(near(number("SELECT FinallPrice FROM V_ProductPriceInSystemDefaultUnit WHERE ProductID = 'P002'"), 300));
    QVERIFY(near(number("SELECT FinalCost FROM V_ProductCostInSupplier WHERE ProductID = 'P001'"), 30));
    // P003 is kept in catties at a cost of 20, but its supplier S002 delivers in kilograms. One
    // kilogram is 1 / 0.6 catties, so the cost per kilogram is 20 / 0.6, about 33.33.
    QVERIFY(near(number("SELECT FinalCost FROM V_ProductCostInSupplier WHERE ProductID = 'P003'"), 20 / 0.6));
    // The delivery's price per line unit: the default-unit price over the factor to the line's unit.
    QCOMPARE(scalar("SELECT FORMAT(ROUND(PPS.FinallPrice / COALESCE(MFS.TransformFactor, 1), 0), '###,##0') "
                    "FROM V_ProductPriceInSystemDefaultUnit AS PPS LEFT JOIN V_MeasurementUnitFromSystemDefault AS "
                    "MFS ON MFS.ToUnitID = ? WHERE PPS.ProductID = 'P001'",
                    {2})
                 .toString(),
             QStringLiteral("100"));

    // Open demand: active lines of orders in force and not yet delivered, in the supply unit.
    const QString demand = "SELECT GetFinalQty(OrdQty, FinalMeasurementUnitID), FinalMeasurementUnitID FROM "
                           "V_CustomerOrderInSupplierPrdtGroup WHERE SupplierID = ? AND ProductID = ?";
    QCOMPARE(firstRow(demand, {"S001", "P001"}), (QVariantList{QStringLiteral("5"), 5}));
    QCOMPARE(firstRow(demand, {"S001", "P002"}), (QVariantList{QStringLiteral("2"), box}));
    // G4 has Null in IsCompleteOutOrder and still counts as open, so the view must not compare
    // that column with 0 alone. Its 2 catties become 2 x 0.6 = 1.2 kg, the unit of supplier S002.
    QCOMPARE(firstRow(demand, {"S002", "P003"}), (QVariantList{QStringLiteral("1.2"), 2}));
    QCOMPARE(number("SELECT COUNT(*) FROM V_CustomerOrderInSupplierPrdtGroup"), 3.0);
    QCOMPARE(number("SELECT COUNT(*) FROM V_CustomerOrderInSuppier"), 3.0);
    QCOMPARE(firstRow("SELECT CustomerName, SupplierName, MeasurementUnitName, FinalMeasurementUnitName, "
                      "GetFinalQty(FinalQty, FinalMeasurementUnitID), FORMAT(OrderDate, 'yyyy/mm/dd') "
                      "FROM V_CustomerOrderInSuppier WHERE ProductID = 'P001'"),
             (QVariantList{QStringLiteral("餐廳"), QStringLiteral("菜商"), QStringLiteral("公斤"), QStringLiteral("台斤"),
                           QStringLiteral("5"), QStringLiteral("2026/03/05")}));
    // The orders a delivery can still be taken from.
    QCOMPARE(number("SELECT COUNT(*) FROM V_CustomerOrderInCustomer"), 2.0);
    // C002 has two open orders, but G5 has no lines and so offers nothing to deliver; G4 alone is
    // left. COUNT(H.OrderID) skips the Null that the LEFT JOIN gives a customer without orders,
    // where COUNT(*) would answer 1.
    QCOMPARE(number("SELECT COUNT(H.OrderID) FROM BF_Customer AS C LEFT JOIN V_CustomerOrderInCustomer AS H ON "
                    "C.CustomerID = H.CustomerID WHERE C.CustomerID = 'C002' GROUP BY C.CustomerID"),
             1.0);

    // Print rows in line order, with amounts.
    exec("UPDATE OR_DetailInStock SET ItemNo = ItemNo + 10 WHERE OrderID = 'K1'");
    // The two lines change places in two steps. Reversing 1 and 2 directly would put two lines on
    // one number for a moment, and the unique key is checked row by row. After this P002 has
    // number 12 and P001 number 13, so the view must put P002 first although it was stored second.
    exec("UPDATE OR_DetailInStock SET ItemNo = 24 - ItemNo WHERE OrderID = 'K1'");  // 11, 12 become 13, 12
    QCOMPARE(scalar("SELECT ProductID FROM VOR_InStock WHERE OrderID = 'K1'").toString(), QStringLiteral("P002"));
    QCOMPARE(scalar("SELECT FORMAT(Amount, '###,##0') FROM VOR_InStock WHERE OrderID = ? AND ProductID = 'P001'",
                    {"K1"})
                 .toString(),
             QStringLiteral("300"));
    // Only the first value is compared here, as the rest of the row comes from other columns; the
    // amount has its own check with a tolerance below, 100 x 1.2 = 120.
    QCOMPARE(firstRow("SELECT GetFinalQty(Qty, MeasurementUnitID), Amount, ProductName FROM VOR_OutOrder WHERE "
                      "OrderID = 'Q1'")
                 .mid(0, 1),
             (QVariantList{QStringLiteral("1.2")}));
    QVERIFY(near(number("SELECT Amount FROM VOR_OutOrder WHERE OrderID = 'Q1'"), 120));
    // The print view lists all three lines of G1, the inactive one too, unlike the demand views
    // above.
    QCOMPARE(number("SELECT COUNT(*) FROM VOR_CustomerOrder WHERE OrderID = 'G1'"), 3.0);

    // Moving the default unit moves the stock unit of weight products with it.
    exec("UPDATE BC_MeasurementUnit SET SystemDefaultUnit = CASE WHEN MeasurementUnitID = 2 THEN 1 ELSE 0 END");
    // With the kilogram as the default unit the same stock is 7.5 x 0.6 = 4.5 kg. Nothing about
    // P001 was written in between, so the view has to work out the unit anew or the database has
    // to follow the change.
    QCOMPARE(firstRow(stock, {"P001"}).mid(0, 2), (QVariantList{2, QStringLiteral("4.5")}));
    QCOMPARE(number("SELECT COUNT(*) FROM V_MeasurementUnitFromSystemDefault WHERE FromUnitID = 2"), 9.0);
  }

  // GetFinalQty gives, on either engine and whether the quantity is bound or stored, exactly
  // the text the program's own writer gives.
  void finalQty_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<double>("qty");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("roundLength");
    QTest::addColumn<QVariant>("separator");
    QTest::addColumn<QString>("text");
    // rl is the number of decimals for quantities and sep the separator to store. For the catty,
    // unit 5, the decimals apply to the taels and not to the catties.
    struct Case { const char* name; double qty; int unit; int rl; QVariant sep; const char* text; };
    const QVariant slash = QStringLiteral("/");
    // These texts round half to even, unlike ROUND and FORMAT, which round half away from zero.
    // 1.09375 catties are 1 catty and 1.5 taels, so "1/2"; 1.03125 has half a tael and gives "1".
    // At 1.96875 the 15.5 taels round to 16 and carry into a second catty. 1.0937499999999998, as
    // a sum of doubles may leave it, must still count as 1.5 taels. Decimals above 8 act as 8 and
    // those below 0 as 0.
    const QList<Case> cases = {
        {"catties and taels", 2.5, 5, 0, slash, "2/8"},
        {"whole catties", 3, 5, 0, slash, "3"},
        {"taels only", 0.25, 5, 0, slash, "0/4"},
        {"half tael to even 0", 1.03125, 5, 0, slash, "1"},
        {"tael and a half to even 2", 1.09375, 5, 0, slash, "1/2"},
        {"14.5 taels to even 14", 1.90625, 5, 0, slash, "1/14"},
        {"15.5 taels carry", 1.96875, 5, 0, slash, "2"},
        {"15.84 taels", 1.99, 5, 2, slash, "1/15.84"},
        {"15.9984 taels carry", 1.9999, 5, 2, slash, "2"},
        {"one decimal", 1.1, 5, 1, slash, "1/1.6"},
        {"half a tael kept", 1.53125, 5, 2, slash, "1/8.5"},
        {"negative", -1.5, 5, 0, slash, "-1/8"},
        {"negative below one", -0.5, 5, 0, slash, "-0/8"},
        {"negative showing zero", -0.03125, 5, 0, slash, "0"},
        {"zero", 0, 5, 0, slash, "0"},
        {"drifted sum", 1.0937499999999998, 5, 0, slash, "1/2"},
        {"at separator", 2.5, 5, 0, QStringLiteral("@"), "2@8"},
        {"backslash separator", 2.5, 5, 0, QStringLiteral("\\"), "2\\8"},
        {"no separator stored", 2.5, 5, 0, QVariant(QMetaType::fromType<QString>()), "2/8"},
        {"plain half to even down", 2.5, 3, 0, slash, "2"},
        {"plain half to even up", 3.5, 3, 0, slash, "4"},
        {"plain decimal half, even", 12.345, 3, 2, slash, "12.34"},
        {"plain decimal half, odd", 2.675, 3, 2, slash, "2.68"},
        {"plain drifted sum", 0.1 + 0.2, 3, 2, slash, "0.3"},
        {"plain negative", -1.25, 3, 1, slash, "-1.2"},
        {"plain negative showing zero", -0.001, 3, 2, slash, "0"},
        {"plain large", 123456789.5, 2, 0, slash, "123456790"},
        {"plain tiny", 1e-11, 3, 8, slash, "0"},
        {"decimals above eight", 1.123456789, 3, 9, slash, "1.12345679"},
        {"decimals below zero", 2.5, 3, -1, slash, "2"},
        {"custom unit", 7.25, 12, 1, slash, "7.2"},
    };
    for (const QString& e : TestDb::engines())
      for (const Case& c : cases)
        QTest::newRow(qPrintable(e + ' ' + c.name)) << e << c.qty << c.unit << c.rl << c.sep << QString::fromUtf8(c.text);
  }
  void finalQty() {
    QFETCH(double, qty);
    QFETCH(int, unit);
    QFETCH(int, roundLength);
    QFETCH(QVariant, separator);
    QFETCH(QString, text);
    USE_FRESH_DB();
    // Must follow USE_FRESH_DB, because the settings rows it changes belong to the database just
    // made.
    setQtySettings(roundLength, separator);
    // The program's writer.
    QCOMPARE(modSystem_ZORIV::FormatQty(qty, qint16(unit)), text);
    // The database's function, on a bound value and on a stored one.
    QCOMPARE(scalar("SELECT GetFinalQty(?, ?)", {qty, unit}).toString(), text);
    // A stored quantity passes through the type of the column, a bound one doesn't, so the
    // function may be given a different representation of the same number. Both have to give the
    // same text. The table holds only this row, so the SELECT below needs no WHERE.
    exec("INSERT INTO OR_DetailCustomerOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty) VALUES "
         "('G', 1, 'P', ?, ?)",
         {unit, qty});
    QCOMPARE(scalar("SELECT GetFinalQty(Qty, MeasurementUnitID) FROM OR_DetailCustomerOrder").toString(), text);
    // Read back by the program, the text gives the quantity up to its rounding.
    if (unit == 5) {
      bool ok = false;
      const double back = modSystem_ZORIV::ConvertCattyTaelToCatty(text, QString(), &ok);
      QVERIFY(ok);
      // Rounding to the last shown decimal of a tael loses at most half of it, and a tael is 1/16
      // catty. With no decimals that is 0.5 / 16 = 0.03125 catty, which "half tael to even 0" uses
      // up exactly: 1.03125 is read back as 1. The 1e-9 covers the binary arithmetic.
      QVERIFY(std::fabs(back - qty) <= 0.5 * std::pow(10.0, -qBound(0, roundLength, 8)) / 16 + 1e-9);
    }
  }

  void finalQtyNulls_data() { TestDb::addEngineRows(); }
  void finalQtyNulls() {
    USE_FRESH_DB();
    const QVariant nullQty(QMetaType::fromType<double>());
    QVERIFY(scalar("SELECT GetFinalQty(?, 5)", {nullQty}).isNull());
    QVERIFY(scalar("SELECT GetFinalQtyRoundUp(?, 5)", {nullQty}).isNull());
    exec("INSERT INTO OR_DetailOutOrder (OrderID, ItemNo, MeasurementUnitID, Qty) VALUES ('Q', 1, 5, 2)");
    // The insert above left CurrentOrdQty out, so this is a Null read from a column, after the
    // bound Nulls.
    QVERIFY(scalar("SELECT GetFinalQty(CurrentOrdQty, MeasurementUnitID) FROM OR_DetailOutOrder").isNull());
    // A Null unit doesn't make the text Null; the quantity is still written.
    QCOMPARE(scalar("SELECT GetFinalQty(Qty, NULL) FROM OR_DetailOutOrder").toString(), QStringLiteral("2"));
    // Beyond what whole catties can hold: the statement fails rather than show a wrong text.
    QVERIFY(fails("SELECT GetFinalQty(?, 5)", {3e9}));
  }

  void finalQtyRoundUp_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<double>("qty");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("text");
    for (const QString& e : TestDb::engines()) {
      // Rounds up to the next whole number, with no taels even for the catty: 1.5 catties give "2"
      // and not "1/8".
      QTest::newRow(qPrintable(e + " catties up")) << e << 2.1 << 5 << "3";
      QTest::newRow(qPrintable(e + " whole stays")) << e << 2.0 << 5 << "2";
      QTest::newRow(qPrintable(e + " half a catty up")) << e << 1.5 << 5 << "2";
      // This is the next double after 2. It must count as 2, since rounding up its binary value
      // would order a whole unit more for an error in the last bit.
      QTest::newRow(qPrintable(e + " drifted whole stays")) << e << 2.0000000000000004 << 3 << "2";
      QTest::newRow(qPrintable(e + " small up")) << e << 0.0001 << 3 << "1";
      // Up means towards the larger number, so -2.5 becomes -2 and not -3.
      QTest::newRow(qPrintable(e + " negative towards zero")) << e << -2.5 << 3 << "-2";
    }
  }
  void finalQtyRoundUp() {
    QFETCH(double, qty);
    QFETCH(int, unit);
    QFETCH(QString, text);
    USE_FRESH_DB();
    QCOMPARE(scalar("SELECT GetFinalQtyRoundUp(?, ?)", {qty, unit}).toString(), text);
  }

  void format_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    for (const QString& e : TestDb::engines()) {
      QTest::newRow(qPrintable(e + " below a thousand")) << e << 999.0 << "###,##0" << "999";
      QTest::newRow(qPrintable(e + " a thousand")) << e << 1000.0 << "###,##0" << "1,000";
      QTest::newRow(qPrintable(e + " seven digits")) << e << 1234567.0 << "###,##0" << "1,234,567";
      QTest::newRow(qPrintable(e + " zero")) << e << 0.0 << "###,##0" << "0";
      // Half goes away from zero, so 2.5 gives "3" here, where GetFinalQty without decimals gives
      // "2". The two functions can't stand in for each other.
      QTest::newRow(qPrintable(e + " half away from zero")) << e << 2.5 << "###,##0" << "3";
      QTest::newRow(qPrintable(e + " negative")) << e << -1234.5 << "###,##0" << "-1,235";
      // -0.4 rounds to zero and must lose its minus sign; "-0" would be wrong on a printed list.
      QTest::newRow(qPrintable(e + " negative to zero")) << e << -0.4 << "###,##0" << "0";
      QTest::newRow(qPrintable(e + " drifted half")) << e << 0.1 + 0.2 + 0.2 << "###,##0" << "1";
      QTest::newRow(qPrintable(e + " decimals")) << e << 1234.5678 << "#,##0.00" << "1,234.57";
      // "#" after the point stands for a digit shown only when it is needed, while "0" is always
      // written: 1.5 is "1.5" with "0.##" but would be "1.50" with "0.00".
      QTest::newRow(qPrintable(e + " optional decimals")) << e << 1.5 << "0.##" << "1.5";
      QTest::newRow(qPrintable(e + " no grouping")) << e << 1234567.0 << "0" << "1234567";
    }
  }
  void format() {
    QFETCH(double, value);
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    USE_FRESH_DB();
    // The cast makes the bound value a NUMERIC, so FORMAT is asked to write a number and not a
    // date or a text.
    QCOMPARE(scalar("SELECT FORMAT(CAST(? AS NUMERIC), ?)", {value, pattern}).toString(), text);
  }

  // Numbers take a short way: on SQLite every number pattern, written from its bytes; on
  // PostgreSQL the program's '###,##0' and '0.######'. Each gives the general writer's text
  // (the program's own, and on PostgreSQL the server's general function too), Null where it
  // gives Null.
  void formatNumbersShortWay_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("pattern");
    for (const QString& e : TestDb::engines())
      for (const char* p : {"###,##0", "0.######", "#,##0.00", "0.##", "0", "#", "000,000.0#", "#.##########"})
        QTest::newRow(qPrintable(e + " " + p)) << e << QString::fromLatin1(p);
  }
  void formatNumbersShortWay() {
    QFETCH(QString, pattern);
    USE_FRESH_DB();
    const bool pg = engine == QLatin1String("postgresql");
    // Chosen around the places where a short way could differ: halves, values that round to zero
    // from either side, the sixth decimal of '0.######', the step from three to four digits, and
    // sizes up to 1e28 where digits or the general writer may give out.
    QList<double> values{0, 0.5, -0.5, 0.4, -0.4, 1.5, 2.5, -2.5, 999, 999.5, 1000, -1000, 1234567.891, 0.1 + 0.2 + 0.2,
                         0.0000005, -0.0000004, 0.00000049999999996, 15 * 4.1, 123456789012.345678, 99999999999.99995,
                         1e15 + 0.5, 9.87654321e17, -9.99999999e18, 1e19, 1e26, 9.9e26, 1e27, -1e28};
    // Adds two values for each i. The first has three decimals and is negative when i is a
    // multiple of 3: i = 1 gives 7.919, i = 3 gives -23.757. The second is a multiple of one
    // eighth, so exact halves such as 18.5 for i = 2 turn up.
    for (int i = 1; i < 400; ++i) values << (i * 7919 % 100003) / 1000.0 * (i % 3 ? 1 : -1) << i * i * 37.0 / 8;
    for (const double v : values) {
      const QVariant general = NumberFormat::format(v, pattern);
      // The value as the decimal it stands for: PostgreSQL's NUMERIC from the shortest text.
      const QString text = QString::number(v, 'g', QLocale::FloatingPointShortest);
      // On PostgreSQL the value is bound as its shortest text and cast, so that the server sees
      // the same decimal as the program. On SQLite the double itself is bound, because there the
      // short way starts from a double.
      const QString sql = pg ? QStringLiteral("SELECT FORMAT(CAST(? AS NUMERIC), ?)") : QStringLiteral("SELECT FORMAT(?, ?)");
      const QVariant got = scalar(sql, {pg ? QVariant(text) : QVariant(v), pattern});
      // Null is compared separately, because a Null also turns into an empty text and would
      // otherwise pass for one.
      QVERIFY2(got.isNull() == general.isNull() && got.toString() == general.toString(),
               qPrintable(QStringLiteral("%1: %2 against %3").arg(text, got.toString(), general.toString())));
    }
    if (pg) {
      // Exact decimals over a wide range, against the server's general writer.
      const QVariantList r = firstRow(QStringLiteral(
          "SELECT COUNT(*), SUM(CASE WHEN FORMAT(v, ?) IS NOT DISTINCT FROM orv_format_number(v, ?) THEN 1 ELSE 0 END) "
          "FROM (SELECT (i * 7919 % 1000003 - 500000) * power(10::numeric, i % 31 - 12) AS v "
          "FROM generate_series(1, 20000) AS i UNION ALL SELECT 0.49999999995 UNION ALL SELECT -0.49999999995 "
          "UNION ALL SELECT 0.0000004999999999 UNION ALL SELECT 9999999999999999999.5 UNION ALL SELECT NULL) AS X"),
          {pattern, pattern});
      QCOMPARE(r.value(1).toInt(), r.value(0).toInt());
    }
  }

  // SQLite writes the stored date texts straight from their bytes: the same text as the
  // general path, and Null where that gives Null.
  void formatStoredDates_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("pattern");
    // Valid dates stand beside near misses that a reader of fixed byte positions could take for
    // good ones: 29 February in a common year, month 13, hour 24, year 0, single digits, a "T"
    // between date and time, and a leading blank.
    const QStringList values{"2026-03-05", "2024-02-29 23:59:07", "2023-02-29", "2026-13-01", "2026-03-05 24:00:00",
                             "0000-01-01", "2026-3-5", "2026-03-05T10:11:12", " 2026-03-05"};
    // Number patterns and plain words are included, since FORMAT gets any pattern with any value.
    // All 9 values meet all 12 patterns, which makes 108 rows. No expected text is written down,
    // because the general writer supplies it.
    const QStringList patterns{"yyyy/mm/dd", "YYYY/M/D", "yy-mm", "hh:nn:ss", "h:n:s", "yyyy/mm/dd hh:nn:ss",
                               "y", "d日", "0", "###,##0", "abc", "mmm ddd yyyyy"};
    for (const QString& v : values)
      for (const QString& p : patterns) QTest::newRow(qPrintable(v + " | " + p)) << v << p;
  }
  void formatStoredDates() {
    QFETCH(QString, value);
    QFETCH(QString, pattern);
    QVERIFY(!TestDb::useFresh("sqlite").isEmpty());
    const QVariant general = NumberFormat::format(value, pattern);
    const QVariant sql = scalar("SELECT FORMAT(?, ?)", {value, pattern});
    QCOMPARE(sql.isNull(), general.isNull());
    QCOMPARE(sql.toString(), general.toString());
  }

  void formatDates_data() { TestDb::addEngineRows(); }
  void formatDates() {
    USE_FRESH_DB();
    exec("INSERT INTO OR_HeadInStock (OrderID, OrderDate, TimeNullify) VALUES ('K', ?, ?)",
         {QDate(2009, 3, 2), QDateTime(QDate(2026, 12, 31), QTime(7, 5, 9))});
    // "nn" stands for minutes, as "mm" is the month: 07:05:09 on 31 December gives "12" for mm and
    // "05" for nn. Format in mixed case is the same function, and "m/d" writes 3/2 without leading
    // zeros.
    QCOMPARE(firstRow("SELECT FORMAT(OrderDate, 'yyyy/mm/dd'), Format(OrderDate, 'yyyy/m/d'), "
                      "FORMAT(TimeNullify, 'yyyy/mm/dd'), FORMAT(TimeNullify, 'yyyy/mm/dd hh:nn:ss'), "
                      "FORMAT(OrderDate, 'yy') FROM OR_HeadInStock"),
             (QVariantList{QStringLiteral("2009/03/02"), QStringLiteral("2009/3/2"), QStringLiteral("2026/12/31"),
                           QStringLiteral("2026/12/31 07:05:09"), QStringLiteral("09")}));
    QVERIFY(scalar("SELECT FORMAT(OrderDate, 'yyyy/mm/dd') FROM OR_HeadInStock WHERE 1 = 0").isNull());
    // The column was not filled and so is Null; FORMAT must hand the Null on instead of an empty
    // text.
    QVERIFY(scalar("SELECT FORMAT(IdUserNullify, 'yyyy/mm/dd') FROM OR_HeadInStock").isNull());
    // The list text of a delivery: number, date in brackets, and the nullified mark.
    exec("INSERT INTO OR_HeadOutOrder (OrderID, OrderDate, Active) VALUES ('Q09C00103001', ?, 0)", {QDate(2009, 3, 2)});
    QCOMPARE(scalar("SELECT H.OrderID || '[' || FORMAT(H.OrderDate, 'yyyy/mm/dd') || ']' || "
                    "CASE H.Active WHEN 0 THEN '（作廢）' ELSE '' END FROM OR_HeadOutOrder AS H")
                 .toString(),
             QStringLiteral("Q09C00103001[2009/03/02]（作廢）"));
  }

  // On PostgreSQL the lists' pattern takes a shorter way: the same text as the general writer
  // for dates and date-times over the whole range, at the ends of the four-digit years, and
  // with fractions of seconds; other patterns are left to the general writer.
  void formatDatesShortWay() {
    REQUIRE_POSTGRES();
    QVERIFY(!TestDb::useFresh(QStringLiteral("postgresql")).isEmpty());
    // Steps of 997 days from year 1 to year 9999 give over 3600 dates that wander through all
    // months and days. The ends of the range, a leap day and the last day of year 99 are added by
    // hand, as the steps would probably miss them.
    const QString days =
        "(SELECT d::date AS v FROM generate_series(DATE '0001-01-01', DATE '9999-12-31', INTERVAL '997 days') AS d "
        "UNION ALL SELECT DATE '0001-01-01' UNION ALL SELECT DATE '9999-12-31' UNION ALL SELECT DATE '2024-02-29' "
        "UNION ALL SELECT DATE '0099-12-31') AS X";
    // The step has hours, minutes and a quarter of a second, so the time of day moves on with
    // every value and fractions occur. The last moment of 9999 with .999 shows whether a fraction
    // is rounded up into a year of five digits.
    const QString stamps =
        "(SELECT d AS v FROM generate_series(TIMESTAMP '0001-01-01 00:00:00.5', TIMESTAMP '9999-12-31 23:59:59', "
        "INTERVAL '997 days 13 hours 17 minutes 11.25 seconds') AS d "
        "UNION ALL SELECT TIMESTAMP '9999-12-31 23:59:59.999' UNION ALL SELECT TIMESTAMP '2026-12-31 07:05:09') AS X";
    for (const QString& from : {days, stamps})
      for (const char* pattern : {"yyyy/mm/dd", "YYYY/MM/DD", "yyyy/mm/dd hh:nn:ss", "yyyy/m/d"}) {
        // Both writers run on the server over the same values, and the rows where they agree are
        // counted. %1 is replaced in both places at once, so the two always get the same pattern.
        const QString sql = QStringLiteral("SELECT COUNT(*), SUM(CASE WHEN FORMAT(v, '%1') IS NOT DISTINCT FROM "
                                           "orv_format_datetime(v::timestamp, '%1') THEN 1 ELSE 0 END) FROM ")
                                .arg(QLatin1String(pattern)) + from;
        const QVariantList r = firstRow(sql);
        // Makes sure the series was really produced. With no rows the two counts would agree
        // without anything having been compared.
        QVERIFY2(r.value(0).toInt() > 3000, qPrintable(sql));
        QCOMPARE(r.value(1).toInt(), r.value(0).toInt());
      }
    // A value with a zone is first turned into the session's local time, and both sides must do so
    // alike. The check therefore compares two results of one session and writes down no expected
    // date.
    QCOMPARE(scalar("SELECT FORMAT(TIMESTAMPTZ '2026-12-31 07:05:09+00', 'yyyy/mm/dd')").toString(),
             scalar("SELECT orv_format_datetime(TIMESTAMPTZ '2026-12-31 07:05:09+00'::timestamp, 'yyyy/mm/dd')")
                 .toString());
  }

  // The settings the function reads can change while the session is open: from this
  // session, inside a transaction that is rolled back, and from another workstation.
  void finalQtyFollowsSettings_data() { TestDb::addEngineRows(); }
  void finalQtyFollowsSettings() {
    USE_FRESH_DB();
    exec("INSERT INTO OR_DetailCustomerOrder (OrderID, ItemNo, MeasurementUnitID, Qty) VALUES ('G', 1, 5, 2.5), "
         "('G', 2, 5, 1.1)");
    // Each text both of a bound quantity (a statement that reads no table) and of a stored one.
    // The stored ones first: a statement that reads a table is the one that may use values kept.
    auto texts = [] {
      // The four texts come back as bound 2.5, bound 1.1, stored 2.5, stored 1.1, although the
      // stored ones are read first. 1.1 catties are 1 catty and 1.6 taels, so the second and
      // fourth texts show the decimals, while the first and third show mainly the separator.
      const QString stored1 = scalar("SELECT GetFinalQty(Qty, MeasurementUnitID) FROM OR_DetailCustomerOrder WHERE "
                                     "ItemNo = 1").toString();
      const QString stored2 = scalar("SELECT GetFinalQty(Qty, MeasurementUnitID) FROM OR_DetailCustomerOrder WHERE "
                                     "ItemNo = 2").toString();
      return QStringList{scalar("SELECT GetFinalQty(?, 5)", {2.5}).toString(),
                         scalar("SELECT GetFinalQty(?, 5)", {1.1}).toString(), stored1, stored2};
    };
    QCOMPARE(texts(), (QStringList{"2/8", "1/1.6", "2/8", "1/1.6"}));  // the seed row: two decimals
    // Held open until CloseConnection at the end. The test is about values a session might keep,
    // and a new connection for each statement would read the settings afresh and prove nothing.
    QVERIFY(modConn::OpenConnection());  // one session throughout
    // Changed by plain statements and not by setQtySettings, as only the database's function is
    // asked here and the program's globals play no part.
    exec("UPDATE SS_SystemSetting SET RoundLengthQty = 0 WHERE ID = 1");
    QCOMPARE(texts(), (QStringList{"2/8", "1/2", "2/8", "1/2"}));
    exec("UPDATE BC_MeasurementUnit SET UnitSeparateString = '@' WHERE MeasurementUnitID = 5");
    QCOMPARE(texts(), (QStringList{"2@8", "1@2", "2@8", "1@2"}));

    modConn::BeginTrans();
    exec("UPDATE BC_MeasurementUnit SET UnitSeparateString = '\\' WHERE MeasurementUnitID = 5");
    QCOMPARE(texts(), (QStringList{"2\\8", "1\\2", "2\\8", "1\\2"}));
    modConn::BeginTrans();  // a step of its own, undone alone
    exec("UPDATE BC_MeasurementUnit SET UnitSeparateString = '/' WHERE MeasurementUnitID = 5");
    QCOMPARE(texts(), (QStringList{"2/8", "1/2", "2/8", "1/2"}));
    // The rollback puts the backslash back without any UPDATE being run. Settings kept in memory
    // and renewed only when the table is written would still show "/" here.
    modConn::RollbackTrans();
    QCOMPARE(texts(), (QStringList{"2\\8", "1\\2", "2\\8", "1\\2"}));
    modConn::RollbackTrans();
    // With the outer transaction undone too, the "@" committed before it is in force again.
    QCOMPARE(texts(), (QStringList{"2@8", "1@2", "2@8", "1@2"}));

    {
      // The change comes from another connection, so nothing that happens in this session
      // announces it. Kept settings must be checked against the database itself.
      QSqlDatabase other = modConn::OpenSeparate("other_workstation");
      {
        QSqlQuery q(other);
        QVERIFY(q.exec("UPDATE BC_MeasurementUnit SET UnitSeparateString = '/' WHERE MeasurementUnitID = 5"));
        QVERIFY(q.exec("UPDATE SS_SystemSetting SET RoundLengthQty = 1 WHERE ID = 1"));
      }
      other.close();
    }
    QSqlDatabase::removeDatabase("other_workstation");
    // One decimal is now set: 1.6 taels are written in full again, and the separator is the other
    // workstation's "/".
    QCOMPARE(texts(), (QStringList{"2/8", "1/1.6", "2/8", "1/1.6"}));
    modConn::CloseConnection();
  }

  // GETDATE is the server's clock in local time, as the program stores times.
  void serverClock_data() { TestDb::addEngineRows(); }
  void serverClock() {
    USE_FRESH_DB();
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime server = modDB::FieldToDate(scalar("SELECT GETDATE()"));
    // Two minutes leave room for a slow server or clocks slightly apart. A clock in UTC would be 8
    // hours, or 28800 seconds, away from Asia/Taipei and can't slip through.
    QVERIFY2(std::llabs(server.secsTo(now)) < 120, qPrintable(server.toString(Qt::ISODate)));
    exec("INSERT INTO OR_HeadCustomerOrder (OrderID, OrderDate) VALUES ('G1', ?)", {QDate(2026, 3, 5)});
    exec("UPDATE OR_HeadCustomerOrder SET Active = 0, IdUserNullify = ?, TimeNullify = GETDATE() WHERE OrderID = ?",
         {"ADMIN", "G1"});
    // Read back from the column, which shows that storing the time doesn't shift it to another
    // zone. The order is nullified in the same UPDATE, so GETDATE() is tried as part of a write
    // and not only in a SELECT.
    const QDateTime stored = modDB::GetScalarDate("SELECT TimeNullify FROM OR_HeadCustomerOrder WHERE OrderID = 'G1'");
    QVERIFY2(std::llabs(stored.secsTo(now)) < 120, qPrintable(stored.toString(Qt::ISODate)));
  }
};

// Provides the application object that Qt's SQL drivers rely on, but no window system, so the
// tests can run on a machine without a display. The .moc file included below belongs to it,
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_Schema)
#include "tst_Schema.moc"
