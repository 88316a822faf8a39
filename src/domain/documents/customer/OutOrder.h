#pragma once
// What the delivery order writes and reads: its statements, the one rule for a line's amount
// and the totals, and the rule that turns grid rows into stored lines. No window here, so
// the rules are tested on their own.
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

#include "data/database/modConn.h"
#include "domain/documents/shared/DocumentStore.h"
#include "values/numbers/CattyTael.h"
#include "domain/documents/shared/DocumentLines.h"

namespace OutOrder {

constexpr qint16 OrderType = 30;
// How the kind is stored: its tables, partner, lines and own steps.
DocumentStore::Kind StoreKind();

// The list: each delivery with lines, once, by number, with its date; "（作廢）" after a
// nullified one.
QString ListSql();
QString FirstNumberSql();
// Find: every delivery whose customer exists, with or without lines.
QString FindSql();
// The number of rows of FindSql, from the counts of deliveries the database keeps per partner.
QString FindCountSql();
// The lines of a saved delivery ("?" its number) in the grid's eleven columns; the amount
// column is left empty for the window to compute.
QString LinesSql();
// The active lines of a customer order ("?" its number), priced in each line's unit, with
// the stock in that unit and the ordered quantity proposed as delivered.
QString OrderLinesSql();
// Every customer with the number of its open orders.
QString CustomerPickerSql();
// The open orders (in force, not delivered, with lines) of a customer ("?" the customer).
QString OpenOrdersSql();
QString ProductPickerSql();
QString ItemNotePickerSql();
// A customer order in force by number ("?"): how many, and whose.
QString ActiveOrderCountSql();
QString OrderCustomerSql();
// The price of a product per a unit, whole dollars with grouping ("?" the unit, "?" the product).
QString LinePriceSql();

// Marks the customer order delivered by a delivery, inside the save's transaction. It
// changes the row only while the order is in force, of that customer, and neither marked
// for nor named by another delivery in force: one row changed, or the order is not to be
// taken.
QString MarkOrderSql();
modConn::Params MarkOrderParams(const QString& deliveryID, const QString& orderID, const QString& customerID);
// Nullifying: the delivery, then every order it marked.
QString NullifySql();          // "?" user, "?" delivery
QString ReopenOrdersSql();     // "?" delivery

using DocumentLines::PriceFromTyped;
using DocumentLines::UnitOf;
// A price as the grid holds it, "," grouping allowed; none when it is not a number.
std::optional<double> ReadPrice(const QString& text);
// A quantity text in a unit; none when it is blank or does not read in the unit.
std::optional<double> ReadQty(const QString& text, qint16 unitID);
// A price as the grid shows it whatever filled it (the order, the product, the stored
// delivery, the editor): grouped thousands, "1,200". A text that is no price stays as it is.
QString ShownPrice(const QString& text);

// A line's amount: price times quantity, rounded half away from zero to RoundLengthAmount
// decimals, as the printed delivery rounds it; none when either does not read.
std::optional<CattyTael::Fixed> LineAmount(const QString& priceText, const QString& unitText, const QString& qtyText);
// A line's amount as the grid shows it: grouped, with RoundLengthAmount decimals.
QString AmountText(CattyTael::Fixed amount);
// The totals row: the sum of the lines' amounts as plain text; empty when no line has one.
QString TotalText(const QList<std::optional<CattyTael::Fixed>>& amounts);

// One grid row as the save reads it.
struct GridRow {
  int row = 0;           // grid row, for pointing at it
  QString productID;     // column 0
  QString productName;   // column 1
  QString unitText;      // column 3
  QString priceText;     // column 4
  QString ordQtyText;    // column 5
  QString qtyText;       // column 7
  QString noteIDText;    // column 10
};

// A row is a line to store when its product exists and its delivered quantity is typed.
bool IsCandidate(const GridRow& row, const QSet<QString>& products);
enum class RowProblem { None, Unit, Qty, Price };
// The first candidate row whose unit is missing or whose quantity does not read, or a line
// to be stored whose price is not a whole number of at least 1 (the quotation's price rule).
struct Problem {
  const GridRow* row = nullptr;
  RowProblem problem = RowProblem::None;
};
Problem FirstProblem(const QList<GridRow>& rows, const QSet<QString>& products);
// How many rows would be stored as lines.
int KeptLines(const QList<GridRow>& rows, const QSet<QString>& products);
// The lines stored under a number: the candidates whose quantity is above 0, numbered 1, 2,
// 3 in grid order. A price that is not a number throws DbError.
QList<modConn::Fields> Lines(const QList<GridRow>& rows, const QSet<QString>& products, const QString& orderID);

}  // namespace OutOrder
