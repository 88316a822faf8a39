/*
 * Draws the rows of a model as a plain one-column list of equal row heights, doing its own
 * geometry, scrolling, keyboard moves and painting on top of QAbstractItemView. The vertical
 * scroll bar's value is the number of the first shown row, not a pixel offset, and placing, hit
 * testing, selecting and painting all start from it. updateGeometries keeps the bar's range in
 * step with the row count and the height, so it has to run before scrollTo can reach rows newly
 * added.
 */
#include "uikit/platform/ListBox.h"

#include <QPainter>
#include <QScrollBar>

ListBox::ListBox(QWidget* parent) : QAbstractItemView(parent), rowHeight_(fontMetrics().height() + 2) {
  setVerticalScrollMode(ScrollPerItem);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTabKeyNavigation(false);
  setSelectionBehavior(SelectRows);
  setTextElideMode(Qt::ElideRight);
}

// Zero without a model, which makes rowIndex answer an invalid index for every row.
int ListBox::rows() const { return model() ? model()->rowCount(rootIndex()) : 0; }

QModelIndex ListBox::rowIndex(int row) const {
  return (row >= 0 && row < rows()) ? model()->index(row, 0, rootIndex()) : QModelIndex();
}

int ListBox::firstShown() const { return verticalScrollBar()->value(); }

// A row cut off at the bottom doesn't count: 100 pixels at 18 a row give 5. At least 1, so that
// paging still moves in a very low view.
int ListBox::fullyShown() const { return qMax(1, viewport()->height() / rowHeight()); }

int ListBox::verticalOffset() const { return firstShown() * rowHeight(); }

QRect ListBox::visualRect(const QModelIndex& index) const {
  if (!index.isValid() || index.parent() != rootIndex() || index.column() != 0) return QRect();
  return QRect(0, (index.row() - firstShown()) * rowHeight(), viewport()->width(), rowHeight());
}

QModelIndex ListBox::indexAt(const QPoint& point) const {
  if (point.y() < 0 || point.x() < 0 || point.x() >= viewport()->width()) return QModelIndex();
  // A point below the last row gives a row number out of range, and so an invalid index.
  return rowIndex(firstShown() + point.y() / rowHeight());
}

void ListBox::scrollTo(const QModelIndex& index, ScrollHint hint) {
  if (!index.isValid() || index.parent() != rootIndex()) return;
  const int row = index.row(), first = firstShown(), shown = fullyShown();
  int top = first;
  switch (hint) {
    case PositionAtTop:
      top = row;
      break;
    case PositionAtBottom:
      top = row - shown + 1;
      break;
    case PositionAtCenter:
      top = row - shown / 2;
      break;
    case EnsureVisible:
      // With rows 3 to 7 shown, row 9 gives top 9 - 5 + 1 = 5, the smallest scroll that shows it
      // whole.
      if (row < first) top = row;
      else if (row >= first + shown) top = row - shown + 1;
      break;
  }
  // The top may be negative or too large here; the bar clamps it to its range.
  verticalScrollBar()->setValue(top);
}

QModelIndex ListBox::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
  const int n = rows();
  if (n == 0) return QModelIndex();
  const QModelIndex current = currentIndex();
  if (!current.isValid()) return rowIndex(0);
  const int row = current.row();
  switch (action) {
    case MoveUp:
    case MovePrevious:
      return rowIndex(qMax(0, row - 1));
    case MoveDown:
    case MoveNext:
      return rowIndex(qMin(n - 1, row + 1));
    case MovePageUp:
      return rowIndex(qMax(0, row - fullyShown()));
    case MovePageDown:
      return rowIndex(qMin(n - 1, row + fullyShown()));
    case MoveHome:
      return rowIndex(0);
    case MoveEnd:
      return rowIndex(n - 1);
    default:
      // Left and right have no meaning in one column, so the current row stays.
      return current;
  }
}

void ListBox::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) {
  const QRect r = rect.normalized();
  const int n = rows();
  if (n == 0 || !selectionModel()) return;
  // Parts of the rectangle above the view count as its first shown row, parts below the last row
  // as the last one.
  const int from = qBound(0, firstShown() + qMax(0, r.top()) / rowHeight(), n - 1);
  const int to = qBound(0, firstShown() + qMax(0, r.bottom()) / rowHeight(), n - 1);
  selectionModel()->select(QItemSelection(rowIndex(from), rowIndex(to)), flags);
}

QRegion ListBox::visualRegionForSelection(const QItemSelection& selection) const {
  QRegion region;
  // One row past the fully shown ones, so that a row cut off at the bottom is included.
  const int first = firstShown(), last = first + fullyShown();
  for (const QItemSelectionRange& range : selection) {
    if (range.parent() != rootIndex()) continue;
    const int top = qMax(range.top(), first), bottom = qMin(range.bottom(), last);
    if (top <= bottom)
      region += QRect(0, (top - first) * rowHeight(), viewport()->width(), (bottom - top + 1) * rowHeight());
  }
  return region;
}

void ListBox::updateGeometries() {
  const int shown = fullyShown();
  // 20 rows with 5 shown give 0 to 15, so the last page is a full one.
  verticalScrollBar()->setRange(0, qMax(0, rows() - shown));
  verticalScrollBar()->setPageStep(shown);
  verticalScrollBar()->setSingleStep(1);
  QAbstractItemView::updateGeometries();
}

// The distances come in rows rather than pixels, so everything is repainted instead of shifting
// the picture.
void ListBox::scrollContentsBy(int, int) { viewport()->update(); }

void ListBox::resizeEvent(QResizeEvent* e) {
  QAbstractItemView::resizeEvent(e);
  updateGeometries();
}

void ListBox::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  const bool enabled = isEnabled();
  const bool focus = hasFocus() && currentIndex().isValid();
  const int n = rows(), first = firstShown();
  const int last = qMin(n - 1, first + viewport()->height() / rowHeight());
  for (int row = first; row <= last; ++row) {
    const QModelIndex index = rowIndex(row);
    // A fresh copy for each row, so that no row inherits the selected or focus state of the one
    // before.
    QStyleOptionViewItem o = option;
    o.rect = visualRect(index);
    o.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
    if (enabled) o.state |= QStyle::State_Enabled;
    else o.state &= ~QStyle::State_Enabled;
    o.palette.setCurrentColorGroup(enabled ? (isActiveWindow() ? QPalette::Active : QPalette::Inactive)
                                           : QPalette::Disabled);
    if (selectionModel() && selectionModel()->isSelected(index)) o.state |= QStyle::State_Selected;
    if (focus && index == currentIndex()) o.state |= QStyle::State_HasFocus;
    itemDelegateForIndex(index)->paint(&painter, o, index);
  }
}
