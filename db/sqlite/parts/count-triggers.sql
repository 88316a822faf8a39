-- What keeps SM_DocumentCount: a document counts from its first line (its header there) to
-- its last. Each trigger asks whether its document has another line, which one index probe
-- answers whatever the document holds.

-- OR_HeadCustomerQuote: a document counts from its first line (its header there) to its last.
CREATE TRIGGER TC_OR_DetailCustomerQuote_Insert AFTER INSERT ON OR_DetailCustomerQuote
WHEN NOT EXISTS (SELECT 1 FROM OR_DetailCustomerQuote WHERE OrderID = NEW.OrderID AND ItemNo <> NEW.ItemNo)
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
  AND NOT EXISTS (SELECT 1 FROM OR_DetailCustomerQuote WHERE OrderID = NEW.OrderID AND ItemNo <> NEW.ItemNo) AND EXISTS (SELECT 1 FROM OR_HeadCustomerQuote WHERE OrderID = NEW.OrderID);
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
WHEN NOT EXISTS (SELECT 1 FROM OR_DetailCustomerOrder WHERE OrderID = NEW.OrderID AND ItemNo <> NEW.ItemNo)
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
  AND NOT EXISTS (SELECT 1 FROM OR_DetailCustomerOrder WHERE OrderID = NEW.OrderID AND ItemNo <> NEW.ItemNo) AND EXISTS (SELECT 1 FROM OR_HeadCustomerOrder WHERE OrderID = NEW.OrderID);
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
WHEN NOT EXISTS (SELECT 1 FROM OR_DetailInStock WHERE OrderID = NEW.OrderID AND ItemNo <> NEW.ItemNo)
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
  AND NOT EXISTS (SELECT 1 FROM OR_DetailInStock WHERE OrderID = NEW.OrderID AND ItemNo <> NEW.ItemNo) AND EXISTS (SELECT 1 FROM OR_HeadInStock WHERE OrderID = NEW.OrderID);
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
WHEN NOT EXISTS (SELECT 1 FROM OR_DetailOutOrder WHERE OrderID = NEW.OrderID AND ItemNo <> NEW.ItemNo)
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
  AND NOT EXISTS (SELECT 1 FROM OR_DetailOutOrder WHERE OrderID = NEW.OrderID AND ItemNo <> NEW.ItemNo) AND EXISTS (SELECT 1 FROM OR_HeadOutOrder WHERE OrderID = NEW.OrderID);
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
WHEN NOT EXISTS (SELECT 1 FROM OR_DetailStockTaking WHERE OrderID = NEW.OrderID AND ItemNo <> NEW.ItemNo)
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
  AND NOT EXISTS (SELECT 1 FROM OR_DetailStockTaking WHERE OrderID = NEW.OrderID AND ItemNo <> NEW.ItemNo) AND EXISTS (SELECT 1 FROM OR_HeadStockTaking WHERE OrderID = NEW.OrderID);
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
