-- Version 4 to 5: a document stored, nullified, restored, renumbered or removed sums its lines
-- per product through its own number, no longer through every line the product ever had
-- (the planner without figures took the product's index); the same stock. Runs inside
-- orvella-newdb --upgrade's transaction.
DROP TRIGGER TR_OR_DetailInStock_StockInsert;
DROP TRIGGER TR_OR_DetailInStock_StockUpdate;
DROP TRIGGER TR_OR_DetailInStock_StockDelete;
DROP TRIGGER TR_OR_HeadInStock_StockInsert;
DROP TRIGGER TR_OR_HeadInStock_StockUpdate;
DROP TRIGGER TR_OR_HeadInStock_StockDelete;
DROP TRIGGER TR_OR_DetailOutOrder_StockInsert;
DROP TRIGGER TR_OR_DetailOutOrder_StockUpdate;
DROP TRIGGER TR_OR_DetailOutOrder_StockDelete;
DROP TRIGGER TR_OR_HeadOutOrder_StockInsert;
DROP TRIGGER TR_OR_HeadOutOrder_StockUpdate;
DROP TRIGGER TR_OR_HeadOutOrder_StockDelete;
DROP TRIGGER TR_OR_DetailStockTaking_StockInsert;
DROP TRIGGER TR_OR_DetailStockTaking_StockUpdate;
DROP TRIGGER TR_OR_DetailStockTaking_StockDelete;
DROP TRIGGER TR_OR_HeadStockTaking_StockInsert;
DROP TRIGGER TR_OR_HeadStockTaking_StockUpdate;
DROP TRIGGER TR_OR_HeadStockTaking_StockDelete;
-- include: stock-triggers.sql
