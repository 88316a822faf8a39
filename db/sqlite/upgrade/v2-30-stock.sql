-- Version 1 to 2: the stock kept as balances per product and line unit, filled from the
-- documents in force, with the triggers that keep them; VSM_ProductStock reads them. Then
-- the indexes of the windows' statements. Runs inside orvella-newdb --upgrade's transaction.
-- ---------------------------------------------------------------- stock balances
-- The stock of every product per line unit, kept by the triggers below in the same
-- transaction as every change of a document or line (db/README.md). A line without a unit
-- is kept under unit 0, which has no conversion and so counts with the factor 1. Sums are
-- settled to ten decimals so that binary remainders do not pile up over the years.
CREATE TABLE SM_StockBalance (
  ProductID         VARCHAR(12) NOT NULL CHECK (length(ProductID) <= 12),
  MeasurementUnitID INTEGER NOT NULL,
  InQty             NUMERIC NOT NULL DEFAULT 0,
  OutQty            NUMERIC NOT NULL DEFAULT 0,
  STQty             NUMERIC NOT NULL DEFAULT 0,
  PRIMARY KEY (ProductID, MeasurementUnitID)
);

-- ---------------------------------------------------------------- stock triggers
-- Each keeps SM_StockBalance equal to what the lines of documents in force hold.

-- A line of goods receipts written, changed or removed: its old and new contributions.
CREATE TRIGGER TR_OR_DetailInStock_StockInsert AFTER INSERT ON OR_DetailInStock
WHEN NEW.ProductID IS NOT NULL
  AND EXISTS (SELECT 1 FROM OR_HeadInStock AS H WHERE H.OrderID = NEW.OrderID AND H.Active = 1)
BEGIN
  INSERT OR IGNORE INTO SM_StockBalance (ProductID, MeasurementUnitID)
  VALUES (NEW.ProductID, COALESCE(NEW.MeasurementUnitID, 0));
  UPDATE SM_StockBalance SET InQty = round(InQty + COALESCE(NEW.Qty, 0), 10)
  WHERE ProductID = NEW.ProductID AND MeasurementUnitID = COALESCE(NEW.MeasurementUnitID, 0);
END;

CREATE TRIGGER TR_OR_DetailInStock_StockUpdate AFTER UPDATE OF OrderID, ProductID, MeasurementUnitID, Qty ON OR_DetailInStock
BEGIN
  UPDATE SM_StockBalance SET InQty = round(InQty - COALESCE(OLD.Qty, 0), 10)
  WHERE ProductID = OLD.ProductID AND MeasurementUnitID = COALESCE(OLD.MeasurementUnitID, 0)
  AND OLD.ProductID IS NOT NULL
  AND EXISTS (SELECT 1 FROM OR_HeadInStock AS H WHERE H.OrderID = OLD.OrderID AND H.Active = 1);
  INSERT OR IGNORE INTO SM_StockBalance (ProductID, MeasurementUnitID)
  SELECT NEW.ProductID, COALESCE(NEW.MeasurementUnitID, 0) WHERE NEW.ProductID IS NOT NULL
  AND EXISTS (SELECT 1 FROM OR_HeadInStock AS H WHERE H.OrderID = NEW.OrderID AND H.Active = 1);
  UPDATE SM_StockBalance SET InQty = round(InQty + COALESCE(NEW.Qty, 0), 10)
  WHERE ProductID = NEW.ProductID AND MeasurementUnitID = COALESCE(NEW.MeasurementUnitID, 0) AND NEW.ProductID IS NOT NULL
  AND EXISTS (SELECT 1 FROM OR_HeadInStock AS H WHERE H.OrderID = NEW.OrderID AND H.Active = 1);
END;

CREATE TRIGGER TR_OR_DetailInStock_StockDelete AFTER DELETE ON OR_DetailInStock
WHEN OLD.ProductID IS NOT NULL
  AND EXISTS (SELECT 1 FROM OR_HeadInStock AS H WHERE H.OrderID = OLD.OrderID AND H.Active = 1)
BEGIN
  UPDATE SM_StockBalance SET InQty = round(InQty - COALESCE(OLD.Qty, 0), 10)
  WHERE ProductID = OLD.ProductID AND MeasurementUnitID = COALESCE(OLD.MeasurementUnitID, 0);
END;

-- A document of goods receipts stored, nullified, restored, renumbered or removed: its lines.
CREATE TRIGGER TR_OR_HeadInStock_StockInsert AFTER INSERT ON OR_HeadInStock
WHEN NEW.Active = 1
BEGIN
  INSERT OR IGNORE INTO SM_StockBalance (ProductID, MeasurementUnitID)
  SELECT D.ProductID, COALESCE(D.MeasurementUnitID, 0) FROM OR_DetailInStock AS D
  WHERE D.OrderID = NEW.OrderID AND D.ProductID IS NOT NULL;
  UPDATE SM_StockBalance SET InQty = round(InQty + (
    SELECT SUM(COALESCE(D.Qty, 0)) FROM OR_DetailInStock AS D
    WHERE D.OrderID = NEW.OrderID AND D.ProductID = SM_StockBalance.ProductID
      AND COALESCE(D.MeasurementUnitID, 0) = SM_StockBalance.MeasurementUnitID), 10)
  WHERE (ProductID, MeasurementUnitID) IN (
    SELECT D.ProductID, COALESCE(D.MeasurementUnitID, 0) FROM OR_DetailInStock AS D WHERE D.OrderID = NEW.OrderID);
END;

CREATE TRIGGER TR_OR_HeadInStock_StockUpdate AFTER UPDATE OF OrderID, Active ON OR_HeadInStock
WHEN OLD.OrderID IS NOT NEW.OrderID OR OLD.Active IS NOT NEW.Active
BEGIN
  UPDATE SM_StockBalance SET InQty = round(InQty - (
    SELECT SUM(COALESCE(D.Qty, 0)) FROM OR_DetailInStock AS D
    WHERE D.OrderID = OLD.OrderID AND D.ProductID = SM_StockBalance.ProductID
      AND COALESCE(D.MeasurementUnitID, 0) = SM_StockBalance.MeasurementUnitID), 10)
  WHERE OLD.Active = 1 AND (ProductID, MeasurementUnitID) IN (
    SELECT D.ProductID, COALESCE(D.MeasurementUnitID, 0) FROM OR_DetailInStock AS D WHERE D.OrderID = OLD.OrderID);
  INSERT OR IGNORE INTO SM_StockBalance (ProductID, MeasurementUnitID)
  SELECT D.ProductID, COALESCE(D.MeasurementUnitID, 0) FROM OR_DetailInStock AS D
  WHERE NEW.Active = 1 AND D.OrderID = NEW.OrderID AND D.ProductID IS NOT NULL;
  UPDATE SM_StockBalance SET InQty = round(InQty + (
    SELECT SUM(COALESCE(D.Qty, 0)) FROM OR_DetailInStock AS D
    WHERE D.OrderID = NEW.OrderID AND D.ProductID = SM_StockBalance.ProductID
      AND COALESCE(D.MeasurementUnitID, 0) = SM_StockBalance.MeasurementUnitID), 10)
  WHERE NEW.Active = 1 AND (ProductID, MeasurementUnitID) IN (
    SELECT D.ProductID, COALESCE(D.MeasurementUnitID, 0) FROM OR_DetailInStock AS D WHERE D.OrderID = NEW.OrderID);
END;

CREATE TRIGGER TR_OR_HeadInStock_StockDelete AFTER DELETE ON OR_HeadInStock
WHEN OLD.Active = 1
BEGIN
  UPDATE SM_StockBalance SET InQty = round(InQty - (
    SELECT SUM(COALESCE(D.Qty, 0)) FROM OR_DetailInStock AS D
    WHERE D.OrderID = OLD.OrderID AND D.ProductID = SM_StockBalance.ProductID
      AND COALESCE(D.MeasurementUnitID, 0) = SM_StockBalance.MeasurementUnitID), 10)
  WHERE (ProductID, MeasurementUnitID) IN (
    SELECT D.ProductID, COALESCE(D.MeasurementUnitID, 0) FROM OR_DetailInStock AS D WHERE D.OrderID = OLD.OrderID);
END;

-- A line of delivery orders written, changed or removed: its old and new contributions.
CREATE TRIGGER TR_OR_DetailOutOrder_StockInsert AFTER INSERT ON OR_DetailOutOrder
WHEN NEW.ProductID IS NOT NULL
  AND EXISTS (SELECT 1 FROM OR_HeadOutOrder AS H WHERE H.OrderID = NEW.OrderID AND H.Active = 1)
BEGIN
  INSERT OR IGNORE INTO SM_StockBalance (ProductID, MeasurementUnitID)
  VALUES (NEW.ProductID, COALESCE(NEW.MeasurementUnitID, 0));
  UPDATE SM_StockBalance SET OutQty = round(OutQty + COALESCE(NEW.Qty, 0), 10)
  WHERE ProductID = NEW.ProductID AND MeasurementUnitID = COALESCE(NEW.MeasurementUnitID, 0);
END;

CREATE TRIGGER TR_OR_DetailOutOrder_StockUpdate AFTER UPDATE OF OrderID, ProductID, MeasurementUnitID, Qty ON OR_DetailOutOrder
BEGIN
  UPDATE SM_StockBalance SET OutQty = round(OutQty - COALESCE(OLD.Qty, 0), 10)
  WHERE ProductID = OLD.ProductID AND MeasurementUnitID = COALESCE(OLD.MeasurementUnitID, 0)
  AND OLD.ProductID IS NOT NULL
  AND EXISTS (SELECT 1 FROM OR_HeadOutOrder AS H WHERE H.OrderID = OLD.OrderID AND H.Active = 1);
  INSERT OR IGNORE INTO SM_StockBalance (ProductID, MeasurementUnitID)
  SELECT NEW.ProductID, COALESCE(NEW.MeasurementUnitID, 0) WHERE NEW.ProductID IS NOT NULL
  AND EXISTS (SELECT 1 FROM OR_HeadOutOrder AS H WHERE H.OrderID = NEW.OrderID AND H.Active = 1);
  UPDATE SM_StockBalance SET OutQty = round(OutQty + COALESCE(NEW.Qty, 0), 10)
  WHERE ProductID = NEW.ProductID AND MeasurementUnitID = COALESCE(NEW.MeasurementUnitID, 0) AND NEW.ProductID IS NOT NULL
  AND EXISTS (SELECT 1 FROM OR_HeadOutOrder AS H WHERE H.OrderID = NEW.OrderID AND H.Active = 1);
END;

CREATE TRIGGER TR_OR_DetailOutOrder_StockDelete AFTER DELETE ON OR_DetailOutOrder
WHEN OLD.ProductID IS NOT NULL
  AND EXISTS (SELECT 1 FROM OR_HeadOutOrder AS H WHERE H.OrderID = OLD.OrderID AND H.Active = 1)
BEGIN
  UPDATE SM_StockBalance SET OutQty = round(OutQty - COALESCE(OLD.Qty, 0), 10)
  WHERE ProductID = OLD.ProductID AND MeasurementUnitID = COALESCE(OLD.MeasurementUnitID, 0);
END;

-- A document of delivery orders stored, nullified, restored, renumbered or removed: its lines.
CREATE TRIGGER TR_OR_HeadOutOrder_StockInsert AFTER INSERT ON OR_HeadOutOrder
WHEN NEW.Active = 1
BEGIN
  INSERT OR IGNORE INTO SM_StockBalance (ProductID, MeasurementUnitID)
  SELECT D.ProductID, COALESCE(D.MeasurementUnitID, 0) FROM OR_DetailOutOrder AS D
  WHERE D.OrderID = NEW.OrderID AND D.ProductID IS NOT NULL;
  UPDATE SM_StockBalance SET OutQty = round(OutQty + (
    SELECT SUM(COALESCE(D.Qty, 0)) FROM OR_DetailOutOrder AS D
    WHERE D.OrderID = NEW.OrderID AND D.ProductID = SM_StockBalance.ProductID
      AND COALESCE(D.MeasurementUnitID, 0) = SM_StockBalance.MeasurementUnitID), 10)
  WHERE (ProductID, MeasurementUnitID) IN (
    SELECT D.ProductID, COALESCE(D.MeasurementUnitID, 0) FROM OR_DetailOutOrder AS D WHERE D.OrderID = NEW.OrderID);
END;

CREATE TRIGGER TR_OR_HeadOutOrder_StockUpdate AFTER UPDATE OF OrderID, Active ON OR_HeadOutOrder
WHEN OLD.OrderID IS NOT NEW.OrderID OR OLD.Active IS NOT NEW.Active
BEGIN
  UPDATE SM_StockBalance SET OutQty = round(OutQty - (
    SELECT SUM(COALESCE(D.Qty, 0)) FROM OR_DetailOutOrder AS D
    WHERE D.OrderID = OLD.OrderID AND D.ProductID = SM_StockBalance.ProductID
      AND COALESCE(D.MeasurementUnitID, 0) = SM_StockBalance.MeasurementUnitID), 10)
  WHERE OLD.Active = 1 AND (ProductID, MeasurementUnitID) IN (
    SELECT D.ProductID, COALESCE(D.MeasurementUnitID, 0) FROM OR_DetailOutOrder AS D WHERE D.OrderID = OLD.OrderID);
  INSERT OR IGNORE INTO SM_StockBalance (ProductID, MeasurementUnitID)
  SELECT D.ProductID, COALESCE(D.MeasurementUnitID, 0) FROM OR_DetailOutOrder AS D
  WHERE NEW.Active = 1 AND D.OrderID = NEW.OrderID AND D.ProductID IS NOT NULL;
  UPDATE SM_StockBalance SET OutQty = round(OutQty + (
    SELECT SUM(COALESCE(D.Qty, 0)) FROM OR_DetailOutOrder AS D
    WHERE D.OrderID = NEW.OrderID AND D.ProductID = SM_StockBalance.ProductID
      AND COALESCE(D.MeasurementUnitID, 0) = SM_StockBalance.MeasurementUnitID), 10)
  WHERE NEW.Active = 1 AND (ProductID, MeasurementUnitID) IN (
    SELECT D.ProductID, COALESCE(D.MeasurementUnitID, 0) FROM OR_DetailOutOrder AS D WHERE D.OrderID = NEW.OrderID);
END;

CREATE TRIGGER TR_OR_HeadOutOrder_StockDelete AFTER DELETE ON OR_HeadOutOrder
WHEN OLD.Active = 1
BEGIN
  UPDATE SM_StockBalance SET OutQty = round(OutQty - (
    SELECT SUM(COALESCE(D.Qty, 0)) FROM OR_DetailOutOrder AS D
    WHERE D.OrderID = OLD.OrderID AND D.ProductID = SM_StockBalance.ProductID
      AND COALESCE(D.MeasurementUnitID, 0) = SM_StockBalance.MeasurementUnitID), 10)
  WHERE (ProductID, MeasurementUnitID) IN (
    SELECT D.ProductID, COALESCE(D.MeasurementUnitID, 0) FROM OR_DetailOutOrder AS D WHERE D.OrderID = OLD.OrderID);
END;

-- A line of stock adjustments written, changed or removed: its old and new contributions.
CREATE TRIGGER TR_OR_DetailStockTaking_StockInsert AFTER INSERT ON OR_DetailStockTaking
WHEN NEW.ProductID IS NOT NULL AND NEW.ItemActive = 1
  AND EXISTS (SELECT 1 FROM OR_HeadStockTaking AS H WHERE H.OrderID = NEW.OrderID AND H.Active = 1)
BEGIN
  INSERT OR IGNORE INTO SM_StockBalance (ProductID, MeasurementUnitID)
  VALUES (NEW.ProductID, COALESCE(NEW.MeasurementUnitID, 0));
  UPDATE SM_StockBalance SET STQty = round(STQty + COALESCE(NEW.STQty, 0), 10)
  WHERE ProductID = NEW.ProductID AND MeasurementUnitID = COALESCE(NEW.MeasurementUnitID, 0);
END;

CREATE TRIGGER TR_OR_DetailStockTaking_StockUpdate AFTER UPDATE OF OrderID, ProductID, MeasurementUnitID, STQty, ItemActive ON OR_DetailStockTaking
BEGIN
  UPDATE SM_StockBalance SET STQty = round(STQty - COALESCE(OLD.STQty, 0), 10)
  WHERE ProductID = OLD.ProductID AND MeasurementUnitID = COALESCE(OLD.MeasurementUnitID, 0)
  AND OLD.ProductID IS NOT NULL AND OLD.ItemActive = 1
  AND EXISTS (SELECT 1 FROM OR_HeadStockTaking AS H WHERE H.OrderID = OLD.OrderID AND H.Active = 1);
  INSERT OR IGNORE INTO SM_StockBalance (ProductID, MeasurementUnitID)
  SELECT NEW.ProductID, COALESCE(NEW.MeasurementUnitID, 0) WHERE NEW.ProductID IS NOT NULL AND NEW.ItemActive = 1
  AND EXISTS (SELECT 1 FROM OR_HeadStockTaking AS H WHERE H.OrderID = NEW.OrderID AND H.Active = 1);
  UPDATE SM_StockBalance SET STQty = round(STQty + COALESCE(NEW.STQty, 0), 10)
  WHERE ProductID = NEW.ProductID AND MeasurementUnitID = COALESCE(NEW.MeasurementUnitID, 0) AND NEW.ProductID IS NOT NULL AND NEW.ItemActive = 1
  AND EXISTS (SELECT 1 FROM OR_HeadStockTaking AS H WHERE H.OrderID = NEW.OrderID AND H.Active = 1);
END;

CREATE TRIGGER TR_OR_DetailStockTaking_StockDelete AFTER DELETE ON OR_DetailStockTaking
WHEN OLD.ProductID IS NOT NULL AND OLD.ItemActive = 1
  AND EXISTS (SELECT 1 FROM OR_HeadStockTaking AS H WHERE H.OrderID = OLD.OrderID AND H.Active = 1)
BEGIN
  UPDATE SM_StockBalance SET STQty = round(STQty - COALESCE(OLD.STQty, 0), 10)
  WHERE ProductID = OLD.ProductID AND MeasurementUnitID = COALESCE(OLD.MeasurementUnitID, 0);
END;

-- A document of stock adjustments stored, nullified, restored, renumbered or removed: its lines.
CREATE TRIGGER TR_OR_HeadStockTaking_StockInsert AFTER INSERT ON OR_HeadStockTaking
WHEN NEW.Active = 1
BEGIN
  INSERT OR IGNORE INTO SM_StockBalance (ProductID, MeasurementUnitID)
  SELECT D.ProductID, COALESCE(D.MeasurementUnitID, 0) FROM OR_DetailStockTaking AS D
  WHERE D.OrderID = NEW.OrderID AND D.ProductID IS NOT NULL AND D.ItemActive = 1;
  UPDATE SM_StockBalance SET STQty = round(STQty + (
    SELECT SUM(COALESCE(D.STQty, 0)) FROM OR_DetailStockTaking AS D
    WHERE D.OrderID = NEW.OrderID AND D.ProductID = SM_StockBalance.ProductID
      AND COALESCE(D.MeasurementUnitID, 0) = SM_StockBalance.MeasurementUnitID AND D.ItemActive = 1), 10)
  WHERE (ProductID, MeasurementUnitID) IN (
    SELECT D.ProductID, COALESCE(D.MeasurementUnitID, 0) FROM OR_DetailStockTaking AS D WHERE D.OrderID = NEW.OrderID AND D.ItemActive = 1);
END;

CREATE TRIGGER TR_OR_HeadStockTaking_StockUpdate AFTER UPDATE OF OrderID, Active ON OR_HeadStockTaking
WHEN OLD.OrderID IS NOT NEW.OrderID OR OLD.Active IS NOT NEW.Active
BEGIN
  UPDATE SM_StockBalance SET STQty = round(STQty - (
    SELECT SUM(COALESCE(D.STQty, 0)) FROM OR_DetailStockTaking AS D
    WHERE D.OrderID = OLD.OrderID AND D.ProductID = SM_StockBalance.ProductID
      AND COALESCE(D.MeasurementUnitID, 0) = SM_StockBalance.MeasurementUnitID AND D.ItemActive = 1), 10)
  WHERE OLD.Active = 1 AND (ProductID, MeasurementUnitID) IN (
    SELECT D.ProductID, COALESCE(D.MeasurementUnitID, 0) FROM OR_DetailStockTaking AS D WHERE D.OrderID = OLD.OrderID AND D.ItemActive = 1);
  INSERT OR IGNORE INTO SM_StockBalance (ProductID, MeasurementUnitID)
  SELECT D.ProductID, COALESCE(D.MeasurementUnitID, 0) FROM OR_DetailStockTaking AS D
  WHERE NEW.Active = 1 AND D.OrderID = NEW.OrderID AND D.ProductID IS NOT NULL AND D.ItemActive = 1;
  UPDATE SM_StockBalance SET STQty = round(STQty + (
    SELECT SUM(COALESCE(D.STQty, 0)) FROM OR_DetailStockTaking AS D
    WHERE D.OrderID = NEW.OrderID AND D.ProductID = SM_StockBalance.ProductID
      AND COALESCE(D.MeasurementUnitID, 0) = SM_StockBalance.MeasurementUnitID AND D.ItemActive = 1), 10)
  WHERE NEW.Active = 1 AND (ProductID, MeasurementUnitID) IN (
    SELECT D.ProductID, COALESCE(D.MeasurementUnitID, 0) FROM OR_DetailStockTaking AS D WHERE D.OrderID = NEW.OrderID AND D.ItemActive = 1);
END;

CREATE TRIGGER TR_OR_HeadStockTaking_StockDelete AFTER DELETE ON OR_HeadStockTaking
WHEN OLD.Active = 1
BEGIN
  UPDATE SM_StockBalance SET STQty = round(STQty - (
    SELECT SUM(COALESCE(D.STQty, 0)) FROM OR_DetailStockTaking AS D
    WHERE D.OrderID = OLD.OrderID AND D.ProductID = SM_StockBalance.ProductID
      AND COALESCE(D.MeasurementUnitID, 0) = SM_StockBalance.MeasurementUnitID AND D.ItemActive = 1), 10)
  WHERE (ProductID, MeasurementUnitID) IN (
    SELECT D.ProductID, COALESCE(D.MeasurementUnitID, 0) FROM OR_DetailStockTaking AS D WHERE D.OrderID = OLD.OrderID AND D.ItemActive = 1);
END;

-- ---------------------------------------------------------------- the stock view on the balances
DROP VIEW VSM_ProductStock;

CREATE VIEW VSM_ProductStock AS
SELECT Q.ProductID AS ProductID,
       Q.ProductName AS ProductName,
       Q.StockQty AS StockQty,
       Q.StockUnitID AS FinalMeasurementUnitID,
       SU.MeasurementUnitName AS FinalMeasurementUnitName,
       Q.Cost * COALESCE(TF.TransformFactor, 1) AS FinalCost,
       Q.Price * COALESCE(TF.TransformFactor, 1) AS FinalPrice,
       Q.InQty AS InQty,
       Q.OutQty AS OutQty,
       Q.STQty AS STQty,
       Q.SupplierID AS SupplierID,
       Q.ProductCategoryID AS ProductCategoryID
FROM (
  SELECT P.ProductID AS ProductID, P.ProductName AS ProductName, P.SupplierID AS SupplierID,
         P.ProductCategoryID AS ProductCategoryID, P.Cost AS Cost, P.Price AS Price,
         P.MeasurementUnitID AS UnitID, U.StockUnitID AS StockUnitID,
         (SELECT COALESCE(SUM(B.InQty * COALESCE(T.TransformFactor, 1)), 0)
                 - COALESCE(SUM(B.OutQty * COALESCE(T.TransformFactor, 1)), 0)
                 + COALESCE(SUM(B.STQty * COALESCE(T.TransformFactor, 1)), 0)
          FROM SM_StockBalance AS B
          LEFT JOIN SC_MeasurementUnitTransform AS T ON T.FromUnitID = B.MeasurementUnitID AND T.ToUnitID = U.StockUnitID
          WHERE B.ProductID = P.ProductID) AS StockQty,
         COALESCE((SELECT SUM(B.InQty * COALESCE(T.TransformFactor, 1))
                   FROM SM_StockBalance AS B
                   LEFT JOIN SC_MeasurementUnitTransform AS T ON T.FromUnitID = B.MeasurementUnitID AND T.ToUnitID = U.StockUnitID
                   WHERE B.ProductID = P.ProductID), 0) AS InQty,
         COALESCE((SELECT SUM(B.OutQty * COALESCE(T.TransformFactor, 1))
                   FROM SM_StockBalance AS B
                   LEFT JOIN SC_MeasurementUnitTransform AS T ON T.FromUnitID = B.MeasurementUnitID AND T.ToUnitID = U.StockUnitID
                   WHERE B.ProductID = P.ProductID), 0) AS OutQty,
         COALESCE((SELECT SUM(B.STQty * COALESCE(T.TransformFactor, 1))
                   FROM SM_StockBalance AS B
                   LEFT JOIN SC_MeasurementUnitTransform AS T ON T.FromUnitID = B.MeasurementUnitID AND T.ToUnitID = U.StockUnitID
                   WHERE B.ProductID = P.ProductID), 0) AS STQty
  FROM BF_Product AS P
  INNER JOIN V_ProductUnit AS U ON U.ProductID = P.ProductID
) AS Q
LEFT JOIN BC_MeasurementUnit AS SU ON SU.MeasurementUnitID = Q.StockUnitID
LEFT JOIN SC_MeasurementUnitTransform AS TF ON TF.FromUnitID = Q.StockUnitID AND TF.ToUnitID = Q.UnitID;

-- ---------------------------------------------------------------- the balances from the history
-- The triggers exist already (and on PostgreSQL hold the documents' tables against writers),
-- so no document written meanwhile is left out.
INSERT INTO SM_StockBalance (ProductID, MeasurementUnitID, InQty, OutQty, STQty)
SELECT X.ProductID, X.MeasurementUnitID, round(SUM(COALESCE(X.InQty, 0)), 10), round(SUM(COALESCE(X.OutQty, 0)), 10), round(SUM(COALESCE(X.STQty, 0)), 10)
FROM (
  SELECT D.ProductID AS ProductID, COALESCE(D.MeasurementUnitID, 0) AS MeasurementUnitID,
         D.Qty AS InQty, 0 AS OutQty, 0 AS STQty
  FROM OR_DetailInStock AS D INNER JOIN OR_HeadInStock AS H ON H.OrderID = D.OrderID
  WHERE H.Active = 1 AND D.ProductID IS NOT NULL
  UNION ALL
  SELECT D.ProductID AS ProductID, COALESCE(D.MeasurementUnitID, 0) AS MeasurementUnitID,
         0 AS InQty, D.Qty AS OutQty, 0 AS STQty
  FROM OR_DetailOutOrder AS D INNER JOIN OR_HeadOutOrder AS H ON H.OrderID = D.OrderID
  WHERE H.Active = 1 AND D.ProductID IS NOT NULL
  UNION ALL
  SELECT D.ProductID AS ProductID, COALESCE(D.MeasurementUnitID, 0) AS MeasurementUnitID,
         0 AS InQty, 0 AS OutQty, D.STQty AS STQty
  FROM OR_DetailStockTaking AS D INNER JOIN OR_HeadStockTaking AS H ON H.OrderID = D.OrderID
  WHERE H.Active = 1 AND D.ProductID IS NOT NULL AND D.ItemActive = 1
) AS X
GROUP BY X.ProductID, X.MeasurementUnitID;

-- ---------------------------------------------------------------- indexes of the windows' statements
-- The open customer orders of a customer (the delivery's order pickers, the open demand).
CREATE INDEX IX_OR_HeadCustomerOrder_Open ON OR_HeadCustomerOrder (CustomerID, OrderID)
WHERE Active = 1 AND COALESCE(IsCompleteOutOrder, 0) = 0;
-- The deliveries taken from a customer order (the delivery save's check of its order).
CREATE INDEX IX_OR_HeadOutOrder_CustomerOrderID ON OR_HeadOutOrder (CustomerOrderID);
-- A partner's documents by the number's prefix (the next document number)
-- (PRAGMA case_sensitive_like lets LIKE 'prefix%' use it as a range of the number).
CREATE INDEX IX_OR_HeadCustomerQuote_Number ON OR_HeadCustomerQuote (CustomerID, OrderID);
CREATE INDEX IX_OR_HeadCustomerOrder_Number ON OR_HeadCustomerOrder (CustomerID, OrderID);
CREATE INDEX IX_OR_HeadInStock_Number ON OR_HeadInStock (SupplierID, OrderID);
CREATE INDEX IX_OR_HeadOutOrder_Number ON OR_HeadOutOrder (CustomerID, OrderID);
CREATE INDEX IX_OR_HeadStockTaking_Number ON OR_HeadStockTaking (StockRoomID, OrderID);
-- Documents by date, of all partners or of one (the settlement inquiries' periods).
CREATE INDEX IX_OR_HeadOutOrder_OrderDate ON OR_HeadOutOrder (OrderDate);
CREATE INDEX IX_OR_HeadOutOrder_CustomerDate ON OR_HeadOutOrder (CustomerID, OrderDate);
CREATE INDEX IX_OR_HeadInStock_OrderDate ON OR_HeadInStock (OrderDate);
CREATE INDEX IX_OR_HeadInStock_SupplierDate ON OR_HeadInStock (SupplierID, OrderDate);
