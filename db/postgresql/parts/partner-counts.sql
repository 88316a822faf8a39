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
-- The view the pickers read stands in count-queues.sql.

-- include: partner-count-heads.sql
