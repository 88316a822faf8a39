-- A product that a line of a customer order, goods receipt, delivery order or stock adjustment
-- names is not deleted: the statement fails and nothing is removed. Documents of every state
-- count, nullified ones too; quotations do not: a quoted product may go, its quotation keeps
-- the code.
CREATE TRIGGER TG_BF_Product_InUse BEFORE DELETE ON BF_Product
WHEN EXISTS (SELECT 1 FROM OR_DetailCustomerOrder WHERE ProductID = OLD.ProductID)
  OR EXISTS (SELECT 1 FROM OR_DetailInStock WHERE ProductID = OLD.ProductID)
  OR EXISTS (SELECT 1 FROM OR_DetailOutOrder WHERE ProductID = OLD.ProductID)
  OR EXISTS (SELECT 1 FROM OR_DetailStockTaking WHERE ProductID = OLD.ProductID)
BEGIN
  SELECT RAISE(ABORT, '此產品仍有單據使用，不允許刪除');
END;
