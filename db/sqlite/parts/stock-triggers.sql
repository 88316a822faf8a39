-- Each keeps SM_StockBalance equal to what the lines of documents in force hold.
-- A document's triggers sum its lines per product through the document's number: "+" keeps
-- the product's index out of it, which would read every line the product ever had.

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
    WHERE D.OrderID = NEW.OrderID AND +D.ProductID = SM_StockBalance.ProductID
      AND COALESCE(D.MeasurementUnitID, 0) = SM_StockBalance.MeasurementUnitID), 10)
  WHERE (ProductID, MeasurementUnitID) IN (
    SELECT D.ProductID, COALESCE(D.MeasurementUnitID, 0) FROM OR_DetailInStock AS D WHERE D.OrderID = NEW.OrderID);
END;

CREATE TRIGGER TR_OR_HeadInStock_StockUpdate AFTER UPDATE OF OrderID, Active ON OR_HeadInStock
WHEN OLD.OrderID IS NOT NEW.OrderID OR OLD.Active IS NOT NEW.Active
BEGIN
  UPDATE SM_StockBalance SET InQty = round(InQty - (
    SELECT SUM(COALESCE(D.Qty, 0)) FROM OR_DetailInStock AS D
    WHERE D.OrderID = OLD.OrderID AND +D.ProductID = SM_StockBalance.ProductID
      AND COALESCE(D.MeasurementUnitID, 0) = SM_StockBalance.MeasurementUnitID), 10)
  WHERE OLD.Active = 1 AND (ProductID, MeasurementUnitID) IN (
    SELECT D.ProductID, COALESCE(D.MeasurementUnitID, 0) FROM OR_DetailInStock AS D WHERE D.OrderID = OLD.OrderID);
  INSERT OR IGNORE INTO SM_StockBalance (ProductID, MeasurementUnitID)
  SELECT D.ProductID, COALESCE(D.MeasurementUnitID, 0) FROM OR_DetailInStock AS D
  WHERE NEW.Active = 1 AND D.OrderID = NEW.OrderID AND D.ProductID IS NOT NULL;
  UPDATE SM_StockBalance SET InQty = round(InQty + (
    SELECT SUM(COALESCE(D.Qty, 0)) FROM OR_DetailInStock AS D
    WHERE D.OrderID = NEW.OrderID AND +D.ProductID = SM_StockBalance.ProductID
      AND COALESCE(D.MeasurementUnitID, 0) = SM_StockBalance.MeasurementUnitID), 10)
  WHERE NEW.Active = 1 AND (ProductID, MeasurementUnitID) IN (
    SELECT D.ProductID, COALESCE(D.MeasurementUnitID, 0) FROM OR_DetailInStock AS D WHERE D.OrderID = NEW.OrderID);
END;

CREATE TRIGGER TR_OR_HeadInStock_StockDelete AFTER DELETE ON OR_HeadInStock
WHEN OLD.Active = 1
BEGIN
  UPDATE SM_StockBalance SET InQty = round(InQty - (
    SELECT SUM(COALESCE(D.Qty, 0)) FROM OR_DetailInStock AS D
    WHERE D.OrderID = OLD.OrderID AND +D.ProductID = SM_StockBalance.ProductID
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
    WHERE D.OrderID = NEW.OrderID AND +D.ProductID = SM_StockBalance.ProductID
      AND COALESCE(D.MeasurementUnitID, 0) = SM_StockBalance.MeasurementUnitID), 10)
  WHERE (ProductID, MeasurementUnitID) IN (
    SELECT D.ProductID, COALESCE(D.MeasurementUnitID, 0) FROM OR_DetailOutOrder AS D WHERE D.OrderID = NEW.OrderID);
END;

CREATE TRIGGER TR_OR_HeadOutOrder_StockUpdate AFTER UPDATE OF OrderID, Active ON OR_HeadOutOrder
WHEN OLD.OrderID IS NOT NEW.OrderID OR OLD.Active IS NOT NEW.Active
BEGIN
  UPDATE SM_StockBalance SET OutQty = round(OutQty - (
    SELECT SUM(COALESCE(D.Qty, 0)) FROM OR_DetailOutOrder AS D
    WHERE D.OrderID = OLD.OrderID AND +D.ProductID = SM_StockBalance.ProductID
      AND COALESCE(D.MeasurementUnitID, 0) = SM_StockBalance.MeasurementUnitID), 10)
  WHERE OLD.Active = 1 AND (ProductID, MeasurementUnitID) IN (
    SELECT D.ProductID, COALESCE(D.MeasurementUnitID, 0) FROM OR_DetailOutOrder AS D WHERE D.OrderID = OLD.OrderID);
  INSERT OR IGNORE INTO SM_StockBalance (ProductID, MeasurementUnitID)
  SELECT D.ProductID, COALESCE(D.MeasurementUnitID, 0) FROM OR_DetailOutOrder AS D
  WHERE NEW.Active = 1 AND D.OrderID = NEW.OrderID AND D.ProductID IS NOT NULL;
  UPDATE SM_StockBalance SET OutQty = round(OutQty + (
    SELECT SUM(COALESCE(D.Qty, 0)) FROM OR_DetailOutOrder AS D
    WHERE D.OrderID = NEW.OrderID AND +D.ProductID = SM_StockBalance.ProductID
      AND COALESCE(D.MeasurementUnitID, 0) = SM_StockBalance.MeasurementUnitID), 10)
  WHERE NEW.Active = 1 AND (ProductID, MeasurementUnitID) IN (
    SELECT D.ProductID, COALESCE(D.MeasurementUnitID, 0) FROM OR_DetailOutOrder AS D WHERE D.OrderID = NEW.OrderID);
END;

CREATE TRIGGER TR_OR_HeadOutOrder_StockDelete AFTER DELETE ON OR_HeadOutOrder
WHEN OLD.Active = 1
BEGIN
  UPDATE SM_StockBalance SET OutQty = round(OutQty - (
    SELECT SUM(COALESCE(D.Qty, 0)) FROM OR_DetailOutOrder AS D
    WHERE D.OrderID = OLD.OrderID AND +D.ProductID = SM_StockBalance.ProductID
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
    WHERE D.OrderID = NEW.OrderID AND +D.ProductID = SM_StockBalance.ProductID
      AND COALESCE(D.MeasurementUnitID, 0) = SM_StockBalance.MeasurementUnitID AND D.ItemActive = 1), 10)
  WHERE (ProductID, MeasurementUnitID) IN (
    SELECT D.ProductID, COALESCE(D.MeasurementUnitID, 0) FROM OR_DetailStockTaking AS D WHERE D.OrderID = NEW.OrderID AND D.ItemActive = 1);
END;

CREATE TRIGGER TR_OR_HeadStockTaking_StockUpdate AFTER UPDATE OF OrderID, Active ON OR_HeadStockTaking
WHEN OLD.OrderID IS NOT NEW.OrderID OR OLD.Active IS NOT NEW.Active
BEGIN
  UPDATE SM_StockBalance SET STQty = round(STQty - (
    SELECT SUM(COALESCE(D.STQty, 0)) FROM OR_DetailStockTaking AS D
    WHERE D.OrderID = OLD.OrderID AND +D.ProductID = SM_StockBalance.ProductID
      AND COALESCE(D.MeasurementUnitID, 0) = SM_StockBalance.MeasurementUnitID AND D.ItemActive = 1), 10)
  WHERE OLD.Active = 1 AND (ProductID, MeasurementUnitID) IN (
    SELECT D.ProductID, COALESCE(D.MeasurementUnitID, 0) FROM OR_DetailStockTaking AS D WHERE D.OrderID = OLD.OrderID AND D.ItemActive = 1);
  INSERT OR IGNORE INTO SM_StockBalance (ProductID, MeasurementUnitID)
  SELECT D.ProductID, COALESCE(D.MeasurementUnitID, 0) FROM OR_DetailStockTaking AS D
  WHERE NEW.Active = 1 AND D.OrderID = NEW.OrderID AND D.ProductID IS NOT NULL AND D.ItemActive = 1;
  UPDATE SM_StockBalance SET STQty = round(STQty + (
    SELECT SUM(COALESCE(D.STQty, 0)) FROM OR_DetailStockTaking AS D
    WHERE D.OrderID = NEW.OrderID AND +D.ProductID = SM_StockBalance.ProductID
      AND COALESCE(D.MeasurementUnitID, 0) = SM_StockBalance.MeasurementUnitID AND D.ItemActive = 1), 10)
  WHERE NEW.Active = 1 AND (ProductID, MeasurementUnitID) IN (
    SELECT D.ProductID, COALESCE(D.MeasurementUnitID, 0) FROM OR_DetailStockTaking AS D WHERE D.OrderID = NEW.OrderID AND D.ItemActive = 1);
END;

CREATE TRIGGER TR_OR_HeadStockTaking_StockDelete AFTER DELETE ON OR_HeadStockTaking
WHEN OLD.Active = 1
BEGIN
  UPDATE SM_StockBalance SET STQty = round(STQty - (
    SELECT SUM(COALESCE(D.STQty, 0)) FROM OR_DetailStockTaking AS D
    WHERE D.OrderID = OLD.OrderID AND +D.ProductID = SM_StockBalance.ProductID
      AND COALESCE(D.MeasurementUnitID, 0) = SM_StockBalance.MeasurementUnitID AND D.ItemActive = 1), 10)
  WHERE (ProductID, MeasurementUnitID) IN (
    SELECT D.ProductID, COALESCE(D.MeasurementUnitID, 0) FROM OR_DetailStockTaking AS D WHERE D.OrderID = OLD.OrderID AND D.ItemActive = 1);
END;
