-- Version 4 to 5: a header counts for its partner by a trigger called once per header, planned
-- once per session and table, in place of a statement's trigger that wrote and planned a
-- statement afresh at every save and ran for every update of a header; the quantity settings
-- are read by one statement the reader takes in. Runs inside orvella-newdb --upgrade's
-- transaction.
DROP TRIGGER TP_OR_HeadCustomerQuote_Insert ON OR_HeadCustomerQuote;
DROP TRIGGER TP_OR_HeadCustomerQuote_Delete ON OR_HeadCustomerQuote;
DROP TRIGGER TP_OR_HeadCustomerQuote_Update ON OR_HeadCustomerQuote;
DROP TRIGGER TP_OR_HeadCustomerOrder_Insert ON OR_HeadCustomerOrder;
DROP TRIGGER TP_OR_HeadCustomerOrder_Delete ON OR_HeadCustomerOrder;
DROP TRIGGER TP_OR_HeadCustomerOrder_Update ON OR_HeadCustomerOrder;
DROP TRIGGER TP_OR_HeadInStock_Insert ON OR_HeadInStock;
DROP TRIGGER TP_OR_HeadInStock_Delete ON OR_HeadInStock;
DROP TRIGGER TP_OR_HeadInStock_Update ON OR_HeadInStock;
DROP TRIGGER TP_OR_HeadOutOrder_Insert ON OR_HeadOutOrder;
DROP TRIGGER TP_OR_HeadOutOrder_Delete ON OR_HeadOutOrder;
DROP TRIGGER TP_OR_HeadOutOrder_Update ON OR_HeadOutOrder;
DROP TRIGGER TP_OR_HeadStockTaking_Insert ON OR_HeadStockTaking;
DROP TRIGGER TP_OR_HeadStockTaking_Delete ON OR_HeadStockTaking;
DROP FUNCTION orv_partner_count_heads();
-- include: partner-count-heads.sql
DROP FUNCTION orv_qty_settings();
-- include: final-qty.sql
