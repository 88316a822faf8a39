-- Version 1 to 2: the stock of every product kept in its stock unit, one row per product,
-- filled from the balances, with the triggers that keep it; VSM_ProductStock reads it.
-- Runs inside orvella-newdb --upgrade's transaction.
-- include: stock-products.sql

INSERT INTO VSM_ProductStockSettle (ProductID) VALUES (NULL);

-- include: stock-view.sql
