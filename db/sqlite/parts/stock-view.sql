CREATE VIEW VSM_ProductStock AS
SELECT P.ProductID AS ProductID,
       P.ProductName AS ProductName,
       S.InQty - S.OutQty + S.STQty AS StockQty,
       S.StockUnitID AS FinalMeasurementUnitID,
       SU.MeasurementUnitName AS FinalMeasurementUnitName,
       P.Cost * COALESCE(S.StockUnitFactor, 1) AS FinalCost,
       P.Price * COALESCE(S.StockUnitFactor, 1) AS FinalPrice,
       S.InQty AS InQty,
       S.OutQty AS OutQty,
       S.STQty AS STQty,
       P.SupplierID AS SupplierID,
       P.ProductCategoryID AS ProductCategoryID,
       GetFinalQty(S.InQty - S.OutQty + S.STQty, S.StockUnitID) AS StockQtyText
FROM BF_Product AS P
INNER JOIN SM_ProductStock AS S ON S.ProductID = P.ProductID
LEFT JOIN BC_MeasurementUnit AS SU ON SU.MeasurementUnitID = S.StockUnitID;
