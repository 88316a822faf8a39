-- The stock of every product per line unit, kept by the triggers below in the same
-- transaction as every change of a document or line (db/README.md). A line without a unit
-- is kept under unit 0, which has no conversion and so counts with the factor 1. Sums are
-- settled to ten decimals so that binary remainders do not pile up over the years.
CREATE TABLE SM_StockBalance (
  ProductID         VARCHAR(12) NOT NULL CHECK (length(ProductID) <= 12),
  MeasurementUnitID INTEGER NOT NULL,
  InQty             NUMERIC NOT NULL DEFAULT 0,
  OutQty            NUMERIC NOT NULL DEFAULT 0,
  STQty             NUMERIC NOT NULL DEFAULT 0,
  PRIMARY KEY (ProductID, MeasurementUnitID)
);
