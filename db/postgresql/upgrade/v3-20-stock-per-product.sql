-- Version 2 to 3: the stock of every product kept in its stock unit (SM_ProductStock), written
-- again from the balances whenever they, the product or a unit or conversion change; the
-- commit's fold writes the products it touched; VSM_ProductStock reads the rows without sums,
-- each with its stock's text kept (written again when the separator or RoundLengthQty
-- changes); GetFinalQty with one rounding expression. The balances are there since version 2: every
-- product's row is filled from them. Runs inside orvella-newdb --upgrade's transaction.
-- v rounded half to even to the decimals given, as one expression the callers take in (a
-- half is a tie when the part cut off is exactly half of the last place kept; the kept
-- quantity is even when it halves exactly at the same places).
CREATE OR REPLACE FUNCTION orv_qty_half_even(v numeric, decimals integer) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN round(v, decimals) <> trunc(v, decimals)
                   AND (v - trunc(v, decimals)) * 2 = round(v, decimals) - trunc(v, decimals)
                   AND trunc(trunc(v, decimals) / 2, decimals) * 2 = trunc(v, decimals)
              THEN trunc(v, decimals) ELSE round(v, decimals) END
$$;

-- The text of a quantity (never Null in): runs for every row of a stock list, so in as few
-- steps as the rules allow.
CREATE OR REPLACE FUNCTION orv_qty_text(q numeric, unit integer, sep text, decimals integer) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  a numeric;
  w numeric;
  t numeric;
  txt text;
BEGIN
  IF q IS NULL THEN
    RETURN NULL;
  END IF;
  IF abs(q) >= 1e27 THEN
    RAISE EXCEPTION 'GetFinalQty: quantity out of range';
  END IF;
  a := orv_qty_half_even(abs(q), 10);
  IF unit = 5 THEN
    w := trunc(a);
    t := orv_qty_half_even((a - w) * 16, decimals);
    IF t >= 16 THEN
      w := w + 1;
      t := 0;
    END IF;
    IF w > 2147483647 THEN
      RAISE EXCEPTION 'GetFinalQty: quantity out of range';
    END IF;
    txt := CASE WHEN t > 0 THEN trim_scale(w)::text || sep || trim_scale(t)::text ELSE trim_scale(w)::text END;
  ELSE
    txt := trim_scale(orv_qty_half_even(a, decimals))::text;
  END IF;
  RETURN CASE WHEN q < 0 AND txt <> '0' THEN '-' || txt ELSE txt END;
END
$$;

-- The separator stored on unit 5 ("/" when none of "/", "\", "@" is stored) and the
-- settings row's RoundLengthQty (0 to 8), read from the tables.
CREATE OR REPLACE FUNCTION orv_qty_settings(OUT sep text, OUT decimals integer)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  SELECT (SELECT UnitSeparateString FROM BC_MeasurementUnit WHERE MeasurementUnitID = 5),
         (SELECT RoundLengthQty FROM SS_SystemSetting WHERE ID = 1)
    INTO sep, decimals;
  IF sep IS NULL OR sep NOT IN ('/', '\', '@') THEN
    sep := '/';
  END IF;
  decimals := LEAST(GREATEST(COALESCE(decimals, 0), 0), 8);
END
$$;

-- The text of a quantity under orv_qty_settings. A statement sees one state of the settings,
-- so they are read once per statement of the session and kept in the session's own settings
-- (orvella.final_qty_*) under the statement's start time and the transaction's id: the next
-- statement reads them afresh, so a change of the settings shows at once.
CREATE OR REPLACE FUNCTION GetFinalQty(q numeric, unit integer) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  k text;
  sep text;
  r integer;
BEGIN
  IF q IS NULL THEN
    RETURN NULL;
  END IF;
  IF current_setting('orvella.final_qty_key', true) IS DISTINCT FROM
     statement_timestamp()::text || '/' || COALESCE(txid_current_if_assigned()::text, '') THEN
    k := statement_timestamp()::text || '/' || COALESCE(txid_current_if_assigned()::text, '');
    SELECT S.sep, S.decimals INTO sep, r FROM orv_qty_settings() AS S;
    PERFORM set_config('orvella.final_qty_sep', sep, false),
            set_config('orvella.final_qty_round', r::text, false),
            set_config('orvella.final_qty_key', k, false);
    RETURN orv_qty_text(q, unit, sep, r);
  END IF;
  RETURN orv_qty_text(q, unit, current_setting('orvella.final_qty_sep'),
                      current_setting('orvella.final_qty_round')::integer);
END
$$;


-- The stock of every product in its stock unit, one row per product: its stock unit, the
-- factor from the stock unit to the product's own unit (Null: none, counts as 1) and its
-- balances converted into the stock unit, so that VSM_ProductStock reads one row per product;
-- and the stock's text as GetFinalQty gives it (StockQtyText), so that a list of every
-- product's stock writes no text per row.
-- VSM_ProductStockFromBalances says what a row holds. orv_stock_settle writes the rows of the
-- products named again: at commit for the products whose balances the transaction changed
-- (orv_stock_fold), at once for a product added, renamed or given another unit, and for every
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

-- The rows of the products named (all products for Null), in product order.
CREATE FUNCTION orv_stock_settle(products VARCHAR[]) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  sep text;
  decimals integer;
BEGIN
  SELECT S.sep, S.decimals INTO sep, decimals FROM orv_qty_settings() AS S;
  IF products IS NULL THEN
    INSERT INTO SM_ProductStock AS S (ProductID, StockUnitID, StockUnitFactor, InQty, OutQty, STQty, StockQtyText)
    SELECT ProductID, StockUnitID, StockUnitFactor, InQty, OutQty, STQty,
           orv_qty_text(InQty - OutQty + STQty, StockUnitID, sep, decimals)
    FROM VSM_ProductStockFromBalances ORDER BY ProductID
    ON CONFLICT (ProductID) DO UPDATE
    SET StockUnitID = EXCLUDED.StockUnitID, StockUnitFactor = EXCLUDED.StockUnitFactor,
        InQty = EXCLUDED.InQty, OutQty = EXCLUDED.OutQty, STQty = EXCLUDED.STQty,
        StockQtyText = EXCLUDED.StockQtyText;
  ELSE
    INSERT INTO SM_ProductStock AS S (ProductID, StockUnitID, StockUnitFactor, InQty, OutQty, STQty, StockQtyText)
    SELECT ProductID, StockUnitID, StockUnitFactor, InQty, OutQty, STQty,
           orv_qty_text(InQty - OutQty + STQty, StockUnitID, sep, decimals)
    FROM VSM_ProductStockFromBalances WHERE ProductID = ANY (products) ORDER BY ProductID
    ON CONFLICT (ProductID) DO UPDATE
    SET StockUnitID = EXCLUDED.StockUnitID, StockUnitFactor = EXCLUDED.StockUnitFactor,
        InQty = EXCLUDED.InQty, OutQty = EXCLUDED.OutQty, STQty = EXCLUDED.STQty,
        StockQtyText = EXCLUDED.StockQtyText;
  END IF;
END
$$;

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


-- At commit (a deferred trigger), the first change row still present adds all of the
-- transaction's change rows into the balances in product order and removes them, then
-- writes the products' rows of SM_ProductStock again; the rows are thus locked in one fixed
-- order and only for the commit itself.
CREATE OR REPLACE FUNCTION orv_stock_fold() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  touched VARCHAR[];
BEGIN
  PERFORM 1 FROM SM_StockChange WHERE ChangeID = NEW.ChangeID;
  IF NOT FOUND THEN
    RETURN NULL;
  END IF;
  -- The products' rows of SM_ProductStock first, in product order: a commit that changes a
  -- product waits here for another one changing it, then sees its balances.
  SELECT array_agg(DISTINCT ProductID ORDER BY ProductID) INTO touched FROM SM_StockChange;
  PERFORM 1 FROM SM_ProductStock WHERE ProductID = ANY (touched) ORDER BY ProductID FOR UPDATE;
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
  PERFORM orv_stock_settle(touched);
  RETURN NULL;
END
$$;


DROP VIEW VSM_ProductStock;

CREATE VIEW VSM_ProductStock AS
SELECT P.ProductID AS ProductID,
       P.ProductName AS ProductName,
       S.InQty + COALESCE(Q.InQty, 0) - (S.OutQty + COALESCE(Q.OutQty, 0)) + (S.STQty + COALESCE(Q.STQty, 0)) AS StockQty,
       S.StockUnitID AS FinalMeasurementUnitID,
       SU.MeasurementUnitName AS FinalMeasurementUnitName,
       P.Cost * COALESCE(S.StockUnitFactor, 1) AS FinalCost,
       P.Price * COALESCE(S.StockUnitFactor, 1) AS FinalPrice,
       S.InQty + COALESCE(Q.InQty, 0) AS InQty,
       S.OutQty + COALESCE(Q.OutQty, 0) AS OutQty,
       S.STQty + COALESCE(Q.STQty, 0) AS STQty,
       P.SupplierID AS SupplierID,
       P.ProductCategoryID AS ProductCategoryID,
       -- GetFinalQty(StockQty, FinalMeasurementUnitID): kept with the row, written anew only
       -- for the reader's own changes not yet added.
       CASE WHEN Q.ProductID IS NULL THEN S.StockQtyText
            ELSE GetFinalQty(S.InQty + COALESCE(Q.InQty, 0) - (S.OutQty + COALESCE(Q.OutQty, 0))
                        + (S.STQty + COALESCE(Q.STQty, 0)), S.StockUnitID)
       END AS StockQtyText
FROM BF_Product AS P
INNER JOIN SM_ProductStock AS S ON S.ProductID = P.ProductID
LEFT JOIN BC_MeasurementUnit AS SU ON SU.MeasurementUnitID = S.StockUnitID
LEFT JOIN (
  -- The reader's own changes not yet added at commit, in the stock unit.
  SELECT C.ProductID AS ProductID,
         SUM(C.InQty * COALESCE(T.TransformFactor, 1)) AS InQty,
         SUM(C.OutQty * COALESCE(T.TransformFactor, 1)) AS OutQty,
         SUM(C.STQty * COALESCE(T.TransformFactor, 1)) AS STQty
  FROM SM_StockChange AS C
  INNER JOIN SM_ProductStock AS CS ON CS.ProductID = C.ProductID
  LEFT JOIN SC_MeasurementUnitTransform AS T ON T.FromUnitID = C.MeasurementUnitID AND T.ToUnitID = CS.StockUnitID
  GROUP BY C.ProductID
) AS Q ON Q.ProductID = P.ProductID;


SELECT orv_stock_settle(NULL);
