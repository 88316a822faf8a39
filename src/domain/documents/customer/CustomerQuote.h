#pragma once
// What the customer quotation writes and reads: its statements, the reading of a price and
// the rule that turns grid rows into stored lines. No window here, so the rule is tested on
// its own.
#include <QList>
#include <QString>

#include "data/database/modConn.h"
#include "domain/documents/shared/DocumentStore.h"
#include "domain/documents/shared/DocumentLines.h"

namespace CustomerQuote {

constexpr qint16 OrderType = 1;
// How the kind is stored: its tables, partner, lines and own steps.
DocumentStore::Kind StoreKind();

// The list: each quotation with lines, once, by number; "（作廢）" after a nullified one.
QString ListSql();
QString FirstNumberSql();
// Find: every quotation whose customer exists, with or without lines.
QString FindSql();
// The number of rows of FindSql, from the counts of quotations the database keeps per partner.
QString FindCountSql();
// The lines of one quotation ("?" its number) in the grid's six columns, in line order. The
// code is the line's own, so a line whose product has left the product master keeps it.
QString LinesSql();
using DocumentLines::ProductPickerSql;

// One grid row as the save reads it.
struct GridRow {
  int row = 0;            // grid row, for pointing at it
  QString productID;      // column 0
  QString productName;    // column 1
  QString unitText;       // column 3
  QString priceText;      // column 4
};

using DocumentLines::UnitOf;
// A price as the user may give it: a whole number of dollars, at least 1. 0 for anything
// else (empty, 0, negative, not a number).
int PriceOf(const QString& text);
// A row that names a product in a unit is a line; its price must then be valid.
bool IsLine(const GridRow& row);
// The first line whose price is not valid; nullptr when every one is.
const GridRow* FirstBadPrice(const QList<GridRow>& rows);
// The lines stored under a number: numbered 1, 2, 3 in grid order. Rows without a product
// or a unit are no lines; a line without a valid price throws DbError (the save's check
// refuses it first, so a price is never dropped without the user being told).
QList<modConn::Fields> Lines(const QList<GridRow>& rows, const QString& orderID);

}  // namespace CustomerQuote
