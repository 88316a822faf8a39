-- Version 1 to 2: the stock kept as balances per product and line unit and as one row per
-- product in its stock unit, filled from the documents in force, with the triggers that keep
-- them; VSM_ProductStock reads them (from here on, for every later step). Then the indexes of
-- the windows' statements. Runs inside orvella-newdb --upgrade's transaction.
-- ---------------------------------------------------------------- stock balances
-- include: stock-balances.sql

-- ---------------------------------------------------------------- stock triggers
-- include: stock-triggers.sql

-- ---------------------------------------------------------------- stock per product
-- include: stock-products.sql

-- ---------------------------------------------------------------- the stock view on them
DROP VIEW VSM_ProductStock;

-- include: stock-view.sql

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

-- Every product's row from its balances.
INSERT INTO VSM_ProductStockSettle (ProductID) VALUES (NULL);

-- ---------------------------------------------------------------- indexes of the windows' statements
-- include: indexes.sql
