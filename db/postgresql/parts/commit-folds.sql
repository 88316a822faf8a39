-- What a transaction queued while it wrote (the stock changes, the documents it wrote afresh,
-- the document counts and the headers per partner) is added when it commits, by a deferred
-- trigger, armed by the first row queued, whose one firing adds everything queued.
-- They are added in one fixed order, whatever order the statements queued them in:
-- the stock first, then the document counts, then the headers per partner, each in its key
-- order. Two commits thus take the rows of the three tables in the same order and never
-- deadlock, and a commit that waits for every product's stock being written again
-- (orv_stock_settle) holds no count meanwhile. Its statements are planned once per session.
CREATE OR REPLACE FUNCTION orv_fold_queued() RETURNS trigger
LANGUAGE plpgsql SET plan_cache_mode = force_generic_plan SET jit = off AS $$
DECLARE
  lined boolean := current_setting('orvella.stock_queued', true) = '1';
  fresh boolean := current_setting('orvella.stock_documents', true) = '1';
  counts boolean := current_setting('orvella.counts_queued', true) = '1';
  partners boolean := current_setting('orvella.partners_queued', true) = '1';
  p VARCHAR[];
  u INTEGER[];
  qi NUMERIC[];
  qo NUMERIC[];
  qs NUMERIC[];
  su INTEGER[];
  count_change integer;
  head_partner varchar;
  touched integer;
  held integer;
  fk SMALLINT[];
  fd VARCHAR[];
  fc SMALLINT[];
  ignored text;
BEGIN
  ignored := set_config('orvella.fold_armed', '', true);
  -- The stock: the rows the lines queued and the lines of the documents written afresh, as
  -- they now stand, summed per product and unit (each source read only when the transaction
  -- put something there); and the products' rows of SM_ProductStock locked in product order:
  -- a commit that changes a product waits here for another one changing it, then reads what
  -- that one wrote, its stock unit included, which stays so while the row is held. The
  -- documents written afresh are kept for their counts below.
  IF lined OR fresh THEN
    WITH Fresh AS (
      DELETE FROM SM_StockDocument WHERE fresh RETURNING OrderType, OrderID, Counted
    ), Lined AS (
      DELETE FROM SM_StockChange WHERE lined RETURNING ProductID, MeasurementUnitID, InQty, OutQty, STQty
    ), Changes AS (
      SELECT L.ProductID, L.MeasurementUnitID, L.InQty, L.OutQty, L.STQty
      FROM Fresh AS N CROSS JOIN LATERAL orv_stock_document_lines(N.OrderType, N.OrderID) AS L
      UNION ALL
      SELECT ProductID, MeasurementUnitID, InQty, OutQty, STQty FROM Lined
    ), Summed AS (
      SELECT ProductID, MeasurementUnitID, SUM(InQty) AS InQty, SUM(OutQty) AS OutQty, SUM(STQty) AS STQty
      FROM Changes GROUP BY ProductID, MeasurementUnitID
    ), Held AS (
      SELECT ProductID, StockUnitID FROM SM_ProductStock WHERE ProductID = ANY (ARRAY(SELECT ProductID FROM Summed))
      ORDER BY ProductID FOR UPDATE
    )
    SELECT array_agg(ProductID), array_agg(MeasurementUnitID), array_agg(InQty), array_agg(OutQty),
           array_agg(STQty), array_agg(StockUnitID),
           (SELECT COUNT(*) FROM (SELECT ProductID FROM Summed GROUP BY ProductID) AS D),
           (SELECT COUNT(*) FROM Held),
           (SELECT array_agg(OrderType) FROM Fresh), (SELECT array_agg(OrderID) FROM Fresh),
           (SELECT array_agg(Counted) FROM Fresh)
    INTO p, u, qi, qo, qs, su, touched, held, fk, fd, fc
    FROM (SELECT S.*, H.StockUnitID FROM Summed AS S LEFT JOIN Held AS H ON H.ProductID = S.ProductID
          ORDER BY S.ProductID, S.MeasurementUnitID) AS O;
    ignored := set_config('orvella.stock_queued', '', true);
    ignored := set_config('orvella.stock_documents', '', true);
    ignored := set_config('orvella.stock_document', '', true);
    -- A document named here is no longer one written afresh: its next line is judged again.
    ignored := set_config('orvella.lined_document', '', true);
  END IF;
  IF touched > 0 THEN
    -- The balances, in product and unit order, and the products' rows by what was added to
    -- them converted into their stock units, with the stock's text written anew.
    WITH Kept AS (
      INSERT INTO SM_StockBalance AS B (ProductID, MeasurementUnitID, InQty, OutQty, STQty)
      SELECT * FROM unnest(p, u, qi, qo, qs)
      ON CONFLICT (ProductID, MeasurementUnitID) DO UPDATE
      SET InQty = B.InQty + EXCLUDED.InQty, OutQty = B.OutQty + EXCLUDED.OutQty, STQty = B.STQty + EXCLUDED.STQty
    ), Added AS (
      SELECT C.ProductID,
             SUM(C.InQty * COALESCE(T.TransformFactor, 1)) AS InQty,
             SUM(C.OutQty * COALESCE(T.TransformFactor, 1)) AS OutQty,
             SUM(C.STQty * COALESCE(T.TransformFactor, 1)) AS STQty
      FROM unnest(p, u, qi, qo, qs, su) AS C(ProductID, MeasurementUnitID, InQty, OutQty, STQty, StockUnitID)
      LEFT JOIN SC_MeasurementUnitTransform AS T
        ON T.FromUnitID = C.MeasurementUnitID AND T.ToUnitID = C.StockUnitID
      GROUP BY C.ProductID
    )
    UPDATE SM_ProductStock AS S
    SET InQty = S.InQty + D.InQty, OutQty = S.OutQty + D.OutQty, STQty = S.STQty + D.STQty,
        StockQtyText = orv_qty_text(S.InQty + D.InQty - (S.OutQty + D.OutQty) + (S.STQty + D.STQty),
                                    S.StockUnitID, Q.sep, Q.decimals)
    FROM Added AS D CROSS JOIN orv_qty_settings() AS Q
    WHERE S.ProductID = D.ProductID;
    -- A product without its row (never the case unless written by hand): the rows of the
    -- products changed written afresh from their balances.
    IF touched > held THEN
      PERFORM orv_stock_settle(ARRAY(SELECT DISTINCT unnest(p) ORDER BY 1));
    END IF;
  END IF;

  -- The document counts, kinds in order: the changes queued, and each document written afresh
  -- by whether it now has lines, less what the triggers had counted for it. A new document's
  -- save (one document written afresh, nothing queued) changes one row by a plain statement.
  IF NOT counts AND cardinality(fk) = 1 THEN
    count_change := orv_count_has_line(fk[1], fd[1], NULL)::integer - fc[1];
    IF count_change <> 0 THEN
      UPDATE SM_DocumentCount SET DocumentCount = DocumentCount + count_change WHERE OrderType = fk[1];
    END IF;
  ELSIF counts OR fk IS NOT NULL THEN
    WITH Gone AS (
      DELETE FROM SM_DocumentCountChange WHERE counts RETURNING OrderType, Delta
    ), Changes AS (
      SELECT OrderType, Delta FROM Gone
      UNION ALL
      SELECT F.OrderType, orv_count_has_line(F.OrderType, F.OrderID, NULL)::integer - F.Counted
      FROM unnest(fk, fd, fc) AS F(OrderType, OrderID, Counted)
    ), Summed AS (
      SELECT OrderType, SUM(Delta) AS Delta FROM Changes GROUP BY OrderType
    )
    UPDATE SM_DocumentCount AS C SET DocumentCount = C.DocumentCount + S.Delta
    FROM (SELECT OrderType, Delta FROM Summed ORDER BY OrderType) AS S
    WHERE C.OrderType = S.OrderType AND S.Delta <> 0;
    ignored := set_config('orvella.counts_queued', '', true);
  END IF;

  -- The headers per partner, locked one at a time in order: the changes queued, and the header
  -- of each document written afresh for the partner it now names (a new document's save alone:
  -- one row by a plain statement).
  IF NOT partners AND cardinality(fk) = 1 THEN
    head_partner := orv_head_partner(fk[1], fd[1]);
    IF head_partner IS NOT NULL THEN
      INSERT INTO SM_PartnerDocumentCount AS C (OrderType, PartnerID, DocumentCount) VALUES (fk[1], head_partner, 1)
      ON CONFLICT (OrderType, PartnerID) DO UPDATE SET DocumentCount = C.DocumentCount + 1;
    END IF;
  ELSIF partners OR fk IS NOT NULL THEN
    WITH Gone AS (
      DELETE FROM SM_PartnerDocumentCountChange WHERE partners RETURNING OrderType, PartnerID, Delta
    ), Changes AS (
      SELECT OrderType, PartnerID, Delta FROM Gone
      UNION ALL
      SELECT F.OrderType, orv_head_partner(F.OrderType, F.OrderID), 1 FROM unnest(fk, fd) AS F(OrderType, OrderID)
    )
    INSERT INTO SM_PartnerDocumentCount AS C (OrderType, PartnerID, DocumentCount)
    SELECT OrderType, PartnerID, SUM(Delta) FROM Changes WHERE PartnerID IS NOT NULL
    GROUP BY OrderType, PartnerID HAVING SUM(Delta) <> 0 ORDER BY OrderType, PartnerID
    ON CONFLICT (OrderType, PartnerID) DO UPDATE SET DocumentCount = C.DocumentCount + EXCLUDED.DocumentCount;
    ignored := set_config('orvella.partners_queued', '', true);
  END IF;
  RETURN NULL;
END
$$;

-- The deferred trigger of the queues fires once per transaction: only the first row queued
-- (in any of them) arms it, and its firing adds everything queued. The transaction's setting
-- orvella.fold_armed says it is armed; it goes with the transaction, a savepoint rolled back
-- takes it back together with the armed firing, and the firing clears it, so that rows queued
-- after an earlier firing (constraints made immediate) arm it again. SM_StockDocument's
-- trigger stands in stock-documents.sql. The function is PL/pgSQL, which the server never takes
-- into the condition: as a SQL function it parsed its text again for every statement that
-- queued a row.
CREATE OR REPLACE FUNCTION orv_fold_arm() RETURNS boolean
LANGUAGE plpgsql VOLATILE AS $$
BEGIN
  RETURN set_config('orvella.fold_armed', '1', true) = '1';
END
$$;

CREATE CONSTRAINT TRIGGER TR_SM_StockChange_Fold AFTER INSERT ON SM_StockChange
DEFERRABLE INITIALLY DEFERRED
FOR EACH ROW WHEN (current_setting('orvella.fold_armed', true) IS DISTINCT FROM '1' AND orv_fold_arm())
EXECUTE FUNCTION orv_fold_queued();

CREATE CONSTRAINT TRIGGER TR_SM_DocumentCountChange_Fold AFTER INSERT ON SM_DocumentCountChange
DEFERRABLE INITIALLY DEFERRED
FOR EACH ROW WHEN (current_setting('orvella.fold_armed', true) IS DISTINCT FROM '1' AND orv_fold_arm())
EXECUTE FUNCTION orv_fold_queued();

CREATE CONSTRAINT TRIGGER TR_SM_PartnerDocumentCountChange_Fold AFTER INSERT ON SM_PartnerDocumentCountChange
DEFERRABLE INITIALLY DEFERRED
FOR EACH ROW WHEN (current_setting('orvella.fold_armed', true) IS DISTINCT FROM '1' AND orv_fold_arm())
EXECUTE FUNCTION orv_fold_queued();
