-- Version 2 to 3: the stock of every product kept in its stock unit (SM_ProductStock), written
-- again from the balances whenever they, the product or a unit or conversion change;
-- VSM_ProductStock reads the rows without sums. The balances are there since version 2: every
-- product's row is filled from them. Runs inside orvella-newdb --upgrade's transaction.
-- include: stock-products.sql

DROP VIEW VSM_ProductStock;

-- include: stock-view.sql

INSERT INTO VSM_ProductStockSettle (ProductID) VALUES (NULL);
