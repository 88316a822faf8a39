-- A kind's header written, removed or moved to another partner (arguments: the kind and its
-- partner column, '' for a kind whose headers all count under ''): it counts for the partner it
-- names, no longer for the one it named. One trigger call per header, planned once per session
-- and table; an update that keeps the partner does not call it. A goods receipt, delivery or
-- stock adjustment that the transaction wrote afresh counts at commit for the partner its
-- header then names (stock-documents.sql): its header written calls no trigger here, and
-- removed or given another partner changes nothing yet. These triggers run before the stock's
-- trigger of the same event (triggers of one event run in the order of their names), which
-- takes a removed or renumbered header out of those written afresh.
CREATE OR REPLACE FUNCTION orv_partner_count_head() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  kind smallint := TG_ARGV[0];
  col text := TG_ARGV[1];
  gone text;
  came text;
BEGIN
  IF TG_ARGV[0] IN ('20', '30', '60')
     AND (orv_stock_fresh(kind, OLD.OrderID) OR (TG_OP = 'UPDATE' AND orv_stock_fresh(kind, NEW.OrderID))) THEN
    RETURN NULL;
  END IF;
  -- The partner the header leaves and the one it joins.
  IF col = '' THEN
    gone := '';
    came := '';
  ELSIF col = 'supplierid' THEN
    gone := CASE WHEN TG_OP <> 'INSERT' THEN OLD.SupplierID END;
    came := CASE WHEN TG_OP <> 'DELETE' THEN NEW.SupplierID END;
  ELSE
    gone := CASE WHEN TG_OP <> 'INSERT' THEN OLD.CustomerID END;
    came := CASE WHEN TG_OP <> 'DELETE' THEN NEW.CustomerID END;
  END IF;
  IF TG_OP <> 'INSERT' AND gone IS NOT NULL THEN
    INSERT INTO SM_PartnerDocumentCountChange (OrderType, PartnerID, Delta) VALUES (kind, gone, -1);
  END IF;
  IF TG_OP <> 'DELETE' AND came IS NOT NULL THEN
    INSERT INTO SM_PartnerDocumentCountChange (OrderType, PartnerID, Delta) VALUES (kind, came, 1);
  END IF;
  RETURN NULL;
END
$$;

CREATE TRIGGER TP_OR_HeadCustomerQuote_Insert AFTER INSERT ON OR_HeadCustomerQuote
FOR EACH ROW EXECUTE FUNCTION orv_partner_count_head('1', 'customerid');
CREATE TRIGGER TP_OR_HeadCustomerQuote_Delete AFTER DELETE ON OR_HeadCustomerQuote
FOR EACH ROW EXECUTE FUNCTION orv_partner_count_head('1', 'customerid');
CREATE TRIGGER TP_OR_HeadCustomerQuote_Update AFTER UPDATE OF CustomerID ON OR_HeadCustomerQuote
FOR EACH ROW WHEN (NEW.CustomerID IS DISTINCT FROM OLD.CustomerID)
EXECUTE FUNCTION orv_partner_count_head('1', 'customerid');
CREATE TRIGGER TP_OR_HeadCustomerOrder_Insert AFTER INSERT ON OR_HeadCustomerOrder
FOR EACH ROW EXECUTE FUNCTION orv_partner_count_head('10', 'customerid');
CREATE TRIGGER TP_OR_HeadCustomerOrder_Delete AFTER DELETE ON OR_HeadCustomerOrder
FOR EACH ROW EXECUTE FUNCTION orv_partner_count_head('10', 'customerid');
CREATE TRIGGER TP_OR_HeadCustomerOrder_Update AFTER UPDATE OF CustomerID ON OR_HeadCustomerOrder
FOR EACH ROW WHEN (NEW.CustomerID IS DISTINCT FROM OLD.CustomerID)
EXECUTE FUNCTION orv_partner_count_head('10', 'customerid');
CREATE TRIGGER TP_OR_HeadInStock_Delete AFTER DELETE ON OR_HeadInStock
FOR EACH ROW EXECUTE FUNCTION orv_partner_count_head('20', 'supplierid');
CREATE TRIGGER TP_OR_HeadInStock_Update AFTER UPDATE OF SupplierID ON OR_HeadInStock
FOR EACH ROW WHEN (NEW.SupplierID IS DISTINCT FROM OLD.SupplierID)
EXECUTE FUNCTION orv_partner_count_head('20', 'supplierid');
CREATE TRIGGER TP_OR_HeadOutOrder_Delete AFTER DELETE ON OR_HeadOutOrder
FOR EACH ROW EXECUTE FUNCTION orv_partner_count_head('30', 'customerid');
CREATE TRIGGER TP_OR_HeadOutOrder_Update AFTER UPDATE OF CustomerID ON OR_HeadOutOrder
FOR EACH ROW WHEN (NEW.CustomerID IS DISTINCT FROM OLD.CustomerID)
EXECUTE FUNCTION orv_partner_count_head('30', 'customerid');
-- Every adjustment counts, whatever it names: no update moves one; a new one counts at commit.
CREATE TRIGGER TP_OR_HeadStockTaking_Delete AFTER DELETE ON OR_HeadStockTaking
FOR EACH ROW EXECUTE FUNCTION orv_partner_count_head('60', '');
