/*
 * Fills the test database with small sets of documents whose totals can be worked out by hand.
 * Every function makes one MasterData::clerkAtWork call with customers, products and then SQL
 * statements, and returns its result. The order of the statements matters: suppliers come before
 * their products and heads before their details. Outside demand, each set also holds an inactive
 * document with lines of its own, which would show in a total that counted it.
 */
#include "support/ReportFixtures.h"

#include "support/MasterData.h"

namespace ReportFixtures {

bool receipts() {
  return MasterData::clerkAtWork(
      {}, {{"P001", "高麗菜", 5}, {"P002", "蘋果", 10}},
      {"UPDATE BF_Supplier SET PaymentTypeID = 1, SelfCompanyTitleID = 1 WHERE SupplierID = 'S001'",
       "INSERT INTO BF_Supplier (SupplierID, SupplierName, PaymentTypeID) VALUES ('S002', '乙果園', 4)",
       "INSERT INTO BF_Product (ProductID, ProductName, SupplierID, MeasurementUnitID) VALUES ('P003', '芒果', 'S002', 10)",
       "INSERT INTO OR_HeadInStock (OrderID, OrderDate, SupplierID, Active) VALUES "
       "('I01', '2024-03-04', 'S001', 1), ('I02', '2024-03-05', 'S001', 1), ('I03', '2024-03-11', 'S001', 1), "
       "('I04', '2024-03-12', 'S001', 1), ('I05', '2024-03-08', 'S001', 0), ('I06', '2024-03-06', 'S002', 1)",
       "INSERT INTO OR_DetailInStock (OrderID, ItemNo, ProductID, MeasurementUnitID, Cost, Qty) VALUES "
       "('I01', 1, 'P001', 5, 10.4, 1), ('I02', 2, 'P002', 10, 300, 2), ('I02', 1, 'P001', 5, 10, 12.5), "
       "('I03', 1, 'P002', 10, 10.4, 1), ('I04', 1, 'P002', 10, 50, 1), ('I05', 1, 'P002', 10, 999, 1), "
       "('I06', 1, 'P003', 10, 200000000, 1)"});
}

// O01 on 30 April lies just outside May, O02 and O03 on its first and last day. C001's active May
// lines come to 40 x 2.25 + 500 x 3 + 20.5 = 1610.5, C002's to 60.
bool deliveries() {
  return MasterData::clerkAtWork(
      {{"C001", "好鄰居超市"}, {"C002", "大眾餐廳"}}, {{"P001", "高麗菜", 5}, {"P002", "蘋果", 10}},
      {"UPDATE BF_Customer SET PaymentTypeID = 4 WHERE CustomerID = 'C001'",
       "INSERT INTO OR_HeadOutOrder (OrderID, OrderDate, CustomerID, Active) VALUES "
       "('O01', '2024-04-30', 'C001', 1), ('O02', '2024-05-01', 'C001', 1), ('O03', '2024-05-31', 'C001', 1), "
       "('O04', '2024-05-10', 'C001', 0), ('O05', '2024-05-12', 'C002', 1)",
       "INSERT INTO OR_DetailOutOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Price, Qty) VALUES "
       "('O01', 1, 'P002', 10, 100, 1), ('O02', 1, 'P001', 5, 40, 2.25), ('O02', 2, 'P002', 10, 500, 3), "
       "('O03', 1, 'P002', 10, 20.5, 1), ('O04', 1, 'P002', 10, 999, 1), ('O05', 1, 'P002', 10, 30, 2)"});
}

// The two boxed products are worth 0.4 each: rounded singly they give 0, summed first 0.8 gives 1.
// P003 is left with 12.5 - 0.5 = 12 catties, worth 1200. T02's line is itself active, so only its
// head keeps the -5 out. The category is inserted first because P001's UPDATE looks its id up.
bool stock() {
  return MasterData::clerkAtWork(
      {}, {{"P001", "高麗菜", 10, 3}, {"P002", "芒果", 10, 1000}, {"P003", "高山菜", 5, 120}},
      {"INSERT INTO BC_ProductCategory (ProductCategoryName) VALUES ('葉菜')",
       "UPDATE BF_Product SET Cost = 1, ProductCategoryID = (SELECT MIN(ProductCategoryID) FROM BC_ProductCategory) "
       "WHERE ProductID = 'P001'",
       "UPDATE BF_Product SET Cost = 1, SupplierID = 'S404', ProductCategoryID = 99 WHERE ProductID = 'P002'",
       "UPDATE BF_Product SET Cost = 100 WHERE ProductID = 'P003'",
       "INSERT INTO OR_HeadInStock (OrderID, OrderDate, SupplierID, Active) VALUES ('I01', '2024-03-01', 'S001', 1)",
       "INSERT INTO OR_DetailInStock (OrderID, ItemNo, ProductID, MeasurementUnitID, Cost, Qty) VALUES "
       "('I01', 1, 'P001', 10, 1, 0.4), ('I01', 2, 'P002', 10, 1, 0.4), ('I01', 3, 'P003', 5, 100, 12.5)",
       "INSERT INTO OR_HeadStockTaking (OrderID, OrderDate, Active) VALUES ('T01', '2024-03-02', 1), "
       "('T02', '2024-03-03', 0)",
       "INSERT INTO OR_DetailStockTaking (OrderID, ItemNo, ProductID, MeasurementUnitID, STQty, ItemActive) VALUES "
       "('T01', 1, 'P003', 5, -0.5, 1), ('T02', 1, 'P003', 5, -5, 1)"});
}

// P001 is open for 3.5 + 1 = 4.5 catties; R03 and R04 carry 9 each, so counting either one gives
// 13.5. R01 lists P002 ahead of P001, so its item order is not the order of product codes.
bool orders() {
  return MasterData::clerkAtWork(
      {{"C001", "好鄰居超市"}, {"C002", "大眾餐廳"}}, {{"P001", "高麗菜", 5}, {"P002", "蘋果", 10}},
      {"INSERT INTO BF_Supplier (SupplierID, SupplierName) VALUES ('S002', '乙果園')",
       "INSERT INTO BF_Product (ProductID, ProductName, SupplierID, MeasurementUnitID) VALUES ('P003', '芒果', 'S002', 10)",
       "INSERT INTO OR_HeadCustomerOrder (OrderID, OrderDate, CustomerID, Active, IsCompleteOutOrder) VALUES "
       "('R01', '2024-03-05', 'C001', 1, 0), ('R02', '2024-03-06', 'C002', 1, 0), ('R03', '2024-03-06', 'C002', 1, 1), "
       "('R04', '2024-03-07', 'C002', 0, 0)",
       "INSERT INTO OR_DetailCustomerOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty) VALUES "
       "('R01', 1, 'P002', 10, 2), ('R01', 2, 'P001', 5, 3.5), ('R01', 3, 'P003', 10, 1), ('R02', 1, 'P001', 5, 1), "
       "('R03', 1, 'P001', 5, 9), ('R04', 1, 'P001', 5, 9)"});
}

// C003 sorts first; C001 and C002 tie at 5, and their short names B店 and A店 run against their
// codes, so the tie-break shows. P001 is ordered for 1.5 + 2 + 0.5 = 4 in unit 5 plus 0.6 in unit
// 2, against 10 received; P002 for 2.5 of 3.
bool demand() {
  return MasterData::clerkAtWork(
      {{"C001", "好鄰居超市"}, {"C002", "大眾餐廳"}, {"C003", "小吃店"}}, {{"P001", "高麗菜", 5}, {"P002", "蘋果", 10}},
      {"UPDATE BF_Customer SET CustomerNameShort = 'B店', SortOrder = 5 WHERE CustomerID = 'C001'",
       "UPDATE BF_Customer SET CustomerNameShort = 'A店', SortOrder = 5 WHERE CustomerID = 'C002'",
       "UPDATE BF_Customer SET CustomerNameShort = 'C店', SortOrder = 1 WHERE CustomerID = 'C003'",
       "INSERT INTO BF_Supplier (SupplierID, SupplierName) VALUES ('S002', '乙果園')",
       "INSERT INTO BF_Product (ProductID, ProductName, SupplierID, MeasurementUnitID) VALUES ('P003', '芒果', 'S002', 10)",
       "INSERT INTO OR_HeadInStock (OrderID, OrderDate, SupplierID, Active) VALUES ('I01', '2024-03-01', 'S001', 1)",
       "INSERT INTO OR_DetailInStock (OrderID, ItemNo, ProductID, MeasurementUnitID, Cost, Qty) VALUES "
       "('I01', 1, 'P001', 5, 1, 10), ('I01', 2, 'P002', 10, 1, 3)",
       "INSERT INTO OR_HeadCustomerOrder (OrderID, OrderDate, CustomerID, Active, IsCompleteOutOrder) VALUES "
       "('R01', '2024-03-05', 'C001', 1, 0), ('R02', '2024-03-06', 'C002', 1, 0), ('R03', '2024-03-06', 'C003', 1, 0)",
       "INSERT INTO OR_DetailCustomerOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty) VALUES "
       "('R01', 1, 'P001', 5, 1.5), ('R01', 2, 'P002', 10, 2.5), ('R02', 1, 'P001', 5, 2), ('R02', 2, 'P001', 2, 0.6), "
       "('R03', 1, 'P001', 5, 0.5)"});
}

}  // namespace ReportFixtures
