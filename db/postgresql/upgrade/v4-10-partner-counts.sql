-- Version 3 to 4: the number of headers of each kind per partner, kept by triggers as in a
-- new database, counted once from the existing headers. The triggers stand before the count,
-- so no header written meanwhile is missed. Runs inside orvella-newdb --upgrade's transaction.
-- include: partner-counts.sql

INSERT INTO SM_PartnerDocumentCount (OrderType, PartnerID, DocumentCount)
SELECT 1, CustomerID, COUNT(*) FROM OR_HeadCustomerQuote WHERE CustomerID IS NOT NULL GROUP BY CustomerID
UNION ALL
SELECT 10, CustomerID, COUNT(*) FROM OR_HeadCustomerOrder WHERE CustomerID IS NOT NULL GROUP BY CustomerID
UNION ALL
SELECT 20, SupplierID, COUNT(*) FROM OR_HeadInStock WHERE SupplierID IS NOT NULL GROUP BY SupplierID
UNION ALL
SELECT 30, CustomerID, COUNT(*) FROM OR_HeadOutOrder WHERE CustomerID IS NOT NULL GROUP BY CustomerID
UNION ALL
SELECT 60, '', COUNT(*) FROM OR_HeadStockTaking;
