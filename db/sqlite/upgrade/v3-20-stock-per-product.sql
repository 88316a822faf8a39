-- Version 2 to 3: the stock of every product kept in its stock unit (SM_ProductStock), written
-- again from the balances whenever they, the product or a unit or conversion change;
-- VSM_ProductStock reads the rows without sums. The balances are there since version 2: every
-- product's row is filled from them. Runs inside orvella-newdb --upgrade's transaction.
-- The stock of every product in its stock unit, one row per product: its stock unit, the
-- factor from the stock unit to the product's own unit (Null: none, counts as 1) and its
-- balances converted into the stock unit, so that VSM_ProductStock reads one row per product.
-- VSM_ProductStockFromBalances says what a row holds; the triggers below write it again for a
-- product whenever its balances change, and for every product whenever what decides a stock
-- unit or a conversion changes (a product's unit, the units' flags, a conversion: rare
-- changes of the master data). The quantities have no declared type, so each keeps exactly
-- the value its sum gave.
CREATE TABLE SM_ProductStock (
  ProductID       VARCHAR(12) NOT NULL PRIMARY KEY CHECK (length(ProductID) <= 12),
  StockUnitID     INTEGER,
  StockUnitFactor NUMERIC,
  InQty           NOT NULL DEFAULT 0,
  OutQty          NOT NULL DEFAULT 0,
  STQty           NOT NULL DEFAULT 0
) WITHOUT ROWID;

-- What SM_ProductStock holds for each product, computed from its balances.
CREATE VIEW VSM_ProductStockFromBalances AS
SELECT U.ProductID AS ProductID,
       U.StockUnitID AS StockUnitID,
       TF.TransformFactor AS StockUnitFactor,
       (SELECT COALESCE(SUM(B.InQty * COALESCE(T.TransformFactor, 1)), 0)
        FROM SM_StockBalance AS B
        LEFT JOIN SC_MeasurementUnitTransform AS T ON T.FromUnitID = B.MeasurementUnitID AND T.ToUnitID = U.StockUnitID
        WHERE B.ProductID = U.ProductID) AS InQty,
       (SELECT COALESCE(SUM(B.OutQty * COALESCE(T.TransformFactor, 1)), 0)
        FROM SM_StockBalance AS B
        LEFT JOIN SC_MeasurementUnitTransform AS T ON T.FromUnitID = B.MeasurementUnitID AND T.ToUnitID = U.StockUnitID
        WHERE B.ProductID = U.ProductID) AS OutQty,
       (SELECT COALESCE(SUM(B.STQty * COALESCE(T.TransformFactor, 1)), 0)
        FROM SM_StockBalance AS B
        LEFT JOIN SC_MeasurementUnitTransform AS T ON T.FromUnitID = B.MeasurementUnitID AND T.ToUnitID = U.StockUnitID
        WHERE B.ProductID = U.ProductID) AS STQty
FROM V_ProductUnit AS U
LEFT JOIN SC_MeasurementUnitTransform AS TF ON TF.FromUnitID = U.StockUnitID AND TF.ToUnitID = U.MeasurementUnitID;

-- A product's key written here writes its row of SM_ProductStock again; Null writes every
-- product's row. Nothing is kept.
CREATE VIEW VSM_ProductStockSettle AS SELECT ProductID FROM SM_ProductStock WHERE 0;

CREATE TRIGGER TR_VSM_ProductStockSettle INSTEAD OF INSERT ON VSM_ProductStockSettle
BEGIN
  INSERT OR REPLACE INTO SM_ProductStock (ProductID, StockUnitID, StockUnitFactor, InQty, OutQty, STQty)
  SELECT ProductID, StockUnitID, StockUnitFactor, InQty, OutQty, STQty
  FROM VSM_ProductStockFromBalances WHERE ProductID = NEW.ProductID;
  INSERT OR REPLACE INTO SM_ProductStock (ProductID, StockUnitID, StockUnitFactor, InQty, OutQty, STQty)
  SELECT ProductID, StockUnitID, StockUnitFactor, InQty, OutQty, STQty
  FROM VSM_ProductStockFromBalances WHERE NEW.ProductID IS NULL;
END;

-- A product's balances changed: its row again.
CREATE TRIGGER TR_SM_StockBalance_ProductInsert AFTER INSERT ON SM_StockBalance
WHEN NEW.InQty <> 0 OR NEW.OutQty <> 0 OR NEW.STQty <> 0
BEGIN
  INSERT INTO VSM_ProductStockSettle (ProductID) VALUES (NEW.ProductID);
END;

CREATE TRIGGER TR_SM_StockBalance_ProductUpdate AFTER UPDATE ON SM_StockBalance
BEGIN
  INSERT INTO VSM_ProductStockSettle (ProductID) SELECT OLD.ProductID UNION SELECT NEW.ProductID;
END;

CREATE TRIGGER TR_SM_StockBalance_ProductDelete AFTER DELETE ON SM_StockBalance
BEGIN
  INSERT INTO VSM_ProductStockSettle (ProductID) VALUES (OLD.ProductID);
END;

-- A product added, renamed, given another unit or removed.
CREATE TRIGGER TR_BF_Product_StockInsert AFTER INSERT ON BF_Product
BEGIN
  INSERT INTO VSM_ProductStockSettle (ProductID) VALUES (NEW.ProductID);
END;

CREATE TRIGGER TR_BF_Product_StockUpdate AFTER UPDATE OF ProductID, MeasurementUnitID ON BF_Product
WHEN OLD.ProductID IS NOT NEW.ProductID OR OLD.MeasurementUnitID IS NOT NEW.MeasurementUnitID
BEGIN
  DELETE FROM SM_ProductStock WHERE ProductID = OLD.ProductID;
  INSERT INTO VSM_ProductStockSettle (ProductID) VALUES (NEW.ProductID);
END;

CREATE TRIGGER TR_BF_Product_StockDelete AFTER DELETE ON BF_Product
BEGIN
  DELETE FROM SM_ProductStock WHERE ProductID = OLD.ProductID;
END;

-- What decides the stock units or the conversions changed: every product again.
CREATE TRIGGER TR_BC_MeasurementUnit_StockInsert AFTER INSERT ON BC_MeasurementUnit
BEGIN
  INSERT INTO VSM_ProductStockSettle (ProductID) VALUES (NULL);
END;

CREATE TRIGGER TR_BC_MeasurementUnit_StockUpdate
AFTER UPDATE OF MeasurementUnitID, SystemWeightUnit, SystemDefaultUnit ON BC_MeasurementUnit
WHEN OLD.MeasurementUnitID IS NOT NEW.MeasurementUnitID OR OLD.SystemWeightUnit IS NOT NEW.SystemWeightUnit
  OR OLD.SystemDefaultUnit IS NOT NEW.SystemDefaultUnit
BEGIN
  INSERT INTO VSM_ProductStockSettle (ProductID) VALUES (NULL);
END;

CREATE TRIGGER TR_BC_MeasurementUnit_StockDelete AFTER DELETE ON BC_MeasurementUnit
BEGIN
  INSERT INTO VSM_ProductStockSettle (ProductID) VALUES (NULL);
END;

CREATE TRIGGER TR_SC_MeasurementUnitTransform_StockInsert AFTER INSERT ON SC_MeasurementUnitTransform
BEGIN
  INSERT INTO VSM_ProductStockSettle (ProductID) VALUES (NULL);
END;

CREATE TRIGGER TR_SC_MeasurementUnitTransform_StockUpdate AFTER UPDATE ON SC_MeasurementUnitTransform
BEGIN
  INSERT INTO VSM_ProductStockSettle (ProductID) VALUES (NULL);
END;

CREATE TRIGGER TR_SC_MeasurementUnitTransform_StockDelete AFTER DELETE ON SC_MeasurementUnitTransform
BEGIN
  INSERT INTO VSM_ProductStockSettle (ProductID) VALUES (NULL);
END;


DROP VIEW VSM_ProductStock;

CREATE VIEW VSM_ProductStock AS
SELECT P.ProductID AS ProductID,
       P.ProductName AS ProductName,
       S.InQty - S.OutQty + S.STQty AS StockQty,
       S.StockUnitID AS FinalMeasurementUnitID,
       SU.MeasurementUnitName AS FinalMeasurementUnitName,
       P.Cost * COALESCE(S.StockUnitFactor, 1) AS FinalCost,
       P.Price * COALESCE(S.StockUnitFactor, 1) AS FinalPrice,
       S.InQty AS InQty,
       S.OutQty AS OutQty,
       S.STQty AS STQty,
       P.SupplierID AS SupplierID,
       P.ProductCategoryID AS ProductCategoryID,
       GetFinalQty(S.InQty - S.OutQty + S.STQty, S.StockUnitID) AS StockQtyText
FROM BF_Product AS P
INNER JOIN SM_ProductStock AS S ON S.ProductID = P.ProductID
LEFT JOIN BC_MeasurementUnit AS SU ON SU.MeasurementUnitID = S.StockUnitID;


INSERT INTO VSM_ProductStockSettle (ProductID) VALUES (NULL);
