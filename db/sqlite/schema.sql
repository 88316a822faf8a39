-- The firm's database on SQLite (the embedded default).
-- Statements end with ";" at the end of a line.
-- Flags are SMALLINT 0/1. Dates are ISO text ('yyyy-MM-dd'; date and time 'yyyy-MM-dd HH:mm:ss')
-- so that they compare, sort and group as dates; a CHECK refuses any other text, as the
-- other engine refuses a text that is no date. A text longer than its column is refused by a
-- CHECK, as the other engine's VARCHAR refuses it. Quantities, prices and costs are NUMERIC.
-- The meaning of the quantities and which documents the views count: db/README.md.

-- ---------------------------------------------------------------- settings and code tables

CREATE TABLE SS_SystemSetting (
  ID                    INTEGER NOT NULL PRIMARY KEY CHECK (ID = 1),
  RoundLengthQty        SMALLINT,
  RoundLengthAmount     SMALLINT,
  FixedLengthCustomerID SMALLINT,
  FixedLengthProductID  SMALLINT,
  FixedLengthSupplierID SMALLINT
);

CREATE TABLE BC_MeasurementUnit (
  MeasurementUnitID   INTEGER PRIMARY KEY AUTOINCREMENT,
  MeasurementUnitName VARCHAR(20) NOT NULL UNIQUE CHECK (length(MeasurementUnitName) <= 20),
  SystemWeightUnit    SMALLINT NOT NULL DEFAULT 0,
  SystemDefaultUnit   SMALLINT NOT NULL DEFAULT 0,
  UnitSeparateString  VARCHAR(1) CHECK (length(UnitSeparateString) <= 1),
  SortOrder           INTEGER DEFAULT 100,
  RoundLength         SMALLINT,
  InActive            SMALLINT NOT NULL DEFAULT 0,
  Note                VARCHAR(200) CHECK (length(Note) <= 200)
);

CREATE TABLE SC_PaymentType (
  PaymentTypeID   INTEGER NOT NULL PRIMARY KEY,
  PaymentTypeName VARCHAR(20) NOT NULL CHECK (length(PaymentTypeName) <= 20),
  SortOrder       INTEGER
);

-- A quantity in ToUnitID is the quantity in FromUnitID times TransformFactor.
CREATE TABLE SC_MeasurementUnitTransform (
  FromUnitID      INTEGER NOT NULL,
  ToUnitID        INTEGER NOT NULL,
  TransformFactor NUMERIC NOT NULL,
  PRIMARY KEY (FromUnitID, ToUnitID)
);

CREATE TABLE BC_ProductCategory (
  ProductCategoryID   INTEGER PRIMARY KEY AUTOINCREMENT,
  ProductCategoryName VARCHAR(32) NOT NULL UNIQUE CHECK (length(ProductCategoryName) <= 32),
  Note                VARCHAR(64) CHECK (length(Note) <= 64),
  SortOrder           INTEGER DEFAULT 100,
  InActive            SMALLINT NOT NULL DEFAULT 0
);

CREATE TABLE BC_OrderItemNote (
  OrderItemNoteID  INTEGER PRIMARY KEY AUTOINCREMENT,
  OrderItemNote    VARCHAR(48) NOT NULL UNIQUE CHECK (length(OrderItemNote) <= 48),
  SortOrder        INTEGER DEFAULT 0,
  InActiveInStock  SMALLINT DEFAULT 0,
  InActiveOutOrder SMALLINT DEFAULT 0
);

-- ---------------------------------------------------------------- users and permissions

CREATE TABLE BF_User (
  IdUser            VARCHAR(32) NOT NULL PRIMARY KEY CHECK (length(IdUser) <= 32),
  NameUser          VARCHAR(32) CHECK (length(NameUser) <= 32),
  PWD               VARCHAR(255) CHECK (length(PWD) <= 255),
  Note              VARCHAR(64) CHECK (length(Note) <= 64),
  IdUserAddNew      VARCHAR(32) CHECK (length(IdUserAddNew) <= 32),
  IdUserModifyFirst VARCHAR(32) CHECK (length(IdUserModifyFirst) <= 32),
  TimeModifyFirst   TIMESTAMP CHECK (TimeModifyFirst IS NULL OR datetime(TimeModifyFirst, '+0 days') IS TimeModifyFirst),
  IdUserModifyLast  VARCHAR(32) CHECK (length(IdUserModifyLast) <= 32),
  TimeModifyLast    TIMESTAMP CHECK (TimeModifyLast IS NULL OR datetime(TimeModifyLast, '+0 days') IS TimeModifyLast)
);

-- A user's rows outlive the user: a user created again with the same ID finds them.
CREATE TABLE SM_UserFormPermissionTree (
  IdUser  VARCHAR(32) NOT NULL CHECK (length(IdUser) <= 32),
  NodeKey VARCHAR(6) NOT NULL CHECK (length(NodeKey) <= 6),
  Checked SMALLINT NOT NULL,
  PRIMARY KEY (IdUser, NodeKey)
);

-- ---------------------------------------------------------------- master files

CREATE TABLE BF_SelfCompanyTitle (
  SelfCompanyID     INTEGER PRIMARY KEY AUTOINCREMENT,
  CompanyName       VARCHAR(32) NOT NULL UNIQUE CHECK (length(CompanyName) <= 32),
  CompanyVAT        VARCHAR(16) CHECK (length(CompanyVAT) <= 16),
  PhoneTel          VARCHAR(24) CHECK (length(PhoneTel) <= 24),
  PhoneFax          VARCHAR(24) CHECK (length(PhoneFax) <= 24),
  AddressCompany    VARCHAR(96) CHECK (length(AddressCompany) <= 96),
  Note              VARCHAR(64) CHECK (length(Note) <= 64),
  SystemDefault     SMALLINT NOT NULL DEFAULT 0,
  InActive          SMALLINT NOT NULL DEFAULT 0,
  IdUserAddNew      VARCHAR(32) CHECK (length(IdUserAddNew) <= 32),
  IdUserModifyFirst VARCHAR(32) CHECK (length(IdUserModifyFirst) <= 32),
  TimeModifyFirst   TIMESTAMP CHECK (TimeModifyFirst IS NULL OR datetime(TimeModifyFirst, '+0 days') IS TimeModifyFirst),
  IdUserModifyLast  VARCHAR(32) CHECK (length(IdUserModifyLast) <= 32),
  TimeModifyLast    TIMESTAMP CHECK (TimeModifyLast IS NULL OR datetime(TimeModifyLast, '+0 days') IS TimeModifyLast)
);

CREATE TABLE BF_Supplier (
  SupplierID         VARCHAR(12) NOT NULL PRIMARY KEY CHECK (length(SupplierID) <= 12),
  SupplierName       VARCHAR(32) CHECK (length(SupplierName) <= 32),
  SupplierNameShort  VARCHAR(8) CHECK (length(SupplierNameShort) <= 8),
  CompanyVAT         VARCHAR(16) CHECK (length(CompanyVAT) <= 16),
  NameCEO            VARCHAR(16) CHECK (length(NameCEO) <= 16),
  NameContact        VARCHAR(16) CHECK (length(NameContact) <= 16),
  PhoneMobileCEO     VARCHAR(24) CHECK (length(PhoneMobileCEO) <= 24),
  PhoneMobileContact VARCHAR(24) CHECK (length(PhoneMobileContact) <= 24),
  Phone1             VARCHAR(24) CHECK (length(Phone1) <= 24),
  Phone2             VARCHAR(24) CHECK (length(Phone2) <= 24),
  PhoneFax           VARCHAR(24) CHECK (length(PhoneFax) <= 24),
  AddressCompany     VARCHAR(96) CHECK (length(AddressCompany) <= 96),
  AddressContact     VARCHAR(96) CHECK (length(AddressContact) <= 96),
  PaymentTypeID      SMALLINT,
  MeasurementUnitID  INTEGER,
  SelfCompanyTitleID INTEGER,
  Note               VARCHAR(96) CHECK (length(Note) <= 96),
  IdUserAddNew       VARCHAR(32) CHECK (length(IdUserAddNew) <= 32),
  IdUserModifyFirst  VARCHAR(32) CHECK (length(IdUserModifyFirst) <= 32),
  TimeModifyFirst    TIMESTAMP CHECK (TimeModifyFirst IS NULL OR datetime(TimeModifyFirst, '+0 days') IS TimeModifyFirst),
  IdUserModifyLast   VARCHAR(32) CHECK (length(IdUserModifyLast) <= 32),
  TimeModifyLast     TIMESTAMP CHECK (TimeModifyLast IS NULL OR datetime(TimeModifyLast, '+0 days') IS TimeModifyLast)
);

CREATE TABLE BF_Customer (
  CustomerID         VARCHAR(12) NOT NULL PRIMARY KEY CHECK (length(CustomerID) <= 12),
  CustomerName       VARCHAR(32) CHECK (length(CustomerName) <= 32),
  CustomerNameShort  VARCHAR(8) CHECK (length(CustomerNameShort) <= 8),
  CompanyVAT         VARCHAR(16) CHECK (length(CompanyVAT) <= 16),
  InvoiceTitle       VARCHAR(32) CHECK (length(InvoiceTitle) <= 32),
  NameCEO            VARCHAR(16) CHECK (length(NameCEO) <= 16),
  NameContact        VARCHAR(16) CHECK (length(NameContact) <= 16),
  PhoneMobileCEO     VARCHAR(24) CHECK (length(PhoneMobileCEO) <= 24),
  PhoneMobileContact VARCHAR(24) CHECK (length(PhoneMobileContact) <= 24),
  Phone1             VARCHAR(28) CHECK (length(Phone1) <= 28),
  Phone2             VARCHAR(28) CHECK (length(Phone2) <= 28),
  PhoneFax           VARCHAR(28) CHECK (length(PhoneFax) <= 28),
  AddressCompany     VARCHAR(96) CHECK (length(AddressCompany) <= 96),
  AddressContact     VARCHAR(96) CHECK (length(AddressContact) <= 96),
  PaymentTypeID      SMALLINT,
  MeasurementUnitID  INTEGER,
  SelfCompanyTitleID INTEGER,
  SortOrder          INTEGER DEFAULT 100,
  InActive           SMALLINT DEFAULT 0,
  Note               VARCHAR(96) CHECK (length(Note) <= 96),
  IdUserAddNew       VARCHAR(32) CHECK (length(IdUserAddNew) <= 32),
  IdUserModifyFirst  VARCHAR(32) CHECK (length(IdUserModifyFirst) <= 32),
  TimeModifyFirst    TIMESTAMP CHECK (TimeModifyFirst IS NULL OR datetime(TimeModifyFirst, '+0 days') IS TimeModifyFirst),
  IdUserModifyLast   VARCHAR(32) CHECK (length(IdUserModifyLast) <= 32),
  TimeModifyLast     TIMESTAMP CHECK (TimeModifyLast IS NULL OR datetime(TimeModifyLast, '+0 days') IS TimeModifyLast)
);

-- Price and Cost are per unit of the product (MeasurementUnitID).
CREATE TABLE BF_Product (
  ProductID         VARCHAR(12) NOT NULL PRIMARY KEY CHECK (length(ProductID) <= 12),
  ProductName       VARCHAR(32) CHECK (length(ProductName) <= 32),
  SupplierID        VARCHAR(12) CHECK (length(SupplierID) <= 12),
  ProductCategoryID INTEGER,
  MeasurementUnitID INTEGER,
  Price             NUMERIC,
  Cost              NUMERIC,
  IsLoadDefaultItem SMALLINT DEFAULT 1,
  SortOrder         INTEGER DEFAULT 100,
  IsPrintBarCode    SMALLINT DEFAULT 0,
  InActive          SMALLINT DEFAULT 0,
  Note              VARCHAR(64) CHECK (length(Note) <= 64),
  IdUserAddNew      VARCHAR(32) CHECK (length(IdUserAddNew) <= 32),
  IdUserModifyFirst VARCHAR(32) CHECK (length(IdUserModifyFirst) <= 32),
  TimeModifyFirst   TIMESTAMP CHECK (TimeModifyFirst IS NULL OR datetime(TimeModifyFirst, '+0 days') IS TimeModifyFirst),
  IdUserModifyLast  VARCHAR(32) CHECK (length(IdUserModifyLast) <= 32),
  TimeModifyLast    TIMESTAMP CHECK (TimeModifyLast IS NULL OR datetime(TimeModifyLast, '+0 days') IS TimeModifyLast)
);
CREATE INDEX IX_BF_Product_SupplierID ON BF_Product (SupplierID);

-- ---------------------------------------------------------------- documents
-- A document's number is its key and a line's key is (number, line number): two
-- workstations that draw the same number cannot both store it.

CREATE TABLE OR_HeadCustomerQuote (
  OrderID           VARCHAR(24) NOT NULL PRIMARY KEY CHECK (length(OrderID) <= 24),
  OrderDate         DATE NOT NULL CHECK (date(OrderDate, '+0 days') IS OrderDate),
  CustomerID        VARCHAR(12) CHECK (length(CustomerID) <= 12),
  Active            SMALLINT DEFAULT 1,
  Note              VARCHAR(64) CHECK (length(Note) <= 64),
  IdUserAddNew      VARCHAR(32) CHECK (length(IdUserAddNew) <= 32),
  IdUserModifyFirst VARCHAR(32) CHECK (length(IdUserModifyFirst) <= 32),
  TimeModifyFirst   TIMESTAMP CHECK (TimeModifyFirst IS NULL OR datetime(TimeModifyFirst, '+0 days') IS TimeModifyFirst),
  IdUserModifyLast  VARCHAR(32) CHECK (length(IdUserModifyLast) <= 32),
  TimeModifyLast    TIMESTAMP CHECK (TimeModifyLast IS NULL OR datetime(TimeModifyLast, '+0 days') IS TimeModifyLast),
  IdUserNullify     VARCHAR(32) CHECK (length(IdUserNullify) <= 32),
  TimeNullify       TIMESTAMP CHECK (TimeNullify IS NULL OR datetime(TimeNullify, '+0 days') IS TimeNullify),
  RowVersion         INTEGER NOT NULL DEFAULT 1
);
CREATE INDEX IX_OR_HeadCustomerQuote_CustomerID ON OR_HeadCustomerQuote (CustomerID);

CREATE TABLE OR_DetailCustomerQuote (
  OrderID           VARCHAR(24) NOT NULL CHECK (length(OrderID) <= 24),
  ItemNo            INTEGER NOT NULL,
  ProductID         VARCHAR(12) CHECK (length(ProductID) <= 12),
  MeasurementUnitID INTEGER,
  Price             INTEGER,
  PRIMARY KEY (OrderID, ItemNo)
);

CREATE TABLE OR_HeadCustomerOrder (
  OrderID            VARCHAR(24) NOT NULL PRIMARY KEY CHECK (length(OrderID) <= 24),
  OrderDate          DATE NOT NULL CHECK (date(OrderDate, '+0 days') IS OrderDate),
  CustomerID         VARCHAR(12) CHECK (length(CustomerID) <= 12),
  Active             SMALLINT DEFAULT 1,
  Note               VARCHAR(64) CHECK (length(Note) <= 64),
  IdUserAddNew       VARCHAR(32) CHECK (length(IdUserAddNew) <= 32),
  IdUserModifyFirst  VARCHAR(32) CHECK (length(IdUserModifyFirst) <= 32),
  TimeModifyFirst    TIMESTAMP CHECK (TimeModifyFirst IS NULL OR datetime(TimeModifyFirst, '+0 days') IS TimeModifyFirst),
  IdUserModifyLast   VARCHAR(32) CHECK (length(IdUserModifyLast) <= 32),
  TimeModifyLast     TIMESTAMP CHECK (TimeModifyLast IS NULL OR datetime(TimeModifyLast, '+0 days') IS TimeModifyLast),
  IdUserNullify      VARCHAR(32) CHECK (length(IdUserNullify) <= 32),
  TimeNullify        TIMESTAMP CHECK (TimeNullify IS NULL OR datetime(TimeNullify, '+0 days') IS TimeNullify),
  IsCompleteOutOrder SMALLINT DEFAULT 0,
  OutOrderID         VARCHAR(24) CHECK (length(OutOrderID) <= 24),
  RowVersion         INTEGER NOT NULL DEFAULT 1
);
CREATE INDEX IX_OR_HeadCustomerOrder_CustomerID ON OR_HeadCustomerOrder (CustomerID);
CREATE INDEX IX_OR_HeadCustomerOrder_OutOrderID ON OR_HeadCustomerOrder (OutOrderID);

-- The order's save does not write ItemActive: every line is active unless set otherwise.
CREATE TABLE OR_DetailCustomerOrder (
  OrderID           VARCHAR(24) NOT NULL CHECK (length(OrderID) <= 24),
  ItemNo            INTEGER NOT NULL,
  ProductID         VARCHAR(12) CHECK (length(ProductID) <= 12),
  MeasurementUnitID INTEGER,
  Qty               NUMERIC,
  ColumnIndex       SMALLINT,
  RowIndex          INTEGER,
  ItemActive        SMALLINT NOT NULL DEFAULT 1,
  PRIMARY KEY (OrderID, ItemNo)
);
CREATE INDEX IX_OR_DetailCustomerOrder_ProductID ON OR_DetailCustomerOrder (ProductID);

CREATE TABLE OR_HeadOutOrder (
  OrderID           VARCHAR(24) NOT NULL PRIMARY KEY CHECK (length(OrderID) <= 24),
  OrderDate         DATE NOT NULL CHECK (date(OrderDate, '+0 days') IS OrderDate),
  CustomerID        VARCHAR(12) CHECK (length(CustomerID) <= 12),
  CustomerOrderID   VARCHAR(24) CHECK (length(CustomerOrderID) <= 24),
  Active            SMALLINT DEFAULT 1,
  Note              VARCHAR(64) CHECK (length(Note) <= 64),
  IdUserAddNew      VARCHAR(32) CHECK (length(IdUserAddNew) <= 32),
  IdUserModifyFirst VARCHAR(32) CHECK (length(IdUserModifyFirst) <= 32),
  TimeModifyFirst   TIMESTAMP CHECK (TimeModifyFirst IS NULL OR datetime(TimeModifyFirst, '+0 days') IS TimeModifyFirst),
  IdUserModifyLast  VARCHAR(32) CHECK (length(IdUserModifyLast) <= 32),
  TimeModifyLast    TIMESTAMP CHECK (TimeModifyLast IS NULL OR datetime(TimeModifyLast, '+0 days') IS TimeModifyLast),
  IdUserNullify     VARCHAR(32) CHECK (length(IdUserNullify) <= 32),
  TimeNullify       TIMESTAMP CHECK (TimeNullify IS NULL OR datetime(TimeNullify, '+0 days') IS TimeNullify),
  RowVersion         INTEGER NOT NULL DEFAULT 1
);
CREATE INDEX IX_OR_HeadOutOrder_CustomerID ON OR_HeadOutOrder (CustomerID);

CREATE TABLE OR_DetailOutOrder (
  OrderID           VARCHAR(24) NOT NULL CHECK (length(OrderID) <= 24),
  ItemNo            INTEGER NOT NULL,
  ProductID         VARCHAR(12) CHECK (length(ProductID) <= 12),
  MeasurementUnitID INTEGER,
  Price             NUMERIC,
  Qty               NUMERIC,
  CurrentOrdQty     NUMERIC,
  OrderItemNoteID   INTEGER,
  PRIMARY KEY (OrderID, ItemNo)
);
CREATE INDEX IX_OR_DetailOutOrder_ProductID ON OR_DetailOutOrder (ProductID);

CREATE TABLE OR_HeadInStock (
  OrderID           VARCHAR(24) NOT NULL PRIMARY KEY CHECK (length(OrderID) <= 24),
  OrderDate         DATE NOT NULL CHECK (date(OrderDate, '+0 days') IS OrderDate),
  SupplierID        VARCHAR(12) CHECK (length(SupplierID) <= 12),
  Active            SMALLINT DEFAULT 1,
  Note              VARCHAR(64) CHECK (length(Note) <= 64),
  IdUserAddNew      VARCHAR(32) CHECK (length(IdUserAddNew) <= 32),
  IdUserModifyFirst VARCHAR(32) CHECK (length(IdUserModifyFirst) <= 32),
  TimeModifyFirst   TIMESTAMP CHECK (TimeModifyFirst IS NULL OR datetime(TimeModifyFirst, '+0 days') IS TimeModifyFirst),
  IdUserModifyLast  VARCHAR(32) CHECK (length(IdUserModifyLast) <= 32),
  TimeModifyLast    TIMESTAMP CHECK (TimeModifyLast IS NULL OR datetime(TimeModifyLast, '+0 days') IS TimeModifyLast),
  IdUserNullify     VARCHAR(32) CHECK (length(IdUserNullify) <= 32),
  TimeNullify       TIMESTAMP CHECK (TimeNullify IS NULL OR datetime(TimeNullify, '+0 days') IS TimeNullify),
  RowVersion         INTEGER NOT NULL DEFAULT 1
);
CREATE INDEX IX_OR_HeadInStock_SupplierID ON OR_HeadInStock (SupplierID);

CREATE TABLE OR_DetailInStock (
  OrderID           VARCHAR(24) NOT NULL CHECK (length(OrderID) <= 24),
  ItemNo            INTEGER NOT NULL,
  ProductID         VARCHAR(12) CHECK (length(ProductID) <= 12),
  MeasurementUnitID INTEGER,
  Cost              NUMERIC,
  Qty               NUMERIC,
  CurrentStockQty   NUMERIC,
  CurrentOrdQty     NUMERIC,
  OrderItemNoteID   INTEGER,
  PRIMARY KEY (OrderID, ItemNo)
);
CREATE INDEX IX_OR_DetailInStock_ProductID ON OR_DetailInStock (ProductID);

CREATE TABLE OR_HeadStockTaking (
  OrderID           VARCHAR(24) NOT NULL PRIMARY KEY CHECK (length(OrderID) <= 24),
  StockRoomID       VARCHAR(12) CHECK (length(StockRoomID) <= 12),
  OrderDate         DATE NOT NULL CHECK (date(OrderDate, '+0 days') IS OrderDate),
  Note              VARCHAR(64) CHECK (length(Note) <= 64),
  Active            SMALLINT DEFAULT 1,
  IdUserAddNew      VARCHAR(32) CHECK (length(IdUserAddNew) <= 32),
  IdUserModifyFirst VARCHAR(32) CHECK (length(IdUserModifyFirst) <= 32),
  TimeModifyFirst   TIMESTAMP CHECK (TimeModifyFirst IS NULL OR datetime(TimeModifyFirst, '+0 days') IS TimeModifyFirst),
  IdUserModifyLast  VARCHAR(32) CHECK (length(IdUserModifyLast) <= 32),
  TimeModifyLast    TIMESTAMP CHECK (TimeModifyLast IS NULL OR datetime(TimeModifyLast, '+0 days') IS TimeModifyLast),
  IdUserNullify     VARCHAR(32) CHECK (length(IdUserNullify) <= 32),
  TimeNullify       TIMESTAMP CHECK (TimeNullify IS NULL OR datetime(TimeNullify, '+0 days') IS TimeNullify),
  RowVersion         INTEGER NOT NULL DEFAULT 1
);

-- STQty is the signed adjustment; a line without one is stored with ItemActive = 0.
CREATE TABLE OR_DetailStockTaking (
  OrderID           VARCHAR(24) NOT NULL CHECK (length(OrderID) <= 24),
  ItemNo            INTEGER NOT NULL,
  ProductID         VARCHAR(12) CHECK (length(ProductID) <= 12),
  MeasurementUnitID INTEGER,
  STQty             NUMERIC,
  ItemActive        SMALLINT DEFAULT 0,
  ItemNote          VARCHAR(64) CHECK (length(ItemNote) <= 64),
  PRIMARY KEY (OrderID, ItemNo)
);
CREATE INDEX IX_OR_DetailStockTaking_ProductID ON OR_DetailStockTaking (ProductID);

-- ---------------------------------------------------------------- stock balances
-- include: stock-balances.sql

-- ---------------------------------------------------------------- seed rows

INSERT INTO SS_SystemSetting (ID, RoundLengthQty, RoundLengthAmount, FixedLengthCustomerID, FixedLengthProductID, FixedLengthSupplierID)
VALUES (1, 2, 0, 4, 4, 4);

-- The system weight units; unit 5, the catty of 16 taels, is the default and holds the separator.
INSERT INTO BC_MeasurementUnit (MeasurementUnitID, MeasurementUnitName, SystemWeightUnit, SystemDefaultUnit, UnitSeparateString, SortOrder) VALUES
  (1, '公噸', 1, 0, NULL, 1),
  (2, '公斤', 1, 0, NULL, 2),
  (3, '公克', 1, 0, NULL, 3),
  (4, '市斤', 1, 0, NULL, 4),
  (5, '台斤', 1, 1, '/', 5),
  (6, '台兩', 1, 0, NULL, 6),
  (7, '磅', 1, 0, NULL, 7),
  (8, '盎司', 1, 0, NULL, 8),
  (9, '公擔', 1, 0, NULL, 9);
-- Units the firm adds are numbered from 10 up.
INSERT INTO sqlite_sequence (name, seq) VALUES ('BC_MeasurementUnit', 9);

INSERT INTO SC_PaymentType (PaymentTypeID, PaymentTypeName, SortOrder) VALUES
  (1, '週結', 1),
  (2, '旬結', 2),
  (3, '半月結', 3),
  (4, '月結', 4);

-- Every pair of weight units, from the grams of each (a unit to itself: exactly 1).
INSERT INTO SC_MeasurementUnitTransform (FromUnitID, ToUnitID, TransformFactor)
SELECT F.column1, T.column1, CASE WHEN F.column1 = T.column1 THEN 1 ELSE F.column2 / T.column2 END
FROM (VALUES (1, 1000000.0), (2, 1000.0), (3, 1.0), (4, 500.0), (5, 600.0), (6, 37.5), (7, 453.59237), (8, 28.349523125), (9, 100000.0)) AS F,
     (VALUES (1, 1000000.0), (2, 1000.0), (3, 1.0), (4, 500.0), (5, 600.0), (6, 37.5), (7, 453.59237), (8, 28.349523125), (9, 100000.0)) AS T;

-- ---------------------------------------------------------------- views
-- Only documents in force (Active = 1) count; nullified ones count nowhere.

-- The system default unit (Null when none is set).
CREATE VIEW V_SystemDefaultUnit AS
SELECT MIN(MeasurementUnitID) AS MeasurementUnitID FROM BC_MeasurementUnit WHERE SystemDefaultUnit = 1;

-- Per product: its stock unit (the system default unit for a product counted in a system
-- weight unit, else its own unit) and its supply unit (the unit its supplier's goods
-- receipt lines take: the supplier's weight unit for such a product, else its own unit).
CREATE VIEW V_ProductUnit AS
SELECT P.ProductID AS ProductID,
       P.MeasurementUnitID AS MeasurementUnitID,
       CASE WHEN PU.SystemWeightUnit = 1 AND D.MeasurementUnitID IS NOT NULL THEN D.MeasurementUnitID
            ELSE P.MeasurementUnitID END AS StockUnitID,
       CASE WHEN PU.SystemWeightUnit = 1 AND S.MeasurementUnitID IS NOT NULL THEN S.MeasurementUnitID
            WHEN PU.SystemWeightUnit = 1 AND D.MeasurementUnitID IS NOT NULL THEN D.MeasurementUnitID
            ELSE P.MeasurementUnitID END AS SupplyUnitID
FROM BF_Product AS P
CROSS JOIN V_SystemDefaultUnit AS D
LEFT JOIN BC_MeasurementUnit AS PU ON PU.MeasurementUnitID = P.MeasurementUnitID
LEFT JOIN BF_Supplier AS S ON S.SupplierID = P.SupplierID;

CREATE VIEW V_MeasurementUnitFromSystemDefault AS
SELECT T.FromUnitID AS FromUnitID, T.ToUnitID AS ToUnitID, T.TransformFactor AS TransformFactor
FROM SC_MeasurementUnitTransform AS T
INNER JOIN V_SystemDefaultUnit AS D ON T.FromUnitID = D.MeasurementUnitID;

-- ---------------------------------------------------------------- stock per product
-- include: stock-products.sql

-- One row per product. Quantities in the stock unit: received (goods receipts), delivered
-- (delivery orders) and adjusted (active stock adjustment lines), each line converted
-- from its own unit; cost and price per stock unit. The quantities come from the stock per
-- product (SM_ProductStock), which the database keeps from the balances per line unit
-- (SM_StockBalance) and writes again when a unit or a conversion changes.
-- include: stock-view.sql

-- One row per product: the selling price per system default unit (for a product counted
-- in a unit of its own, per that unit).
CREATE VIEW V_ProductPriceInSystemDefaultUnit AS
SELECT P.ProductID AS ProductID, P.Price * COALESCE(T.TransformFactor, 1) AS FinallPrice
FROM BF_Product AS P
INNER JOIN V_ProductUnit AS U ON U.ProductID = P.ProductID
LEFT JOIN SC_MeasurementUnitTransform AS T ON T.FromUnitID = U.StockUnitID AND T.ToUnitID = P.MeasurementUnitID;

-- One row per product: the cost per supply unit, the unit of the supplier's receipt lines.
CREATE VIEW V_ProductCostInSupplier AS
SELECT P.ProductID AS ProductID, P.Cost * COALESCE(T.TransformFactor, 1) AS FinalCost
FROM BF_Product AS P
INNER JOIN V_ProductUnit AS U ON U.ProductID = P.ProductID
LEFT JOIN SC_MeasurementUnitTransform AS T ON T.FromUnitID = U.SupplyUnitID AND T.ToUnitID = P.MeasurementUnitID;

-- One row per active line of an open customer order (in force, not yet delivered), with its
-- product's supplier; FinalQty is the line's quantity in the product's supply unit.
CREATE VIEW V_CustomerOrderInSuppier AS
SELECT H.OrderID AS OrderID,
       H.OrderDate AS OrderDate,
       H.CustomerID AS CustomerID,
       C.CustomerName AS CustomerName,
       D.ProductID AS ProductID,
       P.ProductName AS ProductName,
       D.MeasurementUnitID AS MeasurementUnitID,
       MU.MeasurementUnitName AS MeasurementUnitName,
       D.Qty AS Qty,
       P.SupplierID AS SupplierID,
       S.SupplierName AS SupplierName,
       U.SupplyUnitID AS FinalMeasurementUnitID,
       FU.MeasurementUnitName AS FinalMeasurementUnitName,
       D.Qty * COALESCE(T.TransformFactor, 1) AS FinalQty
FROM OR_HeadCustomerOrder AS H
INNER JOIN OR_DetailCustomerOrder AS D ON D.OrderID = H.OrderID
INNER JOIN BF_Product AS P ON P.ProductID = D.ProductID
INNER JOIN V_ProductUnit AS U ON U.ProductID = D.ProductID
LEFT JOIN BF_Customer AS C ON C.CustomerID = H.CustomerID
LEFT JOIN BF_Supplier AS S ON S.SupplierID = P.SupplierID
LEFT JOIN BC_MeasurementUnit AS MU ON MU.MeasurementUnitID = D.MeasurementUnitID
LEFT JOIN BC_MeasurementUnit AS FU ON FU.MeasurementUnitID = U.SupplyUnitID
LEFT JOIN SC_MeasurementUnitTransform AS T ON T.FromUnitID = D.MeasurementUnitID AND T.ToUnitID = U.SupplyUnitID
WHERE H.Active = 1 AND COALESCE(H.IsCompleteOutOrder, 0) = 0 AND D.ItemActive = 1;

-- One row per supplier and ordered product: the open demand in the supply unit.
CREATE VIEW V_CustomerOrderInSupplierPrdtGroup AS
SELECT V.SupplierID AS SupplierID,
       V.ProductID AS ProductID,
       V.ProductName AS ProductName,
       V.FinalMeasurementUnitID AS FinalMeasurementUnitID,
       V.FinalMeasurementUnitName AS FinalMeasurementUnitName,
       SUM(V.FinalQty) AS OrdQty
FROM V_CustomerOrderInSuppier AS V
GROUP BY V.SupplierID, V.ProductID, V.ProductName, V.FinalMeasurementUnitID, V.FinalMeasurementUnitName;

-- One row per open customer order (in force, not yet delivered, with lines): the orders a
-- delivery can still be taken from.
CREATE VIEW V_CustomerOrderInCustomer AS
SELECT H.CustomerID AS CustomerID, H.OrderID AS OrderID
FROM OR_HeadCustomerOrder AS H
WHERE H.Active = 1 AND COALESCE(H.IsCompleteOutOrder, 0) = 0
  AND EXISTS (SELECT 1 FROM OR_DetailCustomerOrder AS D WHERE D.OrderID = H.OrderID);

-- Print rows: one row per line of the document, in line order. Amounts are rounded to
-- the settings row's RoundLengthAmount decimals.
CREATE VIEW VOR_CustomerQuote AS
SELECT H.OrderID AS OrderID,
       H.OrderDate AS OrderDate,
       H.CustomerID AS CustomerID,
       C.CustomerName AS CustomerName,
       D.ItemNo AS ItemNo,
       D.ProductID AS ProductID,
       P.ProductName AS ProductName,
       D.MeasurementUnitID AS MeasurementUnitID,
       MU.MeasurementUnitName AS MeasurementUnitName,
       D.Price AS Price
FROM OR_HeadCustomerQuote AS H
INNER JOIN OR_DetailCustomerQuote AS D ON D.OrderID = H.OrderID
LEFT JOIN BF_Customer AS C ON C.CustomerID = H.CustomerID
LEFT JOIN BF_Product AS P ON P.ProductID = D.ProductID
LEFT JOIN BC_MeasurementUnit AS MU ON MU.MeasurementUnitID = D.MeasurementUnitID
ORDER BY D.OrderID, D.ItemNo;

CREATE VIEW VOR_CustomerOrder AS
SELECT H.OrderID AS OrderID,
       H.OrderDate AS OrderDate,
       H.CustomerID AS CustomerID,
       C.CustomerName AS CustomerName,
       D.ItemNo AS ItemNo,
       D.ProductID AS ProductID,
       P.ProductName AS ProductName,
       D.MeasurementUnitID AS MeasurementUnitID,
       MU.MeasurementUnitName AS MeasurementUnitName,
       D.Qty AS Qty
FROM OR_HeadCustomerOrder AS H
INNER JOIN OR_DetailCustomerOrder AS D ON D.OrderID = H.OrderID
LEFT JOIN BF_Customer AS C ON C.CustomerID = H.CustomerID
LEFT JOIN BF_Product AS P ON P.ProductID = D.ProductID
LEFT JOIN BC_MeasurementUnit AS MU ON MU.MeasurementUnitID = D.MeasurementUnitID
ORDER BY D.OrderID, D.ItemNo;

CREATE VIEW VOR_OutOrder AS
SELECT H.OrderID AS OrderID,
       H.OrderDate AS OrderDate,
       H.CustomerID AS CustomerID,
       C.CustomerName AS CustomerName,
       D.ItemNo AS ItemNo,
       D.ProductID AS ProductID,
       P.ProductName AS ProductName,
       D.MeasurementUnitID AS MeasurementUnitID,
       MU.MeasurementUnitName AS MeasurementUnitName,
       D.Qty AS Qty,
       D.Price AS Price,
       ROUND(D.Price * D.Qty, COALESCE((SELECT RoundLengthAmount FROM SS_SystemSetting WHERE ID = 1), 0)) AS Amount,
       D.OrderItemNoteID AS OrderItemNoteID,
       OIN.OrderItemNote AS OrderItemNote
FROM OR_HeadOutOrder AS H
INNER JOIN OR_DetailOutOrder AS D ON D.OrderID = H.OrderID
LEFT JOIN BF_Customer AS C ON C.CustomerID = H.CustomerID
LEFT JOIN BF_Product AS P ON P.ProductID = D.ProductID
LEFT JOIN BC_MeasurementUnit AS MU ON MU.MeasurementUnitID = D.MeasurementUnitID
LEFT JOIN BC_OrderItemNote AS OIN ON OIN.OrderItemNoteID = D.OrderItemNoteID
ORDER BY D.OrderID, D.ItemNo;

CREATE VIEW VOR_InStock AS
SELECT H.OrderID AS OrderID,
       H.OrderDate AS OrderDate,
       H.SupplierID AS SupplierID,
       S.SupplierName AS SupplierName,
       D.ItemNo AS ItemNo,
       D.ProductID AS ProductID,
       P.ProductName AS ProductName,
       D.MeasurementUnitID AS MeasurementUnitID,
       MU.MeasurementUnitName AS MeasurementUnitName,
       D.Qty AS Qty,
       D.Cost AS Cost,
       ROUND(D.Cost * D.Qty, COALESCE((SELECT RoundLengthAmount FROM SS_SystemSetting WHERE ID = 1), 0)) AS Amount,
       D.OrderItemNoteID AS OrderItemNoteID,
       OIN.OrderItemNote AS OrderItemNote
FROM OR_HeadInStock AS H
INNER JOIN OR_DetailInStock AS D ON D.OrderID = H.OrderID
LEFT JOIN BF_Supplier AS S ON S.SupplierID = H.SupplierID
LEFT JOIN BF_Product AS P ON P.ProductID = D.ProductID
LEFT JOIN BC_MeasurementUnit AS MU ON MU.MeasurementUnitID = D.MeasurementUnitID
LEFT JOIN BC_OrderItemNote AS OIN ON OIN.OrderItemNoteID = D.OrderItemNoteID
ORDER BY D.OrderID, D.ItemNo;

-- ---------------------------------------------------------------- stock triggers
-- include: stock-triggers.sql

-- ---------------------------------------------------------------- indexes of the windows' statements
-- include: indexes.sql

-- ---------------------------------------------------------------- document counts
-- include: counts.sql

-- ---------------------------------------------------------------- headers per partner
-- include: partner-counts.sql

-- ---------------------------------------------------------------- names and references of the master files
-- include: master-guards.sql
-- include: product-guard.sql
-- include: default-title.sql

-- ---------------------------------------------------------------- schema version
-- The version of this schema; the program refuses a database of another version, and
-- orvella-newdb --upgrade brings an older one up to it (db/README.md).
CREATE TABLE SS_SchemaVersion (
  ID            INTEGER NOT NULL PRIMARY KEY CHECK (ID = 1),
  SchemaVersion INTEGER NOT NULL
);
INSERT INTO SS_SchemaVersion (ID, SchemaVersion) VALUES (1, 5);
