-- Every document header carries the version its windows load and their saves advance.
ALTER TABLE OR_HeadCustomerQuote ADD COLUMN RowVersion INTEGER NOT NULL DEFAULT 1;
ALTER TABLE OR_HeadCustomerOrder ADD COLUMN RowVersion INTEGER NOT NULL DEFAULT 1;
ALTER TABLE OR_HeadOutOrder ADD COLUMN RowVersion INTEGER NOT NULL DEFAULT 1;
ALTER TABLE OR_HeadInStock ADD COLUMN RowVersion INTEGER NOT NULL DEFAULT 1;
ALTER TABLE OR_HeadStockTaking ADD COLUMN RowVersion INTEGER NOT NULL DEFAULT 1;
