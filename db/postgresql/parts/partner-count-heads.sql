-- A kind's header written, removed or moved to another partner (arguments: the kind and its
-- partner column, '' for a kind whose headers all count under ''): it counts for the partner it
-- names, no longer for the one it named. One trigger call per header, planned once per session
-- and table; an update that keeps the partner does not call it.
CREATE OR REPLACE FUNCTION orv_partner_count_head() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  kind smallint := TG_ARGV[0];
  col text := TG_ARGV[1];
  partner text;
BEGIN
  IF TG_OP <> 'INSERT' THEN
    partner := CASE WHEN col = '' THEN '' ELSE to_jsonb(OLD) ->> col END;
    IF partner IS NOT NULL THEN
      INSERT INTO SM_PartnerDocumentCountChange (OrderType, PartnerID, Delta) VALUES (kind, partner, -1);
    END IF;
  END IF;
  IF TG_OP <> 'DELETE' THEN
    partner := CASE WHEN col = '' THEN '' ELSE to_jsonb(NEW) ->> col END;
    IF partner IS NOT NULL THEN
      INSERT INTO SM_PartnerDocumentCountChange (OrderType, PartnerID, Delta) VALUES (kind, partner, 1);
    END IF;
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
CREATE TRIGGER TP_OR_HeadInStock_Insert AFTER INSERT ON OR_HeadInStock
FOR EACH ROW EXECUTE FUNCTION orv_partner_count_head('20', 'supplierid');
CREATE TRIGGER TP_OR_HeadInStock_Delete AFTER DELETE ON OR_HeadInStock
FOR EACH ROW EXECUTE FUNCTION orv_partner_count_head('20', 'supplierid');
CREATE TRIGGER TP_OR_HeadInStock_Update AFTER UPDATE OF SupplierID ON OR_HeadInStock
FOR EACH ROW WHEN (NEW.SupplierID IS DISTINCT FROM OLD.SupplierID)
EXECUTE FUNCTION orv_partner_count_head('20', 'supplierid');
CREATE TRIGGER TP_OR_HeadOutOrder_Insert AFTER INSERT ON OR_HeadOutOrder
FOR EACH ROW EXECUTE FUNCTION orv_partner_count_head('30', 'customerid');
CREATE TRIGGER TP_OR_HeadOutOrder_Delete AFTER DELETE ON OR_HeadOutOrder
FOR EACH ROW EXECUTE FUNCTION orv_partner_count_head('30', 'customerid');
CREATE TRIGGER TP_OR_HeadOutOrder_Update AFTER UPDATE OF CustomerID ON OR_HeadOutOrder
FOR EACH ROW WHEN (NEW.CustomerID IS DISTINCT FROM OLD.CustomerID)
EXECUTE FUNCTION orv_partner_count_head('30', 'customerid');
-- Every adjustment counts, whatever it names: no update moves one.
CREATE TRIGGER TP_OR_HeadStockTaking_Insert AFTER INSERT ON OR_HeadStockTaking
FOR EACH ROW EXECUTE FUNCTION orv_partner_count_head('60', '');
CREATE TRIGGER TP_OR_HeadStockTaking_Delete AFTER DELETE ON OR_HeadStockTaking
FOR EACH ROW EXECUTE FUNCTION orv_partner_count_head('60', '');
