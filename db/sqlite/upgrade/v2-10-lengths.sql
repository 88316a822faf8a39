-- Existing SQLite databases: a text longer than its column is refused, as new databases
-- refuse it by their CHECK constraints and PostgreSQL by its VARCHAR widths. SQLite cannot add a
-- CHECK to a table that exists, so triggers refuse such a text on insert and on every change
-- of the column; a value stored before this upgrade stays readable and may be kept as it is.

CREATE TRIGGER IF NOT EXISTS TL_BC_MeasurementUnit_Insert BEFORE INSERT ON BC_MeasurementUnit
WHEN length(NEW.MeasurementUnitName) > 20 OR length(NEW.UnitSeparateString) > 1 OR length(NEW.Note) > 200
BEGIN SELECT RAISE(ABORT, 'text longer than its column in BC_MeasurementUnit'); END;

CREATE TRIGGER IF NOT EXISTS TL_BC_MeasurementUnit_Update BEFORE UPDATE ON BC_MeasurementUnit
WHEN (NEW.MeasurementUnitName IS NOT OLD.MeasurementUnitName AND length(NEW.MeasurementUnitName) > 20) OR (NEW.UnitSeparateString IS NOT OLD.UnitSeparateString AND length(NEW.UnitSeparateString) > 1) OR (NEW.Note IS NOT OLD.Note AND length(NEW.Note) > 200)
BEGIN SELECT RAISE(ABORT, 'text longer than its column in BC_MeasurementUnit'); END;

CREATE TRIGGER IF NOT EXISTS TL_SC_PaymentType_Insert BEFORE INSERT ON SC_PaymentType
WHEN length(NEW.PaymentTypeName) > 20
BEGIN SELECT RAISE(ABORT, 'text longer than its column in SC_PaymentType'); END;

CREATE TRIGGER IF NOT EXISTS TL_SC_PaymentType_Update BEFORE UPDATE ON SC_PaymentType
WHEN (NEW.PaymentTypeName IS NOT OLD.PaymentTypeName AND length(NEW.PaymentTypeName) > 20)
BEGIN SELECT RAISE(ABORT, 'text longer than its column in SC_PaymentType'); END;

CREATE TRIGGER IF NOT EXISTS TL_BC_ProductCategory_Insert BEFORE INSERT ON BC_ProductCategory
WHEN length(NEW.ProductCategoryName) > 32 OR length(NEW.Note) > 64
BEGIN SELECT RAISE(ABORT, 'text longer than its column in BC_ProductCategory'); END;

CREATE TRIGGER IF NOT EXISTS TL_BC_ProductCategory_Update BEFORE UPDATE ON BC_ProductCategory
WHEN (NEW.ProductCategoryName IS NOT OLD.ProductCategoryName AND length(NEW.ProductCategoryName) > 32) OR (NEW.Note IS NOT OLD.Note AND length(NEW.Note) > 64)
BEGIN SELECT RAISE(ABORT, 'text longer than its column in BC_ProductCategory'); END;

CREATE TRIGGER IF NOT EXISTS TL_BC_OrderItemNote_Insert BEFORE INSERT ON BC_OrderItemNote
WHEN length(NEW.OrderItemNote) > 48
BEGIN SELECT RAISE(ABORT, 'text longer than its column in BC_OrderItemNote'); END;

CREATE TRIGGER IF NOT EXISTS TL_BC_OrderItemNote_Update BEFORE UPDATE ON BC_OrderItemNote
WHEN (NEW.OrderItemNote IS NOT OLD.OrderItemNote AND length(NEW.OrderItemNote) > 48)
BEGIN SELECT RAISE(ABORT, 'text longer than its column in BC_OrderItemNote'); END;

CREATE TRIGGER IF NOT EXISTS TL_BF_User_Insert BEFORE INSERT ON BF_User
WHEN length(NEW.IdUser) > 32 OR length(NEW.NameUser) > 32 OR length(NEW.PWD) > 255 OR length(NEW.Note) > 64 OR length(NEW.IdUserAddNew) > 32 OR length(NEW.IdUserModifyFirst) > 32 OR length(NEW.IdUserModifyLast) > 32
BEGIN SELECT RAISE(ABORT, 'text longer than its column in BF_User'); END;

CREATE TRIGGER IF NOT EXISTS TL_BF_User_Update BEFORE UPDATE ON BF_User
WHEN (NEW.IdUser IS NOT OLD.IdUser AND length(NEW.IdUser) > 32) OR (NEW.NameUser IS NOT OLD.NameUser AND length(NEW.NameUser) > 32) OR (NEW.PWD IS NOT OLD.PWD AND length(NEW.PWD) > 255) OR (NEW.Note IS NOT OLD.Note AND length(NEW.Note) > 64) OR (NEW.IdUserAddNew IS NOT OLD.IdUserAddNew AND length(NEW.IdUserAddNew) > 32) OR (NEW.IdUserModifyFirst IS NOT OLD.IdUserModifyFirst AND length(NEW.IdUserModifyFirst) > 32) OR (NEW.IdUserModifyLast IS NOT OLD.IdUserModifyLast AND length(NEW.IdUserModifyLast) > 32)
BEGIN SELECT RAISE(ABORT, 'text longer than its column in BF_User'); END;

CREATE TRIGGER IF NOT EXISTS TL_SM_UserFormPermissionTree_Insert BEFORE INSERT ON SM_UserFormPermissionTree
WHEN length(NEW.IdUser) > 32 OR length(NEW.NodeKey) > 6
BEGIN SELECT RAISE(ABORT, 'text longer than its column in SM_UserFormPermissionTree'); END;

CREATE TRIGGER IF NOT EXISTS TL_SM_UserFormPermissionTree_Update BEFORE UPDATE ON SM_UserFormPermissionTree
WHEN (NEW.IdUser IS NOT OLD.IdUser AND length(NEW.IdUser) > 32) OR (NEW.NodeKey IS NOT OLD.NodeKey AND length(NEW.NodeKey) > 6)
BEGIN SELECT RAISE(ABORT, 'text longer than its column in SM_UserFormPermissionTree'); END;

CREATE TRIGGER IF NOT EXISTS TL_BF_SelfCompanyTitle_Insert BEFORE INSERT ON BF_SelfCompanyTitle
WHEN length(NEW.CompanyName) > 32 OR length(NEW.CompanyVAT) > 16 OR length(NEW.PhoneTel) > 24 OR length(NEW.PhoneFax) > 24 OR length(NEW.AddressCompany) > 96 OR length(NEW.Note) > 64 OR length(NEW.IdUserAddNew) > 32 OR length(NEW.IdUserModifyFirst) > 32 OR length(NEW.IdUserModifyLast) > 32
BEGIN SELECT RAISE(ABORT, 'text longer than its column in BF_SelfCompanyTitle'); END;

CREATE TRIGGER IF NOT EXISTS TL_BF_SelfCompanyTitle_Update BEFORE UPDATE ON BF_SelfCompanyTitle
WHEN (NEW.CompanyName IS NOT OLD.CompanyName AND length(NEW.CompanyName) > 32) OR (NEW.CompanyVAT IS NOT OLD.CompanyVAT AND length(NEW.CompanyVAT) > 16) OR (NEW.PhoneTel IS NOT OLD.PhoneTel AND length(NEW.PhoneTel) > 24) OR (NEW.PhoneFax IS NOT OLD.PhoneFax AND length(NEW.PhoneFax) > 24) OR (NEW.AddressCompany IS NOT OLD.AddressCompany AND length(NEW.AddressCompany) > 96) OR (NEW.Note IS NOT OLD.Note AND length(NEW.Note) > 64) OR (NEW.IdUserAddNew IS NOT OLD.IdUserAddNew AND length(NEW.IdUserAddNew) > 32) OR (NEW.IdUserModifyFirst IS NOT OLD.IdUserModifyFirst AND length(NEW.IdUserModifyFirst) > 32) OR (NEW.IdUserModifyLast IS NOT OLD.IdUserModifyLast AND length(NEW.IdUserModifyLast) > 32)
BEGIN SELECT RAISE(ABORT, 'text longer than its column in BF_SelfCompanyTitle'); END;

CREATE TRIGGER IF NOT EXISTS TL_BF_Supplier_Insert BEFORE INSERT ON BF_Supplier
WHEN length(NEW.SupplierID) > 12 OR length(NEW.SupplierName) > 32 OR length(NEW.SupplierNameShort) > 8 OR length(NEW.CompanyVAT) > 16 OR length(NEW.NameCEO) > 16 OR length(NEW.NameContact) > 16 OR length(NEW.PhoneMobileCEO) > 24 OR length(NEW.PhoneMobileContact) > 24 OR length(NEW.Phone1) > 24 OR length(NEW.Phone2) > 24 OR length(NEW.PhoneFax) > 24 OR length(NEW.AddressCompany) > 96 OR length(NEW.AddressContact) > 96 OR length(NEW.Note) > 96 OR length(NEW.IdUserAddNew) > 32 OR length(NEW.IdUserModifyFirst) > 32 OR length(NEW.IdUserModifyLast) > 32
BEGIN SELECT RAISE(ABORT, 'text longer than its column in BF_Supplier'); END;

CREATE TRIGGER IF NOT EXISTS TL_BF_Supplier_Update BEFORE UPDATE ON BF_Supplier
WHEN (NEW.SupplierID IS NOT OLD.SupplierID AND length(NEW.SupplierID) > 12) OR (NEW.SupplierName IS NOT OLD.SupplierName AND length(NEW.SupplierName) > 32) OR (NEW.SupplierNameShort IS NOT OLD.SupplierNameShort AND length(NEW.SupplierNameShort) > 8) OR (NEW.CompanyVAT IS NOT OLD.CompanyVAT AND length(NEW.CompanyVAT) > 16) OR (NEW.NameCEO IS NOT OLD.NameCEO AND length(NEW.NameCEO) > 16) OR (NEW.NameContact IS NOT OLD.NameContact AND length(NEW.NameContact) > 16) OR (NEW.PhoneMobileCEO IS NOT OLD.PhoneMobileCEO AND length(NEW.PhoneMobileCEO) > 24) OR (NEW.PhoneMobileContact IS NOT OLD.PhoneMobileContact AND length(NEW.PhoneMobileContact) > 24) OR (NEW.Phone1 IS NOT OLD.Phone1 AND length(NEW.Phone1) > 24) OR (NEW.Phone2 IS NOT OLD.Phone2 AND length(NEW.Phone2) > 24) OR (NEW.PhoneFax IS NOT OLD.PhoneFax AND length(NEW.PhoneFax) > 24) OR (NEW.AddressCompany IS NOT OLD.AddressCompany AND length(NEW.AddressCompany) > 96) OR (NEW.AddressContact IS NOT OLD.AddressContact AND length(NEW.AddressContact) > 96) OR (NEW.Note IS NOT OLD.Note AND length(NEW.Note) > 96) OR (NEW.IdUserAddNew IS NOT OLD.IdUserAddNew AND length(NEW.IdUserAddNew) > 32) OR (NEW.IdUserModifyFirst IS NOT OLD.IdUserModifyFirst AND length(NEW.IdUserModifyFirst) > 32) OR (NEW.IdUserModifyLast IS NOT OLD.IdUserModifyLast AND length(NEW.IdUserModifyLast) > 32)
BEGIN SELECT RAISE(ABORT, 'text longer than its column in BF_Supplier'); END;

CREATE TRIGGER IF NOT EXISTS TL_BF_Customer_Insert BEFORE INSERT ON BF_Customer
WHEN length(NEW.CustomerID) > 12 OR length(NEW.CustomerName) > 32 OR length(NEW.CustomerNameShort) > 8 OR length(NEW.CompanyVAT) > 16 OR length(NEW.InvoiceTitle) > 32 OR length(NEW.NameCEO) > 16 OR length(NEW.NameContact) > 16 OR length(NEW.PhoneMobileCEO) > 24 OR length(NEW.PhoneMobileContact) > 24 OR length(NEW.Phone1) > 28 OR length(NEW.Phone2) > 28 OR length(NEW.PhoneFax) > 28 OR length(NEW.AddressCompany) > 96 OR length(NEW.AddressContact) > 96 OR length(NEW.Note) > 96 OR length(NEW.IdUserAddNew) > 32 OR length(NEW.IdUserModifyFirst) > 32 OR length(NEW.IdUserModifyLast) > 32
BEGIN SELECT RAISE(ABORT, 'text longer than its column in BF_Customer'); END;

CREATE TRIGGER IF NOT EXISTS TL_BF_Customer_Update BEFORE UPDATE ON BF_Customer
WHEN (NEW.CustomerID IS NOT OLD.CustomerID AND length(NEW.CustomerID) > 12) OR (NEW.CustomerName IS NOT OLD.CustomerName AND length(NEW.CustomerName) > 32) OR (NEW.CustomerNameShort IS NOT OLD.CustomerNameShort AND length(NEW.CustomerNameShort) > 8) OR (NEW.CompanyVAT IS NOT OLD.CompanyVAT AND length(NEW.CompanyVAT) > 16) OR (NEW.InvoiceTitle IS NOT OLD.InvoiceTitle AND length(NEW.InvoiceTitle) > 32) OR (NEW.NameCEO IS NOT OLD.NameCEO AND length(NEW.NameCEO) > 16) OR (NEW.NameContact IS NOT OLD.NameContact AND length(NEW.NameContact) > 16) OR (NEW.PhoneMobileCEO IS NOT OLD.PhoneMobileCEO AND length(NEW.PhoneMobileCEO) > 24) OR (NEW.PhoneMobileContact IS NOT OLD.PhoneMobileContact AND length(NEW.PhoneMobileContact) > 24) OR (NEW.Phone1 IS NOT OLD.Phone1 AND length(NEW.Phone1) > 28) OR (NEW.Phone2 IS NOT OLD.Phone2 AND length(NEW.Phone2) > 28) OR (NEW.PhoneFax IS NOT OLD.PhoneFax AND length(NEW.PhoneFax) > 28) OR (NEW.AddressCompany IS NOT OLD.AddressCompany AND length(NEW.AddressCompany) > 96) OR (NEW.AddressContact IS NOT OLD.AddressContact AND length(NEW.AddressContact) > 96) OR (NEW.Note IS NOT OLD.Note AND length(NEW.Note) > 96) OR (NEW.IdUserAddNew IS NOT OLD.IdUserAddNew AND length(NEW.IdUserAddNew) > 32) OR (NEW.IdUserModifyFirst IS NOT OLD.IdUserModifyFirst AND length(NEW.IdUserModifyFirst) > 32) OR (NEW.IdUserModifyLast IS NOT OLD.IdUserModifyLast AND length(NEW.IdUserModifyLast) > 32)
BEGIN SELECT RAISE(ABORT, 'text longer than its column in BF_Customer'); END;

CREATE TRIGGER IF NOT EXISTS TL_BF_Product_Insert BEFORE INSERT ON BF_Product
WHEN length(NEW.ProductID) > 12 OR length(NEW.ProductName) > 32 OR length(NEW.SupplierID) > 12 OR length(NEW.Note) > 64 OR length(NEW.IdUserAddNew) > 32 OR length(NEW.IdUserModifyFirst) > 32 OR length(NEW.IdUserModifyLast) > 32
BEGIN SELECT RAISE(ABORT, 'text longer than its column in BF_Product'); END;

CREATE TRIGGER IF NOT EXISTS TL_BF_Product_Update BEFORE UPDATE ON BF_Product
WHEN (NEW.ProductID IS NOT OLD.ProductID AND length(NEW.ProductID) > 12) OR (NEW.ProductName IS NOT OLD.ProductName AND length(NEW.ProductName) > 32) OR (NEW.SupplierID IS NOT OLD.SupplierID AND length(NEW.SupplierID) > 12) OR (NEW.Note IS NOT OLD.Note AND length(NEW.Note) > 64) OR (NEW.IdUserAddNew IS NOT OLD.IdUserAddNew AND length(NEW.IdUserAddNew) > 32) OR (NEW.IdUserModifyFirst IS NOT OLD.IdUserModifyFirst AND length(NEW.IdUserModifyFirst) > 32) OR (NEW.IdUserModifyLast IS NOT OLD.IdUserModifyLast AND length(NEW.IdUserModifyLast) > 32)
BEGIN SELECT RAISE(ABORT, 'text longer than its column in BF_Product'); END;

CREATE TRIGGER IF NOT EXISTS TL_OR_HeadCustomerQuote_Insert BEFORE INSERT ON OR_HeadCustomerQuote
WHEN length(NEW.OrderID) > 24 OR length(NEW.CustomerID) > 12 OR length(NEW.Note) > 64 OR length(NEW.IdUserAddNew) > 32 OR length(NEW.IdUserModifyFirst) > 32 OR length(NEW.IdUserModifyLast) > 32 OR length(NEW.IdUserNullify) > 32
BEGIN SELECT RAISE(ABORT, 'text longer than its column in OR_HeadCustomerQuote'); END;

CREATE TRIGGER IF NOT EXISTS TL_OR_HeadCustomerQuote_Update BEFORE UPDATE ON OR_HeadCustomerQuote
WHEN (NEW.OrderID IS NOT OLD.OrderID AND length(NEW.OrderID) > 24) OR (NEW.CustomerID IS NOT OLD.CustomerID AND length(NEW.CustomerID) > 12) OR (NEW.Note IS NOT OLD.Note AND length(NEW.Note) > 64) OR (NEW.IdUserAddNew IS NOT OLD.IdUserAddNew AND length(NEW.IdUserAddNew) > 32) OR (NEW.IdUserModifyFirst IS NOT OLD.IdUserModifyFirst AND length(NEW.IdUserModifyFirst) > 32) OR (NEW.IdUserModifyLast IS NOT OLD.IdUserModifyLast AND length(NEW.IdUserModifyLast) > 32) OR (NEW.IdUserNullify IS NOT OLD.IdUserNullify AND length(NEW.IdUserNullify) > 32)
BEGIN SELECT RAISE(ABORT, 'text longer than its column in OR_HeadCustomerQuote'); END;

CREATE TRIGGER IF NOT EXISTS TL_OR_DetailCustomerQuote_Insert BEFORE INSERT ON OR_DetailCustomerQuote
WHEN length(NEW.OrderID) > 24 OR length(NEW.ProductID) > 12
BEGIN SELECT RAISE(ABORT, 'text longer than its column in OR_DetailCustomerQuote'); END;

CREATE TRIGGER IF NOT EXISTS TL_OR_DetailCustomerQuote_Update BEFORE UPDATE ON OR_DetailCustomerQuote
WHEN (NEW.OrderID IS NOT OLD.OrderID AND length(NEW.OrderID) > 24) OR (NEW.ProductID IS NOT OLD.ProductID AND length(NEW.ProductID) > 12)
BEGIN SELECT RAISE(ABORT, 'text longer than its column in OR_DetailCustomerQuote'); END;

CREATE TRIGGER IF NOT EXISTS TL_OR_HeadCustomerOrder_Insert BEFORE INSERT ON OR_HeadCustomerOrder
WHEN length(NEW.OrderID) > 24 OR length(NEW.CustomerID) > 12 OR length(NEW.Note) > 64 OR length(NEW.IdUserAddNew) > 32 OR length(NEW.IdUserModifyFirst) > 32 OR length(NEW.IdUserModifyLast) > 32 OR length(NEW.IdUserNullify) > 32 OR length(NEW.OutOrderID) > 24
BEGIN SELECT RAISE(ABORT, 'text longer than its column in OR_HeadCustomerOrder'); END;

CREATE TRIGGER IF NOT EXISTS TL_OR_HeadCustomerOrder_Update BEFORE UPDATE ON OR_HeadCustomerOrder
WHEN (NEW.OrderID IS NOT OLD.OrderID AND length(NEW.OrderID) > 24) OR (NEW.CustomerID IS NOT OLD.CustomerID AND length(NEW.CustomerID) > 12) OR (NEW.Note IS NOT OLD.Note AND length(NEW.Note) > 64) OR (NEW.IdUserAddNew IS NOT OLD.IdUserAddNew AND length(NEW.IdUserAddNew) > 32) OR (NEW.IdUserModifyFirst IS NOT OLD.IdUserModifyFirst AND length(NEW.IdUserModifyFirst) > 32) OR (NEW.IdUserModifyLast IS NOT OLD.IdUserModifyLast AND length(NEW.IdUserModifyLast) > 32) OR (NEW.IdUserNullify IS NOT OLD.IdUserNullify AND length(NEW.IdUserNullify) > 32) OR (NEW.OutOrderID IS NOT OLD.OutOrderID AND length(NEW.OutOrderID) > 24)
BEGIN SELECT RAISE(ABORT, 'text longer than its column in OR_HeadCustomerOrder'); END;

CREATE TRIGGER IF NOT EXISTS TL_OR_DetailCustomerOrder_Insert BEFORE INSERT ON OR_DetailCustomerOrder
WHEN length(NEW.OrderID) > 24 OR length(NEW.ProductID) > 12
BEGIN SELECT RAISE(ABORT, 'text longer than its column in OR_DetailCustomerOrder'); END;

CREATE TRIGGER IF NOT EXISTS TL_OR_DetailCustomerOrder_Update BEFORE UPDATE ON OR_DetailCustomerOrder
WHEN (NEW.OrderID IS NOT OLD.OrderID AND length(NEW.OrderID) > 24) OR (NEW.ProductID IS NOT OLD.ProductID AND length(NEW.ProductID) > 12)
BEGIN SELECT RAISE(ABORT, 'text longer than its column in OR_DetailCustomerOrder'); END;

CREATE TRIGGER IF NOT EXISTS TL_OR_HeadOutOrder_Insert BEFORE INSERT ON OR_HeadOutOrder
WHEN length(NEW.OrderID) > 24 OR length(NEW.CustomerID) > 12 OR length(NEW.CustomerOrderID) > 24 OR length(NEW.Note) > 64 OR length(NEW.IdUserAddNew) > 32 OR length(NEW.IdUserModifyFirst) > 32 OR length(NEW.IdUserModifyLast) > 32 OR length(NEW.IdUserNullify) > 32
BEGIN SELECT RAISE(ABORT, 'text longer than its column in OR_HeadOutOrder'); END;

CREATE TRIGGER IF NOT EXISTS TL_OR_HeadOutOrder_Update BEFORE UPDATE ON OR_HeadOutOrder
WHEN (NEW.OrderID IS NOT OLD.OrderID AND length(NEW.OrderID) > 24) OR (NEW.CustomerID IS NOT OLD.CustomerID AND length(NEW.CustomerID) > 12) OR (NEW.CustomerOrderID IS NOT OLD.CustomerOrderID AND length(NEW.CustomerOrderID) > 24) OR (NEW.Note IS NOT OLD.Note AND length(NEW.Note) > 64) OR (NEW.IdUserAddNew IS NOT OLD.IdUserAddNew AND length(NEW.IdUserAddNew) > 32) OR (NEW.IdUserModifyFirst IS NOT OLD.IdUserModifyFirst AND length(NEW.IdUserModifyFirst) > 32) OR (NEW.IdUserModifyLast IS NOT OLD.IdUserModifyLast AND length(NEW.IdUserModifyLast) > 32) OR (NEW.IdUserNullify IS NOT OLD.IdUserNullify AND length(NEW.IdUserNullify) > 32)
BEGIN SELECT RAISE(ABORT, 'text longer than its column in OR_HeadOutOrder'); END;

CREATE TRIGGER IF NOT EXISTS TL_OR_DetailOutOrder_Insert BEFORE INSERT ON OR_DetailOutOrder
WHEN length(NEW.OrderID) > 24 OR length(NEW.ProductID) > 12
BEGIN SELECT RAISE(ABORT, 'text longer than its column in OR_DetailOutOrder'); END;

CREATE TRIGGER IF NOT EXISTS TL_OR_DetailOutOrder_Update BEFORE UPDATE ON OR_DetailOutOrder
WHEN (NEW.OrderID IS NOT OLD.OrderID AND length(NEW.OrderID) > 24) OR (NEW.ProductID IS NOT OLD.ProductID AND length(NEW.ProductID) > 12)
BEGIN SELECT RAISE(ABORT, 'text longer than its column in OR_DetailOutOrder'); END;

CREATE TRIGGER IF NOT EXISTS TL_OR_HeadInStock_Insert BEFORE INSERT ON OR_HeadInStock
WHEN length(NEW.OrderID) > 24 OR length(NEW.SupplierID) > 12 OR length(NEW.Note) > 64 OR length(NEW.IdUserAddNew) > 32 OR length(NEW.IdUserModifyFirst) > 32 OR length(NEW.IdUserModifyLast) > 32 OR length(NEW.IdUserNullify) > 32
BEGIN SELECT RAISE(ABORT, 'text longer than its column in OR_HeadInStock'); END;

CREATE TRIGGER IF NOT EXISTS TL_OR_HeadInStock_Update BEFORE UPDATE ON OR_HeadInStock
WHEN (NEW.OrderID IS NOT OLD.OrderID AND length(NEW.OrderID) > 24) OR (NEW.SupplierID IS NOT OLD.SupplierID AND length(NEW.SupplierID) > 12) OR (NEW.Note IS NOT OLD.Note AND length(NEW.Note) > 64) OR (NEW.IdUserAddNew IS NOT OLD.IdUserAddNew AND length(NEW.IdUserAddNew) > 32) OR (NEW.IdUserModifyFirst IS NOT OLD.IdUserModifyFirst AND length(NEW.IdUserModifyFirst) > 32) OR (NEW.IdUserModifyLast IS NOT OLD.IdUserModifyLast AND length(NEW.IdUserModifyLast) > 32) OR (NEW.IdUserNullify IS NOT OLD.IdUserNullify AND length(NEW.IdUserNullify) > 32)
BEGIN SELECT RAISE(ABORT, 'text longer than its column in OR_HeadInStock'); END;

CREATE TRIGGER IF NOT EXISTS TL_OR_DetailInStock_Insert BEFORE INSERT ON OR_DetailInStock
WHEN length(NEW.OrderID) > 24 OR length(NEW.ProductID) > 12
BEGIN SELECT RAISE(ABORT, 'text longer than its column in OR_DetailInStock'); END;

CREATE TRIGGER IF NOT EXISTS TL_OR_DetailInStock_Update BEFORE UPDATE ON OR_DetailInStock
WHEN (NEW.OrderID IS NOT OLD.OrderID AND length(NEW.OrderID) > 24) OR (NEW.ProductID IS NOT OLD.ProductID AND length(NEW.ProductID) > 12)
BEGIN SELECT RAISE(ABORT, 'text longer than its column in OR_DetailInStock'); END;

CREATE TRIGGER IF NOT EXISTS TL_OR_HeadStockTaking_Insert BEFORE INSERT ON OR_HeadStockTaking
WHEN length(NEW.OrderID) > 24 OR length(NEW.StockRoomID) > 12 OR length(NEW.Note) > 64 OR length(NEW.IdUserAddNew) > 32 OR length(NEW.IdUserModifyFirst) > 32 OR length(NEW.IdUserModifyLast) > 32 OR length(NEW.IdUserNullify) > 32
BEGIN SELECT RAISE(ABORT, 'text longer than its column in OR_HeadStockTaking'); END;

CREATE TRIGGER IF NOT EXISTS TL_OR_HeadStockTaking_Update BEFORE UPDATE ON OR_HeadStockTaking
WHEN (NEW.OrderID IS NOT OLD.OrderID AND length(NEW.OrderID) > 24) OR (NEW.StockRoomID IS NOT OLD.StockRoomID AND length(NEW.StockRoomID) > 12) OR (NEW.Note IS NOT OLD.Note AND length(NEW.Note) > 64) OR (NEW.IdUserAddNew IS NOT OLD.IdUserAddNew AND length(NEW.IdUserAddNew) > 32) OR (NEW.IdUserModifyFirst IS NOT OLD.IdUserModifyFirst AND length(NEW.IdUserModifyFirst) > 32) OR (NEW.IdUserModifyLast IS NOT OLD.IdUserModifyLast AND length(NEW.IdUserModifyLast) > 32) OR (NEW.IdUserNullify IS NOT OLD.IdUserNullify AND length(NEW.IdUserNullify) > 32)
BEGIN SELECT RAISE(ABORT, 'text longer than its column in OR_HeadStockTaking'); END;

CREATE TRIGGER IF NOT EXISTS TL_OR_DetailStockTaking_Insert BEFORE INSERT ON OR_DetailStockTaking
WHEN length(NEW.OrderID) > 24 OR length(NEW.ProductID) > 12 OR length(NEW.ItemNote) > 64
BEGIN SELECT RAISE(ABORT, 'text longer than its column in OR_DetailStockTaking'); END;

CREATE TRIGGER IF NOT EXISTS TL_OR_DetailStockTaking_Update BEFORE UPDATE ON OR_DetailStockTaking
WHEN (NEW.OrderID IS NOT OLD.OrderID AND length(NEW.OrderID) > 24) OR (NEW.ProductID IS NOT OLD.ProductID AND length(NEW.ProductID) > 12) OR (NEW.ItemNote IS NOT OLD.ItemNote AND length(NEW.ItemNote) > 64)
BEGIN SELECT RAISE(ABORT, 'text longer than its column in OR_DetailStockTaking'); END;
