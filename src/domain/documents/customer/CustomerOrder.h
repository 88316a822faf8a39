#pragma once
// What the customer order writes and reads: its statements and the rule that turns grid rows
// into stored lines. No window here, so the rule is tested on its own.
#include <QList>
#include <QString>

#include "data/database/modConn.h"
#include "domain/documents/shared/DocumentStore.h"
#include "domain/documents/shared/DocumentLines.h"

namespace CustomerOrder {

constexpr qint16 OrderType = 10;
// How the kind is stored: its tables, partner, lines and own steps.
DocumentStore::Kind StoreKind();

// The list: each order with lines, once, by number; "（作廢）" after a nullified one.
QString ListSql();
QString FirstNumberSql();
// Find: every order whose customer exists, with or without lines.
QString FindSql();
// The number of rows of FindSql, from the counts of orders the database keeps per partner.
QString FindCountSql();
// The lines of one order ("?" its number) in the grid's five columns, in line order.
QString LinesSql();
using DocumentLines::ProductPickerSql;
// The barcode list of one order ("?" its number).
QString BarcodeSql();
// The delivery in force that took an order, "?" the order (no row when none did).
QString TakingDeliverySql();

// One grid row as the save reads it.
struct GridRow {
  int row = 0;            // grid row, for pointing at it
  QString productID;      // column 0
  QString productName;    // column 1
  QString unitText;       // column 3
  QString qtyText;        // column 4
};

using DocumentLines::UnitOf;
// A row is stored when it has a code, a unit above 0 and a quantity text.
bool IsStored(const GridRow& row);
// The first stored row whose quantity does not read in its unit (catty/tael text for unit 5,
// a plain number otherwise); nullptr when every one reads.
const GridRow* FirstUnreadable(const QList<GridRow>& rows);
// The lines stored under a number: numbered 1, 2, 3 in grid order, quantities in their unit.
// A quantity that does not read throws DbError (the save's check refuses it first).
QList<modConn::Fields> Lines(const QList<GridRow>& rows, const QString& orderID);

}  // namespace CustomerOrder
