-- Existing databases: supplier and customer names made unique, and suppliers, customers and
-- units that others still name kept from deletion, as in a new database. A database that
-- holds one name twice stops the upgrade here (rename one of them, then upgrade again).
-- Runs inside orvella-newdb --upgrade's transaction.
-- Supplier and customer names are unique, compared exactly (no letter case, collation or
-- trailing-space rule), as the code tables' names: two workstations saving one name never
-- both store it.
CREATE UNIQUE INDEX UX_BF_Supplier_SupplierName ON BF_Supplier (SupplierName);
CREATE UNIQUE INDEX UX_BF_Customer_CustomerName ON BF_Customer (CustomerName);

-- A supplier or customer that products or documents name, and a unit that products,
-- partners or document lines use, is not deleted: the statement fails and nothing is
-- removed. Documents of every state count, nullified ones too (their history names it).
CREATE TRIGGER TG_BF_Supplier_InUse BEFORE DELETE ON BF_Supplier
WHEN EXISTS (SELECT 1 FROM BF_Product WHERE SupplierID = OLD.SupplierID)
  OR EXISTS (SELECT 1 FROM OR_HeadInStock WHERE SupplierID = OLD.SupplierID)
BEGIN
  SELECT RAISE(ABORT, '此供應廠商仍有產品或進貨單使用，不允許刪除');
END;

CREATE TRIGGER TG_BF_Customer_InUse BEFORE DELETE ON BF_Customer
WHEN EXISTS (SELECT 1 FROM OR_HeadCustomerQuote WHERE CustomerID = OLD.CustomerID)
  OR EXISTS (SELECT 1 FROM OR_HeadCustomerOrder WHERE CustomerID = OLD.CustomerID)
  OR EXISTS (SELECT 1 FROM OR_HeadOutOrder WHERE CustomerID = OLD.CustomerID)
BEGIN
  SELECT RAISE(ABORT, '此客戶仍有單據使用，不允許刪除');
END;

CREATE TRIGGER TG_BC_MeasurementUnit_InUse BEFORE DELETE ON BC_MeasurementUnit
WHEN EXISTS (SELECT 1 FROM BF_Product WHERE MeasurementUnitID = OLD.MeasurementUnitID)
  OR EXISTS (SELECT 1 FROM BF_Supplier WHERE MeasurementUnitID = OLD.MeasurementUnitID)
  OR EXISTS (SELECT 1 FROM BF_Customer WHERE MeasurementUnitID = OLD.MeasurementUnitID)
  OR EXISTS (SELECT 1 FROM OR_DetailCustomerQuote WHERE MeasurementUnitID = OLD.MeasurementUnitID)
  OR EXISTS (SELECT 1 FROM OR_DetailCustomerOrder WHERE MeasurementUnitID = OLD.MeasurementUnitID)
  OR EXISTS (SELECT 1 FROM OR_DetailOutOrder WHERE MeasurementUnitID = OLD.MeasurementUnitID)
  OR EXISTS (SELECT 1 FROM OR_DetailInStock WHERE MeasurementUnitID = OLD.MeasurementUnitID)
  OR EXISTS (SELECT 1 FROM OR_DetailStockTaking WHERE MeasurementUnitID = OLD.MeasurementUnitID)
BEGIN
  SELECT RAISE(ABORT, '此計量單位仍有產品、廠商、客戶或單據使用，不允許刪除');
END;

