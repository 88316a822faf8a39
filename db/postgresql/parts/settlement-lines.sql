-- The lines of the documents of a period, found through their headers' dates: the settlement
-- inquiries take a month's headers by date and each header's lines by its number. These hold
-- what the inquiries read of a line beside its number, so that the planner reads the lines
-- there instead of every line ever written.
CREATE INDEX IX_OR_DetailOutOrder_Settlement ON OR_DetailOutOrder (OrderID, ItemNo)
INCLUDE (ProductID, MeasurementUnitID, Price, Qty);
CREATE INDEX IX_OR_DetailInStock_Settlement ON OR_DetailInStock (OrderID, ItemNo)
INCLUDE (ProductID, MeasurementUnitID, Cost, Qty);
