CREATE OR REPLACE VIEW VSM_ProductStock AS
SELECT P.ProductID AS ProductID,
       P.ProductName AS ProductName,
       S.InQty + COALESCE(Q.InQty, 0) - (S.OutQty + COALESCE(Q.OutQty, 0)) + (S.STQty + COALESCE(Q.STQty, 0)) AS StockQty,
       S.StockUnitID AS FinalMeasurementUnitID,
       SU.MeasurementUnitName AS FinalMeasurementUnitName,
       P.Cost * COALESCE(S.StockUnitFactor, 1) AS FinalCost,
       P.Price * COALESCE(S.StockUnitFactor, 1) AS FinalPrice,
       S.InQty + COALESCE(Q.InQty, 0) AS InQty,
       S.OutQty + COALESCE(Q.OutQty, 0) AS OutQty,
       S.STQty + COALESCE(Q.STQty, 0) AS STQty,
       P.SupplierID AS SupplierID,
       P.ProductCategoryID AS ProductCategoryID,
       -- GetFinalQty(StockQty, FinalMeasurementUnitID): kept with the row, written anew only
       -- for the reader's own changes not yet added.
       CASE WHEN Q.ProductID IS NULL THEN S.StockQtyText
            ELSE GetFinalQty(S.InQty + COALESCE(Q.InQty, 0) - (S.OutQty + COALESCE(Q.OutQty, 0))
                        + (S.STQty + COALESCE(Q.STQty, 0)), S.StockUnitID)
       END AS StockQtyText
FROM BF_Product AS P
INNER JOIN SM_ProductStock AS S ON S.ProductID = P.ProductID
LEFT JOIN BC_MeasurementUnit AS SU ON SU.MeasurementUnitID = S.StockUnitID
LEFT JOIN (
  -- The reader's own changes not yet added at commit, in the stock unit: the rows its lines
  -- queued and the lines of the documents it wrote afresh (each read only when it has some).
  SELECT C.ProductID AS ProductID,
         SUM(C.InQty * COALESCE(T.TransformFactor, 1)) AS InQty,
         SUM(C.OutQty * COALESCE(T.TransformFactor, 1)) AS OutQty,
         SUM(C.STQty * COALESCE(T.TransformFactor, 1)) AS STQty
  FROM (
    SELECT Q.ProductID, Q.MeasurementUnitID, Q.InQty, Q.OutQty, Q.STQty
    FROM SM_StockChange AS Q
    WHERE current_setting('orvella.stock_queued', true) = '1'
    UNION ALL
    SELECT L.ProductID, L.MeasurementUnitID, L.InQty, L.OutQty, L.STQty
    FROM SM_StockDocument AS N
    CROSS JOIN LATERAL orv_stock_document_lines(N.OrderType, N.OrderID) AS L
    WHERE current_setting('orvella.stock_documents', true) = '1'
  ) AS C
  INNER JOIN SM_ProductStock AS CS ON CS.ProductID = C.ProductID
  LEFT JOIN SC_MeasurementUnitTransform AS T ON T.FromUnitID = C.MeasurementUnitID AND T.ToUnitID = CS.StockUnitID
  GROUP BY C.ProductID
) AS Q ON Q.ProductID = P.ProductID;
