-- A product that a line of a customer order, goods receipt, delivery order or stock adjustment
-- names is not deleted: the statement fails (SQLSTATE 23503, as a foreign key would refuse it)
-- and nothing is removed. Documents of every state count, nullified ones too; quotations do
-- not: a quoted product may go, its quotation keeps the code.
CREATE FUNCTION orv_product_in_use() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  IF EXISTS (SELECT 1 FROM OR_DetailCustomerOrder WHERE ProductID = OLD.ProductID)
     OR EXISTS (SELECT 1 FROM OR_DetailInStock WHERE ProductID = OLD.ProductID)
     OR EXISTS (SELECT 1 FROM OR_DetailOutOrder WHERE ProductID = OLD.ProductID)
     OR EXISTS (SELECT 1 FROM OR_DetailStockTaking WHERE ProductID = OLD.ProductID) THEN
    RAISE EXCEPTION '此產品仍有單據使用，不允許刪除' USING ERRCODE = 'foreign_key_violation';
  END IF;
  RETURN OLD;
END;
$$;
CREATE TRIGGER TG_BF_Product_InUse BEFORE DELETE ON BF_Product
FOR EACH ROW EXECUTE FUNCTION orv_product_in_use();
