// Exports grids of 1,000 and 10,000 rows of 10 columns to a headless LibreOffice Calc, the way
// a window's export step does, and prints both times. The table goes to the sheet in bulk, so
// ten times the rows must not cost more than twelve times the time.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "sheet/spreadsheet/OfficeTesting.h"
#include "sheet/spreadsheet/SheetSource.h"
#include "sheet/spreadsheet/modVBA_Excel.h"

namespace {

// A price list: heading, then rows of codes, names, prices, quantities and notes.
class BenchGrid : public SheetSource {
public:
  explicit BenchGrid(int dataRows) : rows_(dataRows + 1) {}
  int rowCount() const override { return rows_; }
  int columnCount() const override { return 10; }
  int fixedRows() const override { return 1; }
  QString text(int row, int col) const override {
    if (row == 0) return QStringLiteral("欄位%1").arg(col);
    switch (col) {
      case 0: return QStringLiteral("P%1").arg(row, 5, 10, QLatin1Char('0'));
      case 1: return QStringLiteral("品項 %1").arg(row);
      case 2: case 3: case 4: case 5: return QString::number(row * (col + 1) % 997 + 0.5);
      case 6: return QStringLiteral("0%1").arg(row % 100);
      case 7: return QStringLiteral("%1/%2").arg(row % 12 + 1).arg(row % 28 + 1);
      default: return QStringLiteral("備註 %1").arg(row % 50);
    }
  }
  bool isNumber(int row, int col) const override { return row > 0 && col >= 2 && col <= 5; }

private:
  int rows_;
};

struct Timing {
  double total = 0;  // the whole export step, ms
  double copy = 0;   // GridToSheet alone, ms
};

Timing exportOnce(int dataRows) {
  using namespace modVBA_Excel;
  const BenchGrid grid(dataRows);
  const QString title = QStringLiteral("產品價目表");
  Timing t;
  QElapsedTimer all;
  all.start();
  Application app;
  bool isNew = false;
  if (!IsExistGridData(&grid) || !SetApplicationInitial(app, title, isNew)) return {-1, -1};
  Worksheet sheet = app.ActiveSheet();
  qint16 col = 0;
  QElapsedTimer copy;
  copy.start();
  const bool copied = GridToSheet(sheet, &grid, col, 0, 0, {}, isNew);
  t.copy = copy.nsecsElapsed() / 1e6;
  if (copied) {
    FormatTitleRows(sheet, col, title, true);
    sheet.SetCellText(1, 1, title);
    if (isNew) {
      PageSetup page = sheet.GetPageSetup();
      SetPageSetup(page, static_cast<qint16>(sheet.RangeWidth(8, 1, col)));
      sheet.SetName(title);
      Workbook book = app.ActiveWorkbook();
      DeleteOtherSheets(book, title);
    }
  }
  ShowExcelAndNotify(app);
  t.total = all.nsecsElapsed() / 1e6;
  return copied ? t : Timing{-1, -1};
}

// The faster of two runs, so that one hiccup of the machine does not decide.
Timing best(int dataRows) {
  const Timing a = exportOnce(dataRows), b = exportOnce(dataRows);
  return {std::min(a.total, b.total), std::min(a.copy, b.copy)};
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir profile;
  modVBA_Excel::Testing::UseHeadlessOffice(profile.filePath(QStringLiteral("profile")));

  int rc = 0;
  try {
    exportOnce(100);  // the office's cold start is not part of an export's cost
    const Timing small = best(1000);
    const Timing large = best(10000);
    if (small.total < 0 || large.total < 0) {
      std::printf("export failed\n");
      rc = 1;
    } else {
      const double ratio = large.total / small.total;
      std::printf("export  1,000 rows x 10 columns: %8.1f ms (copy %7.1f ms)\n", small.total, small.copy);
      std::printf("export 10,000 rows x 10 columns: %8.1f ms (copy %7.1f ms)\n", large.total, large.copy);
      std::printf("10,000 / 1,000 rows: %.2fx (at most 12x): %s\n", ratio, ratio <= 12 ? "ok" : "TOO SLOW");
      rc = ratio <= 12 ? 0 : 1;
    }
  } catch (...) {
    std::printf("export failed with an error\n");
    rc = 1;
  }
  modVBA_Excel::Testing::EndOffice();
  return rc;
}
