#pragma once
// What the spreadsheet export reads of a window's grid. A grid adapts itself to this small
// read-only view, so the export needs no widget and tests can hand it a few rows.
#include <QString>

class SheetSource {
public:
  virtual ~SheetSource() = default;
  virtual int rowCount() const = 0;     // all rows, the fixed rows included
  virtual int columnCount() const = 0;
  virtual int fixedRows() const = 0;    // the heading row and, where the grid has one, its totals row
  virtual QString text(int row, int col) const = 0;  // the text the grid shows in the cell
  // A cell that holds a number reaches the sheet as a number; every other cell as its text.
  virtual bool isNumber(int row, int col) const = 0;
};
