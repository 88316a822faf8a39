/*
 * Copies a grid to a spreadsheet as a chain of steps and then shows the result, with the window
 * marked busy throughout. Run owns the Result that convert fills in, so the caller gets the
 * application object even when the chain stops early. Steps run through a StepRunner, and one that
 * answers false ends the chain and also skips showing the spreadsheet.
 */
#include "core/platform/GridExport.h"

#include "core/database/StepRunner.h"
#include "core/input/modUI.h"
#include "core/spreadsheet/SheetSource.h"

namespace GridExport {

namespace {

// Ends the busy state however the export ends.
class Busy {
public:
  explicit Busy(QWidget* window) : window_(window) { modUI::SetFormBusy(window_, true); }
  ~Busy() { modUI::SetFormBusy(window_, false); }
  // A copy would end the busy state in its own destructor while the export still runs.
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

private:
  QWidget* window_;
};

// The steps of the export; false when the user chose to leave it.
bool convert(const SheetSource& grid, const Options& o, Result& r) {
  using namespace modVBA_Excel;
  if (!IsExistGridData(&grid)) return true;
  StepRunner step(QStringLiteral("例外程序：\tsubConverExcel"));
  if (!SetApplicationInitial(r.app, o.title, r.isNewWorkbook)) return true;
  Worksheet sheet;
  if (!step([&] { sheet = r.app.ActiveSheet(); })) return false;
  // This callback runs here before the copy and again as the last step, so it must bear being
  // applied twice to one sheet.
  if (o.formatColumns && !step([&] { o.formatColumns(sheet); })) return false;
  qint16 col = 0;
  if (!GridToSheet(sheet, &grid, col, 0, o.columnMask, {}, r.isNewWorkbook)) return true;
  if (!step([&] { FormatTitleRows(sheet, col, o.title, true); })) return false;
  // Without title lines the title itself is the only line. Sheet rows count from 1, so three lines
  // fill rows 1 to 3 of the first column.
  const QStringList lines = o.titleLines.isEmpty() ? QStringList{o.title} : o.titleLines;
  if (!step([&] {
        for (int i = 0; i < lines.size(); ++i) sheet.SetCellText(i + 1, 1, lines[i]);
      }))
    return false;
  if (r.isNewWorkbook) {
    if (!step([&] {
          PageSetup page = sheet.GetPageSetup();
          SetPageSetup(page, static_cast<qint16>(sheet.RangeWidth(8, 1, col)));
        }))
      return false;
    // The name is set before the other sheets are deleted, because that step is given the title to
    // work with.
    if (!step([&] { sheet.SetName(o.title); })) return false;
    if (!step([&] {
          Workbook book = r.app.ActiveWorkbook();
          DeleteOtherSheets(book, o.title);
        }))
      return false;
  }
  if (o.sizeColumns && !step([&] { o.sizeColumns(sheet); })) return false;
  if (o.formatColumns && !step([&] { o.formatColumns(sheet); })) return false;
  return true;
}

}  // namespace

Result Run(QWidget* window, const SheetSource& grid, const Options& options) {
  Busy busy(window);
  Result r;
  // Also after an empty grid or a failed start or copy: the layer shows what was started.
  if (convert(grid, options, r)) {
    StepRunner step(QStringLiteral("例外程序：\tsubConverExcel"));
    step([&] { modVBA_Excel::ShowExcelAndNotify(r.app); });
  }
  return r;
}

}  // namespace GridExport
