#pragma once
// The record and document lists of the windows: one line per row, every row of one height.
// A row's place is its number times the height, so the view keeps nothing per row: a list of
// several hundred thousand documents opens, scrolls and jumps to any row in the same time as a
// list of a few hundred (a list view places every row, a table view keeps a size per row,
// before either shows the first). It scrolls a row at a time. The keys move as in a list:
// Up and Down, Page Up and Page Down, Home and End; Tab leaves the list.
#include <QAbstractItemView>

class ListBox : public QAbstractItemView {
public:
  explicit ListBox(QWidget* parent = nullptr);

  QRect visualRect(const QModelIndex& index) const override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  QModelIndex indexAt(const QPoint& point) const override;

protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  int horizontalOffset() const override { return 0; }
  int verticalOffset() const override;
  bool isIndexHidden(const QModelIndex&) const override { return false; }
  void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) override;
  QRegion visualRegionForSelection(const QItemSelection& selection) const override;
  void updateGeometries() override;
  void scrollContentsBy(int dx, int dy) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

private:
  int rows() const;
  int rowHeight() const { return rowHeight_; }
  int firstShown() const;
  int fullyShown() const;  // rows the viewport shows whole (at least 1)
  QModelIndex rowIndex(int row) const;

  int rowHeight_;
};
