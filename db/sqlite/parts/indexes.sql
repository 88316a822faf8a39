-- The open customer orders of a customer (the delivery's order pickers, the open demand).
CREATE INDEX IX_OR_HeadCustomerOrder_Open ON OR_HeadCustomerOrder (CustomerID, OrderID)
WHERE Active = 1 AND COALESCE(IsCompleteOutOrder, 0) = 0;
-- The deliveries taken from a customer order (the delivery save's check of its order).
CREATE INDEX IX_OR_HeadOutOrder_CustomerOrderID ON OR_HeadOutOrder (CustomerOrderID);
-- A partner's documents by the number's prefix (the next document number)
-- (PRAGMA case_sensitive_like lets LIKE 'prefix%' use it as a range of the number).
CREATE INDEX IX_OR_HeadCustomerQuote_Number ON OR_HeadCustomerQuote (CustomerID, OrderID);
CREATE INDEX IX_OR_HeadCustomerOrder_Number ON OR_HeadCustomerOrder (CustomerID, OrderID);
CREATE INDEX IX_OR_HeadInStock_Number ON OR_HeadInStock (SupplierID, OrderID);
CREATE INDEX IX_OR_HeadOutOrder_Number ON OR_HeadOutOrder (CustomerID, OrderID);
CREATE INDEX IX_OR_HeadStockTaking_Number ON OR_HeadStockTaking (StockRoomID, OrderID);
-- Documents by date, of all partners or of one (the settlement inquiries' periods).
CREATE INDEX IX_OR_HeadOutOrder_OrderDate ON OR_HeadOutOrder (OrderDate);
CREATE INDEX IX_OR_HeadOutOrder_CustomerDate ON OR_HeadOutOrder (CustomerID, OrderDate);
CREATE INDEX IX_OR_HeadInStock_OrderDate ON OR_HeadInStock (OrderDate);
CREATE INDEX IX_OR_HeadInStock_SupplierDate ON OR_HeadInStock (SupplierID, OrderDate);
