-- What a transaction queued while it wrote (the stock changes, the document counts and the
-- headers per partner) is added when it commits, by deferred triggers: the first queued row
-- to fire adds everything the transaction queued, the later ones find their rows gone.
-- The three are added in one fixed order, whatever order the statements queued them in:
-- the stock first, then the document counts, then the headers per partner, each in its key
-- order. Two commits thus take the rows of the three tables in the same order and never
-- deadlock, and a commit that waits for every product's stock being written again
-- (orv_stock_settle) holds no count meanwhile.
CREATE OR REPLACE FUNCTION orv_fold_changes() RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  touched VARCHAR[];
  queued record;
BEGIN
  -- The stock: the products' rows of SM_ProductStock first, in product order (a commit that
  -- changes a product waits here for another one changing it, then sees its balances); then
  -- all change rows into the balances, in product and unit order; then the products' rows.
  SELECT array_agg(DISTINCT ProductID ORDER BY ProductID) INTO touched FROM SM_StockChange;
  IF touched IS NOT NULL THEN
    PERFORM 1 FROM SM_ProductStock WHERE ProductID = ANY (touched) ORDER BY ProductID FOR UPDATE;
    WITH Gone AS (
      DELETE FROM SM_StockChange RETURNING ProductID, MeasurementUnitID, InQty, OutQty, STQty
    )
    INSERT INTO SM_StockBalance AS B (ProductID, MeasurementUnitID, InQty, OutQty, STQty)
    SELECT ProductID, MeasurementUnitID, SUM(InQty), SUM(OutQty), SUM(STQty)
    FROM Gone
    GROUP BY ProductID, MeasurementUnitID
    ORDER BY ProductID, MeasurementUnitID
    ON CONFLICT (ProductID, MeasurementUnitID) DO UPDATE
    SET InQty = B.InQty + EXCLUDED.InQty, OutQty = B.OutQty + EXCLUDED.OutQty, STQty = B.STQty + EXCLUDED.STQty;
    PERFORM orv_stock_settle(touched);
  END IF;

  -- The document counts, kinds in order.
  WITH Gone AS (
    DELETE FROM SM_DocumentCountChange RETURNING OrderType, Delta
  ), Summed AS (
    SELECT OrderType, SUM(Delta) AS Delta FROM Gone GROUP BY OrderType
  )
  UPDATE SM_DocumentCount AS C SET DocumentCount = C.DocumentCount + S.Delta
  FROM (SELECT OrderType, Delta FROM Summed ORDER BY OrderType) AS S
  WHERE C.OrderType = S.OrderType AND S.Delta <> 0;

  -- The headers per partner, locked one at a time in order.
  FOR queued IN
    WITH Gone AS (
      DELETE FROM SM_PartnerDocumentCountChange RETURNING OrderType, PartnerID, Delta
    )
    SELECT OrderType, PartnerID, SUM(Delta) AS Delta FROM Gone
    GROUP BY OrderType, PartnerID HAVING SUM(Delta) <> 0 ORDER BY OrderType, PartnerID
  LOOP
    INSERT INTO SM_PartnerDocumentCount (OrderType, PartnerID, DocumentCount)
    VALUES (queued.OrderType, queued.PartnerID, queued.Delta)
    ON CONFLICT (OrderType, PartnerID)
    DO UPDATE SET DocumentCount = SM_PartnerDocumentCount.DocumentCount + EXCLUDED.DocumentCount;
  END LOOP;
END
$$;

-- The deferred triggers of the three queues: only while the row that fired is still queued
-- (the first to fire took them all).
CREATE OR REPLACE FUNCTION orv_fold_queued() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  CASE TG_TABLE_NAME
    WHEN 'sm_stockchange' THEN
      PERFORM 1 FROM SM_StockChange WHERE ChangeID = NEW.ChangeID;
    WHEN 'sm_documentcountchange' THEN
      PERFORM 1 FROM SM_DocumentCountChange WHERE ChangeID = NEW.ChangeID;
    WHEN 'sm_partnerdocumentcountchange' THEN
      PERFORM 1 FROM SM_PartnerDocumentCountChange WHERE ChangeID = NEW.ChangeID;
  END CASE;
  IF FOUND THEN
    PERFORM orv_fold_changes();
  END IF;
  RETURN NULL;
END
$$;

CREATE CONSTRAINT TRIGGER TR_SM_StockChange_Fold AFTER INSERT ON SM_StockChange
DEFERRABLE INITIALLY DEFERRED
FOR EACH ROW EXECUTE FUNCTION orv_fold_queued();

CREATE CONSTRAINT TRIGGER TR_SM_DocumentCountChange_Fold AFTER INSERT ON SM_DocumentCountChange
DEFERRABLE INITIALLY DEFERRED
FOR EACH ROW EXECUTE FUNCTION orv_fold_queued();

CREATE CONSTRAINT TRIGGER TR_SM_PartnerDocumentCountChange_Fold AFTER INSERT ON SM_PartnerDocumentCountChange
DEFERRABLE INITIALLY DEFERRED
FOR EACH ROW EXECUTE FUNCTION orv_fold_queued();
