-- Version 4 to 5: the document counts are kept by a trigger on each row, judged before it is
-- written, in place of a statement's trigger that planned a statement afresh and counted every
-- line of the document each time (a line cost more the more lines its document had); the
-- counts kept are taken over as they are. Runs inside orvella-newdb --upgrade's transaction.
DROP TRIGGER TC_OR_DetailCustomerQuote_Insert ON OR_DetailCustomerQuote;
DROP TRIGGER TC_OR_DetailCustomerQuote_Delete ON OR_DetailCustomerQuote;
DROP TRIGGER TC_OR_DetailCustomerQuote_Update ON OR_DetailCustomerQuote;
DROP TRIGGER TC_OR_HeadCustomerQuote_Insert ON OR_HeadCustomerQuote;
DROP TRIGGER TC_OR_HeadCustomerQuote_Delete ON OR_HeadCustomerQuote;
DROP TRIGGER TC_OR_HeadCustomerQuote_Update ON OR_HeadCustomerQuote;
DROP TRIGGER TC_OR_DetailCustomerOrder_Insert ON OR_DetailCustomerOrder;
DROP TRIGGER TC_OR_DetailCustomerOrder_Delete ON OR_DetailCustomerOrder;
DROP TRIGGER TC_OR_DetailCustomerOrder_Update ON OR_DetailCustomerOrder;
DROP TRIGGER TC_OR_HeadCustomerOrder_Insert ON OR_HeadCustomerOrder;
DROP TRIGGER TC_OR_HeadCustomerOrder_Delete ON OR_HeadCustomerOrder;
DROP TRIGGER TC_OR_HeadCustomerOrder_Update ON OR_HeadCustomerOrder;
DROP TRIGGER TC_OR_DetailInStock_Insert ON OR_DetailInStock;
DROP TRIGGER TC_OR_DetailInStock_Delete ON OR_DetailInStock;
DROP TRIGGER TC_OR_DetailInStock_Update ON OR_DetailInStock;
DROP TRIGGER TC_OR_HeadInStock_Insert ON OR_HeadInStock;
DROP TRIGGER TC_OR_HeadInStock_Delete ON OR_HeadInStock;
DROP TRIGGER TC_OR_HeadInStock_Update ON OR_HeadInStock;
DROP TRIGGER TC_OR_DetailOutOrder_Insert ON OR_DetailOutOrder;
DROP TRIGGER TC_OR_DetailOutOrder_Delete ON OR_DetailOutOrder;
DROP TRIGGER TC_OR_DetailOutOrder_Update ON OR_DetailOutOrder;
DROP TRIGGER TC_OR_HeadOutOrder_Insert ON OR_HeadOutOrder;
DROP TRIGGER TC_OR_HeadOutOrder_Delete ON OR_HeadOutOrder;
DROP TRIGGER TC_OR_HeadOutOrder_Update ON OR_HeadOutOrder;
DROP TRIGGER TC_OR_DetailStockTaking_Insert ON OR_DetailStockTaking;
DROP TRIGGER TC_OR_DetailStockTaking_Delete ON OR_DetailStockTaking;
DROP TRIGGER TC_OR_DetailStockTaking_Update ON OR_DetailStockTaking;
DROP TRIGGER TC_OR_HeadStockTaking_Insert ON OR_HeadStockTaking;
DROP TRIGGER TC_OR_HeadStockTaking_Delete ON OR_HeadStockTaking;
DROP TRIGGER TC_OR_HeadStockTaking_Update ON OR_HeadStockTaking;

-- include: count-triggers.sql
