-- Version 1 to 2: the stock kept as balances per product and line unit, filled from the
-- documents in force, with the triggers that keep them; VSM_ProductStock reads them. Then
-- the indexes of the windows' statements. Runs inside orvella-newdb --upgrade's transaction.
-- ---------------------------------------------------------------- stock balances
-- The stock of every product per line unit, kept by the triggers below in the same
-- transaction as every change of a document or line (db/README.md). A line without a unit
-- is kept under unit 0, which has no conversion and so counts with the factor 1.
CREATE TABLE SM_StockBalance (
  ProductID         VARCHAR(12) NOT NULL,
  MeasurementUnitID INTEGER NOT NULL,
  InQty             NUMERIC NOT NULL DEFAULT 0,
  OutQty            NUMERIC NOT NULL DEFAULT 0,
  STQty             NUMERIC NOT NULL DEFAULT 0,
  PRIMARY KEY (ProductID, MeasurementUnitID)
);

-- A transaction's changes to the balances, written as the lines change and added into
-- SM_StockBalance in product order when it commits, so that two saves touching the same
-- products in different orders never wait on each other's balance rows mid-save. Rows here
-- are only ever those of the reader's own open transaction.
CREATE TABLE SM_StockChange (
  ChangeID          BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  ProductID         VARCHAR(12) NOT NULL,
  MeasurementUnitID INTEGER NOT NULL,
  InQty             NUMERIC NOT NULL DEFAULT 0,
  OutQty            NUMERIC NOT NULL DEFAULT 0,
  STQty             NUMERIC NOT NULL DEFAULT 0
);
-- A product's rows, for the stock of one product (its dead rows are skipped by the index).
CREATE INDEX IX_SM_StockChange_ProductID ON SM_StockChange (ProductID);

-- ---------------------------------------------------------------- stock triggers
-- Each keeps SM_StockBalance equal to what the lines of documents in force hold.

-- At commit (a deferred trigger), the first change row still present adds all of the
-- transaction's change rows into the balances in product order and removes them; the
-- balance rows are thus locked in one fixed order and only for the commit itself.
CREATE FUNCTION orv_stock_fold() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM 1 FROM SM_StockChange WHERE ChangeID = NEW.ChangeID;
  IF NOT FOUND THEN
    RETURN NULL;
  END IF;
  WITH Gone AS (
    DELETE FROM SM_StockChange RETURNING ProductID, MeasurementUnitID, InQty, OutQty, STQty
  )
  INSERT INTO SM_StockBalance AS B (ProductID, MeasurementUnitID, InQty, OutQty, STQty)
  SELECT ProductID, MeasurementUnitID, SUM(InQty), SUM(OutQty), SUM(STQty)
  FROM Gone
  GROUP BY ProductID, MeasurementUnitID
  ORDER BY ProductID, MeasurementUnitID
  ON CONFLICT (ProductID, MeasurementUnitID) DO UPDATE
  SET InQty = B.InQty + EXCLUDED.InQty, OutQty = B.OutQty + EXCLUDED.OutQty, STQty = B.STQty + EXCLUDED.STQty;
  RETURN NULL;
END
$$;

CREATE CONSTRAINT TRIGGER TR_SM_StockChange_Fold AFTER INSERT ON SM_StockChange
DEFERRABLE INITIALLY DEFERRED
FOR EACH ROW EXECUTE FUNCTION orv_stock_fold();

-- A line of goods receipts written, changed or removed: its old and new contributions.
CREATE FUNCTION orv_stock_line_instock() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  a smallint;
BEGIN
  IF TG_OP = 'UPDATE' AND NEW.OrderID = OLD.OrderID AND NEW.ProductID IS NOT DISTINCT FROM OLD.ProductID
     AND NEW.MeasurementUnitID IS NOT DISTINCT FROM OLD.MeasurementUnitID AND NEW.Qty IS NOT DISTINCT FROM OLD.Qty THEN
    RETURN NULL;
  END IF;
  IF TG_OP <> 'INSERT' AND OLD.ProductID IS NOT NULL THEN
    SELECT Active INTO a FROM OR_HeadInStock WHERE OrderID = OLD.OrderID FOR SHARE;
    IF a = 1 THEN
      INSERT INTO SM_StockChange (ProductID, MeasurementUnitID, InQty)
      VALUES (OLD.ProductID, COALESCE(OLD.MeasurementUnitID, 0), -COALESCE(OLD.Qty, 0));
    END IF;
  END IF;
  IF TG_OP <> 'DELETE' AND NEW.ProductID IS NOT NULL THEN
    a := NULL;
    SELECT Active INTO a FROM OR_HeadInStock WHERE OrderID = NEW.OrderID FOR SHARE;
    IF a = 1 THEN
      INSERT INTO SM_StockChange (ProductID, MeasurementUnitID, InQty)
      VALUES (NEW.ProductID, COALESCE(NEW.MeasurementUnitID, 0), COALESCE(NEW.Qty, 0));
    END IF;
  END IF;
  RETURN NULL;
END
$$;

CREATE TRIGGER TR_OR_DetailInStock_Stock AFTER INSERT OR UPDATE OR DELETE ON OR_DetailInStock
FOR EACH ROW EXECUTE FUNCTION orv_stock_line_instock();

-- A document of goods receipts stored, nullified, restored, renumbered or removed: its lines.
CREATE FUNCTION orv_stock_head_instock() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP = 'UPDATE' AND NEW.OrderID = OLD.OrderID AND NEW.Active IS NOT DISTINCT FROM OLD.Active THEN
    RETURN NULL;
  END IF;
  IF TG_OP <> 'INSERT' AND OLD.Active = 1 THEN
    INSERT INTO SM_StockChange (ProductID, MeasurementUnitID, InQty)
    SELECT ProductID, COALESCE(MeasurementUnitID, 0), -SUM(COALESCE(Qty, 0))
    FROM OR_DetailInStock WHERE OrderID = OLD.OrderID AND ProductID IS NOT NULL
    GROUP BY ProductID, COALESCE(MeasurementUnitID, 0);
  END IF;
  IF TG_OP <> 'DELETE' AND NEW.Active = 1 THEN
    INSERT INTO SM_StockChange (ProductID, MeasurementUnitID, InQty)
    SELECT ProductID, COALESCE(MeasurementUnitID, 0), SUM(COALESCE(Qty, 0))
    FROM OR_DetailInStock WHERE OrderID = NEW.OrderID AND ProductID IS NOT NULL
    GROUP BY ProductID, COALESCE(MeasurementUnitID, 0);
  END IF;
  RETURN NULL;
END
$$;

CREATE TRIGGER TR_OR_HeadInStock_Stock AFTER INSERT OR UPDATE OR DELETE ON OR_HeadInStock
FOR EACH ROW EXECUTE FUNCTION orv_stock_head_instock();

-- A line of delivery orders written, changed or removed: its old and new contributions.
CREATE FUNCTION orv_stock_line_outorder() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  a smallint;
BEGIN
  IF TG_OP = 'UPDATE' AND NEW.OrderID = OLD.OrderID AND NEW.ProductID IS NOT DISTINCT FROM OLD.ProductID
     AND NEW.MeasurementUnitID IS NOT DISTINCT FROM OLD.MeasurementUnitID AND NEW.Qty IS NOT DISTINCT FROM OLD.Qty THEN
    RETURN NULL;
  END IF;
  IF TG_OP <> 'INSERT' AND OLD.ProductID IS NOT NULL THEN
    SELECT Active INTO a FROM OR_HeadOutOrder WHERE OrderID = OLD.OrderID FOR SHARE;
    IF a = 1 THEN
      INSERT INTO SM_StockChange (ProductID, MeasurementUnitID, OutQty)
      VALUES (OLD.ProductID, COALESCE(OLD.MeasurementUnitID, 0), -COALESCE(OLD.Qty, 0));
    END IF;
  END IF;
  IF TG_OP <> 'DELETE' AND NEW.ProductID IS NOT NULL THEN
    a := NULL;
    SELECT Active INTO a FROM OR_HeadOutOrder WHERE OrderID = NEW.OrderID FOR SHARE;
    IF a = 1 THEN
      INSERT INTO SM_StockChange (ProductID, MeasurementUnitID, OutQty)
      VALUES (NEW.ProductID, COALESCE(NEW.MeasurementUnitID, 0), COALESCE(NEW.Qty, 0));
    END IF;
  END IF;
  RETURN NULL;
END
$$;

CREATE TRIGGER TR_OR_DetailOutOrder_Stock AFTER INSERT OR UPDATE OR DELETE ON OR_DetailOutOrder
FOR EACH ROW EXECUTE FUNCTION orv_stock_line_outorder();

-- A document of delivery orders stored, nullified, restored, renumbered or removed: its lines.
CREATE FUNCTION orv_stock_head_outorder() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP = 'UPDATE' AND NEW.OrderID = OLD.OrderID AND NEW.Active IS NOT DISTINCT FROM OLD.Active THEN
    RETURN NULL;
  END IF;
  IF TG_OP <> 'INSERT' AND OLD.Active = 1 THEN
    INSERT INTO SM_StockChange (ProductID, MeasurementUnitID, OutQty)
    SELECT ProductID, COALESCE(MeasurementUnitID, 0), -SUM(COALESCE(Qty, 0))
    FROM OR_DetailOutOrder WHERE OrderID = OLD.OrderID AND ProductID IS NOT NULL
    GROUP BY ProductID, COALESCE(MeasurementUnitID, 0);
  END IF;
  IF TG_OP <> 'DELETE' AND NEW.Active = 1 THEN
    INSERT INTO SM_StockChange (ProductID, MeasurementUnitID, OutQty)
    SELECT ProductID, COALESCE(MeasurementUnitID, 0), SUM(COALESCE(Qty, 0))
    FROM OR_DetailOutOrder WHERE OrderID = NEW.OrderID AND ProductID IS NOT NULL
    GROUP BY ProductID, COALESCE(MeasurementUnitID, 0);
  END IF;
  RETURN NULL;
END
$$;

CREATE TRIGGER TR_OR_HeadOutOrder_Stock AFTER INSERT OR UPDATE OR DELETE ON OR_HeadOutOrder
FOR EACH ROW EXECUTE FUNCTION orv_stock_head_outorder();

-- A line of stock adjustments written, changed or removed: its old and new contributions.
CREATE FUNCTION orv_stock_line_stocktaking() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  a smallint;
BEGIN
  IF TG_OP = 'UPDATE' AND NEW.OrderID = OLD.OrderID AND NEW.ProductID IS NOT DISTINCT FROM OLD.ProductID
     AND NEW.MeasurementUnitID IS NOT DISTINCT FROM OLD.MeasurementUnitID AND NEW.STQty IS NOT DISTINCT FROM OLD.STQty
     AND NEW.ItemActive IS NOT DISTINCT FROM OLD.ItemActive THEN
    RETURN NULL;
  END IF;
  IF TG_OP <> 'INSERT' AND OLD.ProductID IS NOT NULL AND OLD.ItemActive = 1 THEN
    SELECT Active INTO a FROM OR_HeadStockTaking WHERE OrderID = OLD.OrderID FOR SHARE;
    IF a = 1 THEN
      INSERT INTO SM_StockChange (ProductID, MeasurementUnitID, STQty)
      VALUES (OLD.ProductID, COALESCE(OLD.MeasurementUnitID, 0), -COALESCE(OLD.STQty, 0));
    END IF;
  END IF;
  IF TG_OP <> 'DELETE' AND NEW.ProductID IS NOT NULL AND NEW.ItemActive = 1 THEN
    a := NULL;
    SELECT Active INTO a FROM OR_HeadStockTaking WHERE OrderID = NEW.OrderID FOR SHARE;
    IF a = 1 THEN
      INSERT INTO SM_StockChange (ProductID, MeasurementUnitID, STQty)
      VALUES (NEW.ProductID, COALESCE(NEW.MeasurementUnitID, 0), COALESCE(NEW.STQty, 0));
    END IF;
  END IF;
  RETURN NULL;
END
$$;

CREATE TRIGGER TR_OR_DetailStockTaking_Stock AFTER INSERT OR UPDATE OR DELETE ON OR_DetailStockTaking
FOR EACH ROW EXECUTE FUNCTION orv_stock_line_stocktaking();

-- A document of stock adjustments stored, nullified, restored, renumbered or removed: its lines.
CREATE FUNCTION orv_stock_head_stocktaking() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP = 'UPDATE' AND NEW.OrderID = OLD.OrderID AND NEW.Active IS NOT DISTINCT FROM OLD.Active THEN
    RETURN NULL;
  END IF;
  IF TG_OP <> 'INSERT' AND OLD.Active = 1 THEN
    INSERT INTO SM_StockChange (ProductID, MeasurementUnitID, STQty)
    SELECT ProductID, COALESCE(MeasurementUnitID, 0), -SUM(COALESCE(STQty, 0))
    FROM OR_DetailStockTaking WHERE OrderID = OLD.OrderID AND ProductID IS NOT NULL AND ItemActive = 1
    GROUP BY ProductID, COALESCE(MeasurementUnitID, 0);
  END IF;
  IF TG_OP <> 'DELETE' AND NEW.Active = 1 THEN
    INSERT INTO SM_StockChange (ProductID, MeasurementUnitID, STQty)
    SELECT ProductID, COALESCE(MeasurementUnitID, 0), SUM(COALESCE(STQty, 0))
    FROM OR_DetailStockTaking WHERE OrderID = NEW.OrderID AND ProductID IS NOT NULL AND ItemActive = 1
    GROUP BY ProductID, COALESCE(MeasurementUnitID, 0);
  END IF;
  RETURN NULL;
END
$$;

CREATE TRIGGER TR_OR_HeadStockTaking_Stock AFTER INSERT OR UPDATE OR DELETE ON OR_HeadStockTaking
FOR EACH ROW EXECUTE FUNCTION orv_stock_head_stocktaking();

-- ---------------------------------------------------------------- the stock view on the balances
DROP VIEW VSM_ProductStock;

CREATE VIEW VSM_ProductStock AS
SELECT P.ProductID AS ProductID,
       P.ProductName AS ProductName,
       COALESCE(M.InQty, 0) - COALESCE(M.OutQty, 0) + COALESCE(M.STQty, 0) AS StockQty,
       U.StockUnitID AS FinalMeasurementUnitID,
       SU.MeasurementUnitName AS FinalMeasurementUnitName,
       P.Cost * COALESCE(TF.TransformFactor, 1) AS FinalCost,
       P.Price * COALESCE(TF.TransformFactor, 1) AS FinalPrice,
       COALESCE(M.InQty, 0) AS InQty,
       COALESCE(M.OutQty, 0) AS OutQty,
       COALESCE(M.STQty, 0) AS STQty,
       P.SupplierID AS SupplierID,
       P.ProductCategoryID AS ProductCategoryID
FROM BF_Product AS P
INNER JOIN V_ProductUnit AS U ON U.ProductID = P.ProductID
LEFT JOIN BC_MeasurementUnit AS SU ON SU.MeasurementUnitID = U.StockUnitID
LEFT JOIN SC_MeasurementUnitTransform AS TF ON TF.FromUnitID = U.StockUnitID AND TF.ToUnitID = P.MeasurementUnitID
LEFT JOIN (
  SELECT B.ProductID AS ProductID,
         SUM(B.InQty * COALESCE(T.TransformFactor, 1)) AS InQty,
         SUM(B.OutQty * COALESCE(T.TransformFactor, 1)) AS OutQty,
         SUM(B.STQty * COALESCE(T.TransformFactor, 1)) AS STQty
  FROM (
    SELECT ProductID, MeasurementUnitID, InQty, OutQty, STQty FROM SM_StockBalance
    UNION ALL
    SELECT ProductID, MeasurementUnitID, InQty, OutQty, STQty FROM SM_StockChange
  ) AS B
  INNER JOIN V_ProductUnit AS XU ON XU.ProductID = B.ProductID
  LEFT JOIN SC_MeasurementUnitTransform AS T ON T.FromUnitID = B.MeasurementUnitID AND T.ToUnitID = XU.StockUnitID
  GROUP BY B.ProductID
) AS M ON M.ProductID = P.ProductID;

-- ---------------------------------------------------------------- the balances from the history
-- The triggers exist already (and on PostgreSQL hold the documents' tables against writers),
-- so no document written meanwhile is left out.
INSERT INTO SM_StockBalance (ProductID, MeasurementUnitID, InQty, OutQty, STQty)
SELECT X.ProductID, X.MeasurementUnitID, SUM(COALESCE(X.InQty, 0)), SUM(COALESCE(X.OutQty, 0)), SUM(COALESCE(X.STQty, 0))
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
-- A partner's documents by the number's prefix (the next document number): a pattern
-- operator class, so that LIKE 'prefix%' uses it whatever the database's collation.
CREATE INDEX IX_OR_HeadCustomerQuote_Number ON OR_HeadCustomerQuote (CustomerID, OrderID text_pattern_ops);
CREATE INDEX IX_OR_HeadCustomerOrder_Number ON OR_HeadCustomerOrder (CustomerID, OrderID text_pattern_ops);
CREATE INDEX IX_OR_HeadInStock_Number ON OR_HeadInStock (SupplierID, OrderID text_pattern_ops);
CREATE INDEX IX_OR_HeadOutOrder_Number ON OR_HeadOutOrder (CustomerID, OrderID text_pattern_ops);
CREATE INDEX IX_OR_HeadStockTaking_Number ON OR_HeadStockTaking (StockRoomID, OrderID text_pattern_ops);
-- Documents by date, of all partners or of one (the settlement inquiries' periods).
CREATE INDEX IX_OR_HeadOutOrder_OrderDate ON OR_HeadOutOrder (OrderDate);
CREATE INDEX IX_OR_HeadOutOrder_CustomerDate ON OR_HeadOutOrder (CustomerID, OrderDate);
CREATE INDEX IX_OR_HeadInStock_OrderDate ON OR_HeadInStock (OrderDate);
CREATE INDEX IX_OR_HeadInStock_SupplierDate ON OR_HeadInStock (SupplierID, OrderDate);
