#pragma once
// What the stock adjustment writes and reads: its statements, the exact values each grid row
// keeps beside its texts, the two recompute rules and the rule that turns grid rows into
// stored lines. No window here, so the rules are tested on their own.
//
// A row's quantities are computed from exact decimals (the stock as the database holds it,
// the stored adjustment, the value typed), never from their shown texts: the shown texts are
// rounded to RoundLengthQty, and a counted stock must come out exactly as counted.
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>
#include <optional>

#include "data/database/modConn.h"
#include "domain/documents/shared/DocumentStore.h"
#include "values/numbers/CattyTael.h"

namespace StockTaking {

constexpr qint16 OrderType = 60;
// How the kind is stored: its tables, partner, lines and own steps.
DocumentStore::Kind StoreKind();
// Every adjustment carries this partner code (its StockRoomID), by which it is numbered.
QString StockRoom();

// The grid's columns.
constexpr int colProductID = 0;
constexpr int colProductName = 1;
constexpr int colUnitName = 2;
constexpr int colUnitID = 3;
constexpr int colPrice = 4;
constexpr int colStock = 5;
constexpr int colStored = 6;
constexpr int colAdjust = 7;
constexpr int colAfter = 8;
constexpr int colItemNote = 9;
constexpr int gridCols = 10;

// The list: each adjustment with lines, once, by number; "（作廢）" after a nullified one.
QString ListSql();
QString FirstNumberSql();
// Find: every adjustment, nullified ones and those without lines included.
QString FindSql();
// The number of rows of FindSql, from the count of adjustments the database keeps.
QString FindCountSql();
// A new adjustment: the products in force with their stock, by sort order, supplier and name,
// in the grid's ten columns, then the stock as the database holds it.
QString ProductsSql();
// A saved adjustment ("?" its number), by line number, in the grid's ten columns (調整後存量
// left for the window to write), then the stock in the line's unit, the stored STQty and
// ItemActive. A line keeps its row when its product, stock or unit is gone.
QString LinesSql();
// Every product code (the save keeps only rows of existing products).
QString ProductCodesSql();

using Fixed = CattyTael::Fixed;

// A number read from the database (or its text); none for Null or what is no number.
std::optional<Fixed> Exact(const QVariant& value);
// The text a value is bound with: the exact decimal.
QString DecimalText(Fixed value);
// The display text of a quantity of a unit: catty/tael text for unit 5, else the plain number
// rounded to RoundLengthQty (half to even), without trailing zeros; never "-0".
QString QtyText(Fixed value, qint16 unitID);
// The plain number with exactly the given decimals (half to even): "12.50".
QString FixedDecimals(Fixed value, int decimals);
// A typed quantity of a unit, when it is one (modMain.IsValidQtyByUnit); none otherwise.
std::optional<Fixed> Typed(const QString& text, qint16 unitID);

// What a grid row keeps beside its texts.
struct RowValues {
  std::optional<Fixed> stock;   // the current stock in the row's unit (none: Null)
  std::optional<Fixed> stored;  // the stored STQty of a loaded line
  bool storedActive = false;    // the loaded line was active (its STQty is in the stock)
  bool loaded = false;          // the row is a stored line (not a product newly listed)
  bool edited = false;          // 調整量 or 調整後存量 was typed
  std::optional<Fixed> adjust;  // after an edit: the adjustment, none when there is none
};

// The stored adjustment that the current stock already holds.
Fixed StoredInStock(const RowValues& v);

// A recompute after a value was typed into the row. Target 7: the stock after adjustment was
// typed; the adjustment is computed. Target 8: the adjustment was typed; the stock after it
// is computed. A typed text that is no quantity of the unit leaves the row without an
// adjustment (its line is stored inactive): for target 7 the adjustment cell is emptied, for
// target 8 the stock after it is the stock without it.
struct Recomputed {
  QString adjustText;  // the text of 調整量 afterwards
  QString afterText;   // the text of 調整後存量 afterwards
  std::optional<Fixed> adjust;
};
Recomputed Recompute(int target, const QString& typed, qint16 unitID, const RowValues& values,
                     const QString& adjustText, const QString& afterText);

// One grid row as the save reads it.
struct GridRow {
  QString productID;  // column 0
  QString unitText;   // column 3
  QString itemNote;   // column 9
  RowValues values;
};

// The lines stored under a number: one per row of an existing product (of the fixed code
// length) with a unit above 0, numbered 1, 2, 3 in grid order. An edited row is active with
// its adjustment when it has one, else inactive; a row not edited keeps its stored line as it
// was (a new row is inactive). An inactive line carries no STQty.
QList<modConn::Fields> Lines(const QList<GridRow>& rows, const QSet<QString>& products, const QString& orderID);

}  // namespace StockTaking
