#!/usr/bin/env bash
# Prints each engine's plan for the statements the windows run on the documents, so that a
# reader sees which indexes serve them.
#
#   bench/explain.sh --sqlite PATH                  plans on a database file
#   bench/explain.sh --postgresql HOST:PORT [DB]    plans on a server's database (default zoriv)
#
# Run it on a database of realistic size (the generator's): on a nearly empty one the
# planners rightly prefer reading whole tables. For PostgreSQL, EXPLAIN_NO_SEQSCAN=1 shows
# the plan with sequential scans discouraged, that is which indexes the statement can use.
# The program's own SQLite functions (FORMAT, GetFinalQty, GETDATE) are stood in for by
# stubs: a plan does not depend on what they answer.
set -euo pipefail

# The statements as the windows send them, with sample values in place of the bound ones:
# a customer order, a delivery, a customer, a supplier, a product and a month.
ORDER=${EXPLAIN_ORDER:-G2603C001001}
DELIVERY=${EXPLAIN_DELIVERY:-Q2603C001001}
CUSTOMER=${EXPLAIN_CUSTOMER:-C001}
SUPPLIER=${EXPLAIN_SUPPLIER:-S001}
PRODUCT=${EXPLAIN_PRODUCT:-P001}

statements() {
  cat <<EOF
-- taking a customer order into a delivery: its lines with price and stock
SELECT D.ProductID, P.ProductName, MU.MeasurementUnitName, D.MeasurementUnitID, FORMAT(ROUND((SELECT PPS.FinallPrice FROM V_ProductPriceInSystemDefaultUnit AS PPS WHERE PPS.ProductID = D.ProductID) / COALESCE(MFS.TransformFactor, 1), 0), '###,##0') AS Price, GetFinalQty(D.Qty, D.MeasurementUnitID) AS OrdQty, GetFinalQty((SELECT PS.StockQty FROM VSM_ProductStock AS PS WHERE PS.ProductID = D.ProductID) * COALESCE(MFS.TransformFactor, 1), D.MeasurementUnitID) AS StockQty FROM OR_HeadCustomerOrder AS H INNER JOIN OR_DetailCustomerOrder AS D ON H.OrderID = D.OrderID LEFT JOIN BF_Product AS P ON P.ProductID = D.ProductID LEFT JOIN BC_MeasurementUnit AS MU ON MU.MeasurementUnitID = D.MeasurementUnitID LEFT JOIN V_MeasurementUnitFromSystemDefault AS MFS ON MFS.ToUnitID = D.MeasurementUnitID WHERE H.OrderID = '$ORDER' AND D.ItemActive = 1 ORDER BY D.ItemNo;
-- loading a saved delivery's lines with stock
SELECT D.ProductID, P.ProductName, GetFinalQty((SELECT PS.StockQty FROM VSM_ProductStock AS PS WHERE PS.ProductID = D.ProductID) * COALESCE(MTS.TransformFactor, 1), D.MeasurementUnitID) AS StockQty, GetFinalQty(D.Qty, D.MeasurementUnitID) AS Qty, OIN.OrderItemNote FROM OR_DetailOutOrder AS D LEFT JOIN BF_Product AS P ON P.ProductID = D.ProductID LEFT JOIN BC_MeasurementUnit AS MU ON MU.MeasurementUnitID = D.MeasurementUnitID LEFT JOIN BC_OrderItemNote AS OIN ON OIN.OrderItemNoteID = D.OrderItemNoteID LEFT JOIN V_MeasurementUnitFromSystemDefault AS MTS ON MTS.ToUnitID = D.MeasurementUnitID WHERE D.OrderID = '$DELIVERY' ORDER BY D.ItemNo;
-- the stock of one product
SELECT StockQty FROM VSM_ProductStock WHERE ProductID = '$PRODUCT';
-- the stock view over all products
SELECT ProductID, StockQty, FinalMeasurementUnitID FROM VSM_ProductStock;
-- the delivery's customer picker: customers with their open orders
SELECT C.CustomerID, C.CustomerName, COUNT(H.OrderID) FROM BF_Customer AS C LEFT JOIN V_CustomerOrderInCustomer AS H ON C.CustomerID = H.CustomerID GROUP BY C.CustomerID, C.CustomerName ORDER BY C.CustomerID;
-- the delivery's open-order picker of one customer
SELECT H.OrderID, FORMAT(H.OrderDate, 'yyyy/mm/dd') FROM OR_HeadCustomerOrder AS H INNER JOIN OR_DetailCustomerOrder AS D ON H.OrderID = D.OrderID WHERE H.Active = 1 AND COALESCE(H.IsCompleteOutOrder, 0) = 0 AND H.CustomerID = '$CUSTOMER' GROUP BY H.OrderID, H.OrderDate ORDER BY H.OrderID;
-- the delivery save's mark of its customer order (no other delivery took it)
UPDATE OR_HeadCustomerOrder SET IsCompleteOutOrder = 1, OutOrderID = '$DELIVERY' WHERE OrderID = '$ORDER' AND Active = 1 AND CustomerID = '$CUSTOMER' AND (COALESCE(IsCompleteOutOrder, 0) = 0 OR OutOrderID = '$DELIVERY') AND NOT EXISTS (SELECT 1 FROM OR_HeadOutOrder AS O WHERE O.Active = 1 AND O.OrderID <> '$DELIVERY' AND O.CustomerOrderID = '$ORDER');
-- the next document number: the partner's numbers of the month by their prefix
SELECT OrderID FROM OR_HeadOutOrder WHERE CustomerID = '$CUSTOMER' AND OrderID LIKE 'Q26${CUSTOMER}03%' ESCAPE '!';
-- the open demand of one supplier (the goods receipt's proposal)
SELECT ProductID, OrdQty FROM V_CustomerOrderInSupplierPrdtGroup WHERE SupplierID = '$SUPPLIER';
-- a supplier's products with their stock
SELECT P.ProductID, PS.StockQty FROM VSM_ProductStock AS PS INNER JOIN BF_Product AS P ON P.ProductID = PS.ProductID WHERE P.SupplierID = '$SUPPLIER' ORDER BY P.ProductID;
-- settlement inquiry: a customer's deliveries of a period
SELECT H.OrderID, H.OrderDate FROM OR_HeadOutOrder AS H WHERE H.CustomerID = '$CUSTOMER' AND H.Active = 1 AND H.OrderDate BETWEEN '2026-03-01' AND '2026-03-31' ORDER BY H.OrderDate;
-- settlement inquiry: every supplier's goods receipts of a period
SELECT H.SupplierID, COUNT(*) FROM OR_HeadInStock AS H WHERE H.Active = 1 AND H.OrderDate BETWEEN '2026-03-01' AND '2026-03-31' GROUP BY H.SupplierID;
EOF
}

case "${1:-}" in
  --sqlite)
    [ -f "${2:-}" ] || { echo "explain.sh: no database file at ${2:-}" >&2; exit 2; }
    statements | python3 -c '
import sqlite3, sys
db = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
for name, n in (("FORMAT", 2), ("GetFinalQty", 2), ("GetFinalQtyRoundUp", 2), ("GETDATE", 0)):
    db.create_function(name, n, lambda *a: None)
db.execute("PRAGMA case_sensitive_like = ON")  # as the program sets it
title = None
for line in sys.stdin:
    line = line.rstrip("\n")
    if line.startswith("-- "):
        title = line[3:]
        continue
    print("== " + title)
    for row in db.execute("EXPLAIN QUERY PLAN " + line.rstrip(";")):
        print("   " * 0 + "  " + str(row[3]))
    print()
' "$2"
    ;;
  --postgresql)
    hostport=${2:?HOST:PORT}
    host=${hostport%:*}
    port=${hostport##*:}
    [ "$port" = "$hostport" ] && port=5432
    db=${3:-zoriv}
    statements | while IFS= read -r line; do
      case "$line" in
        "-- "*) echo "== ${line#-- }" ;;
        *)
          # The update is explained without being carried out.
          { [ "${EXPLAIN_NO_SEQSCAN:-0}" = 1 ] && echo "SET enable_seqscan = off;"
            echo "SET search_path TO public, pg_catalog;"
            echo "BEGIN; EXPLAIN $line ROLLBACK;"; } |
            psql -X -q -h "$host" -p "$port" -U "${PGUSER:-postgres}" -d "$db" -t -A | sed 's/^/  /'
          echo ;;
      esac
    done
    ;;
  *)
    sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
    ;;
esac
