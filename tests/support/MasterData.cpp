/*
 * Gathers the INSERT statements in one list and runs them in order through TestDb::execAll: the
 * fixed rows, the customers, the products, then the caller's own statements. clerkAtWork() signs
 * the clerk in before writing.
 */
#include "support/MasterData.h"

#include "support/SignIn.h"
#include "support/TestDb.h"

namespace MasterData {

namespace {
// Makes an SQL text literal by doubling inner quotes: O'Neil becomes 'O''Neil'.
QString quoted(const QString& s) { return "'" + QString(s).replace("'", "''") + "'"; }
}  // namespace

bool write(const QList<Customer>& customers, const QList<Product>& products, const QStringList& more) {
  // These rows come first because each product below names supplier S001, and customers may name
  // the letterhead or the box unit.
  QStringList sql{
      "INSERT INTO BF_User (IdUser, NameUser) VALUES ('CLERK', '王小明'), ('BOSS', '李大華')",
      "INSERT INTO BF_SelfCompanyTitle (CompanyName) VALUES ('佳禾蔬果行')",
      "INSERT INTO BC_MeasurementUnit (MeasurementUnitID, MeasurementUnitName) VALUES (10, '箱')",
      "INSERT INTO BF_Supplier (SupplierID, SupplierName) VALUES ('S001', '甲農場')",
  };
  for (const Customer& c : customers)
    sql << QStringLiteral("INSERT INTO BF_Customer (CustomerID, CustomerName, MeasurementUnitID, SelfCompanyTitleID) "
                          "VALUES (%1, %2, %3, %4)")
               .arg(quoted(c.id), quoted(c.name))
               .arg(c.unitID)
               .arg(c.titleID > 0 ? QString::number(c.titleID) : QStringLiteral("NULL"));
  // A product without a price gets NULL, while a price of 0 is written as 0; 12.5 is written as
  // 12.5.
  for (const Product& p : products)
    sql << QStringLiteral("INSERT INTO BF_Product (ProductID, ProductName, SupplierID, MeasurementUnitID, Price, "
                          "IsPrintBarCode, InActive) VALUES (%1, %2, 'S001', %3, %4, %5, %6)")
               .arg(quoted(p.id), quoted(p.name))
               .arg(p.unitID)
               .arg(p.price ? QString::number(*p.price, 'g', 15) : QStringLiteral("NULL"))
               .arg(p.barcode ? 1 : 0)
               .arg(p.inactive ? 1 : 0);
  // Placed last, so these statements can refer to or change any row above.
  sql << more;
  return TestDb::execAll(sql);
}

bool clerkAtWork(const QList<Customer>& customers, const QList<Product>& products, const QStringList& more) {
  SignIn::clerk();
  return write(customers, products, more);
}

}  // namespace MasterData
