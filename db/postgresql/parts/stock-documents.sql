-- The documents of goods receipts (20), delivery orders (30) and stock adjustments (60) whose
-- header a transaction wrote afresh, one row each while the header stands under that number:
-- their lines are added to the stock at commit as they then stand (orv_fold_queued), so that
-- writing, changing or removing one of their lines queues nothing (stock-triggers.sql). The
-- commit also counts them then: the header for its partner as it then stands, and the document
-- in SM_DocumentCount by whether it then has lines, less Counted (1 when the triggers had
-- already counted it, its lines being there before its header), so that neither the header nor
-- its lines queue a count (count-triggers.sql, partner-count-heads.sql). Rows here are only
-- ever those of the reader's own open transaction. The transaction's setting
-- orvella.stock_documents is 1 while it has such rows, orvella.stock_document names the last
-- header it wrote ('30/<OrderID>'), whose lines' triggers are not even called.
CREATE TABLE SM_StockDocument (
  ChangeID  BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  OrderType SMALLINT NOT NULL,
  OrderID   VARCHAR(24) NOT NULL,
  Counted   SMALLINT NOT NULL DEFAULT 0
);
CREATE INDEX IX_SM_StockDocument_OrderID ON SM_StockDocument (OrderID);

-- Whether the transaction wrote the header of the document of the kind afresh. PL/pgSQL, as
-- orv_head_partner below: a SQL function holding a query is never taken into its caller's
-- statement, and would be parsed and planned again in every transaction that calls it.
CREATE OR REPLACE FUNCTION orv_stock_fresh(kind smallint, doc varchar) RETURNS boolean
LANGUAGE plpgsql STABLE AS $$
BEGIN
  IF current_setting('orvella.stock_documents', true) IS DISTINCT FROM '1' THEN
    RETURN false;
  END IF;
  RETURN EXISTS (SELECT 1 FROM SM_StockDocument WHERE OrderID = doc AND OrderType = kind);
END
$$;

-- What the lines of a document in force hold, line by line, as the stock counts them (a line
-- without a unit under unit 0); nothing for a document not in force or without a header. Its
-- readers sum them per product and unit. One statement, which the server takes into the
-- statement that reads it (the commit's fold reads each document's lines by its number);
-- planned as a document's few rows.
CREATE OR REPLACE FUNCTION orv_stock_document_lines(kind smallint, doc varchar)
RETURNS TABLE (ProductID VARCHAR, MeasurementUnitID INTEGER, InQty NUMERIC, OutQty NUMERIC, STQty NUMERIC)
LANGUAGE sql STABLE ROWS 20 AS $$
  SELECT D.ProductID, COALESCE(D.MeasurementUnitID, 0), COALESCE(D.Qty, 0), 0::numeric, 0::numeric
  FROM OR_HeadInStock AS H INNER JOIN OR_DetailInStock AS D ON D.OrderID = H.OrderID
  WHERE kind = 20 AND H.OrderID = doc AND H.Active = 1 AND D.ProductID IS NOT NULL
  UNION ALL
  SELECT D.ProductID, COALESCE(D.MeasurementUnitID, 0), 0::numeric, COALESCE(D.Qty, 0), 0::numeric
  FROM OR_HeadOutOrder AS H INNER JOIN OR_DetailOutOrder AS D ON D.OrderID = H.OrderID
  WHERE kind = 30 AND H.OrderID = doc AND H.Active = 1 AND D.ProductID IS NOT NULL
  UNION ALL
  SELECT D.ProductID, COALESCE(D.MeasurementUnitID, 0), 0::numeric, 0::numeric, COALESCE(D.STQty, 0)
  FROM OR_HeadStockTaking AS H INNER JOIN OR_DetailStockTaking AS D ON D.OrderID = H.OrderID
  WHERE kind = 60 AND H.OrderID = doc AND H.Active = 1 AND D.ProductID IS NOT NULL AND D.ItemActive = 1
$$;

-- The partner a header of the kind counts for (its supplier or customer code; '' for a stock
-- adjustment), Null when it names none or has no header.
CREATE OR REPLACE FUNCTION orv_head_partner(kind smallint, doc varchar) RETURNS varchar
LANGUAGE plpgsql STABLE AS $$
BEGIN
  CASE kind
    WHEN 20 THEN RETURN (SELECT SupplierID FROM OR_HeadInStock WHERE OrderID = doc);
    WHEN 30 THEN RETURN (SELECT CustomerID FROM OR_HeadOutOrder WHERE OrderID = doc);
    WHEN 60 THEN RETURN (SELECT CAST('' AS VARCHAR) FROM OR_HeadStockTaking WHERE OrderID = doc);
    ELSE RETURN NULL;
  END CASE;
END
$$;

-- A header of the kind written, removed, renumbered or changing Active: true when its document
-- is one the transaction wrote afresh, whose lines the commit adds as they then stand (the
-- caller queues nothing). A header inserted becomes one; removed, it is one no longer (its
-- lines were never queued, and the header's count trigger took back what it had counted);
-- renumbered, it stays one under its new number, counted as the triggers judged that number.
-- Its lines change no count until the commit: the transaction's setting
-- orvella.lined_document names it, so that their count trigger is not even called.
CREATE OR REPLACE FUNCTION orv_stock_fresh_head(kind smallint, op text, old_doc varchar, new_doc varchar)
RETURNS boolean
LANGUAGE plpgsql AS $$
DECLARE
  key text := kind || '/' || new_doc;
  was_counted smallint;
  ignored text;
BEGIN
  IF op = 'INSERT' THEN
    -- The header's count trigger has judged the lines standing before it: none when it left
    -- the document waiting for its first line (orvella.unlined_document).
    IF current_setting('orvella.unlined_document', true) = key THEN
      ignored := set_config('orvella.unlined_document', '', true);
      was_counted := 0;
    ELSE
      was_counted := orv_count_has_line(kind, new_doc, NULL)::integer;
    END IF;
    ignored := set_config('orvella.stock_documents', '1', true);
    ignored := set_config('orvella.stock_document', key, true);
    ignored := set_config('orvella.lined_document', key, true);
    -- The row last: with the constraints made immediate, the commit's fold runs as soon as
    -- this insert ends, and finds the document there.
    INSERT INTO SM_StockDocument (OrderType, OrderID, Counted) VALUES (kind, new_doc, was_counted);
    RETURN true;
  END IF;
  IF NOT orv_stock_fresh(kind, old_doc) THEN
    RETURN false;
  END IF;
  IF op = 'DELETE' THEN
    DELETE FROM SM_StockDocument WHERE OrderID = old_doc AND OrderType = kind;
  ELSIF new_doc IS DISTINCT FROM old_doc THEN
    UPDATE SM_StockDocument SET OrderID = new_doc, Counted = orv_count_has_line(kind, new_doc, NULL)::integer
    WHERE OrderID = old_doc AND OrderType = kind;
  END IF;
  IF op = 'DELETE' OR new_doc IS DISTINCT FROM old_doc THEN
    ignored := set_config('orvella.stock_document', '', true);
  END IF;
  RETURN true;
END
$$;

-- A queue's first row in a transaction sets the transaction's setting named by the argument to
-- 1, so that a commit or a reader that queued nothing there never reads the queue (nor the rows
-- of earlier transactions the server has not yet vacuumed away): orvella.stock_queued for
-- SM_StockChange here, the counts' queues in count-queues.sql.
CREATE OR REPLACE FUNCTION orv_queued() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  ignored text;
BEGIN
  ignored := set_config(TG_ARGV[0], '1', true);
  RETURN NEW;
END
$$;

CREATE TRIGGER TR_SM_StockChange_Queued BEFORE INSERT ON SM_StockChange
FOR EACH ROW WHEN (current_setting('orvella.stock_queued', true) IS DISTINCT FROM '1')
EXECUTE FUNCTION orv_queued('orvella.stock_queued');
