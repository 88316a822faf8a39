#pragma once
// What the goods receipt writes and reads: its statements, the proposal of its lines from the
// open customer orders of a supplier less the stock, the one rule for a line's amount and
// the totals, the save check of its rows and the rule that turns grid rows into stored
// lines. No window here, so the rules are tested on their own.
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

#include "data/database/modConn.h"
#include "domain/documents/shared/DocumentStore.h"
#include "values/numbers/CattyTael.h"
#include "domain/documents/shared/DocumentLines.h"

namespace InStock {

constexpr qint16 OrderType = 20;
// How the kind is stored: its tables, partner, lines and own steps.
DocumentStore::Kind StoreKind();

// The list: each receipt with lines, once, by number, with its date; "（作廢）" after a
// nullified one.
QString ListSql();
QString FirstNumberSql();
// Find: every receipt whose supplier exists, with or without lines.
QString FindSql();
// The number of rows of FindSql, from the counts of receipts the database keeps per partner.
QString FindCountSql();
// The lines of a saved receipt ("?" its number) in the grid's eleven columns, today's stock
// in each line's unit; the amount column is left empty for the window to compute.
QString LinesSql();
// The proposal for a supplier ("?" its code): one line per product of the supplier that open
// customer orders ask for, in its supply unit, by product code: the cost rounded to whole
// dollars, the demand and the demand less the stock rounded up, the stock in that unit.
QString ProposalSql();
// The active products of a supplier ("?" its code), for the product picker.
QString ProductPickerSql();
// The item notes offered on receipts.
QString ItemNotePickerSql();
// A product's cost per supply unit in whole dollars ("?" the product); nothing without a cost.
QString CostSql();
// A product's stock in a unit ("?" the unit, "?" the unit, "?" the product).
QString StockInUnitSql();
// The open demand of a supplier for a product in a unit, rounded up ("?" supplier, "?"
// product, "?" unit); nothing when the demand is in another unit or there is none.
QString OrderedInUnitSql();

using DocumentLines::UnitOf;
// A number as the grid holds it: digits with an optional sign and decimal point, blanks
// around it allowed; none for anything else (empty, letters, grouping).
std::optional<double> ReadNumber(const QString& text);
// A received quantity in a unit: catty/tael text for unit 5, a plain number for the others;
// none when it does not read.
std::optional<double> ReadQty(const QString& text, qint16 unitID);

// A line's amount: the cost (as the single-precision number stored) times the quantity,
// rounded half away from zero to RoundLengthAmount decimals, as the printed receipt rounds
// it; none when either does not read.
std::optional<CattyTael::Fixed> LineAmount(const QString& costText, const QString& unitText, const QString& qtyText);
// A line's amount as the grid shows it: grouped; empty for 0.
QString AmountText(CattyTael::Fixed amount);
// The totals row: the sum of the lines' amounts, plain; empty when no line has one.
QString TotalText(const QList<std::optional<CattyTael::Fixed>>& amounts);

// One grid row as the check and the save read it.
struct GridRow {
  int row = 0;            // grid row, for pointing at it
  QString productID;      // column 0
  QString productName;    // column 1
  QString unitText;       // column 3
  QString costText;       // column 4
  QString ordQtyText;     // column 5
  QString stockText;      // column 6
  QString qtyText;        // column 7
  QString noteIDText;     // column 10
};

// Why a row naming an existing product cannot be stored, in the check's words; empty when
// it can.
QString RowProblem(const GridRow& row);
// The save check of the rows: rows without an existing product are passed over; the first
// row with a problem is answered with its text; with none left, the text says so.
struct Check {
  const GridRow* row = nullptr;  // the row refused, if any
  QString text;                  // the message; empty when the rows may be saved
  int column = -1;               // the column to point at
};
Check CheckRows(const QList<GridRow>& rows, const QSet<QString>& products);
// The lines stored under a number: the rows with an existing product and a received
// quantity, numbered 1, 2, 3 in grid order. The ordered and stock quantities go in only when
// they read in the line's unit. A row the check refuses throws DbError.
QList<modConn::Fields> Lines(const QList<GridRow>& rows, const QSet<QString>& products, const QString& orderID);

}  // namespace InStock
