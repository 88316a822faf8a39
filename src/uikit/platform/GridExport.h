#pragma once
// The export step of a grid window: hands what the grid shows to the spreadsheet, written
// once for every window that exports its grid. A window only configures it: its design
// title (also the template's and the sheet's name), the mask of the grid columns to copy,
// the title lines from A1 down, and the look of its own sheet columns.
#include <QStringList>
#include <functional>

#include "sheet/spreadsheet/modVBA_Excel.h"

class QWidget;
class SheetSource;

namespace GridExport {

struct Options {
  QString title;           // the window's design caption
  qint32 columnMask = 0;   // bit c copies grid column c; 0 copies every column
  // Lines written into column A from row 1 down; empty writes the title alone into A1.
  QStringList titleLines;
  // The look of the window's own sheet columns (number formats, alignment, widths), given
  // through the spreadsheet layer. formatColumns runs on the empty sheet before the copy and
  // again after the title rows; sizeColumns after the title rows. Either may be left empty.
  std::function<void(modVBA_Excel::Worksheet&)> formatColumns;
  std::function<void(modVBA_Excel::Worksheet&)> sizeColumns;
};

// What an export left behind: the spreadsheet application it started (none when the grid
// was empty or the spreadsheet could not start) and whether its workbook was a blank one.
struct Result {
  modVBA_Excel::Application app;
  bool isNewWorkbook = false;
};

// Runs the export with the window and the main window busy; the busy state ends on every
// path. Failures of the single steps go to the error report ("例外程序：", a tab,
// "subConverExcel"): retry runs the step again, ignore goes on with the next, leave ends the
// export at once without showing the workbook, which is closed.
Result Run(QWidget* window, const SheetSource& grid, const Options& options);

}  // namespace GridExport
