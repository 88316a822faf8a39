#pragma once
// The stock adjustment window: a stock taking recorded as one document. A new adjustment lists
// every product in force with the stock the database computes; on each row the user types the
// adjustment (調整量) or the stock counted (調整後存量) and the window computes the other. The
// save stores one line per listed product, active when it carries an adjustment; the stock
// view counts the active lines. A document window with no partner field, no totals row and
// no row insertion or deletion; it is never printed.
#include <QVector>

#include "domain/documents/stock/StockTaking.h"
#include "uikit/platform/DocumentForm.h"

class CellEditor;

class frmOR_StockTaking : public DocumentForm {
  Q_OBJECT
public:
  explicit frmOR_StockTaking(QWidget* parent = nullptr);

  CellEditor* txtBuffSTQty = nullptr;          // 調整量
  CellEditor* txtBuffStockQtyAfter = nullptr;  // 調整後存量
  CellEditor* txtBuffItemNote = nullptr;       // 備註

  int LineCount() const { return LoadedLineCount(); }
  // The grid of a new adjustment: every product in force with its stock.
  void LoadStockProducts();
  // Recomputes one row after a value was typed: target 7 the adjustment (the stock after it
  // was typed), target 8 the stock after adjustment (the adjustment was typed).
  void FlexRowAdjust(int Row, int Target);

protected:
  // A figure typed works out the other one of its row.
  void cellDone(int row, int col) override;
  void FlexInitialize(int Mode) override;
  void FlexLoadLines(const QString& number) override;
  QList<modConn::Fields> FormSaveLines(const QString& number) override;
  // Every listed product: the grid has no product code editor.
  QList<NamedLine> namedLines() const override;
  void startNewDocument() override;
  // No partner field: the stock room code names nobody to look up.
  QString partnerName(const QString& code) override;

private:
  // Fills the grid from a statement whose first ten columns are the grid's; the columns after
  // them give each row's exact values.
  // Answers the rows read.
  int fillRows(const QString& sql, const modConn::Params& params, bool loaded);

  QVector<StockTaking::RowValues> values_;  // by grid row
};
