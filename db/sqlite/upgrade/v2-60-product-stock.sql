-- Version 1 to 2: the stock of every product kept in its stock unit, one row per product,
-- filled from the balances, with the triggers that keep it; VSM_ProductStock reads it.
-- Runs inside orvella-newdb --upgrade's transaction.
-- include: stock-products.sql

INSERT OR REPLACE INTO SM_ProductStock (ProductID, StockUnitID, StockUnitFactor, InQty, OutQty, STQty)
SELECT ProductID, StockUnitID, StockUnitFactor, InQty, OutQty, STQty FROM VSM_ProductStockFromBalances;

-- include: stock-view.sql
