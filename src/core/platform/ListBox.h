#pragma once
// The record and document lists of the windows: one line per row, every row of one height.
// The rows are placed by the view's row header, which holds one height for all of them, so a
// list of several hundred thousand documents opens and jumps to any row without placing each
// row first (a list view lays out every row before it shows the first). The keys move as in a
// list: Home and End go to the first and the last row, Tab leaves the list.
#include <QTableView>

class ListBox : public QTableView {
public:
  explicit ListBox(QWidget* parent = nullptr);

protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
};
