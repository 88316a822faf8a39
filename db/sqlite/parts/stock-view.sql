CREATE VIEW VSM_ProductStock AS
SELECT Q.ProductID AS ProductID,
       Q.ProductName AS ProductName,
       Q.StockQty AS StockQty,
       Q.StockUnitID AS FinalMeasurementUnitID,
       SU.MeasurementUnitName AS FinalMeasurementUnitName,
       Q.Cost * COALESCE(TF.TransformFactor, 1) AS FinalCost,
       Q.Price * COALESCE(TF.TransformFactor, 1) AS FinalPrice,
       Q.InQty AS InQty,
       Q.OutQty AS OutQty,
       Q.STQty AS STQty,
       Q.SupplierID AS SupplierID,
       Q.ProductCategoryID AS ProductCategoryID
FROM (
  SELECT P.ProductID AS ProductID, P.ProductName AS ProductName, P.SupplierID AS SupplierID,
         P.ProductCategoryID AS ProductCategoryID, P.Cost AS Cost, P.Price AS Price,
         P.MeasurementUnitID AS UnitID, U.StockUnitID AS StockUnitID,
         (SELECT COALESCE(SUM(B.InQty * COALESCE(T.TransformFactor, 1)), 0)
                 - COALESCE(SUM(B.OutQty * COALESCE(T.TransformFactor, 1)), 0)
                 + COALESCE(SUM(B.STQty * COALESCE(T.TransformFactor, 1)), 0)
          FROM SM_StockBalance AS B
          LEFT JOIN SC_MeasurementUnitTransform AS T ON T.FromUnitID = B.MeasurementUnitID AND T.ToUnitID = U.StockUnitID
          WHERE B.ProductID = P.ProductID) AS StockQty,
         COALESCE((SELECT SUM(B.InQty * COALESCE(T.TransformFactor, 1))
                   FROM SM_StockBalance AS B
                   LEFT JOIN SC_MeasurementUnitTransform AS T ON T.FromUnitID = B.MeasurementUnitID AND T.ToUnitID = U.StockUnitID
                   WHERE B.ProductID = P.ProductID), 0) AS InQty,
         COALESCE((SELECT SUM(B.OutQty * COALESCE(T.TransformFactor, 1))
                   FROM SM_StockBalance AS B
                   LEFT JOIN SC_MeasurementUnitTransform AS T ON T.FromUnitID = B.MeasurementUnitID AND T.ToUnitID = U.StockUnitID
                   WHERE B.ProductID = P.ProductID), 0) AS OutQty,
         COALESCE((SELECT SUM(B.STQty * COALESCE(T.TransformFactor, 1))
                   FROM SM_StockBalance AS B
                   LEFT JOIN SC_MeasurementUnitTransform AS T ON T.FromUnitID = B.MeasurementUnitID AND T.ToUnitID = U.StockUnitID
                   WHERE B.ProductID = P.ProductID), 0) AS STQty
  FROM BF_Product AS P
  INNER JOIN V_ProductUnit AS U ON U.ProductID = P.ProductID
) AS Q
LEFT JOIN BC_MeasurementUnit AS SU ON SU.MeasurementUnitID = Q.StockUnitID
LEFT JOIN SC_MeasurementUnitTransform AS TF ON TF.FromUnitID = Q.StockUnitID AND TF.ToUnitID = Q.UnitID;
