-- Version 4 to 5: every product's stock written again (a unit, a conversion or the quantity
-- decimals changed) takes the stock per product alone, so that it never writes balances read
-- before a document's commit over that commit's newer values; and a commit adds what it
-- queued in one fixed order: the stock, the document counts, the headers per partner. The
-- stock per product's view sums each product's balances in one pass. Runs inside
-- orvella-newdb --upgrade's transaction.
-- include: stock-settle.sql

DROP TRIGGER TR_SM_StockChange_Fold ON SM_StockChange;
DROP TRIGGER TR_SM_DocumentCountChange_Fold ON SM_DocumentCountChange;
DROP TRIGGER TR_SM_PartnerDocumentCountChange_Fold ON SM_PartnerDocumentCountChange;
DROP FUNCTION orv_stock_fold();
DROP FUNCTION orv_count_fold();
DROP FUNCTION orv_partner_count_fold();

-- include: commit-folds.sql
