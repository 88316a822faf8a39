-- Version 2 to 3: the stock of every product kept in its stock unit (SM_ProductStock), written
-- again from the balances whenever they, the product or a unit or conversion change; the
-- commit's fold writes the products it touched; VSM_ProductStock reads the rows without sums;
-- GetFinalQty with one rounding expression. The balances are there since version 2: every
-- product's row is filled from them. Runs inside orvella-newdb --upgrade's transaction.
-- include: stock-products.sql

-- include: stock-fold.sql

DROP VIEW VSM_ProductStock;

-- include: stock-view.sql

-- include: final-qty.sql

SELECT orv_stock_settle(NULL);
