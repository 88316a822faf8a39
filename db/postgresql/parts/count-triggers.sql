-- What keeps SM_DocumentCount: a document counts while it has a header and at least one line.
-- Each row of a header or line table, before it is written or removed, queues the change it
-- makes to its kind's count, judged on the tables as they are just before it (the rows the
-- same statement changed before it included), so that any statement, however many rows and
-- documents it touches and in whatever order, changes the count by exactly what it changes.
-- Each judgement is one or two index probes: a line costs the same whatever its document holds.
-- A line written to the document that the session's last line went to, with no line taken
-- away since, changes no count: the trigger is not even called for it (the session's setting
-- orvella.lined_document names that document for the rest of the transaction, or until a
-- line is taken away; a savepoint rolled back takes it back with the line). A header written
-- without lines names its document in orvella.unlined_document until its first line, which
-- then counts it without looking (until a header is removed or renumbered).
-- A goods receipt, delivery or stock adjustment whose header the transaction wrote afresh is
-- counted at commit instead (stock-documents.sql): from the end of the statement that wrote
-- its header, what is done to its lines queues no count, and its header removed or renumbered
-- takes back what the triggers had counted for it.

-- Whether the document of the kind has a line other than the item given (Null: any line).
-- The other line is looked for next to the item, above it first, then below: a statement
-- removing a document's lines one after another finds the next one at once instead of
-- stepping over every line it already removed.
CREATE OR REPLACE FUNCTION orv_count_has_line(kind smallint, doc varchar, item integer) RETURNS boolean
LANGUAGE plpgsql AS $$
BEGIN
  IF item IS NULL THEN
    CASE kind
      WHEN 1 THEN RETURN EXISTS (SELECT 1 FROM OR_DetailCustomerQuote WHERE OrderID = doc);
      WHEN 10 THEN RETURN EXISTS (SELECT 1 FROM OR_DetailCustomerOrder WHERE OrderID = doc);
      WHEN 20 THEN RETURN EXISTS (SELECT 1 FROM OR_DetailInStock WHERE OrderID = doc);
      WHEN 30 THEN RETURN EXISTS (SELECT 1 FROM OR_DetailOutOrder WHERE OrderID = doc);
      WHEN 60 THEN RETURN EXISTS (SELECT 1 FROM OR_DetailStockTaking WHERE OrderID = doc);
    END CASE;
  END IF;
  CASE kind
    WHEN 1 THEN
      RETURN EXISTS (SELECT 1 FROM OR_DetailCustomerQuote WHERE OrderID = doc AND ItemNo > item)
          OR (SELECT ItemNo FROM OR_DetailCustomerQuote WHERE OrderID = doc AND ItemNo < item
              ORDER BY ItemNo DESC LIMIT 1) IS NOT NULL;
    WHEN 10 THEN
      RETURN EXISTS (SELECT 1 FROM OR_DetailCustomerOrder WHERE OrderID = doc AND ItemNo > item)
          OR (SELECT ItemNo FROM OR_DetailCustomerOrder WHERE OrderID = doc AND ItemNo < item
              ORDER BY ItemNo DESC LIMIT 1) IS NOT NULL;
    WHEN 20 THEN
      RETURN EXISTS (SELECT 1 FROM OR_DetailInStock WHERE OrderID = doc AND ItemNo > item)
          OR (SELECT ItemNo FROM OR_DetailInStock WHERE OrderID = doc AND ItemNo < item
              ORDER BY ItemNo DESC LIMIT 1) IS NOT NULL;
    WHEN 30 THEN
      RETURN EXISTS (SELECT 1 FROM OR_DetailOutOrder WHERE OrderID = doc AND ItemNo > item)
          OR (SELECT ItemNo FROM OR_DetailOutOrder WHERE OrderID = doc AND ItemNo < item
              ORDER BY ItemNo DESC LIMIT 1) IS NOT NULL;
    WHEN 60 THEN
      RETURN EXISTS (SELECT 1 FROM OR_DetailStockTaking WHERE OrderID = doc AND ItemNo > item)
          OR (SELECT ItemNo FROM OR_DetailStockTaking WHERE OrderID = doc AND ItemNo < item
              ORDER BY ItemNo DESC LIMIT 1) IS NOT NULL;
  END CASE;
END
$$;

-- Whether the document of the kind has a header.
CREATE OR REPLACE FUNCTION orv_count_has_header(kind smallint, doc varchar) RETURNS boolean
LANGUAGE plpgsql AS $$
BEGIN
  CASE kind
    WHEN 1 THEN RETURN EXISTS (SELECT 1 FROM OR_HeadCustomerQuote WHERE OrderID = doc);
    WHEN 10 THEN RETURN EXISTS (SELECT 1 FROM OR_HeadCustomerOrder WHERE OrderID = doc);
    WHEN 20 THEN RETURN EXISTS (SELECT 1 FROM OR_HeadInStock WHERE OrderID = doc);
    WHEN 30 THEN RETURN EXISTS (SELECT 1 FROM OR_HeadOutOrder WHERE OrderID = doc);
    WHEN 60 THEN RETURN EXISTS (SELECT 1 FROM OR_HeadStockTaking WHERE OrderID = doc);
  END CASE;
END
$$;

-- A line written, removed or moved to another document (argument: the kind): the document
-- it leaves no longer counts when it was its last line, the one it joins counts from its
-- first line (each only with a header, and neither when the commit counts it). A document
-- whose header the session's transaction just wrote without lines (the setting
-- orvella.unlined_document) counts from its first line without looking.
CREATE OR REPLACE FUNCTION orv_count_lines() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  kind smallint := TG_ARGV[0];
  -- Whether the transaction wrote documents of this kind afresh (their lines count at commit).
  fresh boolean := TG_ARGV[0] IN ('20', '30', '60') AND current_setting('orvella.stock_documents', true) = '1';
  skip boolean := false;
  ignored text;
BEGIN
  IF TG_OP <> 'INSERT' THEN
    ignored := set_config('orvella.lined_document', '', true);
    IF fresh THEN
      skip := orv_stock_fresh(kind, OLD.OrderID);
    END IF;
    IF NOT skip AND NOT orv_count_has_line(kind, OLD.OrderID, OLD.ItemNo) AND orv_count_has_header(kind, OLD.OrderID) THEN
      INSERT INTO SM_DocumentCountChange (OrderType, Delta) VALUES (kind, -1);
    END IF;
  END IF;
  IF TG_OP <> 'DELETE' THEN
    skip := false;
    IF fresh THEN
      skip := orv_stock_fresh(kind, NEW.OrderID);
    END IF;
    IF skip THEN
      NULL;
    ELSIF current_setting('orvella.unlined_document', true) = kind || '/' || NEW.OrderID THEN
      ignored := set_config('orvella.unlined_document', '', true);
      INSERT INTO SM_DocumentCountChange (OrderType, Delta) VALUES (kind, 1);
    ELSIF NOT orv_count_has_line(kind, NEW.OrderID, NULL) AND orv_count_has_header(kind, NEW.OrderID) THEN
      INSERT INTO SM_DocumentCountChange (OrderType, Delta) VALUES (kind, 1);
    END IF;
    ignored := set_config('orvella.lined_document', kind || '/' || NEW.OrderID, true);
    RETURN NEW;
  END IF;
  RETURN OLD;
END
$$;

-- A header written, removed or renumbered (argument: the kind): the document it leaves no
-- longer counts, the one it joins counts, each when it has lines. A header written under a
-- number that already has one changes nothing: that insert fails or does nothing. A header
-- that the transaction wrote afresh (its kind's stock trigger makes it one after this trigger)
-- counted as the triggers had judged it when it became one (SM_StockDocument.Counted).
CREATE OR REPLACE FUNCTION orv_count_heads() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  kind smallint := TG_ARGV[0];
  lined boolean;
  ignored text;
BEGIN
  IF TG_OP <> 'INSERT' THEN
    ignored := set_config('orvella.unlined_document', '', true);
    IF TG_ARGV[0] IN ('20', '30', '60') AND current_setting('orvella.stock_documents', true) = '1' THEN
      lined := (SELECT Counted FROM SM_StockDocument WHERE OrderID = OLD.OrderID AND OrderType = kind) = 1;
    END IF;
    IF lined IS NULL THEN
      lined := orv_count_has_line(kind, OLD.OrderID, NULL);
    END IF;
    IF lined THEN
      INSERT INTO SM_DocumentCountChange (OrderType, Delta) VALUES (kind, -1);
    END IF;
  END IF;
  IF TG_OP <> 'DELETE' THEN
    lined := orv_count_has_line(kind, NEW.OrderID, NULL);
    IF lined AND (TG_OP = 'UPDATE' OR NOT orv_count_has_header(kind, NEW.OrderID)) THEN
      INSERT INTO SM_DocumentCountChange (OrderType, Delta) VALUES (kind, 1);
    ELSIF NOT lined AND TG_OP = 'INSERT' THEN
      -- The header stands without lines: its first line makes it count (orv_count_lines).
      ignored := set_config('orvella.unlined_document', kind || '/' || NEW.OrderID, true);
    END IF;
    RETURN NEW;
  END IF;
  RETURN OLD;
END
$$;

CREATE TRIGGER TC_OR_DetailCustomerQuote_Insert BEFORE INSERT ON OR_DetailCustomerQuote
FOR EACH ROW WHEN (current_setting('orvella.lined_document', true) IS DISTINCT FROM '1/' || NEW.OrderID)
EXECUTE FUNCTION orv_count_lines('1');
CREATE TRIGGER TC_OR_DetailCustomerQuote_Delete BEFORE DELETE ON OR_DetailCustomerQuote
FOR EACH ROW EXECUTE FUNCTION orv_count_lines('1');
CREATE TRIGGER TC_OR_DetailCustomerQuote_Move BEFORE UPDATE OF OrderID ON OR_DetailCustomerQuote
FOR EACH ROW WHEN (NEW.OrderID IS DISTINCT FROM OLD.OrderID) EXECUTE FUNCTION orv_count_lines('1');
CREATE TRIGGER TC_OR_HeadCustomerQuote_Insert BEFORE INSERT ON OR_HeadCustomerQuote
FOR EACH ROW EXECUTE FUNCTION orv_count_heads('1');
CREATE TRIGGER TC_OR_HeadCustomerQuote_Delete BEFORE DELETE ON OR_HeadCustomerQuote
FOR EACH ROW EXECUTE FUNCTION orv_count_heads('1');
CREATE TRIGGER TC_OR_HeadCustomerQuote_Renumber BEFORE UPDATE OF OrderID ON OR_HeadCustomerQuote
FOR EACH ROW WHEN (NEW.OrderID IS DISTINCT FROM OLD.OrderID) EXECUTE FUNCTION orv_count_heads('1');

CREATE TRIGGER TC_OR_DetailCustomerOrder_Insert BEFORE INSERT ON OR_DetailCustomerOrder
FOR EACH ROW WHEN (current_setting('orvella.lined_document', true) IS DISTINCT FROM '10/' || NEW.OrderID)
EXECUTE FUNCTION orv_count_lines('10');
CREATE TRIGGER TC_OR_DetailCustomerOrder_Delete BEFORE DELETE ON OR_DetailCustomerOrder
FOR EACH ROW EXECUTE FUNCTION orv_count_lines('10');
CREATE TRIGGER TC_OR_DetailCustomerOrder_Move BEFORE UPDATE OF OrderID ON OR_DetailCustomerOrder
FOR EACH ROW WHEN (NEW.OrderID IS DISTINCT FROM OLD.OrderID) EXECUTE FUNCTION orv_count_lines('10');
CREATE TRIGGER TC_OR_HeadCustomerOrder_Insert BEFORE INSERT ON OR_HeadCustomerOrder
FOR EACH ROW EXECUTE FUNCTION orv_count_heads('10');
CREATE TRIGGER TC_OR_HeadCustomerOrder_Delete BEFORE DELETE ON OR_HeadCustomerOrder
FOR EACH ROW EXECUTE FUNCTION orv_count_heads('10');
CREATE TRIGGER TC_OR_HeadCustomerOrder_Renumber BEFORE UPDATE OF OrderID ON OR_HeadCustomerOrder
FOR EACH ROW WHEN (NEW.OrderID IS DISTINCT FROM OLD.OrderID) EXECUTE FUNCTION orv_count_heads('10');

CREATE TRIGGER TC_OR_DetailInStock_Insert BEFORE INSERT ON OR_DetailInStock
FOR EACH ROW WHEN (current_setting('orvella.lined_document', true) IS DISTINCT FROM '20/' || NEW.OrderID)
EXECUTE FUNCTION orv_count_lines('20');
CREATE TRIGGER TC_OR_DetailInStock_Delete BEFORE DELETE ON OR_DetailInStock
FOR EACH ROW EXECUTE FUNCTION orv_count_lines('20');
CREATE TRIGGER TC_OR_DetailInStock_Move BEFORE UPDATE OF OrderID ON OR_DetailInStock
FOR EACH ROW WHEN (NEW.OrderID IS DISTINCT FROM OLD.OrderID) EXECUTE FUNCTION orv_count_lines('20');
CREATE TRIGGER TC_OR_HeadInStock_Insert BEFORE INSERT ON OR_HeadInStock
FOR EACH ROW EXECUTE FUNCTION orv_count_heads('20');
CREATE TRIGGER TC_OR_HeadInStock_Delete BEFORE DELETE ON OR_HeadInStock
FOR EACH ROW EXECUTE FUNCTION orv_count_heads('20');
CREATE TRIGGER TC_OR_HeadInStock_Renumber BEFORE UPDATE OF OrderID ON OR_HeadInStock
FOR EACH ROW WHEN (NEW.OrderID IS DISTINCT FROM OLD.OrderID) EXECUTE FUNCTION orv_count_heads('20');

CREATE TRIGGER TC_OR_DetailOutOrder_Insert BEFORE INSERT ON OR_DetailOutOrder
FOR EACH ROW WHEN (current_setting('orvella.lined_document', true) IS DISTINCT FROM '30/' || NEW.OrderID)
EXECUTE FUNCTION orv_count_lines('30');
CREATE TRIGGER TC_OR_DetailOutOrder_Delete BEFORE DELETE ON OR_DetailOutOrder
FOR EACH ROW EXECUTE FUNCTION orv_count_lines('30');
CREATE TRIGGER TC_OR_DetailOutOrder_Move BEFORE UPDATE OF OrderID ON OR_DetailOutOrder
FOR EACH ROW WHEN (NEW.OrderID IS DISTINCT FROM OLD.OrderID) EXECUTE FUNCTION orv_count_lines('30');
CREATE TRIGGER TC_OR_HeadOutOrder_Insert BEFORE INSERT ON OR_HeadOutOrder
FOR EACH ROW EXECUTE FUNCTION orv_count_heads('30');
CREATE TRIGGER TC_OR_HeadOutOrder_Delete BEFORE DELETE ON OR_HeadOutOrder
FOR EACH ROW EXECUTE FUNCTION orv_count_heads('30');
CREATE TRIGGER TC_OR_HeadOutOrder_Renumber BEFORE UPDATE OF OrderID ON OR_HeadOutOrder
FOR EACH ROW WHEN (NEW.OrderID IS DISTINCT FROM OLD.OrderID) EXECUTE FUNCTION orv_count_heads('30');

CREATE TRIGGER TC_OR_DetailStockTaking_Insert BEFORE INSERT ON OR_DetailStockTaking
FOR EACH ROW WHEN (current_setting('orvella.lined_document', true) IS DISTINCT FROM '60/' || NEW.OrderID)
EXECUTE FUNCTION orv_count_lines('60');
CREATE TRIGGER TC_OR_DetailStockTaking_Delete BEFORE DELETE ON OR_DetailStockTaking
FOR EACH ROW EXECUTE FUNCTION orv_count_lines('60');
CREATE TRIGGER TC_OR_DetailStockTaking_Move BEFORE UPDATE OF OrderID ON OR_DetailStockTaking
FOR EACH ROW WHEN (NEW.OrderID IS DISTINCT FROM OLD.OrderID) EXECUTE FUNCTION orv_count_lines('60');
CREATE TRIGGER TC_OR_HeadStockTaking_Insert BEFORE INSERT ON OR_HeadStockTaking
FOR EACH ROW EXECUTE FUNCTION orv_count_heads('60');
CREATE TRIGGER TC_OR_HeadStockTaking_Delete BEFORE DELETE ON OR_HeadStockTaking
FOR EACH ROW EXECUTE FUNCTION orv_count_heads('60');
CREATE TRIGGER TC_OR_HeadStockTaking_Renumber BEFORE UPDATE OF OrderID ON OR_HeadStockTaking
FOR EACH ROW WHEN (NEW.OrderID IS DISTINCT FROM OLD.OrderID) EXECUTE FUNCTION orv_count_heads('60');
