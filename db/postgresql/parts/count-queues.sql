-- What a transaction queued for the document counts and the headers per partner, as its own
-- statements read them, and as the commit finds it (commit-folds.sql).

-- The transaction's settings orvella.counts_queued and orvella.partners_queued are 1 while
-- SM_DocumentCountChange or SM_PartnerDocumentCountChange holds rows of it (orv_queued,
-- stock-documents.sql).
CREATE TRIGGER TR_SM_DocumentCountChange_Queued BEFORE INSERT ON SM_DocumentCountChange
FOR EACH ROW WHEN (current_setting('orvella.counts_queued', true) IS DISTINCT FROM '1')
EXECUTE FUNCTION orv_queued('orvella.counts_queued');
CREATE TRIGGER TR_SM_PartnerDocumentCountChange_Queued BEFORE INSERT ON SM_PartnerDocumentCountChange
FOR EACH ROW WHEN (current_setting('orvella.partners_queued', true) IS DISTINCT FROM '1')
EXECUTE FUNCTION orv_queued('orvella.partners_queued');

-- The counts as the windows read them: a transaction sees its own changes, those queued and
-- those of the documents it wrote afresh, which the commit counts (stock-documents.sql).
CREATE OR REPLACE VIEW VSM_DocumentCount AS
SELECT C.OrderType,
       C.DocumentCount
       + COALESCE((SELECT SUM(X.Delta) FROM SM_DocumentCountChange AS X
                   WHERE X.OrderType = C.OrderType AND current_setting('orvella.counts_queued', true) = '1'), 0)
       + COALESCE((SELECT SUM(orv_count_has_line(N.OrderType, N.OrderID, NULL)::integer - N.Counted)
                   FROM SM_StockDocument AS N
                   WHERE N.OrderType = C.OrderType AND current_setting('orvella.stock_documents', true) = '1'), 0)
         AS DocumentCount
FROM SM_DocumentCount AS C;

-- The counts as the pickers read them, the same way.
CREATE OR REPLACE VIEW VSM_PartnerDocumentCount AS
SELECT OrderType, PartnerID, SUM(DocumentCount) AS DocumentCount
FROM (SELECT OrderType, PartnerID, DocumentCount FROM SM_PartnerDocumentCount
      UNION ALL
      SELECT OrderType, PartnerID, Delta FROM SM_PartnerDocumentCountChange
      WHERE current_setting('orvella.partners_queued', true) = '1'
      UNION ALL
      SELECT OrderType, PartnerID, 1
      FROM (SELECT N.OrderType, CAST(orv_head_partner(N.OrderType, N.OrderID) AS VARCHAR(12)) AS PartnerID
            FROM SM_StockDocument AS N
            WHERE current_setting('orvella.stock_documents', true) = '1') AS F
      WHERE PartnerID IS NOT NULL) AS K
GROUP BY OrderType, PartnerID;
