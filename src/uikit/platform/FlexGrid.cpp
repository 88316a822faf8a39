/*
 * Implements a spreadsheet-like grid on Qt's model/view classes, with a model of texts and styles
 * and a table view on top. Grid row and column numbers count the fixed ones, while model indexes
 * start after the heading row and the fixed column, so methods convert between the two. Data rows
 * live in one row-major array or are read on demand from a paged query; editing, resizing or
 * sorting first copies paged rows into the array. The view listens to the model's reset, layout
 * and data signals to reapply column widths, heading height and joined cells.
 */
#include "uikit/platform/FlexGrid.h"

#include <QCollator>
#include <QDate>
#include <QCollatorSortKey>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QTimer>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <numeric>
#include <vector>

#include "data/database/PagedQuery.h"
#include "data/database/modDB.h"
#include "uikit/platform/Twips.h"

namespace {

// Text sorts as the firm's users read it: Traditional Chinese by stroke count.
const QCollator& collator(Qt::CaseSensitivity cs) {
  // Both collators are built once, on first use, and handed out by reference, so a sort does not
  // pay for building one.
  static const QLocale taiwan(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Taiwan);
  static const QCollator insensitive = [] {
    QCollator c(taiwan);
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
  }();
  static const QCollator sensitive = [] {
    QCollator c(taiwan);
    c.setCaseSensitivity(Qt::CaseSensitive);
    return c;
  }();
  return cs == Qt::CaseSensitive ? sensitive : insensitive;
}

// A cell reads as a number when it is one, with an optional sign, decimal point and
// thousands separators ("-1,234.5"); dates, codes and catty/tael texts do not.
bool readNumber(const QString& text, double* value) {
  // For "-1,234.5" the scan starts after the sign and finds the point at index 6; the groups "1"
  // and "234" pass the check, and "-1234.5" is converted.
  const QString t = text.trimmed();
  if (t.isEmpty()) return false;
  const int start = (t.at(0) == u'+' || t.at(0) == u'-') ? 1 : 0;
  int digits = 0, point = -1;
  bool comma = false;
  for (int k = start; k < t.size(); ++k) {
    const char16_t c = t.at(k).unicode();
    if (c >= u'0' && c <= u'9') ++digits;
    else if (c == u'.' && point < 0) point = k;
    else if (c == u',' && point < 0) comma = true;
    else return false;
  }
  // Catches a lone sign or point, which the loop lets through.
  if (digits == 0) return false;
  QString plain = t;
  if (comma) {
    // Checks the whole part's grouping: the first group has one to three digits and the later ones
    // exactly three, so "12,34" and "1234,567" stay texts.
    const QStringList groups = t.mid(start, (point < 0 ? t.size() : point) - start).split(u',');
    if (groups.first().isEmpty() || groups.first().size() > 3) return false;
    for (int g = 1; g < groups.size(); ++g)
      if (groups.at(g).size() != 3) return false;
    plain.remove(u',');
  }
  bool ok = false;
  *value = plain.toDouble(&ok);
  return ok;
}

// A cell that holds a date ("2024/3/5", "2024-03-05", a time of day after it allowed) as its
// day number.
bool readDay(const QString& text, double* day) {
  // The two separators need not match, and whatever follows the day after a space is accepted
  // without being checked.
  static const QRegularExpression date(QStringLiteral("^\\s*(\\d{4})[/.-](\\d{1,2})[/.-](\\d{1,2})(?:\\s.*)?$"));
  const QRegularExpressionMatch m = date.match(text);
  if (!m.hasMatch()) return false;
  const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
  // The pattern lets through days that do not exist, such as 2024/2/30; QDate turns them down.
  if (!d.isValid()) return false;
  *day = double(d.toJulianDay());
  // Consecutive dates differ by 1, so they compare as plain numbers. The time of day is dropped,
  // so two cells of the same day count as equal.
  return true;
}

// The heading row, and under it the totals row when the grid has one: in the heading the
// totals stay in place while the data rows scroll, and follow the columns sideways.
class FlexHeader : public QHeaderView {
public:
  FlexHeader(FlexGridModel* grid, QWidget* parent) : QHeaderView(Qt::Horizontal, parent), grid_(grid) {}
  bool twoRows() const { return grid_->fixedRows() > 1; }

  // The style measures every heading's text again after each reset of the grid (a document's
  // lines loaded, a list refilled): kept while the headings and the font stay the same.
  QSize sizeHint() const override {
    // The key holds the font and, for each section, a mark and the text if it is visible. The
    // marks also keep headings apart: "ab", "c" and "a", "bc" give different keys.
    QString key = font().key();
    for (int i = 0; i < count(); ++i) {
      key += QChar(isSectionHidden(i) ? u'\x1' : u'\x2');
      if (!isSectionHidden(i)) key += model()->headerData(i, orientation(), Qt::DisplayRole).toString();
    }
    // The validity test forces a measurement the first time, when no size is held yet.
    if (key != hintKey_ || !hint_.isValid()) {
      hint_ = QHeaderView::sizeHint();
      hintKey_ = key;
    }
    return hint_;
  }

protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
    // With a single fixed row the standard painting does it all; with two, it gets the upper half
    // and the totals cell is drawn by hand below.
    if (!twoRows()) {
      QHeaderView::paintSection(painter, rect, logicalIndex);
      return;
    }
    const int half = rect.height() / 2;
    // Pen, font or other state changed by the standard painting must not carry over into the
    // totals cell.
    painter->save();
    QHeaderView::paintSection(painter, QRect(rect.left(), rect.top(), rect.width(), half), logicalIndex);
    painter->restore();
    const int col = logicalIndex + grid_->fixedCols();
    // The lower part takes the odd pixel: a height of 45 splits into 22 and 23, leaving no
    // unpainted line.
    const QRect cell(rect.left(), rect.top() + half, rect.width(), rect.height() - half);
    // backColor gives the cell's own colour or the row's; an invalid one means neither is set, and
    // the heading's button colour is used.
    const QColor own = grid_->backColor(1, col);
    painter->fillRect(cell, own.isValid() ? own : palette().color(QPalette::Button));
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawLine(cell.topLeft(), cell.topRight());
    painter->drawLine(cell.topRight(), cell.bottomRight());
    QFont f = font();
    f.setStrikeOut(grid_->strikethrough(1, col));
    painter->setFont(f);
    painter->setPen(palette().color(QPalette::ButtonText));
    // Uses the alignment of the data column, not that of the heading, so a total lines up with the
    // figures under it.
    painter->drawText(cell.adjusted(3, 0, -3, 0), int(grid_->alignment(col)), grid_->text(1, col));
  }

private:
  FlexGridModel* grid_;
  // Both are mutable because sizeHint is const and still has to remember its last measurement.
  mutable QString hintKey_;
  mutable QSize hint_;
};

}  // namespace

FlexGridModel::FlexGridModel(QObject* parent) : QAbstractTableModel(parent) {}

// A table has no child rows, hence 0 under a valid parent. A totals row still counts as model row
// 0; the view hides it there and the heading draws it.
int FlexGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : qMax(0, rows_ - headerRows());
}
int FlexGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : qMax(0, cols_ - fixedCols_);
}

QVariant FlexGridModel::data(const QModelIndex& idx, int role) const {
  if (!idx.isValid()) return QVariant();
  // From model index to grid position: with one heading row and one fixed column, index (0, 0) is
  // grid cell (1, 1).
  const int r = idx.row() + headerRows(), c = idx.column() + fixedCols_;
  switch (role) {
    case Qt::DisplayRole: return paged(r) ? pagedText(r, c) : cells_.at(cell(r, c));
    case Qt::TextAlignmentRole: return QVariant::fromValue(alignment(c));
    case Qt::BackgroundRole: {
      // Styles are sparse, and constFind looks one up without adding an entry. The cell's own
      // colour wins over the row's, and the row's over the fixed-row colour.
      const auto it = styles_.constFind(cell(r, c));
      if (it != styles_.constEnd() && it->back.isValid()) return QVariant(it->back);
      if (r < rowBack_.size() && rowBack_.at(r).isValid()) return QVariant(rowBack_.at(r));
      // A fixed row below the headings (a totals row) looks like the headings.
      if (r < fixedRows_) return QGuiApplication::palette().color(QPalette::Button);
      return QVariant();
    }
    case Qt::ForegroundRole: {
      const auto it = styles_.constFind(cell(r, c));
      if (it != styles_.constEnd() && it->fore.isValid()) return QVariant(it->fore);
      return QVariant();
    }
    case Qt::FontRole: {
      const auto it = styles_.constFind(cell(r, c));
      if (it == styles_.constEnd() || !it->strike) return QVariant();
      // Only the strikeout is set on this font; the item delegate fills in the rest from the
      // view's font.
      QFont f;
      f.setStrikeOut(true);
      return f;
    }
    default: return QVariant();
  }
}

QVariant FlexGridModel::headerData(int section, Qt::Orientation o, int role) const {
  // Headings have an alignment of their own, separate from that of the data column below them.
  if (o == Qt::Horizontal && role == Qt::TextAlignmentRole && fixedRows_ > 0)
    return QVariant::fromValue(fixedAlignment(section + fixedCols_));
  if (role != Qt::DisplayRole) return QVariant();
  // Horizontal labels come from grid row 0, vertical ones from grid column 0; without such a fixed
  // row or column there is no label.
  if (o == Qt::Horizontal) return fixedRows_ > 0 ? text(0, section + fixedCols_) : QVariant();
  return fixedCols_ > 0 ? text(section + headerRows(), 0) : QVariant();
}

Qt::ItemFlags FlexGridModel::flags(const QModelIndex& idx) const {
  if (!idx.isValid()) return Qt::NoItemFlags;
  // The totals row is shown but never chosen.
  if (idx.row() + headerRows() < fixedRows_) return Qt::ItemIsEnabled;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// Keeps the texts and styles that fit both the old and the new size; added cells start empty.
void FlexGridModel::resize(int rows, int cols) {
  rows = qMax(0, rows);
  cols = qMax(0, cols);
  // An unchanged size must not cause a reset, which would drop the selection and pull all paged
  // rows into memory.
  if (rows == rows_ && cols == cols_) return;
  // While rows are paged, cells_ holds just the fixed rows, so the copy below would read past its
  // end without this.
  materialize();
  beginResetModel();
  QVector<QString> cells(rows * cols);
  for (int r = 0; r < qMin(rows, rows_); ++r)
    for (int c = 0; c < qMin(cols, cols_); ++c) cells[r * cols + c] = cells_.at(cell(r, c));
  // Style keys are row-major positions and shift when the column count changes: going from 3 to 5
  // columns, cell (2, 1) moves from key 7 to 11.
  QHash<int, Style> styles;
  for (auto it = styles_.cbegin(); it != styles_.cend(); ++it) {
    // The qMax guards the division against a grid that had no columns.
    const int r = it.key() / qMax(1, cols_), c = it.key() % qMax(1, cols_);
    if (r < rows && c < cols) styles.insert(r * cols + c, it.value());
  }
  cells_ = std::move(cells);
  styles_ = std::move(styles);
  // rowBack_ may be shorter than the row count, so it is cut here but not grown; its readers check
  // the range.
  if (rowBack_.size() > rows) rowBack_.resize(rows);
  rows_ = rows;
  cols_ = cols;
  align_.resize(cols, Qt::AlignLeft | Qt::AlignVCenter);
  fixedAlign_.resize(cols, Qt::AlignLeft | Qt::AlignVCenter);
  if (numberCols_.size() > cols) numberCols_.resize(cols);
  endResetModel();
}

void FlexGridModel::setRows(int n) { resize(n, cols_); }
void FlexGridModel::setCols(int n) { resize(rows_, n); }
// At most two fixed rows, the headings and the totals. The total row count stays the same, so rows
// change role rather than being added.
void FlexGridModel::setFixedRows(int n) {
  beginResetModel();
  fixedRows_ = qBound(0, n, 2);
  endResetModel();
}
// At most one fixed column, as the vertical header can show just one label per row.
void FlexGridModel::setFixedCols(int n) {
  beginResetModel();
  fixedCols_ = qBound(0, n, 1);
  endResetModel();
}

// Positions outside the grid read as empty, so callers need not check the range.
QString FlexGridModel::text(int row, int col) const {
  if (row < 0 || col < 0 || row >= rows_ || col >= cols_) return QString();
  return paged(row) ? pagedText(row, col) : cells_.at(cell(row, col));
}

void FlexGridModel::setText(int row, int col, const QString& t) {
  if (row < 0 || col < 0 || row >= rows_ || col >= cols_) return;
  // Must come before the reference below is taken, because materialize replaces the whole cells_
  // array.
  if (paged(row)) materialize();
  QString& held = cells_[cell(row, col)];
  if (held == t) return;  // nothing to show again
  held = t;
  // The heading row and the fixed column belong to the headers and have no model index, so they
  // need header signals. A totals cell goes out as dataChanged on model row 0, which the view
  // turns into a repaint of the heading.
  if (row < headerRows()) emit headerDataChanged(Qt::Horizontal, col - fixedCols_, col - fixedCols_);
  else if (col < fixedCols_) emit headerDataChanged(Qt::Vertical, row - headerRows(), row - headerRows());
  else {
    const QModelIndex i = bodyIndex(row, col);
    emit dataChanged(i, i, {Qt::DisplayRole});
  }
}

QColor FlexGridModel::backColor(int row, int col) const {
  const QColor own = styles_.value(cell(row, col)).back;
  if (own.isValid()) return own;
  return (row >= 0 && row < rowBack_.size()) ? rowBack_.at(row) : QColor();
}
void FlexGridModel::setBackColor(int row, int col, const QColor& c) {
  if (row < 0 || col < 0 || row >= rows_ || col >= cols_) return;
  // Adds a style entry if the cell has none. An invalid colour is stored as well and lets the
  // row's colour show again.
  styles_[cell(row, col)].back = c;
  if (inBody(row, col)) {
    const QModelIndex i = bodyIndex(row, col);
    emit dataChanged(i, i, {Qt::BackgroundRole});
  }
}

// Colours a run of rows with a single signal. The cells' own background colours in those rows are
// removed, as they would hide the row colour.
void FlexGridModel::setRowBackColors(int firstRow, const QVector<QColor>& colors) {
  if (firstRow < 0 || colors.isEmpty() || firstRow >= rows_) return;
  // Surplus colours are ignored: with 10 rows, a start at 8 and 5 colours, last is 9 and two
  // colours are used.
  const int last = qMin(rows_, firstRow + int(colors.size())) - 1;
  if (rowBack_.size() < last + 1) rowBack_.resize(last + 1);
  for (int r = firstRow; r <= last; ++r) {
    rowBack_[r] = colors.at(r - firstRow);
    for (int c = 0; c < cols_; ++c) {
      auto it = styles_.find(cell(r, c));
      if (it == styles_.end()) continue;
      it->back = QColor();
      // An entry with neither strikeout nor text colour left says nothing more, so it goes and the
      // hash stays sparse.
      if (!it->strike && !it->fore.isValid()) styles_.erase(it);
    }
  }
  // Heading rows have no model index, so the signalled range starts at the first row that has one.
  const int top = qMax(firstRow, headerRows());
  if (top <= last && columnCount() > 0)
    emit dataChanged(bodyIndex(top, fixedCols_), bodyIndex(last, cols_ - 1), {Qt::BackgroundRole});
}

QColor FlexGridModel::foreColor(int row, int col) const { return styles_.value(cell(row, col)).fore; }
void FlexGridModel::setForeColor(int row, int col, const QColor& c) {
  if (row < 0 || col < 0 || row >= rows_ || col >= cols_) return;
  styles_[cell(row, col)].fore = c;
  if (inBody(row, col)) {
    const QModelIndex i = bodyIndex(row, col);
    emit dataChanged(i, i, {Qt::ForegroundRole});
  }
}

bool FlexGridModel::strikethrough(int row, int col) const { return styles_.value(cell(row, col)).strike; }
void FlexGridModel::setStrikethrough(int row, int col, bool on) {
  if (row < 0 || col < 0 || row >= rows_ || col >= cols_) return;
  styles_[cell(row, col)].strike = on;
  if (inBody(row, col)) {
    const QModelIndex i = bodyIndex(row, col);
    emit dataChanged(i, i, {Qt::FontRole});
  }
}
Qt::Alignment FlexGridModel::alignment(int col) const {
  return (col >= 0 && col < align_.size()) ? align_.at(col) : (Qt::AlignLeft | Qt::AlignVCenter);
}
// The signal names no roles, which the view reads as a possible text change, so it may also redo
// the joins.
void FlexGridModel::setAlignment(int col, Qt::Alignment a) {
  if (col < 0 || col >= align_.size() || align_.at(col) == a) return;
  align_[col] = a;
  // With no rows the last index would get row -1, so nothing is sent.
  if (rowCount() > 0 && col >= fixedCols_)
    emit dataChanged(createIndex(0, col - fixedCols_), createIndex(rowCount() - 1, col - fixedCols_));
}
Qt::Alignment FlexGridModel::fixedAlignment(int col) const {
  return (col >= 0 && col < fixedAlign_.size()) ? fixedAlign_.at(col) : (Qt::AlignLeft | Qt::AlignVCenter);
}
void FlexGridModel::setFixedAlignment(int col, Qt::Alignment a) {
  if (col < 0 || col >= fixedAlign_.size() || fixedAlign_.at(col) == a) return;
  fixedAlign_[col] = a;
  if (col >= fixedCols_) emit headerDataChanged(Qt::Horizontal, col - fixedCols_, col - fixedCols_);
}

void FlexGridModel::setColIsNumber(int col, bool on) {
  if (col < 0) return;
  // Grows on demand, so a column can be marked before it exists; a later resize to fewer columns
  // cuts the marks beyond the end.
  if (col >= numberCols_.size()) numberCols_.resize(col + 1, false);
  numberCols_[col] = on;
}

// Replaces all content. The cells come row by row, one per heading and without the fixed column,
// so rowCount times the number of headings must be present. Styles and row colours are cleared,
// while column alignments stay. The fixed row and column counts in force now decide the layout.
void FlexGridModel::fill(const QStringList& headings, QVector<QString>&& cells, int rowCount) {
  beginResetModel();
  source_.reset();
  const int cols = fixedCols_ + headings.size();
  const int rows = fixedRows_ + rowCount;
  QVector<QString> all(rows * cols);
  // Headings go to row 0; a totals row starts empty, and without fixed rows the headings are
  // dropped.
  for (int c = 0; c < headings.size() && fixedRows_ > 0; ++c) all[fixedCols_ + c] = headings.at(c);
  const int w = headings.size();
  // With one fixed row, one fixed column and two headings, the array is 3 wide and input cell 1
  // lands at (1 + 0) * 3 + 1 + 1 = 5.
  for (int r = 0; r < rowCount; ++r)
    for (int c = 0; c < w; ++c) all[(fixedRows_ + r) * cols + fixedCols_ + c] = std::move(cells[r * w + c]);
  cells_ = std::move(all);
  styles_.clear();
  rowBack_.clear();
  rows_ = rows;
  cols_ = cols;
  align_.resize(cols, Qt::AlignLeft | Qt::AlignVCenter);
  fixedAlign_.resize(cols, Qt::AlignLeft | Qt::AlignVCenter);
  endResetModel();
}

void FlexGridModel::fillPaged(const QStringList& headings, std::shared_ptr<PagedQuery> source, int rowCount) {
  // Sets headings and columns and clears the old styles with no data rows. Afterwards just the row
  // count is raised, so cells_ is shorter than rows_ * cols_ until materialize runs.
  fill(headings, {}, 0);
  beginResetModel();
  source_ = std::move(source);
  // An earlier source's failure must not keep the new one from being read.
  sourceFailed_ = false;
  rows_ = fixedRows_ + (source_ ? qMax(0, rowCount) : 0);
  endResetModel();
}

QString FlexGridModel::pagedText(int row, int col) const {
  // The source knows nothing of fixed rows and columns, so its own numbering starts at 0 behind
  // them.
  const int r = row - fixedRows_, c = col - fixedCols_;
  // A page that cannot be read stays empty; it is not asked for again at every repaint.
  if (c < 0 || (sourceFailed_ && !source_->isLoaded(r))) return QString();
  try {
    // An exception here would otherwise travel through Qt's painting code. After a failure, loaded
    // rows still show and the others read as empty.
    return source_->text(r, c);
  } catch (const std::exception&) {
    sourceFailed_ = true;
    return QString();
  }
}

// Turns paged rows into ordinary cells and lets go of the source; does nothing when there is none.
// It sends no signal of its own.
void FlexGridModel::materialize() {
  if (!source_) return;
  QVector<QStringList> rows;
  try {
    rows = source_->all();
  } catch (const std::exception&) {
    // What was read stays; the rest is empty.
    for (int r = 0; r < rows_ - fixedRows_; ++r) rows << (source_->isLoaded(r) ? source_->row(r) : QStringList());
  }
  source_.reset();
  QVector<QString> cells(rows_ * cols_);
  // The fixed rows, headings included, are not part of the source and are carried over from the
  // old array.
  for (int i = 0; i < fixedRows_ * cols_ && i < cells_.size(); ++i) cells[i] = cells_.at(i);
  // The row count stays as it was: surplus source rows are ignored, and missing or short ones
  // leave empty cells.
  for (int r = 0; r < rows_ - fixedRows_ && r < rows.size(); ++r)
    for (int c = 0; c + fixedCols_ < cols_ && c < rows.at(r).size(); ++c)
      cells[cell(fixedRows_ + r, fixedCols_ + c)] = rows.at(r).at(c);
  cells_ = std::move(cells);
}

// order lists grid rows, and order[i] is the row that moves to firstRow + i. With firstRow 1 and
// {3, 1, 2}, row 3 goes to 1, row 1 to 2 and row 2 to 3. It has to name each row from firstRow on
// once, or texts are lost or doubled.
void FlexGridModel::permuteRows(const QVector<int>& order, int firstRow, bool followRows) {
  if (order.isEmpty() || cols_ == 0) return;
  materialize();
  // Has to be sent before anything moves, so that views can save their state first.
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  // Rows are written to copies while the old arrays are read, so no row is overwritten before it
  // has moved.
  QVector<QString> cells = cells_;
  QHash<int, Style> styles;
  QVector<QColor> rowBack = rowBack_;
  // Row colours may cover just the first rows; the copy is stretched so that any target row can be
  // written.
  if (!rowBack_.isEmpty()) rowBack.resize(rows_);
  // Styles above the sorted part stay in place; the others are added at their new rows in the loop
  // below.
  for (auto it = styles_.cbegin(); it != styles_.cend(); ++it)
    if (it.key() / cols_ < firstRow) styles.insert(it.key(), it.value());
  // The inverse of order, from old row to new, starting with every row in its own place.
  QVector<int> newPlace(rows_);
  std::iota(newPlace.begin(), newPlace.end(), 0);
  for (int i = 0; i < order.size(); ++i) {
    const int to = firstRow + i, from = order.at(i);
    newPlace[from] = to;
    for (int c = 0; c < cols_; ++c) {
      cells[cell(to, c)] = cells_.at(cell(from, c));
      const auto st = styles_.constFind(cell(from, c));
      if (st != styles_.constEnd()) styles.insert(cell(to, c), st.value());
    }
    if (!rowBack.isEmpty()) rowBack[to] = rowBack_.value(from);
  }
  cells_ = std::move(cells);
  styles_ = std::move(styles);
  rowBack_ = std::move(rowBack);
  // With followRows the current cell and the selection move along with their rows; without it they
  // stay at the same position and show whatever row lands there.
  if (followRows) {
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& i : from) {
      const int r = i.row() + headerRows();
      to << ((r >= 0 && r < rows_) ? createIndex(newPlace.at(r) - headerRows(), i.column()) : i);
    }
    changePersistentIndexList(from, to);
  }
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Returns the old positions in their new order, counted from 0, or an empty list for a code it
// does not handle.
QVector<int> FlexGridModel::sortOrder(const QVector<QString>& cells, int sortCode) {
  if (sortCode < 1 || sortCode > 12 || sortCode == 9 || sortCode == 10) return {};
  const bool descending = sortCode % 2 == 0;
  // Odd codes ascend and even ones descend. Code 4 gives 3 / 2 * 2 = 2, numeric descending; code
  // 11 gives 10, date ascending.
  const int kind = (sortCode - 1) / 2 * 2;  // 0 generic, 2 numeric, 4 text, 6 text with case, 10 date
  const QCollator& coll = collator(kind == 6 ? Qt::CaseSensitive : Qt::CaseInsensitive);
  const int n = cells.size();
  // Class 0 compares by value, class 1 by text; numbers come before texts, so the order
  // stays strict when a column mixes them.
  std::vector<char> cls(n, 1);
  std::vector<double> num(n, 0.0);
  std::vector<int> keyOf(n, -1);
  // Each text's sort key is computed once, which makes the many comparisons cheap. Only cells
  // compared as text have a key, and keyOf leads from the cell to it.
  std::vector<QCollatorSortKey> keys;
  keys.reserve(n);
  for (int i = 0; i < n; ++i) {
    double v = 0;
    // The text kinds try neither reader, so there "10" sorts as text.
    const bool isNumber = kind == 10 ? readDay(cells.at(i), &v) : (kind == 0 || kind == 2) && readNumber(cells.at(i), &v);
    if (kind == 2 || isNumber) {
      cls[i] = 0;
      num[i] = isNumber ? v : 0.0;  // a numeric sort reads what is no number as 0
    } else {
      keyOf[i] = int(keys.size());
      keys.push_back(coll.sortKey(cells.at(i)));
    }
  }
  const auto less = [&](int a, int b) {
    if (cls[a] != cls[b]) return cls[a] < cls[b];
    if (cls[a] == 0) return num[a] < num[b];
    return keys[keyOf[a]].compare(keys[keyOf[b]]) < 0;
  };
  QVector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  // Descending swaps the arguments instead of reversing the result, so equal rows keep their order
  // in both directions. Texts then come before numbers.
  if (descending) std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return less(b, a); });
  else std::stable_sort(order.begin(), order.end(), less);
  return order;
}

void FlexGridModel::sortRows(int col, int sortCode, int firstRow, bool followRows) {
  if (col < 0 || col >= cols_ || firstRow < 0 || rows_ - firstRow < 2) return;
  // Sorting needs the text of all rows, so a paged grid is read in full here.
  materialize();
  QVector<QString> column;
  column.reserve(rows_ - firstRow);
  for (int r = firstRow; r < rows_; ++r) column << cells_.at(cell(r, col));
  QVector<int> order = sortOrder(column, sortCode);
  if (order.isEmpty()) return;
  // Turns positions within the column into grid rows: with firstRow 1, {2, 0, 1} becomes {3, 1,
  // 2}.
  for (int& o : order) o += firstRow;
  permuteRows(order, firstRow, followRows);
}

// Some databases fold unquoted names to lower case. For those the spelling is looked up in the
// statement: with "AS CustomerId" the field "customerid" gets the heading "CustomerId".
QStringList FlexGridModel::headingsOf(const QSqlRecord& record, const QString& sql) {
  // The lookbehind keeps the end of a longer word, such as "was", from being read as AS.
  static const QRegularExpression alias(
      QStringLiteral("(?<![\\p{L}\\p{N}_])AS\\s+([\\p{L}_][\\p{L}\\p{N}_]*)"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
  static const QRegularExpression identifier(QStringLiteral("[\\p{L}_][\\p{L}\\p{N}_]*"),
                                             QRegularExpression::UseUnicodePropertiesOption);
  QStringList headings;
  QStringList aliases, identifiers;  // read from the statement when first needed
  for (int c = 0; c < record.count(); ++c) {
    const QString name = record.fieldName(c);
    bool folded = false;
    // A name counts as folded if it has a lower-case Latin letter and no upper-case one; a purely
    // Chinese name is left alone.
    for (const QChar ch : name) {
      if (ch >= u'A' && ch <= u'Z') { folded = false; break; }
      if (ch >= u'a' && ch <= u'z') folded = true;
    }
    QString heading = name;
    if (folded) {
      if (aliases.isEmpty() && identifiers.isEmpty()) {
        for (auto it = alias.globalMatch(sql); it.hasNext();) aliases << it.next().captured(1);
        for (auto it = identifier.globalMatch(sql); it.hasNext();) identifiers << it.next().captured(0);
      }
      bool found = false;
      // Aliases are searched before all other words, as they name the result's columns; the first
      // match wins, and without one the name stays as it came.
      for (const QStringList* list : {&aliases, &identifiers}) {
        for (const QString& t : *list)
          if (t.compare(name, Qt::CaseInsensitive) == 0) { heading = t; found = true; break; }
        if (found) break;
      }
    }
    headings << heading;
  }
  return headings;
}

FlexGrid::FlexGrid(QWidget* parent) : QTableView(parent), model_(new FlexGridModel(this)) {
  setHorizontalHeader(new FlexHeader(model_, this));
  setModel(model_);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setWordWrap(false);
  horizontalHeader()->setVisible(false);
  verticalHeader()->setVisible(false);
  horizontalHeader()->setHighlightSections(false);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setSectionsClickable(true);
  // Releases over the headings count as releases over grid row 0 (or column 0).
  horizontalHeader()->viewport()->installEventFilter(this);
  verticalHeader()->viewport()->installEventFilter(this);
  // This also fires for widths set in code, so applyWidth puts the flag back afterwards. The event
  // filter clears it on a press and reads it on the release.
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { headerDragged_ = true; });
  // A reset can change the columns and rows altogether, so widths, the hidden totals row and the
  // joins are all set again.
  connect(model_, &QAbstractItemModel::modelReset, this, [this] {
    applyWidths();
    applyFixedRows();
    applyMerges();
  });
  // Reordering rows leaves the widths alone but changes which equal texts are neighbours.
  connect(model_, &QAbstractItemModel::layoutChanged, this, [this] {
    applyFixedRows();
    applyMerges();
  });
  connect(model_, &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
            // The totals row is hidden in the body and drawn by the heading, which would not
            // repaint for a body change by itself.
            if (model_->fixedRows() > 1 && from.row() == 0) horizontalHeader()->viewport()->update();
            if (mergeCols_.isEmpty() || mergesDue_ || (!roles.isEmpty() && !roles.contains(Qt::DisplayRole))) return;
            // A join depends on merged columns alone, so a change entirely to the left of the
            // first one cannot affect it.
            if (to.column() + FixedCols() < mergeCols_.first()) return;
            // Many cells are often written one after another: the joins are redone once after.
            mergesDue_ = true;
            // The flag is tested again because applyMerges may have run in the meantime, for
            // instance through MergedRows.
            QTimer::singleShot(0, this, [this] {
              if (mergesDue_) applyMerges();
            });
          });
}

void FlexGrid::applyFixedRows() {
  const bool two = model_->fixedRows() > 1;
  QHeaderView* top = horizontalHeader();
  if (two) {
    // One body row's height each for the headings and the totals.
    top->setFixedHeight(2 * verticalHeader()->defaultSectionSize());
  } else {
    // setFixedHeight had set both the minimum and the maximum, so both must be released for the
    // heading to size itself again.
    top->setMinimumHeight(0);
    top->setMaximumHeight(QWIDGETSIZE_MAX);
  }
  // Hides the totals row in the body, where it would appear a second time, and shows row 0 again
  // once there is no totals row.
  if (model_->rowCount() > 0) setRowHidden(0, two && model_->headerRows() == 1);
  updateGeometries();
  top->viewport()->update();
}

void FlexGrid::setMergeCol(int col, bool on) {
  if (col < FixedCols() || on == mergeCols_.contains(col)) return;
  if (on) {
    mergeCols_ << col;
    // applyMerges relies on ascending order, both for passing joins on to the right and for
    // stopping at the first column outside the grid.
    std::sort(mergeCols_.begin(), mergeCols_.end());
  } else {
    mergeCols_.removeAll(col);
  }
  applyMerges();
}

// Rebuilds all joins from the current texts. It reads every data row of the merged columns, in a
// paged grid too.
void FlexGrid::applyMerges() {
  mergesDue_ = false;
  clearSpans();
  joined_.clear();
  const int first = model_->fixedRows(), last = model_->rows() - 1;
  if (mergeCols_.isEmpty() || last - first < 1) return;
  // A join starts at the first data row, where the text changes, and where the join of the
  // merged column on the left starts.
  std::vector<char> starts(last - first + 1, 0);
  // The marks are kept from column to column. If the left column reads x, x, y and the next 1, 1,
  // 1, the third row is already marked, so the second column joins just its first two rows.
  starts[0] = 1;
  for (const int col : std::as_const(mergeCols_)) {
    if (col >= Cols()) break;
    QString previous = model_->text(first, col);
    for (int r = first + 1; r <= last; ++r) {
      QString t = model_->text(r, col);
      if (t != previous) starts[r - first] = 1;
      previous = std::move(t);
    }
    int begin = first;
    // Runs one past the last row so that the final group is closed by the same code.
    for (int r = first + 1; r <= last + 1; ++r) {
      if (r <= last && !starts[r - first]) continue;
      if (r - begin > 1) {
        // Spans take model positions, whereas joined_ is keyed by grid positions.
        setSpan(begin - model_->headerRows(), col - FixedCols(), r - begin, 1);
        // The first cell of a join stores its row count and the cells it covers store 0; cells not
        // listed count as 1.
        joined_.insert({begin, col}, r - begin);
        for (int k = begin + 1; k < r; ++k) joined_.insert({k, col}, 0);
      }
      begin = r;
    }
  }
}

int FlexGrid::MergedRows(int row, int col) const {
  // A redo that is still waiting is done now, so the answer fits the texts just written.
  if (mergesDue_) const_cast<FlexGrid*>(this)->applyMerges();
  return joined_.value({row, col}, 1);
}

void FlexGrid::setCols(int n) {
  model_->setCols(n);
  // -1 stands for a column whose width was never set; widths beyond the new count are dropped.
  widths_.resize(n, -1);
  applyWidths();
}

void FlexGrid::setFixedRows(int n) {
  model_->setFixedRows(n);
  // Asks the model for the count, since it may have limited n.
  horizontalHeader()->setVisible(model_->fixedRows() > 0);
  applyFixedRows();
}

void FlexGrid::setFixedCols(int n) {
  model_->setFixedCols(n);
  verticalHeader()->setVisible(model_->fixedCols() > 0);
  // A fixed column shifts all model columns by one, so each width has to go to a different
  // section.
  applyWidths();
}

// Returns -1 outside the grid and otherwise the width that was set. Failing that, the header's
// pixel size is converted to twips.
int FlexGrid::ColWidth(int col) const {
  if (col < 0 || col >= Cols()) return -1;
  const int w = widths_.value(col, -1);
  if (w >= 0) return w;
  if (col < FixedCols()) return Twips::fromPx(verticalHeader()->width());
  return Twips::fromPx(horizontalHeader()->defaultSectionSize());
}

void FlexGrid::setColWidth(int col, int twips) {
  if (col < 0) return;
  // A width may be given before its column exists; it is kept and applied at the next model reset.
  if (col >= widths_.size()) widths_.resize(col + 1, -1);
  widths_[col] = qMax(0, twips);
  if (widths_.size() < Cols()) widths_.resize(Cols(), -1);
  applyWidth(col);
}

void FlexGrid::applyWidths() {
  if (widths_.size() < Cols()) widths_.resize(Cols(), -1);
  for (int c = 0; c < Cols(); ++c) applyWidth(c);
}

void FlexGrid::applyWidth(int col) {
  const int fc = FixedCols();
  const int w = widths_.value(col, -1);
  if (col < fc) {
    // The fixed column is the vertical header, not a table column, so its width is set on the
    // header.
    if (col == 0 && w >= 0) verticalHeader()->setFixedWidth(Twips::px(w));
    return;
  }
  if (col >= Cols()) return;
  const bool dragged = headerDragged_;
  // Width 0 hides the column, a positive one shows and sizes it, and an unset one shows it at the
  // width Qt gives it. With one fixed column, grid column 3 is model column 2.
  setColumnHidden(col - fc, w == 0);
  if (w > 0) setColumnWidth(col - fc, Twips::px(w));
  headerDragged_ = dragged;  // widths set by the program are no drag of the user's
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
  const QModelIndex i = model_->index(row - model_->headerRows(), col - FixedCols());
  // A position outside the body yields no valid index, and the current cell stays where it is.
  if (i.isValid()) setCurrentIndex(i);
}

QRect FlexGrid::CellRect() const { return visualRect(currentIndex()); }

// Starts below the fixed rows, so headings and totals stay put; the current cell keeps its
// position, not its row.
void FlexGrid::Sort(int col, int sortCode) { model_->sortRows(col, sortCode, FixedRows(), false); }

int FlexGrid::fillFromQuery(const QString& sql, const modConn::Params& params) {
  QueryRows rows = readQuery(sql, params);
  const int n = rows.rows;
  fill(std::move(rows));
  return n;
}

// Reads the whole result into memory without touching the grid; fill then shows it. If the
// connection does not open, the result comes back as it was created.
FlexGrid::QueryRows FlexGrid::readQuery(const QString& sql, const modConn::Params& params) {
  QueryRows out;
  modConn::Guard guard;
  if (!modConn::OpenConnection()) return out;
  QSqlQuery& q = modConn::Run(sql, params);
  out.headings = FlexGridModel::headingsOf(q.record(), sql);
  const int w = out.headings.size();
  int n = 0;
  while (q.next()) {
    // Appends one row of w cells, the row-major layout that fill expects.
    out.cells.resize((n + 1) * w);
    for (int c = 0; c < w; ++c) out.cells[n * w + c] = modDB::FieldToString(q.value(c));
    ++n;
  }
  // The result set is released before the connection is closed.
  q.finish();
  modConn::CloseConnection();
  out.rows = n;
  return out;
}

void FlexGrid::fill(QueryRows&& rows) { model_->fill(rows.headings, std::move(rows.cells), rows.rows); }

int FlexGrid::fillPagedFromQuery(const QString& sql, const modConn::Params& params, int knownCount) {
  auto source = std::make_shared<PagedQuery>(sql, params);
  // A negative count means unknown, and the source is left to find it itself.
  if (knownCount >= 0) source->setCount(knownCount);
  const int n = source->count();
  // The model shares ownership of the source, which has to live on after this call to deliver rows
  // as they are shown.
  model_->fillPaged(FlexGridModel::headingsOf(source->record(), sql), source, n);
  return n;
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* e) {
  // The base class handles the release first, so its work is done when listeners get MouseUp.
  QTableView::mouseReleaseEvent(e);
  const QModelIndex i = indexAt(e->position().toPoint());
  if (i.isValid()) emit MouseUp(e->button(), gridRow(i), gridCol(i));
}

// Watches both header viewports and reports releases there as grid positions. Events are passed on
// to the base class, so the headers still react to them.
bool FlexGrid::eventFilter(QObject* watched, QEvent* e) {
  QHeaderView* top = horizontalHeader();
  QHeaderView* left = verticalHeader();
  if (e->type() == QEvent::MouseButtonPress && watched == top->viewport()) {
    headerDragged_ = false;
  } else if (e->type() == QEvent::MouseButtonRelease) {
    const auto* me = static_cast<QMouseEvent*>(e);
    const QPoint pos = me->position().toPoint();
    if (watched == top->viewport()) {
      // A release that ends a column resize is no click on the heading.
      // The lower half of a two-row heading is the totals row.
      const int row = (model_->fixedRows() > 1 && pos.y() >= top->height() / 2) ? 1 : 0;
      // Gives -1 to the right of the last column, where no signal is sent.
      const int section = top->logicalIndexAt(pos);
      if (section >= 0 && !headerDragged_) emit MouseUp(me->button(), row, section + FixedCols());
      headerDragged_ = false;
    } else if (watched == left->viewport()) {
      // Model row plus heading rows is the grid row; the fixed column is grid column 0.
      const int section = left->logicalIndexAt(pos);
      if (section >= 0) emit MouseUp(me->button(), section + model_->headerRows(), 0);
    }
  }
  return QTableView::eventFilter(watched, e);
}
