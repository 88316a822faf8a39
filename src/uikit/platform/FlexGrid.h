#pragma once
// The line and report grid: plain text cells addressed by row and column, fixed rows on top
// (row 0 the headings, row 1 a totals row kept in place while sorting and scrolling) and an
// optional fixed first column, widths in twips, per-cell colour and strike, the current cell's
// place for floating editors, filling from a statement, sorting of the data rows by one column,
// merged columns, and the cells handed to a spreadsheet.
#include <QAbstractTableModel>
#include <QColor>
#include <QTableView>
#include <QVector>
#include <memory>

#include "data/database/modConn.h"
#include "sheet/spreadsheet/SheetSource.h"

class PagedQuery;
class QSqlRecord;

class FlexGridModel : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit FlexGridModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // Grid coordinates (fixed rows and column included).
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  void setRows(int n);
  void setCols(int n);
  int fixedRows() const { return fixedRows_; }
  int fixedCols() const { return fixedCols_; }
  // 0, 1 (the heading row) or 2 (headings and a totals row, which shows as the first body
  // row and never moves when the data rows are sorted).
  void setFixedRows(int n);
  void setFixedCols(int n);
  // Grid rows shown in the heading rather than the body (the heading row, when there is one).
  int headerRows() const { return fixedRows_ > 0 ? 1 : 0; }

  QString text(int row, int col) const;
  void setText(int row, int col, const QString& text);
  QColor backColor(int row, int col) const;
  void setBackColor(int row, int col, const QColor& c);
  // Colours whole rows from firstRow on, one colour per row; the rows' own cell colours go.
  void setRowBackColors(int firstRow, const QVector<QColor>& colors);
  // The cell's text colour; an invalid colour is the grid's own.
  QColor foreColor(int row, int col) const;
  void setForeColor(int row, int col, const QColor& c);
  bool strikethrough(int row, int col) const;
  void setStrikethrough(int row, int col, bool on);
  Qt::Alignment alignment(int col) const;
  void setAlignment(int col, Qt::Alignment a);
  Qt::Alignment fixedAlignment(int col) const;
  void setFixedAlignment(int col, Qt::Alignment a);
  // A number column's cells below the heading reach a spreadsheet as numbers where they read
  // as one; every other cell (codes, dates, names) stays text.
  bool colIsNumber(int col) const { return numberCols_.value(col, false); }
  void setColIsNumber(int col, bool on);

  // Replaces the data rows by a statement's rows; the heading row takes its column names.
  void fill(const QStringList& headings, QVector<QString>&& cells, int rowCount);
  // The same for rows read a page at a time as they are shown; the rows are all read before
  // anything changes them (a sort, an edit, rows added or taken away).
  void fillPaged(const QStringList& headings, std::shared_ptr<PagedQuery> source, int rowCount);
  // Reorders the rows from firstRow on: row firstRow + i takes the former row order[i].
  // followRows: selections and other kept places move with their rows (as in a list);
  // otherwise they stay where they are (as in a grid, whose current row is a position).
  void permuteRows(const QVector<int>& order, int firstRow, bool followRows = false);
  // Sorts the rows from firstRow on by one column with a grid sort code: 1/2 generic
  // ascending/descending (numbers by value, before texts), 3/4 numeric, 5/6 text ignoring
  // case, 7/8 text respecting case, 11/12 dates ("2024/3/5" before "2024/10/1"; cells that
  // are no date after them, as text). Equal cells keep their order. Other codes do nothing.
  void sortRows(int col, int sortCode, int firstRow, bool followRows = false);
  // The order in which sortRows would put the cells (indexes into cells).
  static QVector<int> sortOrder(const QVector<QString>& cells, int sortCode);

  // The headings of a statement's result. An unquoted alias that the engine folded to lower
  // case takes back the spelling the statement gives it, so both engines show the same.
  static QStringList headingsOf(const QSqlRecord& record, const QString& sql);

private:
  struct Style {
    QColor back;
    QColor fore;
    bool strike = false;
  };
  int cell(int row, int col) const { return row * cols_ + col; }
  // The cell of a data row still to be read from the paged source.
  bool paged(int row) const { return source_ && row >= fixedRows_; }
  QString pagedText(int row, int col) const;
  // Reads the paged rows that are still to be read into the cells; the source goes.
  void materialize();
  void resize(int rows, int cols);
  QModelIndex bodyIndex(int row, int col) const { return createIndex(row - headerRows(), col - fixedCols_); }
  bool inBody(int row, int col) const { return row >= headerRows() && col >= fixedCols_; }

  int rows_ = 0, cols_ = 0, fixedRows_ = 0, fixedCols_ = 0;
  QVector<QString> cells_;  // all cells; only the fixed rows while a paged source is kept
  std::shared_ptr<PagedQuery> source_;
  mutable bool sourceFailed_ = false;
  QHash<int, Style> styles_;  // few cells are styled; keyed by index
  QVector<QColor> rowBack_;   // whole-row colours (bands), by grid row
  QVector<Qt::Alignment> align_;
  QVector<Qt::Alignment> fixedAlign_;
  QVector<bool> numberCols_;
};

// The grid's cells as the spreadsheet export reads them: all rows, the fixed ones included;
// only the number columns' cells below the heading are numbers.
class FlexGridSheet : public SheetSource {
public:
  explicit FlexGridSheet(const FlexGridModel& grid) : grid_(grid) {}
  int rowCount() const override { return grid_.rows(); }
  int columnCount() const override { return grid_.cols(); }
  int fixedRows() const override { return grid_.fixedRows(); }
  QString text(int row, int col) const override { return grid_.text(row, col); }
  bool isNumber(int row, int col) const override { return row >= grid_.headerRows() && grid_.colIsNumber(col); }

private:
  const FlexGridModel& grid_;
};

class FlexGrid : public QTableView {
  Q_OBJECT
public:
  explicit FlexGrid(QWidget* parent = nullptr);

  FlexGridModel* grid() const { return model_; }
  int Rows() const { return model_->rows(); }
  int Cols() const { return model_->cols(); }
  void setRows(int n) { model_->setRows(n); }
  void setCols(int n);
  int FixedRows() const { return model_->fixedRows(); }
  int FixedCols() const { return model_->fixedCols(); }
  void setFixedRows(int n);
  void setFixedCols(int n);

  QString TextMatrix(int row, int col) const { return model_->text(row, col); }
  void setTextMatrix(int row, int col, const QString& t) { model_->setText(row, col, t); }
  // The column's width in twips as it stands (0 for a hidden column).
  int ColWidth(int col) const;
  void setColWidth(int col, int twips);  // 0 hides the column
  void setColAlignment(int col, Qt::Alignment a) { model_->setAlignment(col, a); }
  // Alignment of the column's heading.
  void setFixedAlignment(int col, Qt::Alignment a) { model_->setFixedAlignment(col, a); }
  void setCellBackColor(int row, int col, const QColor& c) { model_->setBackColor(row, col, c); }
  void setCellStrikethrough(int row, int col, bool on) { model_->setStrikethrough(row, col, on); }
  void setCellForeColor(int row, int col, const QColor& c) { model_->setForeColor(row, col, c); }
  QColor CellForeColor(int row, int col) const { return model_->foreColor(row, col); }
  // See FlexGridModel::setColIsNumber.
  void setColIsNumber(int col, bool on) { model_->setColIsNumber(col, on); }
  // The cells for the spreadsheet export; valid while the grid lives.
  FlexGridSheet sheet() const { return FlexGridSheet(*model_); }

  // A merged column shows the cells of neighbouring data rows that hold the same text as one
  // cell. In a merged column right of another merged column, cells join only where the cells
  // beside them in the nearest merged column on the left are joined too. The joins are redone
  // whenever the cells change (a fill, a sort, an edit).
  bool MergeCol(int col) const { return mergeCols_.contains(col); }
  void setMergeCol(int col, bool on);
  // The number of grid rows the cell at (row, col) covers: 1 for a plain cell, more for the
  // first cell of a join, 0 for a cell inside a join.
  int MergedRows(int row, int col) const;

  // The current cell in grid coordinates; -1 when there is none.
  int Row() const;
  int Col() const;
  void setCurrent(int row, int col);
  // The current cell's place and size within the grid's viewport, in pixels.
  QRect CellRect() const;

  // Sorts the data rows (below the fixed rows) by a column with a sort code 1 to 8 (see
  // FlexGridModel::sortRows). The current cell stays where it is; the rows move under it.
  void Sort(int col, int sortCode);

  // Fills the data rows from a statement (bound values in params); the fixed heading row
  // takes the column names. Errors pass to the caller. Answers the number of data rows.
  int fillFromQuery(const QString& sql, const modConn::Params& params = {});
  // A statement's result read whole, to be put into a grid with fill(): the headings, the
  // cells row by row, and the number of rows. Errors pass to the caller.
  struct QueryRows {
    QStringList headings;
    QVector<QString> cells;
    int rows = 0;
  };
  static QueryRows readQuery(const QString& sql, const modConn::Params& params = {});
  // Replaces the data rows (below the fixed rows as they stand) by rows read before.
  void fill(QueryRows&& rows);
  // The same, the rows read a page at a time as the grid shows them (any SELECT, in its own
  // order); the count and the first page are read now. Answers the number of data rows. A
  // known count (from a count the database keeps) is taken instead of counting the rows.
  int fillPagedFromQuery(const QString& sql, const modConn::Params& params = {}, int knownCount = -1);

  // Grid coordinates of a model index and back.
  int gridRow(const QModelIndex& i) const { return i.row() + model_->headerRows(); }
  int gridCol(const QModelIndex& i) const { return i.column() + FixedCols(); }

signals:
  // A mouse button released over a cell or heading, in grid coordinates (heading row 0).
  void MouseUp(Qt::MouseButton button, int row, int col);

protected:
  void mouseReleaseEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  void applyWidths();
  void applyWidth(int col);
  // Shows a totals row (a second fixed row) in the heading, where it stays while the data rows
  // scroll under it, and hides its body row.
  void applyFixedRows();
  void applyMerges();
  FlexGridModel* model_;
  QList<int> mergeCols_;  // ascending
  bool mergesDue_ = false;
  QHash<QPair<int, int>, int> joined_;  // (row, col) of joined cells: rows covered by the first, 0 inside
  QVector<int> widths_;  // twips; -1 for the default
  bool headerDragged_ = false;  // a heading was resized between press and release
};
