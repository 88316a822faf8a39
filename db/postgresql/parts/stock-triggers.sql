-- Each keeps SM_StockBalance equal to what the lines of documents in force hold.

-- They queue the changes in SM_StockChange; the transaction adds them at commit
-- (commit-folds.sql). A document whose header the transaction wrote afresh queues nothing
-- for its lines: the commit adds them as they then stand (stock-documents.sql). Its lines'
-- triggers are not even called while it is the last header the transaction wrote, and are
-- told so by SM_StockDocument otherwise.

-- A line of goods receipts written, changed or removed: its old and new contributions.
CREATE FUNCTION orv_stock_line_instock() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  a smallint;
BEGIN
  IF TG_OP = 'UPDATE' AND NEW.OrderID = OLD.OrderID AND NEW.ProductID IS NOT DISTINCT FROM OLD.ProductID
     AND NEW.MeasurementUnitID IS NOT DISTINCT FROM OLD.MeasurementUnitID AND NEW.Qty IS NOT DISTINCT FROM OLD.Qty THEN
    RETURN NULL;
  END IF;
  IF TG_OP <> 'INSERT' AND OLD.ProductID IS NOT NULL AND NOT orv_stock_fresh(20::smallint, OLD.OrderID) THEN
    SELECT Active INTO a FROM OR_HeadInStock WHERE OrderID = OLD.OrderID FOR SHARE;
    IF a = 1 THEN
      INSERT INTO SM_StockChange (ProductID, MeasurementUnitID, InQty)
      VALUES (OLD.ProductID, COALESCE(OLD.MeasurementUnitID, 0), -COALESCE(OLD.Qty, 0));
    END IF;
  END IF;
  IF TG_OP <> 'DELETE' AND NEW.ProductID IS NOT NULL AND NOT orv_stock_fresh(20::smallint, NEW.OrderID) THEN
    a := NULL;
    SELECT Active INTO a FROM OR_HeadInStock WHERE OrderID = NEW.OrderID FOR SHARE;
    IF a = 1 THEN
      INSERT INTO SM_StockChange (ProductID, MeasurementUnitID, InQty)
      VALUES (NEW.ProductID, COALESCE(NEW.MeasurementUnitID, 0), COALESCE(NEW.Qty, 0));
    END IF;
  END IF;
  RETURN NULL;
END
$$;

CREATE TRIGGER TR_OR_DetailInStock_Stock AFTER INSERT ON OR_DetailInStock
FOR EACH ROW WHEN (current_setting('orvella.stock_document', true) IS DISTINCT FROM '20/' || NEW.OrderID)
EXECUTE FUNCTION orv_stock_line_instock();
CREATE TRIGGER TR_OR_DetailInStock_StockUpdate AFTER UPDATE ON OR_DetailInStock
FOR EACH ROW WHEN (current_setting('orvella.stock_document', true) IS DISTINCT FROM '20/' || OLD.OrderID
                   OR current_setting('orvella.stock_document', true) IS DISTINCT FROM '20/' || NEW.OrderID)
EXECUTE FUNCTION orv_stock_line_instock();
CREATE TRIGGER TR_OR_DetailInStock_StockDelete AFTER DELETE ON OR_DetailInStock
FOR EACH ROW WHEN (current_setting('orvella.stock_document', true) IS DISTINCT FROM '20/' || OLD.OrderID)
EXECUTE FUNCTION orv_stock_line_instock();

-- A document of goods receipts stored, nullified, restored, renumbered or removed: its lines.
CREATE FUNCTION orv_stock_head_instock() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP = 'UPDATE' AND NEW.OrderID = OLD.OrderID AND NEW.Active IS NOT DISTINCT FROM OLD.Active THEN
    RETURN NULL;
  END IF;
  IF orv_stock_fresh_head(20::smallint, TG_OP, CASE WHEN TG_OP <> 'INSERT' THEN OLD.OrderID END,
                          CASE WHEN TG_OP <> 'DELETE' THEN NEW.OrderID END) THEN
    RETURN NULL;
  END IF;
  IF OLD.Active = 1 THEN
    INSERT INTO SM_StockChange (ProductID, MeasurementUnitID, InQty)
    SELECT ProductID, COALESCE(MeasurementUnitID, 0), -SUM(COALESCE(Qty, 0))
    FROM OR_DetailInStock WHERE OrderID = OLD.OrderID AND ProductID IS NOT NULL
    GROUP BY ProductID, COALESCE(MeasurementUnitID, 0);
  END IF;
  IF TG_OP <> 'DELETE' AND NEW.Active = 1 THEN
    INSERT INTO SM_StockChange (ProductID, MeasurementUnitID, InQty)
    SELECT ProductID, COALESCE(MeasurementUnitID, 0), SUM(COALESCE(Qty, 0))
    FROM OR_DetailInStock WHERE OrderID = NEW.OrderID AND ProductID IS NOT NULL
    GROUP BY ProductID, COALESCE(MeasurementUnitID, 0);
  END IF;
  RETURN NULL;
END
$$;

CREATE TRIGGER TR_OR_HeadInStock_Stock AFTER INSERT OR UPDATE OR DELETE ON OR_HeadInStock
FOR EACH ROW EXECUTE FUNCTION orv_stock_head_instock();

-- A line of delivery orders written, changed or removed: its old and new contributions.
CREATE FUNCTION orv_stock_line_outorder() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  a smallint;
BEGIN
  IF TG_OP = 'UPDATE' AND NEW.OrderID = OLD.OrderID AND NEW.ProductID IS NOT DISTINCT FROM OLD.ProductID
     AND NEW.MeasurementUnitID IS NOT DISTINCT FROM OLD.MeasurementUnitID AND NEW.Qty IS NOT DISTINCT FROM OLD.Qty THEN
    RETURN NULL;
  END IF;
  IF TG_OP <> 'INSERT' AND OLD.ProductID IS NOT NULL AND NOT orv_stock_fresh(30::smallint, OLD.OrderID) THEN
    SELECT Active INTO a FROM OR_HeadOutOrder WHERE OrderID = OLD.OrderID FOR SHARE;
    IF a = 1 THEN
      INSERT INTO SM_StockChange (ProductID, MeasurementUnitID, OutQty)
      VALUES (OLD.ProductID, COALESCE(OLD.MeasurementUnitID, 0), -COALESCE(OLD.Qty, 0));
    END IF;
  END IF;
  IF TG_OP <> 'DELETE' AND NEW.ProductID IS NOT NULL AND NOT orv_stock_fresh(30::smallint, NEW.OrderID) THEN
    a := NULL;
    SELECT Active INTO a FROM OR_HeadOutOrder WHERE OrderID = NEW.OrderID FOR SHARE;
    IF a = 1 THEN
      INSERT INTO SM_StockChange (ProductID, MeasurementUnitID, OutQty)
      VALUES (NEW.ProductID, COALESCE(NEW.MeasurementUnitID, 0), COALESCE(NEW.Qty, 0));
    END IF;
  END IF;
  RETURN NULL;
END
$$;

CREATE TRIGGER TR_OR_DetailOutOrder_Stock AFTER INSERT ON OR_DetailOutOrder
FOR EACH ROW WHEN (current_setting('orvella.stock_document', true) IS DISTINCT FROM '30/' || NEW.OrderID)
EXECUTE FUNCTION orv_stock_line_outorder();
CREATE TRIGGER TR_OR_DetailOutOrder_StockUpdate AFTER UPDATE ON OR_DetailOutOrder
FOR EACH ROW WHEN (current_setting('orvella.stock_document', true) IS DISTINCT FROM '30/' || OLD.OrderID
                   OR current_setting('orvella.stock_document', true) IS DISTINCT FROM '30/' || NEW.OrderID)
EXECUTE FUNCTION orv_stock_line_outorder();
CREATE TRIGGER TR_OR_DetailOutOrder_StockDelete AFTER DELETE ON OR_DetailOutOrder
FOR EACH ROW WHEN (current_setting('orvella.stock_document', true) IS DISTINCT FROM '30/' || OLD.OrderID)
EXECUTE FUNCTION orv_stock_line_outorder();

-- A document of delivery orders stored, nullified, restored, renumbered or removed: its lines.
CREATE FUNCTION orv_stock_head_outorder() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP = 'UPDATE' AND NEW.OrderID = OLD.OrderID AND NEW.Active IS NOT DISTINCT FROM OLD.Active THEN
    RETURN NULL;
  END IF;
  IF orv_stock_fresh_head(30::smallint, TG_OP, CASE WHEN TG_OP <> 'INSERT' THEN OLD.OrderID END,
                          CASE WHEN TG_OP <> 'DELETE' THEN NEW.OrderID END) THEN
    RETURN NULL;
  END IF;
  IF OLD.Active = 1 THEN
    INSERT INTO SM_StockChange (ProductID, MeasurementUnitID, OutQty)
    SELECT ProductID, COALESCE(MeasurementUnitID, 0), -SUM(COALESCE(Qty, 0))
    FROM OR_DetailOutOrder WHERE OrderID = OLD.OrderID AND ProductID IS NOT NULL
    GROUP BY ProductID, COALESCE(MeasurementUnitID, 0);
  END IF;
  IF TG_OP <> 'DELETE' AND NEW.Active = 1 THEN
    INSERT INTO SM_StockChange (ProductID, MeasurementUnitID, OutQty)
    SELECT ProductID, COALESCE(MeasurementUnitID, 0), SUM(COALESCE(Qty, 0))
    FROM OR_DetailOutOrder WHERE OrderID = NEW.OrderID AND ProductID IS NOT NULL
    GROUP BY ProductID, COALESCE(MeasurementUnitID, 0);
  END IF;
  RETURN NULL;
END
$$;

CREATE TRIGGER TR_OR_HeadOutOrder_Stock AFTER INSERT OR UPDATE OR DELETE ON OR_HeadOutOrder
FOR EACH ROW EXECUTE FUNCTION orv_stock_head_outorder();

-- A line of stock adjustments written, changed or removed: its old and new contributions.
CREATE FUNCTION orv_stock_line_stocktaking() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  a smallint;
BEGIN
  IF TG_OP = 'UPDATE' AND NEW.OrderID = OLD.OrderID AND NEW.ProductID IS NOT DISTINCT FROM OLD.ProductID
     AND NEW.MeasurementUnitID IS NOT DISTINCT FROM OLD.MeasurementUnitID AND NEW.STQty IS NOT DISTINCT FROM OLD.STQty
     AND NEW.ItemActive IS NOT DISTINCT FROM OLD.ItemActive THEN
    RETURN NULL;
  END IF;
  IF TG_OP <> 'INSERT' AND OLD.ProductID IS NOT NULL AND OLD.ItemActive = 1 AND NOT orv_stock_fresh(60::smallint, OLD.OrderID) THEN
    SELECT Active INTO a FROM OR_HeadStockTaking WHERE OrderID = OLD.OrderID FOR SHARE;
    IF a = 1 THEN
      INSERT INTO SM_StockChange (ProductID, MeasurementUnitID, STQty)
      VALUES (OLD.ProductID, COALESCE(OLD.MeasurementUnitID, 0), -COALESCE(OLD.STQty, 0));
    END IF;
  END IF;
  IF TG_OP <> 'DELETE' AND NEW.ProductID IS NOT NULL AND NEW.ItemActive = 1 AND NOT orv_stock_fresh(60::smallint, NEW.OrderID) THEN
    a := NULL;
    SELECT Active INTO a FROM OR_HeadStockTaking WHERE OrderID = NEW.OrderID FOR SHARE;
    IF a = 1 THEN
      INSERT INTO SM_StockChange (ProductID, MeasurementUnitID, STQty)
      VALUES (NEW.ProductID, COALESCE(NEW.MeasurementUnitID, 0), COALESCE(NEW.STQty, 0));
    END IF;
  END IF;
  RETURN NULL;
END
$$;

CREATE TRIGGER TR_OR_DetailStockTaking_Stock AFTER INSERT ON OR_DetailStockTaking
FOR EACH ROW WHEN (current_setting('orvella.stock_document', true) IS DISTINCT FROM '60/' || NEW.OrderID)
EXECUTE FUNCTION orv_stock_line_stocktaking();
CREATE TRIGGER TR_OR_DetailStockTaking_StockUpdate AFTER UPDATE ON OR_DetailStockTaking
FOR EACH ROW WHEN (current_setting('orvella.stock_document', true) IS DISTINCT FROM '60/' || OLD.OrderID
                   OR current_setting('orvella.stock_document', true) IS DISTINCT FROM '60/' || NEW.OrderID)
EXECUTE FUNCTION orv_stock_line_stocktaking();
CREATE TRIGGER TR_OR_DetailStockTaking_StockDelete AFTER DELETE ON OR_DetailStockTaking
FOR EACH ROW WHEN (current_setting('orvella.stock_document', true) IS DISTINCT FROM '60/' || OLD.OrderID)
EXECUTE FUNCTION orv_stock_line_stocktaking();

-- A document of stock adjustments stored, nullified, restored, renumbered or removed: its lines.
CREATE FUNCTION orv_stock_head_stocktaking() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP = 'UPDATE' AND NEW.OrderID = OLD.OrderID AND NEW.Active IS NOT DISTINCT FROM OLD.Active THEN
    RETURN NULL;
  END IF;
  IF orv_stock_fresh_head(60::smallint, TG_OP, CASE WHEN TG_OP <> 'INSERT' THEN OLD.OrderID END,
                          CASE WHEN TG_OP <> 'DELETE' THEN NEW.OrderID END) THEN
    RETURN NULL;
  END IF;
  IF OLD.Active = 1 THEN
    INSERT INTO SM_StockChange (ProductID, MeasurementUnitID, STQty)
    SELECT ProductID, COALESCE(MeasurementUnitID, 0), -SUM(COALESCE(STQty, 0))
    FROM OR_DetailStockTaking WHERE OrderID = OLD.OrderID AND ProductID IS NOT NULL AND ItemActive = 1
    GROUP BY ProductID, COALESCE(MeasurementUnitID, 0);
  END IF;
  IF TG_OP <> 'DELETE' AND NEW.Active = 1 THEN
    INSERT INTO SM_StockChange (ProductID, MeasurementUnitID, STQty)
    SELECT ProductID, COALESCE(MeasurementUnitID, 0), SUM(COALESCE(STQty, 0))
    FROM OR_DetailStockTaking WHERE OrderID = NEW.OrderID AND ProductID IS NOT NULL AND ItemActive = 1
    GROUP BY ProductID, COALESCE(MeasurementUnitID, 0);
  END IF;
  RETURN NULL;
END
$$;

CREATE TRIGGER TR_OR_HeadStockTaking_Stock AFTER INSERT OR UPDATE OR DELETE ON OR_HeadStockTaking
FOR EACH ROW EXECUTE FUNCTION orv_stock_head_stocktaking();
