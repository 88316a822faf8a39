-- What SM_ProductStock holds for each product, computed from its balances: the three sums
-- in one pass over the product's balance rows.
CREATE OR REPLACE VIEW VSM_ProductStockFromBalances AS
SELECT U.ProductID AS ProductID,
       U.StockUnitID AS StockUnitID,
       TF.TransformFactor AS StockUnitFactor,
       Q.InQty AS InQty,
       Q.OutQty AS OutQty,
       Q.STQty AS STQty
FROM V_ProductUnit AS U
LEFT JOIN SC_MeasurementUnitTransform AS TF ON TF.FromUnitID = U.StockUnitID AND TF.ToUnitID = U.MeasurementUnitID
CROSS JOIN LATERAL (
  SELECT COALESCE(SUM(B.InQty * COALESCE(T.TransformFactor, 1)), 0) AS InQty,
         COALESCE(SUM(B.OutQty * COALESCE(T.TransformFactor, 1)), 0) AS OutQty,
         COALESCE(SUM(B.STQty * COALESCE(T.TransformFactor, 1)), 0) AS STQty
  FROM SM_StockBalance AS B
  LEFT JOIN SC_MeasurementUnitTransform AS T ON T.FromUnitID = B.MeasurementUnitID AND T.ToUnitID = U.StockUnitID
  WHERE B.ProductID = U.ProductID
) AS Q;

-- The rows of SM_ProductStock of the products named (all products for Null), in product
-- order, from the balances and the units as they are once the lock below is held.
-- Every writer of these rows takes a lock on the table first, in a statement of its own, and
-- reads afterwards, so that it reads what every writer before it committed: a commit adding
-- a document's changes (orv_fold_queued) and a product's row written afresh take it in a
-- shared mode; writing every product's row again (a unit, a conversion or the quantity
-- decimals changed) takes it alone, so that it waits for the commits adding changes at that
-- moment and they wait for it, and no one writes a row from balances read before another's
-- commit over that commit's newer values. Readers of the stock never wait for it.
-- Its statements are planned once per session (a generic plan): planning the view afresh for
-- each commit would cost more than writing the rows.
CREATE OR REPLACE FUNCTION orv_stock_settle(products VARCHAR[]) RETURNS void
LANGUAGE plpgsql SET plan_cache_mode = force_generic_plan AS $$
DECLARE
  sep text;
  decimals integer;
BEGIN
  IF products IS NULL THEN
    LOCK TABLE SM_ProductStock IN EXCLUSIVE MODE;
  ELSE
    LOCK TABLE SM_ProductStock IN ROW EXCLUSIVE MODE;
  END IF;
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
