#pragma once
// The line and report grid: plain text cells addressed by row and column, an optional fixed
// heading row (row 0) and fixed first column, widths in twips, per-cell colour and strike,
// the current cell's place for floating editors, and filling from a statement.
#include <QAbstractTableModel>
#include <QColor>
#include <QTableView>
#include <QVector>

#include "core/database/modConn.h"

class FlexGridModel : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit FlexGridModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;

  // Grid coordinates (fixed row and column included).
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  void setRows(int n);
  void setCols(int n);
  int fixedRows() const { return fixedRows_; }
  int fixedCols() const { return fixedCols_; }
  void setFixedRows(int n);
  void setFixedCols(int n);

  QString text(int row, int col) const;
  void setText(int row, int col, const QString& text);
  QColor backColor(int row, int col) const;
  void setBackColor(int row, int col, const QColor& c);
  bool strikethrough(int row, int col) const;
  void setStrikethrough(int row, int col, bool on);
  Qt::Alignment alignment(int col) const;
  void setAlignment(int col, Qt::Alignment a);

  // Replaces the data rows by a statement's rows; the heading row takes its column names.
  void fill(const QStringList& headings, QVector<QString>&& cells, int rowCount);
  // Reorders the data rows (below the fixed rows and any rows kept on top).
  void permuteRows(const QVector<int>& order, int firstRow);

private:
  struct Style {
    QColor back;
    bool strike = false;
  };
  int cell(int row, int col) const { return row * cols_ + col; }
  void resize(int rows, int cols);

  int rows_ = 0, cols_ = 0, fixedRows_ = 0, fixedCols_ = 0;
  QVector<QString> cells_;
  QHash<int, Style> styles_;  // few cells are styled; keyed by index
  QVector<Qt::Alignment> align_;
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
  int ColWidth(int col) const;
  void setColWidth(int col, int twips);  // 0 hides the column
  void setColAlignment(int col, Qt::Alignment a) { model_->setAlignment(col, a); }
  void setCellBackColor(int row, int col, const QColor& c) { model_->setBackColor(row, col, c); }
  void setCellStrikethrough(int row, int col, bool on) { model_->setStrikethrough(row, col, on); }

  // The current cell in grid coordinates; -1 when there is none.
  int Row() const;
  int Col() const;
  void setCurrent(int row, int col);
  // The current cell's place and size within the grid's viewport, in pixels.
  QRect CellRect() const;

  // Fills the data rows from a statement (bound values in params); the fixed heading row
  // takes the column names. Errors pass to the caller. Answers the number of data rows.
  int fillFromQuery(const QString& sql, const modConn::Params& params = {});

  // Grid coordinates of a model index and back.
  int gridRow(const QModelIndex& i) const { return i.row() + FixedRows(); }
  int gridCol(const QModelIndex& i) const { return i.column() + FixedCols(); }

signals:
  // A mouse button released over a cell or heading, in grid coordinates (heading row 0).
  void MouseUp(Qt::MouseButton button, int row, int col);

protected:
  void mouseReleaseEvent(QMouseEvent* e) override;

private:
  void applyWidths();
  FlexGridModel* model_;
  QVector<int> widths_;  // twips; -1 for the default
};
