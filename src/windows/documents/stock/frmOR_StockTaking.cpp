/*
 * Runs the stock adjustment window, where the user types either an adjustment or the stock that
 * should result, and the other figure is recomputed. The setup describes the columns and behaviour
 * to DocumentForm, and fillRows fills the grid both for a new listing and for a stored document.
 * Beside the grid's text, values_ keeps each row's exact figures under the same row index, so
 * whatever changes the rows must change both. Saving joins the two again into GridRow records.
 */
#include "windows/documents/stock/frmOR_StockTaking.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>

#include "base/run/RunState.h"
#include "data/database/modDB.h"
#include "domain/documents/shared/DocumentLines.h"
#include "domain/lookups/DomainLookups.h"
#include "uikit/input/modUI.h"
#include "uikit/platform/CellEditor.h"
#include "uikit/platform/FlexGrid.h"
#include "values/numbers/CattyTael.h"

using namespace StockTaking;

namespace {

constexpr int emptyRows = 40;

// The columns are matched by position: fillRows copies query field c into grid column c, so a
// column added or moved here needs the same change in the queries. A column of width 0 is not seen
// but still carries text that the code can read.
DocumentForm::Setup stockTakingSetup() {
  DocumentForm::Setup s;
  s.formName = QStringLiteral("frmOR_StockTaking");
  s.designCaption = QStringLiteral("盤點單");
  s.store = StockTaking::StoreKind();
  s.fixedPartner = StockTaking::StockRoom();
  s.listSql = StockTaking::ListSql();
  s.countKeptByDatabase = true;
  s.firstNumberSql = StockTaking::FirstNumberSql();
  s.findSql = StockTaking::FindSql();
  s.findCountSql = StockTaking::FindCountSql();
  s.captionLineCount = true;
  s.buttons = DocumentForm::standardButtons(false);
  s.buttons[0].caption = QStringLiteral("　新增　");
  // The adjustment is never printed: Print and Ctrl+P do nothing.
  s.printShortcut = false;
  s.openedWidth = 14448;
  s.openedHeight = 9828;
  s.createdWidth = 14448;
  s.createdHeight = 9828;
  s.nameColumn = colProductName;
  // A new adjustment lists the products at once; its rows are the window's, never the user's.
  s.newStart = DocumentForm::NewStart::Window;
  s.rowInsert = DocumentForm::RowPolicy::Refused;
  s.rowDelete = DocumentForm::RowPolicy::Refused;
  s.mouseEditing = false;
  const auto right = Qt::AlignRight | Qt::AlignVCenter;
  const auto general = Qt::AlignLeft | Qt::AlignVCenter;
  using Cell = DocumentForm::Cell;
  using Need = DocumentForm::RowNeed;
  using Typing = DocumentForm::Typing;
  // The listed rows only; each figure or note entered goes down its own column.
  const DocumentForm::Next down{1};
  DocumentForm::CellRole adjust{Cell::Quantity, Need::InUse, Typing::Digits, Need::InUse,
                                QStringLiteral("txtBuffSTQty"), modUI::FieldType::Quantity, 6};
  adjust.next = down;
  // Copied after next is set, so both figure columns move down alike; only the editor's name
  // differs.
  DocumentForm::CellRole after = adjust;
  after.editor = QStringLiteral("txtBuffStockQtyAfter");
  DocumentForm::CellRole note{Cell::Text, Need::InUse, Typing::None, Need::InUse,
                              QStringLiteral("txtBuffItemNote"), modUI::FieldType::FreeCode, 32};
  note.next = down;
  // Every column within the grid's frame, beside its vertical scroll bar: 備註 is narrowed so
  // that it shows whole.
  s.columns = {{QStringLiteral("產品代碼"), 1500},
               {QStringLiteral("產品名稱"), 1700},
               {QStringLiteral("單位"), 1000, Qt::AlignCenter},
               {QString(), 0},
               {QString(), 0, right},
               {QStringLiteral("目前存量"), 1300, right},
               {QStringLiteral("單據盤點量"), 0},
               {QStringLiteral("調整量"), 1300, right, true, adjust},
               {QStringLiteral("調整後存量"), 1400, right, false, after},
               {QStringLiteral("備註"), 2100, general, true, note}};
  s.emptyRows = emptyRows;
  s.product.unitId = colUnitID;
  return s;
}

}  // namespace

// Form_Load runs in this constructor because virtual calls made during the base constructor would
// not reach overrides of this class such as FlexInitialize.
frmOR_StockTaking::frmOR_StockTaking(QWidget* parent) : DocumentForm(stockTakingSetup(), parent) {
  for (const char* key : {"Import", "Export"})
    if (QAction* a = button(QString::fromLatin1(key))) a->setVisible(false);
  placeBesideList(2052, 1932);
  Form_Load();
  txtBuffSTQty = columnEditor(colAdjust);
  txtBuffStockQtyAfter = columnEditor(colAfter);
  txtBuffItemNote = columnEditor(colItemNote);
}

QString frmOR_StockTaking::partnerName(const QString&) { return QString(); }

// ---- The grid ----

void frmOR_StockTaking::FlexInitialize(int Mode) {
  // The base goes first, so that the row count read below is the one it leaves.
  DocumentForm::FlexInitialize(Mode);
  // Only mode 0 blanks the exact figures. LoadStockProducts calls mode 1 straight after filling,
  // and its figures must survive that.
  if (Mode == 0) {
    values_ = QVector<RowValues>(flxMain->Rows());
    LoadedLineCount_ = 0;
  }
}

// Reads the query into the grid and values_ and returns the number of records. The first gridCols
// fields are the cells and the next is the stock; with loaded set, two more follow, the stored
// adjustment and its active flag. When the connection cannot be opened it returns 0 and leaves the
// old rows and figures as they were.
int frmOR_StockTaking::fillRows(const QString& sql, const modConn::Params& params, bool loaded) {
  modConn::Guard guard;
  if (!modConn::OpenConnection()) return 0;
  QSqlQuery& q = modConn::Run(sql, params);
  const QStringList headings = FlexGridModel::headingsOf(q.record(), sql).mid(0, gridCols);
  const int amountDecimals = modSystem_ZORIV::RoundLengthAmount;
  const int qtyDecimals = modSystem_ZORIV::RoundLengthQty;
  QVector<QString> cells;
  QVector<RowValues> values(1);  // the heading row
  int n = 0;
  while (q.next()) {
    // All cells lie in one flat buffer, record n starting at n * gridCols. The row pointer is
    // taken after the resize, which may move the buffer.
    cells.resize((n + 1) * gridCols);
    QString* row = cells.data() + n * gridCols;
    for (int c = 0; c < gridCols; ++c) row[c] = modDB::FieldToString(q.value(c));
    RowValues v;
    v.stock = Exact(q.value(gridCols));
    // With a stored adjustment of 3 and a current stock of 13, the column after adjustment shows
    // 13, not 16.
    if (loaded) {
      v.loaded = true;
      v.stored = Exact(q.value(gridCols + 1));
      v.storedActive = modDB::FieldToBoolean(q.value(gridCols + 2));
      // The current stock already holds the stored adjustment: it is the stock after it.
      row[colAfter] = v.stock ? FixedDecimals(*v.stock, qtyDecimals) : QString();
      // A price that gives no number keeps the text copied above.
      if (const auto price = Exact(q.value(colPrice))) row[colPrice] = FixedDecimals(*price, amountDecimals);
    }
    values << v;
    ++n;
  }
  q.finish();
  modConn::CloseConnection();
  // The earlier redraw setting is put back at the end, so a caller that had switched updates off
  // keeps them off.
  const bool redraw = flxMain->updatesEnabled();
  flxMain->setUpdatesEnabled(false);
  flxMain->grid()->fill(headings, std::move(cells), n);
  // The grid always ends in an empty row.
  flxMain->setRows(flxMain->Rows() + 1);
  // The empty row needs its own entry: three records make five in all, for the heading, the three
  // lines and the empty row.
  values << RowValues{};
  values_ = std::move(values);
  flxMain->setUpdatesEnabled(redraw);
  return n;
}

void frmOR_StockTaking::FlexLoadLines(const QString& number) {
  // Cleared first, so that a fill that throws does not leave the previous document's count behind.
  LoadedLineCount_ = 0;
  LoadedLineCount_ = fillRows(setup_.store.linesSql, {number}, true);
}

void frmOR_StockTaking::LoadStockProducts() {
  fillRows(StockTaking::ProductsSql(), {}, false);
  FlexInitialize(1);
  FlexRefreshBackColor();
  subFormCaption();
}

void frmOR_StockTaking::startNewDocument() {
  LoadStockProducts();
  modUI::SetFocusGrid(flxMain, true);
}

// ---- Keys and editors ----

void frmOR_StockTaking::cellDone(int row, int col) {
  // The column just edited is the source and the other one the target. A note changes no figure.
  if (col == colAdjust) FlexRowAdjust(row, colAfter);
  else if (col == colAfter) FlexRowAdjust(row, colAdjust);
}

void frmOR_StockTaking::FlexRowAdjust(int Row, int Target) {
  // Headings and rows without an entry in values_ are left alone; the last test also keeps the
  // index below in range.
  if (Row < flxMain->FixedRows() || Row >= flxMain->Rows() || Row >= values_.size()) return;
  if (!modDB_ZORIV::CheckProductID(flxMain->TextMatrix(Row, colProductID))) return;
  const qint16 unit = DocumentLines::UnitOf(flxMain->TextMatrix(Row, colUnitID));
  RowValues& v = values_[Row];
  // The typed text comes from the column opposite the target: for colAfter it is read from
  // colAdjust.
  const QString typed = flxMain->TextMatrix(Row, Target == colAdjust ? colAfter : colAdjust);
  const Recomputed r = Recompute(Target, typed, unit, v, flxMain->TextMatrix(Row, colAdjust),
                                 flxMain->TextMatrix(Row, colAfter));
  v.edited = true;
  v.adjust = r.adjust;
  // Both cells are rewritten, the typed one too, so the texts shown come from the same result as
  // the exact adjustment kept in values_.
  flxMain->setTextMatrix(Row, colAdjust, r.adjustText);
  flxMain->setTextMatrix(Row, colAfter, r.afterText);
}

// ---- Saving ----

QList<DocumentForm::NamedLine> frmOR_StockTaking::namedLines() const { return linesNaming(colProductID); }

QList<modConn::Fields> frmOR_StockTaking::FormSaveLines(const QString& number) {
  QSet<QString> products;
  {
    // One query collects the product codes for the whole grid instead of one lookup per row, and
    // the block ends the guard before the rows are gathered.
    modConn::Guard guard;
    if (modConn::OpenConnection()) {
      QSqlQuery& q = modConn::Run(StockTaking::ProductCodesSql());
      while (q.next()) products.insert(q.value(0).toString());
      q.finish();
      modConn::CloseConnection();
    }
  }
  // Every row below the headings is passed on, blank ones included; StockTaking::Lines turns them
  // into the fields to store. A row beyond values_ gets default figures instead of an index out of
  // range.
  QList<GridRow> rows;
  rows.reserve(flxMain->Rows());
  for (int r = flxMain->FixedRows(); r < flxMain->Rows(); ++r)
    rows << GridRow{flxMain->TextMatrix(r, colProductID), flxMain->TextMatrix(r, colUnitID),
                    flxMain->TextMatrix(r, colItemNote), r < values_.size() ? values_.at(r) : RowValues{}};
  return StockTaking::Lines(rows, products, number);
}
