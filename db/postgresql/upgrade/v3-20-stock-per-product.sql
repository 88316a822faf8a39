-- Version 2 to 3: the stock of every product kept in its stock unit (SM_ProductStock), written
-- again from the balances whenever they, the product or a unit or conversion change; the
-- commit's fold writes the products it touched; VSM_ProductStock reads the rows without sums,
-- each with its stock's text kept (written again when the separator or RoundLengthQty
-- changes); GetFinalQty with one rounding expression. The balances are there since version 2: every
-- product's row is filled from them. Runs inside orvella-newdb --upgrade's transaction.
-- include: final-qty.sql

-- include: stock-products.sql

-- include: stock-fold.sql

DROP VIEW VSM_ProductStock;

-- include: stock-view.sql

SELECT orv_stock_settle(NULL);
