-- The number of documents of each kind that have lines, as the document windows' lists show
-- them, kept by the triggers below so that a window's caption never counts the history. The
-- triggers only queue their change; the transaction adds its changes to the counts when it
-- commits, so two saves never wait on each other for a count.
CREATE TABLE SM_DocumentCount (
  OrderType     SMALLINT NOT NULL PRIMARY KEY,
  DocumentCount INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE SM_DocumentCountChange (
  ChangeID  BIGSERIAL PRIMARY KEY,
  OrderType SMALLINT NOT NULL,
  Delta     INTEGER NOT NULL
);
CREATE INDEX IX_SM_DocumentCountChange_OrderType ON SM_DocumentCountChange (OrderType);
-- The view the windows read stands in count-queues.sql.

-- include: count-triggers.sql

-- Counted from the history once the triggers stand: from here on, they keep the counts.
INSERT INTO SM_DocumentCount (OrderType, DocumentCount) VALUES
(1, (SELECT COUNT(*) FROM OR_HeadCustomerQuote AS H WHERE EXISTS (SELECT 1 FROM OR_DetailCustomerQuote AS D WHERE D.OrderID = H.OrderID))),
(10, (SELECT COUNT(*) FROM OR_HeadCustomerOrder AS H WHERE EXISTS (SELECT 1 FROM OR_DetailCustomerOrder AS D WHERE D.OrderID = H.OrderID))),
(20, (SELECT COUNT(*) FROM OR_HeadInStock AS H WHERE EXISTS (SELECT 1 FROM OR_DetailInStock AS D WHERE D.OrderID = H.OrderID))),
(30, (SELECT COUNT(*) FROM OR_HeadOutOrder AS H WHERE EXISTS (SELECT 1 FROM OR_DetailOutOrder AS D WHERE D.OrderID = H.OrderID))),
(60, (SELECT COUNT(*) FROM OR_HeadStockTaking AS H WHERE EXISTS (SELECT 1 FROM OR_DetailStockTaking AS D WHERE D.OrderID = H.OrderID)));

