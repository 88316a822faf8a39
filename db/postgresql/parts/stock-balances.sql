-- The stock of every product per line unit, kept by the triggers below in the same
-- transaction as every change of a document or line (db/README.md). A line without a unit
-- is kept under unit 0, which has no conversion and so counts with the factor 1.
CREATE TABLE SM_StockBalance (
  ProductID         VARCHAR(12) NOT NULL,
  MeasurementUnitID INTEGER NOT NULL,
  InQty             NUMERIC NOT NULL DEFAULT 0,
  OutQty            NUMERIC NOT NULL DEFAULT 0,
  STQty             NUMERIC NOT NULL DEFAULT 0,
  PRIMARY KEY (ProductID, MeasurementUnitID)
);

-- A transaction's changes to the balances, written as the lines change and added into
-- SM_StockBalance in product order when it commits, so that two saves touching the same
-- products in different orders never wait on each other's balance rows mid-save. Rows here
-- are only ever those of the reader's own open transaction.
CREATE TABLE SM_StockChange (
  ChangeID          BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  ProductID         VARCHAR(12) NOT NULL,
  MeasurementUnitID INTEGER NOT NULL,
  InQty             NUMERIC NOT NULL DEFAULT 0,
  OutQty            NUMERIC NOT NULL DEFAULT 0,
  STQty             NUMERIC NOT NULL DEFAULT 0
);
-- A product's rows, for the stock of one product (its dead rows are skipped by the index).
CREATE INDEX IX_SM_StockChange_ProductID ON SM_StockChange (ProductID);
