/*
 * Sets up a table view to look and move like a plain list, with the header hidden and whole rows
 * selected.
 */
#include "core/platform/ListBox.h"

#include <QHeaderView>

ListBox::ListBox(QWidget* parent) : QTableView(parent) {
  horizontalHeader()->hide();
  horizontalHeader()->setStretchLastSection(true);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // The style's own minimum height could otherwise override the row height set on the next line.
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 2);
  setShowGrid(false);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  setTabKeyNavigation(false);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// A table view takes Home and End as moves within the row; here they change rows. An empty list or
// missing model is left to the base class.
QModelIndex ListBox::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  const int rows = model() ? model()->rowCount(rootIndex()) : 0;
  if (rows == 0) return QTableView::moveCursor(action, modifiers);
  if (action == MoveHome) return model()->index(0, 0, rootIndex());
  if (action == MoveEnd) return model()->index(rows - 1, 0, rootIndex());
  return QTableView::moveCursor(action, modifiers);
}
