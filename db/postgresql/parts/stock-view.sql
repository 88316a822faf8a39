CREATE VIEW VSM_ProductStock AS
SELECT P.ProductID AS ProductID,
       P.ProductName AS ProductName,
       COALESCE(M.InQty, 0) - COALESCE(M.OutQty, 0) + COALESCE(M.STQty, 0) AS StockQty,
       U.StockUnitID AS FinalMeasurementUnitID,
       SU.MeasurementUnitName AS FinalMeasurementUnitName,
       P.Cost * COALESCE(TF.TransformFactor, 1) AS FinalCost,
       P.Price * COALESCE(TF.TransformFactor, 1) AS FinalPrice,
       COALESCE(M.InQty, 0) AS InQty,
       COALESCE(M.OutQty, 0) AS OutQty,
       COALESCE(M.STQty, 0) AS STQty,
       P.SupplierID AS SupplierID,
       P.ProductCategoryID AS ProductCategoryID
FROM BF_Product AS P
INNER JOIN V_ProductUnit AS U ON U.ProductID = P.ProductID
LEFT JOIN BC_MeasurementUnit AS SU ON SU.MeasurementUnitID = U.StockUnitID
LEFT JOIN SC_MeasurementUnitTransform AS TF ON TF.FromUnitID = U.StockUnitID AND TF.ToUnitID = P.MeasurementUnitID
LEFT JOIN (
  SELECT B.ProductID AS ProductID,
         SUM(B.InQty * COALESCE(T.TransformFactor, 1)) AS InQty,
         SUM(B.OutQty * COALESCE(T.TransformFactor, 1)) AS OutQty,
         SUM(B.STQty * COALESCE(T.TransformFactor, 1)) AS STQty
  FROM (
    SELECT ProductID, MeasurementUnitID, InQty, OutQty, STQty FROM SM_StockBalance
    UNION ALL
    SELECT ProductID, MeasurementUnitID, InQty, OutQty, STQty FROM SM_StockChange
  ) AS B
  INNER JOIN V_ProductUnit AS XU ON XU.ProductID = B.ProductID
  LEFT JOIN SC_MeasurementUnitTransform AS T ON T.FromUnitID = B.MeasurementUnitID AND T.ToUnitID = XU.StockUnitID
  GROUP BY B.ProductID
) AS M ON M.ProductID = P.ProductID;
