-- Version 4 to 5: a document whose header a transaction writes afresh has its lines added to
-- the stock at commit as they then stand, in place of a queued change per line, and the
-- commit adds to each product's stock what changed instead of summing its balances again.
-- Runs inside orvella-newdb --upgrade's transaction.
DROP FUNCTION orv_stock_line_instock() CASCADE;
DROP FUNCTION orv_stock_head_instock() CASCADE;
DROP FUNCTION orv_stock_line_outorder() CASCADE;
DROP FUNCTION orv_stock_head_outorder() CASCADE;
DROP FUNCTION orv_stock_line_stocktaking() CASCADE;
DROP FUNCTION orv_stock_head_stocktaking() CASCADE;
DROP TRIGGER TR_SM_StockChange_Fold ON SM_StockChange;
DROP TRIGGER TR_SM_DocumentCountChange_Fold ON SM_DocumentCountChange;
DROP TRIGGER TR_SM_PartnerDocumentCountChange_Fold ON SM_PartnerDocumentCountChange;
DROP FUNCTION IF EXISTS orv_fold_changes();

-- include: stock-documents.sql
-- include: stock-view.sql
-- include: stock-triggers.sql
-- include: commit-folds.sql

CREATE CONSTRAINT TRIGGER TR_SM_StockDocument_Fold AFTER INSERT ON SM_StockDocument
DEFERRABLE INITIALLY DEFERRED
FOR EACH ROW WHEN (current_setting('orvella.fold_armed', true) IS DISTINCT FROM '1' AND orv_fold_arm())
EXECUTE FUNCTION orv_fold_queued();
