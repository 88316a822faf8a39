-- Version 1 to 2: the stock of every product kept in its stock unit, one row per product,
-- filled from the balances, with the triggers that keep it; VSM_ProductStock reads it.
-- Runs inside orvella-newdb --upgrade's transaction, after the balances and their triggers.
-- include: stock-products.sql

SELECT orv_stock_settle(NULL);

-- include: stock-view.sql
