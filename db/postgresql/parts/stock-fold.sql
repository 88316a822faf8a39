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
