-- One row per active line of an open customer order (in force, not yet delivered), with its
-- product's supplier; FinalQty is the line's quantity in the product's supply unit.
-- The open orders' lines are taken first (the open orders' index, then their lines by number)
-- and only then joined to the products: asked for a supplier's or a product's demand, the
-- planner would otherwise read every line the products ever had, which grows with the history,
-- while the open orders stay a few days' worth.
CREATE OR REPLACE VIEW V_CustomerOrderInSuppier AS
WITH O AS MATERIALIZED (
  SELECT H.OrderID, H.OrderDate, H.CustomerID, D.ProductID, D.MeasurementUnitID, D.Qty
  FROM OR_HeadCustomerOrder AS H
  INNER JOIN OR_DetailCustomerOrder AS D ON D.OrderID = H.OrderID
  WHERE H.Active = 1 AND COALESCE(H.IsCompleteOutOrder, 0) = 0 AND D.ItemActive = 1)
SELECT O.OrderID AS OrderID,
       O.OrderDate AS OrderDate,
       O.CustomerID AS CustomerID,
       C.CustomerName AS CustomerName,
       O.ProductID AS ProductID,
       P.ProductName AS ProductName,
       O.MeasurementUnitID AS MeasurementUnitID,
       MU.MeasurementUnitName AS MeasurementUnitName,
       O.Qty AS Qty,
       P.SupplierID AS SupplierID,
       S.SupplierName AS SupplierName,
       U.SupplyUnitID AS FinalMeasurementUnitID,
       FU.MeasurementUnitName AS FinalMeasurementUnitName,
       O.Qty * COALESCE(T.TransformFactor, 1) AS FinalQty
FROM O
INNER JOIN BF_Product AS P ON P.ProductID = O.ProductID
INNER JOIN V_ProductUnit AS U ON U.ProductID = O.ProductID
LEFT JOIN BF_Customer AS C ON C.CustomerID = O.CustomerID
LEFT JOIN BF_Supplier AS S ON S.SupplierID = P.SupplierID
LEFT JOIN BC_MeasurementUnit AS MU ON MU.MeasurementUnitID = O.MeasurementUnitID
LEFT JOIN BC_MeasurementUnit AS FU ON FU.MeasurementUnitID = U.SupplyUnitID
LEFT JOIN SC_MeasurementUnitTransform AS T ON T.FromUnitID = O.MeasurementUnitID AND T.ToUnitID = U.SupplyUnitID;
