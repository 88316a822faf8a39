-- The number of documents of each kind that have lines, as the document windows' lists show
-- them, kept by the triggers below so that a window's caption never counts the history.
CREATE TABLE SM_DocumentCount (
  OrderType     SMALLINT NOT NULL PRIMARY KEY,
  DocumentCount INTEGER NOT NULL DEFAULT 0
);
-- The counts as the windows read them.
CREATE VIEW VSM_DocumentCount AS
SELECT OrderType, DocumentCount FROM SM_DocumentCount;

-- include: count-triggers.sql

-- Counted from the documents once the triggers stand: from here on, they keep the counts.
INSERT INTO SM_DocumentCount (OrderType, DocumentCount) VALUES
(1, (SELECT COUNT(*) FROM OR_HeadCustomerQuote AS H WHERE EXISTS (SELECT 1 FROM OR_DetailCustomerQuote AS D WHERE D.OrderID = H.OrderID))),
(10, (SELECT COUNT(*) FROM OR_HeadCustomerOrder AS H WHERE EXISTS (SELECT 1 FROM OR_DetailCustomerOrder AS D WHERE D.OrderID = H.OrderID))),
(20, (SELECT COUNT(*) FROM OR_HeadInStock AS H WHERE EXISTS (SELECT 1 FROM OR_DetailInStock AS D WHERE D.OrderID = H.OrderID))),
(30, (SELECT COUNT(*) FROM OR_HeadOutOrder AS H WHERE EXISTS (SELECT 1 FROM OR_DetailOutOrder AS D WHERE D.OrderID = H.OrderID))),
(60, (SELECT COUNT(*) FROM OR_HeadStockTaking AS H WHERE EXISTS (SELECT 1 FROM OR_DetailStockTaking AS D WHERE D.OrderID = H.OrderID)));
