-- Version 4 to 5: every product's stock written again (a unit, a conversion or the quantity
-- decimals changed) takes the stock per product alone, so that it never writes balances read
-- before a document's commit over that commit's newer values; and a commit adds what it
-- queued in one fixed order: the stock, the document counts, the headers per partner.
-- Runs inside orvella-newdb --upgrade's transaction.
-- include: stock-settle.sql

-- include: commit-folds.sql
