-- Version 4 to 5: a line's document count asks whether its document has another line instead
-- of counting the document's lines (a line cost more the more lines its document had), with the
-- same meaning; the counts kept are taken over as they are. Runs inside orvella-newdb
-- --upgrade's transaction.
DROP TRIGGER TC_OR_DetailCustomerQuote_Insert;
DROP TRIGGER TC_OR_DetailCustomerQuote_Delete;
DROP TRIGGER TC_OR_DetailCustomerQuote_Move;
DROP TRIGGER TC_OR_HeadCustomerQuote_Insert;
DROP TRIGGER TC_OR_HeadCustomerQuote_Delete;
DROP TRIGGER TC_OR_HeadCustomerQuote_Renumber;
DROP TRIGGER TC_OR_DetailCustomerOrder_Insert;
DROP TRIGGER TC_OR_DetailCustomerOrder_Delete;
DROP TRIGGER TC_OR_DetailCustomerOrder_Move;
DROP TRIGGER TC_OR_HeadCustomerOrder_Insert;
DROP TRIGGER TC_OR_HeadCustomerOrder_Delete;
DROP TRIGGER TC_OR_HeadCustomerOrder_Renumber;
DROP TRIGGER TC_OR_DetailInStock_Insert;
DROP TRIGGER TC_OR_DetailInStock_Delete;
DROP TRIGGER TC_OR_DetailInStock_Move;
DROP TRIGGER TC_OR_HeadInStock_Insert;
DROP TRIGGER TC_OR_HeadInStock_Delete;
DROP TRIGGER TC_OR_HeadInStock_Renumber;
DROP TRIGGER TC_OR_DetailOutOrder_Insert;
DROP TRIGGER TC_OR_DetailOutOrder_Delete;
DROP TRIGGER TC_OR_DetailOutOrder_Move;
DROP TRIGGER TC_OR_HeadOutOrder_Insert;
DROP TRIGGER TC_OR_HeadOutOrder_Delete;
DROP TRIGGER TC_OR_HeadOutOrder_Renumber;
DROP TRIGGER TC_OR_DetailStockTaking_Insert;
DROP TRIGGER TC_OR_DetailStockTaking_Delete;
DROP TRIGGER TC_OR_DetailStockTaking_Move;
DROP TRIGGER TC_OR_HeadStockTaking_Insert;
DROP TRIGGER TC_OR_HeadStockTaking_Delete;
DROP TRIGGER TC_OR_HeadStockTaking_Renumber;

-- include: count-triggers.sql
