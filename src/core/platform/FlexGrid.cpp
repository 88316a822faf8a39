/*
 * Keeps a table of text in one flat array, row by row, and shows it through a Qt table view. Row 0
 * and column 0 can be set apart as fixed: they stay in the same array but are shown by the view's
 * headers, so model indexes count from the first cell after them while the public calls use grid
 * coordinates. Size changes and fills go through a model reset, after which the view applies its
 * stored column widths again. Styles sit in a hash under the same flat index as the text, so code
 * that moves cells must deal with both.
 */
#include "core/platform/FlexGrid.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QSqlQuery>
#include <QSqlRecord>

#include "core/database/modDB.h"
#include "core/platform/Twips.h"

FlexGridModel::FlexGridModel(QObject* parent) : QAbstractTableModel(parent) {}

int FlexGridModel::rowCount(const QModelIndex& parent) const {
  // The fixed row can be set before there are any rows; 0 rows less 1 fixed row would give -1, so
  // the count stops at 0.
  return parent.isValid() ? 0 : qMax(0, rows_ - fixedRows_);
}
int FlexGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : qMax(0, cols_ - fixedCols_);
}

QVariant FlexGridModel::data(const QModelIndex& idx, int role) const {
  if (!idx.isValid()) return QVariant();
  const int r = idx.row() + fixedRows_, c = idx.column() + fixedCols_;
  switch (role) {
    case Qt::DisplayRole: return cells_.at(cell(r, c));
    case Qt::TextAlignmentRole: return QVariant::fromValue(alignment(c));
    case Qt::BackgroundRole: {
      const auto it = styles_.constFind(cell(r, c));
      return (it != styles_.constEnd() && it->back.isValid()) ? QVariant(it->back) : QVariant();
    }
    case Qt::FontRole: {
      const auto it = styles_.constFind(cell(r, c));
      if (it == styles_.constEnd() || !it->strike) return QVariant();
      // Only the strike-out attribute is set on this font; the item delegate takes the rest from
      // the view's own font.
      QFont f;
      f.setStrikeOut(true);
      return f;
    }
    default: return QVariant();
  }
}

QVariant FlexGridModel::headerData(int section, Qt::Orientation o, int role) const {
  if (role != Qt::DisplayRole) return QVariant();
  if (o == Qt::Horizontal) return fixedRows_ > 0 ? text(0, section + fixedCols_) : QVariant();
  return fixedCols_ > 0 ? text(section + fixedRows_, 0) : QVariant();
}

void FlexGridModel::resize(int rows, int cols) {
  rows = qMax(0, rows);
  cols = qMax(0, cols);
  // An unchanged size returns before the reset, which would cost the view its current cell and
  // selection.
  if (rows == rows_ && cols == cols_) return;
  beginResetModel();
  // Flat indexes depend on the column count, so each kept cell gets a new one: going from 3 to 4
  // columns, cell (1, 1) moves from index 4 to 5. Cells outside the new size are dropped and new
  // ones start empty.
  QVector<QString> cells(rows * cols);
  for (int r = 0; r < qMin(rows, rows_); ++r)
    for (int c = 0; c < qMin(cols, cols_); ++c) cells[r * cols + c] = cells_.at(cell(r, c));
  QHash<int, Style> styles;
  for (auto it = styles_.cbegin(); it != styles_.cend(); ++it) {
    // The key is taken apart with the old column count and built again below with the new one, so
    // this must run before cols_ changes.
    const int r = it.key() / qMax(1, cols_), c = it.key() % qMax(1, cols_);
    if (r < rows && c < cols) styles.insert(r * cols + c, it.value());
  }
  cells_ = std::move(cells);
  styles_ = std::move(styles);
  rows_ = rows;
  cols_ = cols;
  align_.resize(cols, Qt::AlignLeft | Qt::AlignVCenter);
  endResetModel();
}

void FlexGridModel::setRows(int n) { resize(n, cols_); }
void FlexGridModel::setCols(int n) { resize(rows_, n); }
void FlexGridModel::setFixedRows(int n) {
  beginResetModel();
  // headerData reads no heading row but row 0, so a larger count becomes 1. No text moves; the row
  // only passes between body and header, which shifts the model indexes and therefore needs a
  // reset.
  fixedRows_ = qBound(0, n, 1);
  endResetModel();
}
void FlexGridModel::setFixedCols(int n) {
  beginResetModel();
  fixedCols_ = qBound(0, n, 1);
  endResetModel();
}

QString FlexGridModel::text(int row, int col) const {
  if (row < 0 || col < 0 || row >= rows_ || col >= cols_) return QString();
  return cells_.at(cell(row, col));
}

void FlexGridModel::setText(int row, int col, const QString& t) {
  if (row < 0 || col < 0 || row >= rows_ || col >= cols_) return;
  cells_[cell(row, col)] = t;
  // A heading cell has no model index, so the header is told instead, in its own section numbers.
  if (row < fixedRows_) emit headerDataChanged(Qt::Horizontal, col - fixedCols_, col - fixedCols_);
  else if (col < fixedCols_) emit headerDataChanged(Qt::Vertical, row - fixedRows_, row - fixedRows_);
  else {
    const QModelIndex i = createIndex(row - fixedRows_, col - fixedCols_);
    emit dataChanged(i, i, {Qt::DisplayRole});
  }
}

QColor FlexGridModel::backColor(int row, int col) const { return styles_.value(cell(row, col)).back; }
// The hash entry is made on first use and holds colour and strike together, so setting one leaves
// the other as it was. A cell in a fixed row or column sends no signal, since headerData hands out
// text only.
void FlexGridModel::setBackColor(int row, int col, const QColor& c) {
  if (row < 0 || col < 0 || row >= rows_ || col >= cols_) return;
  styles_[cell(row, col)].back = c;
  if (row >= fixedRows_ && col >= fixedCols_) {
    const QModelIndex i = createIndex(row - fixedRows_, col - fixedCols_);
    emit dataChanged(i, i, {Qt::BackgroundRole});
  }
}
bool FlexGridModel::strikethrough(int row, int col) const { return styles_.value(cell(row, col)).strike; }
void FlexGridModel::setStrikethrough(int row, int col, bool on) {
  if (row < 0 || col < 0 || row >= rows_ || col >= cols_) return;
  styles_[cell(row, col)].strike = on;
  if (row >= fixedRows_ && col >= fixedCols_) {
    const QModelIndex i = createIndex(row - fixedRows_, col - fixedCols_);
    emit dataChanged(i, i, {Qt::FontRole});
  }
}
Qt::Alignment FlexGridModel::alignment(int col) const {
  return (col >= 0 && col < align_.size()) ? align_.at(col) : (Qt::AlignLeft | Qt::AlignVCenter);
}
void FlexGridModel::setAlignment(int col, Qt::Alignment a) {
  if (col < 0 || col >= align_.size()) return;
  align_[col] = a;
  // Without body rows the lower corner would be row -1, so no change is announced then.
  if (rowCount() > 0 && col >= fixedCols_)
    emit dataChanged(createIndex(0, col - fixedCols_), createIndex(rowCount() - 1, col - fixedCols_));
}

// The column count follows the headings, and without a fixed row the headings are not stored. A
// fixed column is left empty. Styles go with the old rows, while alignments stay with their column
// numbers.
void FlexGridModel::fill(const QStringList& headings, QVector<QString>&& cells, int rowCount) {
  beginResetModel();
  const int cols = fixedCols_ + headings.size();
  const int rows = fixedRows_ + rowCount;
  QVector<QString> all(rows * cols);
  for (int c = 0; c < headings.size() && fixedRows_ > 0; ++c) all[fixedCols_ + c] = headings.at(c);
  const int w = headings.size();
  // The incoming cells have no fixed part, so each one shifts: with 3 headings and one fixed row
  // and column, record 1, column 2 moves from index 5 to (1 + 1) * 4 + 1 + 2 = 11.
  for (int r = 0; r < rowCount; ++r)
    for (int c = 0; c < w; ++c) all[(fixedRows_ + r) * cols + fixedCols_ + c] = std::move(cells[r * w + c]);
  cells_ = std::move(all);
  styles_.clear();
  rows_ = rows;
  cols_ = cols;
  align_.resize(cols, Qt::AlignLeft | Qt::AlignVCenter);
  endResetModel();
}

// Each entry of order is the grid row that moves to firstRow plus its position: with firstRow 1,
// {3, 1, 2} puts row 3 on row 1, row 1 on row 2 and row 2 on row 3. It is expected to name each
// row from firstRow down once, because styles there are carried over only through it. Reading from
// the old members while writing to copies keeps a source row from being overwritten first.
void FlexGridModel::permuteRows(const QVector<int>& order, int firstRow) {
  emit layoutAboutToBeChanged();
  QVector<QString> cells = cells_;
  QHash<int, Style> styles;
  for (auto it = styles_.cbegin(); it != styles_.cend(); ++it)
    if (it.key() / cols_ < firstRow) styles.insert(it.key(), it.value());
  for (int i = 0; i < order.size(); ++i) {
    const int to = firstRow + i, from = order.at(i);
    for (int c = 0; c < cols_; ++c) {
      cells[cell(to, c)] = cells_.at(cell(from, c));
      const auto st = styles_.constFind(cell(from, c));
      if (st != styles_.constEnd()) styles.insert(cell(to, c), st.value());
    }
  }
  cells_ = std::move(cells);
  styles_ = std::move(styles);
  emit layoutChanged();
}

FlexGrid::FlexGrid(QWidget* parent) : QTableView(parent), model_(new FlexGridModel(this)) {
  setModel(model_);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setWordWrap(false);
  horizontalHeader()->setVisible(false);
  verticalHeader()->setVisible(false);
  horizontalHeader()->setHighlightSections(false);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  horizontalHeader()->setSectionsClickable(true);
  connect(model_, &QAbstractItemModel::modelReset, this, &FlexGrid::applyWidths);
}

void FlexGrid::setCols(int n) {
  model_->setCols(n);
  // The reset in setCols has already run applyWidths; cutting the list afterwards makes a column
  // that is removed and later added again start at the default width.
  widths_.resize(n, -1);
  applyWidths();
}

void FlexGrid::setFixedRows(int n) {
  model_->setFixedRows(n);
  horizontalHeader()->setVisible(model_->fixedRows() > 0);
}

void FlexGrid::setFixedCols(int n) {
  model_->setFixedCols(n);
  verticalHeader()->setVisible(model_->fixedCols() > 0);
  applyWidths();
}

int FlexGrid::ColWidth(int col) const {
  if (col < 0 || col >= widths_.size()) return -1;
  return widths_.at(col);
}

void FlexGrid::setColWidth(int col, int twips) {
  if (col < 0) return;
  // A width may be set before its column exists; it waits in the list until the model has that
  // column.
  if (col >= widths_.size()) widths_.resize(col + 1, -1);
  widths_[col] = twips;
  applyWidths();
}

void FlexGrid::applyWidths() {
  if (widths_.size() < Cols()) widths_.resize(Cols(), -1);
  const int fc = FixedCols();
  if (fc > 0 && widths_.value(0, -1) >= 0) verticalHeader()->setFixedWidth(Twips::px(widths_.at(0)));
  for (int c = fc; c < Cols(); ++c) {
    // A width of 0 hides the column and a positive one sets it in pixels; -1 only makes sure it is
    // visible and leaves its present width.
    const int w = widths_.at(c);
    setColumnHidden(c - fc, w == 0);
    if (w > 0) setColumnWidth(c - fc, Twips::px(w));
  }
}

int FlexGrid::Row() const {
  const QModelIndex i = currentIndex();
  return i.isValid() ? gridRow(i) : -1;
}
int FlexGrid::Col() const {
  const QModelIndex i = currentIndex();
  return i.isValid() ? gridCol(i) : -1;
}

void FlexGrid::setCurrent(int row, int col) {
  // A fixed or missing cell gives an invalid index, and the current cell then stays where it is.
  const QModelIndex i = model_->index(row - FixedRows(), col - FixedCols());
  if (i.isValid()) setCurrentIndex(i);
}

QRect FlexGrid::CellRect() const { return visualRect(currentIndex()); }

int FlexGrid::fillFromQuery(const QString& sql, const modConn::Params& params) {
  modConn::Guard guard;
  // Without a connection the grid keeps its old contents and the answer is 0, the same as for a
  // statement without rows, which does empty the data rows.
  if (!modConn::OpenConnection()) return 0;
  QSqlQuery& q = modConn::Run(sql, params);
  const QSqlRecord rec = q.record();
  QStringList headings;
  for (int c = 0; c < rec.count(); ++c) headings << rec.fieldName(c);
  const int w = headings.size();
  QVector<QString> cells;
  int n = 0;
  while (q.next()) {
    cells.resize((n + 1) * w);
    for (int c = 0; c < w; ++c) cells[n * w + c] = modDB::FieldToString(q.value(c));
    ++n;
  }
  // The values are already copied to cells, so the statement and then the connection can end
  // before the model is filled.
  q.finish();
  modConn::CloseConnection();
  model_->fill(headings, std::move(cells), n);
  return n;
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* e) {
  QTableView::mouseReleaseEvent(e);
  const QModelIndex i = indexAt(e->position().toPoint());
  if (i.isValid()) emit MouseUp(e->button(), gridRow(i), gridCol(i));
}
