-- The open customer orders of a customer (the delivery's order pickers, the open demand).
CREATE INDEX IX_OR_HeadCustomerOrder_Open ON OR_HeadCustomerOrder (CustomerID, OrderID)
WHERE Active = 1 AND COALESCE(IsCompleteOutOrder, 0) = 0;
-- The deliveries taken from a customer order (the delivery save's check of its order).
CREATE INDEX IX_OR_HeadOutOrder_CustomerOrderID ON OR_HeadOutOrder (CustomerOrderID);
-- A partner's documents by the number's prefix (the next document number): a pattern
-- operator class, so that LIKE 'prefix%' uses it whatever the database's collation.
CREATE INDEX IX_OR_HeadCustomerQuote_Number ON OR_HeadCustomerQuote (CustomerID, OrderID text_pattern_ops);
CREATE INDEX IX_OR_HeadCustomerOrder_Number ON OR_HeadCustomerOrder (CustomerID, OrderID text_pattern_ops);
CREATE INDEX IX_OR_HeadInStock_Number ON OR_HeadInStock (SupplierID, OrderID text_pattern_ops);
CREATE INDEX IX_OR_HeadOutOrder_Number ON OR_HeadOutOrder (CustomerID, OrderID text_pattern_ops);
CREATE INDEX IX_OR_HeadStockTaking_Number ON OR_HeadStockTaking (StockRoomID, OrderID text_pattern_ops);
-- Documents by date, of all partners or of one (the settlement inquiries' periods).
CREATE INDEX IX_OR_HeadOutOrder_OrderDate ON OR_HeadOutOrder (OrderDate);
CREATE INDEX IX_OR_HeadOutOrder_CustomerDate ON OR_HeadOutOrder (CustomerID, OrderDate);
CREATE INDEX IX_OR_HeadInStock_OrderDate ON OR_HeadInStock (OrderDate);
CREATE INDEX IX_OR_HeadInStock_SupplierDate ON OR_HeadInStock (SupplierID, OrderDate);
