-- The stock of every product in its stock unit, one row per product: its stock unit, the
-- factor from the stock unit to the product's own unit (Null: none, counts as 1) and its
-- balances converted into the stock unit, so that VSM_ProductStock reads one row per product;
-- and the stock's text as GetFinalQty gives it (StockQtyText), so that a list of every
-- product's stock writes no text per row.
-- VSM_ProductStockFromBalances says what a row holds. orv_stock_settle writes the rows of the
-- products named again: at commit for the products whose balances the transaction changed
-- (orv_fold_queued), at once for a product added, renamed or given another unit, and for every
-- product when what decides a stock unit, a conversion or the text changes (the units' flags,
-- a conversion, the separator on unit 5, the settings row's RoundLengthQty: rare changes of
-- the master data).
CREATE TABLE SM_ProductStock (
  ProductID       VARCHAR(12) NOT NULL PRIMARY KEY,
  StockUnitID     INTEGER,
  StockUnitFactor NUMERIC,
  InQty           NUMERIC NOT NULL DEFAULT 0,
  OutQty          NUMERIC NOT NULL DEFAULT 0,
  STQty           NUMERIC NOT NULL DEFAULT 0,
  StockQtyText    TEXT NOT NULL DEFAULT '0'
);

-- include: stock-settle.sql

-- A product added, renamed, given another unit or removed.
CREATE FUNCTION orv_stock_product() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP = 'UPDATE' AND NEW.ProductID = OLD.ProductID
     AND NEW.MeasurementUnitID IS NOT DISTINCT FROM OLD.MeasurementUnitID THEN
    RETURN NULL;
  END IF;
  IF TG_OP <> 'INSERT' THEN
    DELETE FROM SM_ProductStock WHERE ProductID = OLD.ProductID;
  END IF;
  IF TG_OP <> 'DELETE' THEN
    PERFORM orv_stock_settle(ARRAY[NEW.ProductID]);
  END IF;
  RETURN NULL;
END
$$;

CREATE TRIGGER TR_BF_Product_Stock AFTER INSERT OR UPDATE OR DELETE ON BF_Product
FOR EACH ROW EXECUTE FUNCTION orv_stock_product();

-- What decides the stock units, the conversions or the stock's text changed: every product
-- again, once a statement.
CREATE FUNCTION orv_stock_units() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM orv_stock_settle(NULL);
  RETURN NULL;
END
$$;

CREATE TRIGGER TR_BC_MeasurementUnit_Stock
AFTER INSERT OR DELETE OR UPDATE OF MeasurementUnitID, SystemWeightUnit, SystemDefaultUnit, UnitSeparateString
ON BC_MeasurementUnit FOR EACH STATEMENT EXECUTE FUNCTION orv_stock_units();

CREATE TRIGGER TR_SC_MeasurementUnitTransform_Stock AFTER INSERT OR UPDATE OR DELETE ON SC_MeasurementUnitTransform
FOR EACH STATEMENT EXECUTE FUNCTION orv_stock_units();

CREATE TRIGGER TR_SS_SystemSetting_Stock AFTER INSERT OR DELETE OR UPDATE OF ID, RoundLengthQty ON SS_SystemSetting
FOR EACH STATEMENT EXECUTE FUNCTION orv_stock_units();
