-- Existing databases: products that documents name kept from deletion, and one own company
-- title at most marked as the system default, as in a new database. A database holding more
-- than one marked title keeps the mark on the one with the smallest number (the first
-- entered) and clears the others'. Runs inside orvella-newdb --upgrade's transaction.
UPDATE BF_SelfCompanyTitle SET SystemDefault = 0
WHERE SystemDefault = 1
  AND SelfCompanyID > (SELECT MIN(SelfCompanyID) FROM BF_SelfCompanyTitle WHERE SystemDefault = 1);
-- include: product-guard.sql
-- include: default-title.sql
