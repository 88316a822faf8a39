-- Existing databases: the number of documents of each kind that have lines, counted once
-- from the history and kept from here on by triggers, as in a new database.

-- The number of documents of each kind that have lines, as the document windows' lists show
-- them, kept by the triggers below so that a window's caption never counts the history.
CREATE TABLE SM_DocumentCount (
  OrderType     SMALLINT NOT NULL PRIMARY KEY,
  DocumentCount INTEGER NOT NULL DEFAULT 0
);
-- The counts as the windows read them.
CREATE VIEW VSM_DocumentCount AS
SELECT OrderType, DocumentCount FROM SM_DocumentCount;

-- OR_HeadCustomerQuote: a document counts from its first line (its header there) to its last.
CREATE TRIGGER TC_OR_DetailCustomerQuote_Insert AFTER INSERT ON OR_DetailCustomerQuote
WHEN (SELECT COUNT(*) FROM OR_DetailCustomerQuote WHERE OrderID = NEW.OrderID) = 1
AND EXISTS (SELECT 1 FROM OR_HeadCustomerQuote WHERE OrderID = NEW.OrderID)
BEGIN UPDATE SM_DocumentCount SET DocumentCount = DocumentCount + 1 WHERE OrderType = 1; END;

CREATE TRIGGER TC_OR_DetailCustomerQuote_Delete AFTER DELETE ON OR_DetailCustomerQuote
WHEN NOT EXISTS (SELECT 1 FROM OR_DetailCustomerQuote WHERE OrderID = OLD.OrderID)
AND EXISTS (SELECT 1 FROM OR_HeadCustomerQuote WHERE OrderID = OLD.OrderID)
BEGIN UPDATE SM_DocumentCount SET DocumentCount = DocumentCount - 1 WHERE OrderType = 1; END;

CREATE TRIGGER TC_OR_DetailCustomerQuote_Move AFTER UPDATE OF OrderID ON OR_DetailCustomerQuote
WHEN OLD.OrderID IS NOT NEW.OrderID
BEGIN
  UPDATE SM_DocumentCount SET DocumentCount = DocumentCount - 1 WHERE OrderType = 1
  AND NOT EXISTS (SELECT 1 FROM OR_DetailCustomerQuote WHERE OrderID = OLD.OrderID) AND EXISTS (SELECT 1 FROM OR_HeadCustomerQuote WHERE OrderID = OLD.OrderID);
  UPDATE SM_DocumentCount SET DocumentCount = DocumentCount + 1 WHERE OrderType = 1
  AND (SELECT COUNT(*) FROM OR_DetailCustomerQuote WHERE OrderID = NEW.OrderID) = 1 AND EXISTS (SELECT 1 FROM OR_HeadCustomerQuote WHERE OrderID = NEW.OrderID);
END;

CREATE TRIGGER TC_OR_HeadCustomerQuote_Insert AFTER INSERT ON OR_HeadCustomerQuote
WHEN EXISTS (SELECT 1 FROM OR_DetailCustomerQuote WHERE OrderID = NEW.OrderID)
BEGIN UPDATE SM_DocumentCount SET DocumentCount = DocumentCount + 1 WHERE OrderType = 1; END;

CREATE TRIGGER TC_OR_HeadCustomerQuote_Delete AFTER DELETE ON OR_HeadCustomerQuote
WHEN EXISTS (SELECT 1 FROM OR_DetailCustomerQuote WHERE OrderID = OLD.OrderID)
BEGIN UPDATE SM_DocumentCount SET DocumentCount = DocumentCount - 1 WHERE OrderType = 1; END;

CREATE TRIGGER TC_OR_HeadCustomerQuote_Renumber AFTER UPDATE OF OrderID ON OR_HeadCustomerQuote
WHEN OLD.OrderID IS NOT NEW.OrderID
BEGIN
  UPDATE SM_DocumentCount SET DocumentCount = DocumentCount - 1 WHERE OrderType = 1 AND EXISTS (SELECT 1 FROM OR_DetailCustomerQuote WHERE OrderID = OLD.OrderID);
  UPDATE SM_DocumentCount SET DocumentCount = DocumentCount + 1 WHERE OrderType = 1 AND EXISTS (SELECT 1 FROM OR_DetailCustomerQuote WHERE OrderID = NEW.OrderID);
END;

-- OR_HeadCustomerOrder: a document counts from its first line (its header there) to its last.
CREATE TRIGGER TC_OR_DetailCustomerOrder_Insert AFTER INSERT ON OR_DetailCustomerOrder
WHEN (SELECT COUNT(*) FROM OR_DetailCustomerOrder WHERE OrderID = NEW.OrderID) = 1
AND EXISTS (SELECT 1 FROM OR_HeadCustomerOrder WHERE OrderID = NEW.OrderID)
BEGIN UPDATE SM_DocumentCount SET DocumentCount = DocumentCount + 1 WHERE OrderType = 10; END;

CREATE TRIGGER TC_OR_DetailCustomerOrder_Delete AFTER DELETE ON OR_DetailCustomerOrder
WHEN NOT EXISTS (SELECT 1 FROM OR_DetailCustomerOrder WHERE OrderID = OLD.OrderID)
AND EXISTS (SELECT 1 FROM OR_HeadCustomerOrder WHERE OrderID = OLD.OrderID)
BEGIN UPDATE SM_DocumentCount SET DocumentCount = DocumentCount - 1 WHERE OrderType = 10; END;

CREATE TRIGGER TC_OR_DetailCustomerOrder_Move AFTER UPDATE OF OrderID ON OR_DetailCustomerOrder
WHEN OLD.OrderID IS NOT NEW.OrderID
BEGIN
  UPDATE SM_DocumentCount SET DocumentCount = DocumentCount - 1 WHERE OrderType = 10
  AND NOT EXISTS (SELECT 1 FROM OR_DetailCustomerOrder WHERE OrderID = OLD.OrderID) AND EXISTS (SELECT 1 FROM OR_HeadCustomerOrder WHERE OrderID = OLD.OrderID);
  UPDATE SM_DocumentCount SET DocumentCount = DocumentCount + 1 WHERE OrderType = 10
  AND (SELECT COUNT(*) FROM OR_DetailCustomerOrder WHERE OrderID = NEW.OrderID) = 1 AND EXISTS (SELECT 1 FROM OR_HeadCustomerOrder WHERE OrderID = NEW.OrderID);
END;

CREATE TRIGGER TC_OR_HeadCustomerOrder_Insert AFTER INSERT ON OR_HeadCustomerOrder
WHEN EXISTS (SELECT 1 FROM OR_DetailCustomerOrder WHERE OrderID = NEW.OrderID)
BEGIN UPDATE SM_DocumentCount SET DocumentCount = DocumentCount + 1 WHERE OrderType = 10; END;

CREATE TRIGGER TC_OR_HeadCustomerOrder_Delete AFTER DELETE ON OR_HeadCustomerOrder
WHEN EXISTS (SELECT 1 FROM OR_DetailCustomerOrder WHERE OrderID = OLD.OrderID)
BEGIN UPDATE SM_DocumentCount SET DocumentCount = DocumentCount - 1 WHERE OrderType = 10; END;

CREATE TRIGGER TC_OR_HeadCustomerOrder_Renumber AFTER UPDATE OF OrderID ON OR_HeadCustomerOrder
WHEN OLD.OrderID IS NOT NEW.OrderID
BEGIN
  UPDATE SM_DocumentCount SET DocumentCount = DocumentCount - 1 WHERE OrderType = 10 AND EXISTS (SELECT 1 FROM OR_DetailCustomerOrder WHERE OrderID = OLD.OrderID);
  UPDATE SM_DocumentCount SET DocumentCount = DocumentCount + 1 WHERE OrderType = 10 AND EXISTS (SELECT 1 FROM OR_DetailCustomerOrder WHERE OrderID = NEW.OrderID);
END;

-- OR_HeadInStock: a document counts from its first line (its header there) to its last.
CREATE TRIGGER TC_OR_DetailInStock_Insert AFTER INSERT ON OR_DetailInStock
WHEN (SELECT COUNT(*) FROM OR_DetailInStock WHERE OrderID = NEW.OrderID) = 1
AND EXISTS (SELECT 1 FROM OR_HeadInStock WHERE OrderID = NEW.OrderID)
BEGIN UPDATE SM_DocumentCount SET DocumentCount = DocumentCount + 1 WHERE OrderType = 20; END;

CREATE TRIGGER TC_OR_DetailInStock_Delete AFTER DELETE ON OR_DetailInStock
WHEN NOT EXISTS (SELECT 1 FROM OR_DetailInStock WHERE OrderID = OLD.OrderID)
AND EXISTS (SELECT 1 FROM OR_HeadInStock WHERE OrderID = OLD.OrderID)
BEGIN UPDATE SM_DocumentCount SET DocumentCount = DocumentCount - 1 WHERE OrderType = 20; END;

CREATE TRIGGER TC_OR_DetailInStock_Move AFTER UPDATE OF OrderID ON OR_DetailInStock
WHEN OLD.OrderID IS NOT NEW.OrderID
BEGIN
  UPDATE SM_DocumentCount SET DocumentCount = DocumentCount - 1 WHERE OrderType = 20
  AND NOT EXISTS (SELECT 1 FROM OR_DetailInStock WHERE OrderID = OLD.OrderID) AND EXISTS (SELECT 1 FROM OR_HeadInStock WHERE OrderID = OLD.OrderID);
  UPDATE SM_DocumentCount SET DocumentCount = DocumentCount + 1 WHERE OrderType = 20
  AND (SELECT COUNT(*) FROM OR_DetailInStock WHERE OrderID = NEW.OrderID) = 1 AND EXISTS (SELECT 1 FROM OR_HeadInStock WHERE OrderID = NEW.OrderID);
END;

CREATE TRIGGER TC_OR_HeadInStock_Insert AFTER INSERT ON OR_HeadInStock
WHEN EXISTS (SELECT 1 FROM OR_DetailInStock WHERE OrderID = NEW.OrderID)
BEGIN UPDATE SM_DocumentCount SET DocumentCount = DocumentCount + 1 WHERE OrderType = 20; END;

CREATE TRIGGER TC_OR_HeadInStock_Delete AFTER DELETE ON OR_HeadInStock
WHEN EXISTS (SELECT 1 FROM OR_DetailInStock WHERE OrderID = OLD.OrderID)
BEGIN UPDATE SM_DocumentCount SET DocumentCount = DocumentCount - 1 WHERE OrderType = 20; END;

CREATE TRIGGER TC_OR_HeadInStock_Renumber AFTER UPDATE OF OrderID ON OR_HeadInStock
WHEN OLD.OrderID IS NOT NEW.OrderID
BEGIN
  UPDATE SM_DocumentCount SET DocumentCount = DocumentCount - 1 WHERE OrderType = 20 AND EXISTS (SELECT 1 FROM OR_DetailInStock WHERE OrderID = OLD.OrderID);
  UPDATE SM_DocumentCount SET DocumentCount = DocumentCount + 1 WHERE OrderType = 20 AND EXISTS (SELECT 1 FROM OR_DetailInStock WHERE OrderID = NEW.OrderID);
END;

-- OR_HeadOutOrder: a document counts from its first line (its header there) to its last.
CREATE TRIGGER TC_OR_DetailOutOrder_Insert AFTER INSERT ON OR_DetailOutOrder
WHEN (SELECT COUNT(*) FROM OR_DetailOutOrder WHERE OrderID = NEW.OrderID) = 1
AND EXISTS (SELECT 1 FROM OR_HeadOutOrder WHERE OrderID = NEW.OrderID)
BEGIN UPDATE SM_DocumentCount SET DocumentCount = DocumentCount + 1 WHERE OrderType = 30; END;

CREATE TRIGGER TC_OR_DetailOutOrder_Delete AFTER DELETE ON OR_DetailOutOrder
WHEN NOT EXISTS (SELECT 1 FROM OR_DetailOutOrder WHERE OrderID = OLD.OrderID)
AND EXISTS (SELECT 1 FROM OR_HeadOutOrder WHERE OrderID = OLD.OrderID)
BEGIN UPDATE SM_DocumentCount SET DocumentCount = DocumentCount - 1 WHERE OrderType = 30; END;

CREATE TRIGGER TC_OR_DetailOutOrder_Move AFTER UPDATE OF OrderID ON OR_DetailOutOrder
WHEN OLD.OrderID IS NOT NEW.OrderID
BEGIN
  UPDATE SM_DocumentCount SET DocumentCount = DocumentCount - 1 WHERE OrderType = 30
  AND NOT EXISTS (SELECT 1 FROM OR_DetailOutOrder WHERE OrderID = OLD.OrderID) AND EXISTS (SELECT 1 FROM OR_HeadOutOrder WHERE OrderID = OLD.OrderID);
  UPDATE SM_DocumentCount SET DocumentCount = DocumentCount + 1 WHERE OrderType = 30
  AND (SELECT COUNT(*) FROM OR_DetailOutOrder WHERE OrderID = NEW.OrderID) = 1 AND EXISTS (SELECT 1 FROM OR_HeadOutOrder WHERE OrderID = NEW.OrderID);
END;

CREATE TRIGGER TC_OR_HeadOutOrder_Insert AFTER INSERT ON OR_HeadOutOrder
WHEN EXISTS (SELECT 1 FROM OR_DetailOutOrder WHERE OrderID = NEW.OrderID)
BEGIN UPDATE SM_DocumentCount SET DocumentCount = DocumentCount + 1 WHERE OrderType = 30; END;

CREATE TRIGGER TC_OR_HeadOutOrder_Delete AFTER DELETE ON OR_HeadOutOrder
WHEN EXISTS (SELECT 1 FROM OR_DetailOutOrder WHERE OrderID = OLD.OrderID)
BEGIN UPDATE SM_DocumentCount SET DocumentCount = DocumentCount - 1 WHERE OrderType = 30; END;

CREATE TRIGGER TC_OR_HeadOutOrder_Renumber AFTER UPDATE OF OrderID ON OR_HeadOutOrder
WHEN OLD.OrderID IS NOT NEW.OrderID
BEGIN
  UPDATE SM_DocumentCount SET DocumentCount = DocumentCount - 1 WHERE OrderType = 30 AND EXISTS (SELECT 1 FROM OR_DetailOutOrder WHERE OrderID = OLD.OrderID);
  UPDATE SM_DocumentCount SET DocumentCount = DocumentCount + 1 WHERE OrderType = 30 AND EXISTS (SELECT 1 FROM OR_DetailOutOrder WHERE OrderID = NEW.OrderID);
END;

-- OR_HeadStockTaking: a document counts from its first line (its header there) to its last.
CREATE TRIGGER TC_OR_DetailStockTaking_Insert AFTER INSERT ON OR_DetailStockTaking
WHEN (SELECT COUNT(*) FROM OR_DetailStockTaking WHERE OrderID = NEW.OrderID) = 1
AND EXISTS (SELECT 1 FROM OR_HeadStockTaking WHERE OrderID = NEW.OrderID)
BEGIN UPDATE SM_DocumentCount SET DocumentCount = DocumentCount + 1 WHERE OrderType = 60; END;

CREATE TRIGGER TC_OR_DetailStockTaking_Delete AFTER DELETE ON OR_DetailStockTaking
WHEN NOT EXISTS (SELECT 1 FROM OR_DetailStockTaking WHERE OrderID = OLD.OrderID)
AND EXISTS (SELECT 1 FROM OR_HeadStockTaking WHERE OrderID = OLD.OrderID)
BEGIN UPDATE SM_DocumentCount SET DocumentCount = DocumentCount - 1 WHERE OrderType = 60; END;

CREATE TRIGGER TC_OR_DetailStockTaking_Move AFTER UPDATE OF OrderID ON OR_DetailStockTaking
WHEN OLD.OrderID IS NOT NEW.OrderID
BEGIN
  UPDATE SM_DocumentCount SET DocumentCount = DocumentCount - 1 WHERE OrderType = 60
  AND NOT EXISTS (SELECT 1 FROM OR_DetailStockTaking WHERE OrderID = OLD.OrderID) AND EXISTS (SELECT 1 FROM OR_HeadStockTaking WHERE OrderID = OLD.OrderID);
  UPDATE SM_DocumentCount SET DocumentCount = DocumentCount + 1 WHERE OrderType = 60
  AND (SELECT COUNT(*) FROM OR_DetailStockTaking WHERE OrderID = NEW.OrderID) = 1 AND EXISTS (SELECT 1 FROM OR_HeadStockTaking WHERE OrderID = NEW.OrderID);
END;

CREATE TRIGGER TC_OR_HeadStockTaking_Insert AFTER INSERT ON OR_HeadStockTaking
WHEN EXISTS (SELECT 1 FROM OR_DetailStockTaking WHERE OrderID = NEW.OrderID)
BEGIN UPDATE SM_DocumentCount SET DocumentCount = DocumentCount + 1 WHERE OrderType = 60; END;

CREATE TRIGGER TC_OR_HeadStockTaking_Delete AFTER DELETE ON OR_HeadStockTaking
WHEN EXISTS (SELECT 1 FROM OR_DetailStockTaking WHERE OrderID = OLD.OrderID)
BEGIN UPDATE SM_DocumentCount SET DocumentCount = DocumentCount - 1 WHERE OrderType = 60; END;

CREATE TRIGGER TC_OR_HeadStockTaking_Renumber AFTER UPDATE OF OrderID ON OR_HeadStockTaking
WHEN OLD.OrderID IS NOT NEW.OrderID
BEGIN
  UPDATE SM_DocumentCount SET DocumentCount = DocumentCount - 1 WHERE OrderType = 60 AND EXISTS (SELECT 1 FROM OR_DetailStockTaking WHERE OrderID = OLD.OrderID);
  UPDATE SM_DocumentCount SET DocumentCount = DocumentCount + 1 WHERE OrderType = 60 AND EXISTS (SELECT 1 FROM OR_DetailStockTaking WHERE OrderID = NEW.OrderID);
END;

-- Counted from the documents once the triggers stand: from here on, they keep the counts.
INSERT INTO SM_DocumentCount (OrderType, DocumentCount) VALUES
(1, (SELECT COUNT(*) FROM OR_HeadCustomerQuote AS H WHERE EXISTS (SELECT 1 FROM OR_DetailCustomerQuote AS D WHERE D.OrderID = H.OrderID))),
(10, (SELECT COUNT(*) FROM OR_HeadCustomerOrder AS H WHERE EXISTS (SELECT 1 FROM OR_DetailCustomerOrder AS D WHERE D.OrderID = H.OrderID))),
(20, (SELECT COUNT(*) FROM OR_HeadInStock AS H WHERE EXISTS (SELECT 1 FROM OR_DetailInStock AS D WHERE D.OrderID = H.OrderID))),
(30, (SELECT COUNT(*) FROM OR_HeadOutOrder AS H WHERE EXISTS (SELECT 1 FROM OR_DetailOutOrder AS D WHERE D.OrderID = H.OrderID))),
(60, (SELECT COUNT(*) FROM OR_HeadStockTaking AS H WHERE EXISTS (SELECT 1 FROM OR_DetailStockTaking AS D WHERE D.OrderID = H.OrderID)));
