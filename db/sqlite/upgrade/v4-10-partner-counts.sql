-- Version 3 to 4: the number of headers of each kind per partner, kept by triggers as in a
-- new database, counted once from the existing headers. The triggers stand before the count,
-- so no header written meanwhile is missed. Runs inside orvella-newdb --upgrade's transaction.
-- The number of headers of each kind per partner (customer or supplier code; the stock
-- adjustments, which name none, under ''), nullified or not, with or without lines, kept by
-- the triggers below: the Find picker's count joins these few rows with the partners instead
-- of counting the history. A header without a partner code counts nowhere.
CREATE TABLE SM_PartnerDocumentCount (
  OrderType     SMALLINT NOT NULL,
  PartnerID     VARCHAR(12) NOT NULL CHECK (length(PartnerID) <= 12),
  DocumentCount INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (OrderType, PartnerID)
);
-- The counts as the pickers read them.
CREATE VIEW VSM_PartnerDocumentCount AS
SELECT OrderType, PartnerID, DocumentCount FROM SM_PartnerDocumentCount;

-- OR_HeadCustomerQuote: a header counts for its CustomerID.
CREATE TRIGGER TP_OR_HeadCustomerQuote_Insert AFTER INSERT ON OR_HeadCustomerQuote
WHEN NEW.CustomerID IS NOT NULL
BEGIN
  INSERT INTO SM_PartnerDocumentCount (OrderType, PartnerID, DocumentCount) VALUES (1, NEW.CustomerID, 1)
  ON CONFLICT (OrderType, PartnerID) DO UPDATE SET DocumentCount = DocumentCount + 1;
END;

CREATE TRIGGER TP_OR_HeadCustomerQuote_Delete AFTER DELETE ON OR_HeadCustomerQuote
WHEN OLD.CustomerID IS NOT NULL
BEGIN UPDATE SM_PartnerDocumentCount SET DocumentCount = DocumentCount - 1 WHERE OrderType = 1 AND PartnerID = OLD.CustomerID; END;

CREATE TRIGGER TP_OR_HeadCustomerQuote_Partner AFTER UPDATE OF CustomerID ON OR_HeadCustomerQuote
WHEN OLD.CustomerID IS NOT NEW.CustomerID
BEGIN
  UPDATE SM_PartnerDocumentCount SET DocumentCount = DocumentCount - 1 WHERE OrderType = 1 AND PartnerID = OLD.CustomerID;
  INSERT INTO SM_PartnerDocumentCount (OrderType, PartnerID, DocumentCount)
  SELECT 1, NEW.CustomerID, 1 WHERE NEW.CustomerID IS NOT NULL
  ON CONFLICT (OrderType, PartnerID) DO UPDATE SET DocumentCount = DocumentCount + 1;
END;

-- OR_HeadCustomerOrder: a header counts for its CustomerID.
CREATE TRIGGER TP_OR_HeadCustomerOrder_Insert AFTER INSERT ON OR_HeadCustomerOrder
WHEN NEW.CustomerID IS NOT NULL
BEGIN
  INSERT INTO SM_PartnerDocumentCount (OrderType, PartnerID, DocumentCount) VALUES (10, NEW.CustomerID, 1)
  ON CONFLICT (OrderType, PartnerID) DO UPDATE SET DocumentCount = DocumentCount + 1;
END;

CREATE TRIGGER TP_OR_HeadCustomerOrder_Delete AFTER DELETE ON OR_HeadCustomerOrder
WHEN OLD.CustomerID IS NOT NULL
BEGIN UPDATE SM_PartnerDocumentCount SET DocumentCount = DocumentCount - 1 WHERE OrderType = 10 AND PartnerID = OLD.CustomerID; END;

CREATE TRIGGER TP_OR_HeadCustomerOrder_Partner AFTER UPDATE OF CustomerID ON OR_HeadCustomerOrder
WHEN OLD.CustomerID IS NOT NEW.CustomerID
BEGIN
  UPDATE SM_PartnerDocumentCount SET DocumentCount = DocumentCount - 1 WHERE OrderType = 10 AND PartnerID = OLD.CustomerID;
  INSERT INTO SM_PartnerDocumentCount (OrderType, PartnerID, DocumentCount)
  SELECT 10, NEW.CustomerID, 1 WHERE NEW.CustomerID IS NOT NULL
  ON CONFLICT (OrderType, PartnerID) DO UPDATE SET DocumentCount = DocumentCount + 1;
END;

-- OR_HeadInStock: a header counts for its SupplierID.
CREATE TRIGGER TP_OR_HeadInStock_Insert AFTER INSERT ON OR_HeadInStock
WHEN NEW.SupplierID IS NOT NULL
BEGIN
  INSERT INTO SM_PartnerDocumentCount (OrderType, PartnerID, DocumentCount) VALUES (20, NEW.SupplierID, 1)
  ON CONFLICT (OrderType, PartnerID) DO UPDATE SET DocumentCount = DocumentCount + 1;
END;

CREATE TRIGGER TP_OR_HeadInStock_Delete AFTER DELETE ON OR_HeadInStock
WHEN OLD.SupplierID IS NOT NULL
BEGIN UPDATE SM_PartnerDocumentCount SET DocumentCount = DocumentCount - 1 WHERE OrderType = 20 AND PartnerID = OLD.SupplierID; END;

CREATE TRIGGER TP_OR_HeadInStock_Partner AFTER UPDATE OF SupplierID ON OR_HeadInStock
WHEN OLD.SupplierID IS NOT NEW.SupplierID
BEGIN
  UPDATE SM_PartnerDocumentCount SET DocumentCount = DocumentCount - 1 WHERE OrderType = 20 AND PartnerID = OLD.SupplierID;
  INSERT INTO SM_PartnerDocumentCount (OrderType, PartnerID, DocumentCount)
  SELECT 20, NEW.SupplierID, 1 WHERE NEW.SupplierID IS NOT NULL
  ON CONFLICT (OrderType, PartnerID) DO UPDATE SET DocumentCount = DocumentCount + 1;
END;

-- OR_HeadOutOrder: a header counts for its CustomerID.
CREATE TRIGGER TP_OR_HeadOutOrder_Insert AFTER INSERT ON OR_HeadOutOrder
WHEN NEW.CustomerID IS NOT NULL
BEGIN
  INSERT INTO SM_PartnerDocumentCount (OrderType, PartnerID, DocumentCount) VALUES (30, NEW.CustomerID, 1)
  ON CONFLICT (OrderType, PartnerID) DO UPDATE SET DocumentCount = DocumentCount + 1;
END;

CREATE TRIGGER TP_OR_HeadOutOrder_Delete AFTER DELETE ON OR_HeadOutOrder
WHEN OLD.CustomerID IS NOT NULL
BEGIN UPDATE SM_PartnerDocumentCount SET DocumentCount = DocumentCount - 1 WHERE OrderType = 30 AND PartnerID = OLD.CustomerID; END;

CREATE TRIGGER TP_OR_HeadOutOrder_Partner AFTER UPDATE OF CustomerID ON OR_HeadOutOrder
WHEN OLD.CustomerID IS NOT NEW.CustomerID
BEGIN
  UPDATE SM_PartnerDocumentCount SET DocumentCount = DocumentCount - 1 WHERE OrderType = 30 AND PartnerID = OLD.CustomerID;
  INSERT INTO SM_PartnerDocumentCount (OrderType, PartnerID, DocumentCount)
  SELECT 30, NEW.CustomerID, 1 WHERE NEW.CustomerID IS NOT NULL
  ON CONFLICT (OrderType, PartnerID) DO UPDATE SET DocumentCount = DocumentCount + 1;
END;

-- OR_HeadStockTaking: every adjustment counts, whatever it names.
CREATE TRIGGER TP_OR_HeadStockTaking_Insert AFTER INSERT ON OR_HeadStockTaking
BEGIN
  INSERT INTO SM_PartnerDocumentCount (OrderType, PartnerID, DocumentCount) VALUES (60, '', 1)
  ON CONFLICT (OrderType, PartnerID) DO UPDATE SET DocumentCount = DocumentCount + 1;
END;

CREATE TRIGGER TP_OR_HeadStockTaking_Delete AFTER DELETE ON OR_HeadStockTaking
BEGIN UPDATE SM_PartnerDocumentCount SET DocumentCount = DocumentCount - 1 WHERE OrderType = 60 AND PartnerID = ''; END;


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
