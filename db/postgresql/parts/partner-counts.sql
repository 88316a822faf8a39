-- The number of headers of each kind per partner (customer or supplier code; the stock
-- adjustments, which name none, under ''), nullified or not, with or without lines, kept by
-- the triggers below: the Find picker's count joins these few rows with the partners instead
-- of counting the history. A header without a partner code counts nowhere. A statement's
-- triggers only queue their change; the transaction adds its changes to the counts when it
-- commits, so two saves for one partner never wait on each other for its count.
CREATE TABLE SM_PartnerDocumentCount (
  OrderType     SMALLINT NOT NULL,
  PartnerID     VARCHAR(12) NOT NULL,
  DocumentCount INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (OrderType, PartnerID)
);
CREATE TABLE SM_PartnerDocumentCountChange (
  ChangeID  BIGSERIAL PRIMARY KEY,
  OrderType SMALLINT NOT NULL,
  PartnerID VARCHAR(12) NOT NULL,
  Delta     INTEGER NOT NULL
);
CREATE INDEX IX_SM_PartnerDocumentCountChange_OrderType ON SM_PartnerDocumentCountChange (OrderType);
-- The counts as the pickers read them: a transaction sees its own queued changes.
CREATE VIEW VSM_PartnerDocumentCount AS
SELECT OrderType, PartnerID, SUM(DocumentCount) AS DocumentCount
FROM (SELECT OrderType, PartnerID, DocumentCount FROM SM_PartnerDocumentCount
      UNION ALL
      SELECT OrderType, PartnerID, Delta FROM SM_PartnerDocumentCountChange) AS K
GROUP BY OrderType, PartnerID;

-- include: partner-count-heads.sql

CREATE TRIGGER TP_OR_HeadCustomerQuote_Insert AFTER INSERT ON OR_HeadCustomerQuote
REFERENCING NEW TABLE AS n
FOR EACH STATEMENT EXECUTE FUNCTION orv_partner_count_heads('1', 'customerid');
CREATE TRIGGER TP_OR_HeadCustomerQuote_Delete AFTER DELETE ON OR_HeadCustomerQuote
REFERENCING OLD TABLE AS o
FOR EACH STATEMENT EXECUTE FUNCTION orv_partner_count_heads('1', 'customerid');
CREATE TRIGGER TP_OR_HeadCustomerQuote_Update AFTER UPDATE ON OR_HeadCustomerQuote
REFERENCING OLD TABLE AS o NEW TABLE AS n
FOR EACH STATEMENT EXECUTE FUNCTION orv_partner_count_heads('1', 'customerid');
CREATE TRIGGER TP_OR_HeadCustomerOrder_Insert AFTER INSERT ON OR_HeadCustomerOrder
REFERENCING NEW TABLE AS n
FOR EACH STATEMENT EXECUTE FUNCTION orv_partner_count_heads('10', 'customerid');
CREATE TRIGGER TP_OR_HeadCustomerOrder_Delete AFTER DELETE ON OR_HeadCustomerOrder
REFERENCING OLD TABLE AS o
FOR EACH STATEMENT EXECUTE FUNCTION orv_partner_count_heads('10', 'customerid');
CREATE TRIGGER TP_OR_HeadCustomerOrder_Update AFTER UPDATE ON OR_HeadCustomerOrder
REFERENCING OLD TABLE AS o NEW TABLE AS n
FOR EACH STATEMENT EXECUTE FUNCTION orv_partner_count_heads('10', 'customerid');
CREATE TRIGGER TP_OR_HeadInStock_Insert AFTER INSERT ON OR_HeadInStock
REFERENCING NEW TABLE AS n
FOR EACH STATEMENT EXECUTE FUNCTION orv_partner_count_heads('20', 'supplierid');
CREATE TRIGGER TP_OR_HeadInStock_Delete AFTER DELETE ON OR_HeadInStock
REFERENCING OLD TABLE AS o
FOR EACH STATEMENT EXECUTE FUNCTION orv_partner_count_heads('20', 'supplierid');
CREATE TRIGGER TP_OR_HeadInStock_Update AFTER UPDATE ON OR_HeadInStock
REFERENCING OLD TABLE AS o NEW TABLE AS n
FOR EACH STATEMENT EXECUTE FUNCTION orv_partner_count_heads('20', 'supplierid');
CREATE TRIGGER TP_OR_HeadOutOrder_Insert AFTER INSERT ON OR_HeadOutOrder
REFERENCING NEW TABLE AS n
FOR EACH STATEMENT EXECUTE FUNCTION orv_partner_count_heads('30', 'customerid');
CREATE TRIGGER TP_OR_HeadOutOrder_Delete AFTER DELETE ON OR_HeadOutOrder
REFERENCING OLD TABLE AS o
FOR EACH STATEMENT EXECUTE FUNCTION orv_partner_count_heads('30', 'customerid');
CREATE TRIGGER TP_OR_HeadOutOrder_Update AFTER UPDATE ON OR_HeadOutOrder
REFERENCING OLD TABLE AS o NEW TABLE AS n
FOR EACH STATEMENT EXECUTE FUNCTION orv_partner_count_heads('30', 'customerid');
-- Every adjustment counts, whatever it names: no update moves one.
CREATE TRIGGER TP_OR_HeadStockTaking_Insert AFTER INSERT ON OR_HeadStockTaking
REFERENCING NEW TABLE AS n
FOR EACH STATEMENT EXECUTE FUNCTION orv_partner_count_heads('60', '');
CREATE TRIGGER TP_OR_HeadStockTaking_Delete AFTER DELETE ON OR_HeadStockTaking
REFERENCING OLD TABLE AS o
FOR EACH STATEMENT EXECUTE FUNCTION orv_partner_count_heads('60', '');
