-- The number of documents of each kind that have lines, as the document windows' lists show
-- them, kept by the triggers below so that a window's caption never counts the history. A
-- statement's triggers only queue their change; the transaction adds its changes to the
-- counts when it commits, so two saves never wait on each other for a count.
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
-- The counts as the windows read them: a transaction sees its own queued changes.
CREATE VIEW VSM_DocumentCount AS
SELECT C.OrderType, C.DocumentCount + COALESCE((SELECT SUM(X.Delta) FROM SM_DocumentCountChange AS X
                                                WHERE X.OrderType = C.OrderType), 0) AS DocumentCount
FROM SM_DocumentCount AS C;

-- A transaction's queued changes added to the counts at its commit, after its stock
-- (orv_fold_changes in commit-folds.sql).
CREATE CONSTRAINT TRIGGER TR_SM_DocumentCountChange_Fold AFTER INSERT ON SM_DocumentCountChange
DEFERRABLE INITIALLY DEFERRED
FOR EACH ROW EXECUTE FUNCTION orv_count_fold();

-- One statement on a kind's lines (argument: the kind and its header table): the documents
-- whose lines it touched, with a header, counted with lines before and after it. Before is
-- now, less the rows it wrote, plus the rows it took away.
CREATE FUNCTION orv_count_lines() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  touched text;
  delta integer;
BEGIN
  touched := CASE TG_OP
    WHEN 'INSERT' THEN 'SELECT OrderID, 1 AS n, 0 AS o FROM n'
    WHEN 'DELETE' THEN 'SELECT OrderID, 0 AS n, 1 AS o FROM o'
    ELSE 'SELECT OrderID, 1 AS n, 0 AS o FROM n UNION ALL SELECT OrderID, 0, 1 FROM o' END;
  EXECUTE format(
    'SELECT COALESCE(SUM(CASE WHEN c.now > 0 THEN 1 ELSE 0 END - CASE WHEN c.now - c.n + c.o > 0 THEN 1 ELSE 0 END), 0) '
    'FROM (SELECT x.OrderID, (SELECT COUNT(*) FROM %I AS d WHERE d.OrderID = x.OrderID) AS now, '
    'SUM(x.n) AS n, SUM(x.o) AS o FROM (%s) AS x WHERE x.OrderID IS NOT NULL '
    'AND EXISTS (SELECT 1 FROM %I AS h WHERE h.OrderID = x.OrderID) GROUP BY x.OrderID) AS c',
    TG_TABLE_NAME, touched, TG_ARGV[1]) INTO delta;
  IF delta <> 0 THEN
    INSERT INTO SM_DocumentCountChange (OrderType, Delta) VALUES (TG_ARGV[0]::smallint, delta);
  END IF;
  RETURN NULL;
END
$$;

-- One statement on a kind's headers (argument: the kind and its line table): the headers it
-- wrote that have lines count, the ones it took away that had lines no longer do.
CREATE FUNCTION orv_count_heads() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  touched text;
  delta integer;
BEGIN
  touched := CASE TG_OP
    WHEN 'INSERT' THEN 'SELECT OrderID, 1 AS s FROM n'
    WHEN 'DELETE' THEN 'SELECT OrderID, -1 AS s FROM o'
    ELSE 'SELECT OrderID, 1 AS s FROM n UNION ALL SELECT OrderID, -1 FROM o' END;
  EXECUTE format(
    'SELECT COALESCE(SUM(x.s), 0) FROM (%s) AS x '
    'WHERE EXISTS (SELECT 1 FROM %I AS d WHERE d.OrderID = x.OrderID)',
    touched, TG_ARGV[1]) INTO delta;
  IF delta <> 0 THEN
    INSERT INTO SM_DocumentCountChange (OrderType, Delta) VALUES (TG_ARGV[0]::smallint, delta);
  END IF;
  RETURN NULL;
END
$$;

CREATE TRIGGER TC_OR_DetailCustomerQuote_Insert AFTER INSERT ON OR_DetailCustomerQuote
REFERENCING NEW TABLE AS n
FOR EACH STATEMENT EXECUTE FUNCTION orv_count_lines('1', 'or_headcustomerquote');
CREATE TRIGGER TC_OR_DetailCustomerQuote_Delete AFTER DELETE ON OR_DetailCustomerQuote
REFERENCING OLD TABLE AS o
FOR EACH STATEMENT EXECUTE FUNCTION orv_count_lines('1', 'or_headcustomerquote');
CREATE TRIGGER TC_OR_DetailCustomerQuote_Update AFTER UPDATE ON OR_DetailCustomerQuote
REFERENCING OLD TABLE AS o NEW TABLE AS n
FOR EACH STATEMENT EXECUTE FUNCTION orv_count_lines('1', 'or_headcustomerquote');
CREATE TRIGGER TC_OR_HeadCustomerQuote_Insert AFTER INSERT ON OR_HeadCustomerQuote
REFERENCING NEW TABLE AS n
FOR EACH STATEMENT EXECUTE FUNCTION orv_count_heads('1', 'or_detailcustomerquote');
CREATE TRIGGER TC_OR_HeadCustomerQuote_Delete AFTER DELETE ON OR_HeadCustomerQuote
REFERENCING OLD TABLE AS o
FOR EACH STATEMENT EXECUTE FUNCTION orv_count_heads('1', 'or_detailcustomerquote');
CREATE TRIGGER TC_OR_HeadCustomerQuote_Update AFTER UPDATE ON OR_HeadCustomerQuote
REFERENCING OLD TABLE AS o NEW TABLE AS n
FOR EACH STATEMENT EXECUTE FUNCTION orv_count_heads('1', 'or_detailcustomerquote');
CREATE TRIGGER TC_OR_DetailCustomerOrder_Insert AFTER INSERT ON OR_DetailCustomerOrder
REFERENCING NEW TABLE AS n
FOR EACH STATEMENT EXECUTE FUNCTION orv_count_lines('10', 'or_headcustomerorder');
CREATE TRIGGER TC_OR_DetailCustomerOrder_Delete AFTER DELETE ON OR_DetailCustomerOrder
REFERENCING OLD TABLE AS o
FOR EACH STATEMENT EXECUTE FUNCTION orv_count_lines('10', 'or_headcustomerorder');
CREATE TRIGGER TC_OR_DetailCustomerOrder_Update AFTER UPDATE ON OR_DetailCustomerOrder
REFERENCING OLD TABLE AS o NEW TABLE AS n
FOR EACH STATEMENT EXECUTE FUNCTION orv_count_lines('10', 'or_headcustomerorder');
CREATE TRIGGER TC_OR_HeadCustomerOrder_Insert AFTER INSERT ON OR_HeadCustomerOrder
REFERENCING NEW TABLE AS n
FOR EACH STATEMENT EXECUTE FUNCTION orv_count_heads('10', 'or_detailcustomerorder');
CREATE TRIGGER TC_OR_HeadCustomerOrder_Delete AFTER DELETE ON OR_HeadCustomerOrder
REFERENCING OLD TABLE AS o
FOR EACH STATEMENT EXECUTE FUNCTION orv_count_heads('10', 'or_detailcustomerorder');
CREATE TRIGGER TC_OR_HeadCustomerOrder_Update AFTER UPDATE ON OR_HeadCustomerOrder
REFERENCING OLD TABLE AS o NEW TABLE AS n
FOR EACH STATEMENT EXECUTE FUNCTION orv_count_heads('10', 'or_detailcustomerorder');
CREATE TRIGGER TC_OR_DetailInStock_Insert AFTER INSERT ON OR_DetailInStock
REFERENCING NEW TABLE AS n
FOR EACH STATEMENT EXECUTE FUNCTION orv_count_lines('20', 'or_headinstock');
CREATE TRIGGER TC_OR_DetailInStock_Delete AFTER DELETE ON OR_DetailInStock
REFERENCING OLD TABLE AS o
FOR EACH STATEMENT EXECUTE FUNCTION orv_count_lines('20', 'or_headinstock');
CREATE TRIGGER TC_OR_DetailInStock_Update AFTER UPDATE ON OR_DetailInStock
REFERENCING OLD TABLE AS o NEW TABLE AS n
FOR EACH STATEMENT EXECUTE FUNCTION orv_count_lines('20', 'or_headinstock');
CREATE TRIGGER TC_OR_HeadInStock_Insert AFTER INSERT ON OR_HeadInStock
REFERENCING NEW TABLE AS n
FOR EACH STATEMENT EXECUTE FUNCTION orv_count_heads('20', 'or_detailinstock');
CREATE TRIGGER TC_OR_HeadInStock_Delete AFTER DELETE ON OR_HeadInStock
REFERENCING OLD TABLE AS o
FOR EACH STATEMENT EXECUTE FUNCTION orv_count_heads('20', 'or_detailinstock');
CREATE TRIGGER TC_OR_HeadInStock_Update AFTER UPDATE ON OR_HeadInStock
REFERENCING OLD TABLE AS o NEW TABLE AS n
FOR EACH STATEMENT EXECUTE FUNCTION orv_count_heads('20', 'or_detailinstock');
CREATE TRIGGER TC_OR_DetailOutOrder_Insert AFTER INSERT ON OR_DetailOutOrder
REFERENCING NEW TABLE AS n
FOR EACH STATEMENT EXECUTE FUNCTION orv_count_lines('30', 'or_headoutorder');
CREATE TRIGGER TC_OR_DetailOutOrder_Delete AFTER DELETE ON OR_DetailOutOrder
REFERENCING OLD TABLE AS o
FOR EACH STATEMENT EXECUTE FUNCTION orv_count_lines('30', 'or_headoutorder');
CREATE TRIGGER TC_OR_DetailOutOrder_Update AFTER UPDATE ON OR_DetailOutOrder
REFERENCING OLD TABLE AS o NEW TABLE AS n
FOR EACH STATEMENT EXECUTE FUNCTION orv_count_lines('30', 'or_headoutorder');
CREATE TRIGGER TC_OR_HeadOutOrder_Insert AFTER INSERT ON OR_HeadOutOrder
REFERENCING NEW TABLE AS n
FOR EACH STATEMENT EXECUTE FUNCTION orv_count_heads('30', 'or_detailoutorder');
CREATE TRIGGER TC_OR_HeadOutOrder_Delete AFTER DELETE ON OR_HeadOutOrder
REFERENCING OLD TABLE AS o
FOR EACH STATEMENT EXECUTE FUNCTION orv_count_heads('30', 'or_detailoutorder');
CREATE TRIGGER TC_OR_HeadOutOrder_Update AFTER UPDATE ON OR_HeadOutOrder
REFERENCING OLD TABLE AS o NEW TABLE AS n
FOR EACH STATEMENT EXECUTE FUNCTION orv_count_heads('30', 'or_detailoutorder');
CREATE TRIGGER TC_OR_DetailStockTaking_Insert AFTER INSERT ON OR_DetailStockTaking
REFERENCING NEW TABLE AS n
FOR EACH STATEMENT EXECUTE FUNCTION orv_count_lines('60', 'or_headstocktaking');
CREATE TRIGGER TC_OR_DetailStockTaking_Delete AFTER DELETE ON OR_DetailStockTaking
REFERENCING OLD TABLE AS o
FOR EACH STATEMENT EXECUTE FUNCTION orv_count_lines('60', 'or_headstocktaking');
CREATE TRIGGER TC_OR_DetailStockTaking_Update AFTER UPDATE ON OR_DetailStockTaking
REFERENCING OLD TABLE AS o NEW TABLE AS n
FOR EACH STATEMENT EXECUTE FUNCTION orv_count_lines('60', 'or_headstocktaking');
CREATE TRIGGER TC_OR_HeadStockTaking_Insert AFTER INSERT ON OR_HeadStockTaking
REFERENCING NEW TABLE AS n
FOR EACH STATEMENT EXECUTE FUNCTION orv_count_heads('60', 'or_detailstocktaking');
CREATE TRIGGER TC_OR_HeadStockTaking_Delete AFTER DELETE ON OR_HeadStockTaking
REFERENCING OLD TABLE AS o
FOR EACH STATEMENT EXECUTE FUNCTION orv_count_heads('60', 'or_detailstocktaking');
CREATE TRIGGER TC_OR_HeadStockTaking_Update AFTER UPDATE ON OR_HeadStockTaking
REFERENCING OLD TABLE AS o NEW TABLE AS n
FOR EACH STATEMENT EXECUTE FUNCTION orv_count_heads('60', 'or_detailstocktaking');

-- Counted from the history once the triggers stand: from here on, they keep the counts.
INSERT INTO SM_DocumentCount (OrderType, DocumentCount) VALUES
(1, (SELECT COUNT(*) FROM OR_HeadCustomerQuote AS H WHERE EXISTS (SELECT 1 FROM OR_DetailCustomerQuote AS D WHERE D.OrderID = H.OrderID))),
(10, (SELECT COUNT(*) FROM OR_HeadCustomerOrder AS H WHERE EXISTS (SELECT 1 FROM OR_DetailCustomerOrder AS D WHERE D.OrderID = H.OrderID))),
(20, (SELECT COUNT(*) FROM OR_HeadInStock AS H WHERE EXISTS (SELECT 1 FROM OR_DetailInStock AS D WHERE D.OrderID = H.OrderID))),
(30, (SELECT COUNT(*) FROM OR_HeadOutOrder AS H WHERE EXISTS (SELECT 1 FROM OR_DetailOutOrder AS D WHERE D.OrderID = H.OrderID))),
(60, (SELECT COUNT(*) FROM OR_HeadStockTaking AS H WHERE EXISTS (SELECT 1 FROM OR_DetailStockTaking AS D WHERE D.OrderID = H.OrderID)));

