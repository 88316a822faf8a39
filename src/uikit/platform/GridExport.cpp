#include "uikit/platform/GridExport.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

#include "data/database/StepRunner.h"
#include "sheet/spreadsheet/SheetSource.h"
#include "uikit/input/modUI.h"

namespace GridExport {

namespace {

// The child window of the main window that holds a window (itself, for a child window).
QMdiSubWindow* childWindowOf(QWidget* w) {
  for (; w; w = w->parentWidget())
    if (auto* child = qobject_cast<QMdiSubWindow*>(w)) return child;
  return nullptr;
}

// Ends the busy state however the export ends. While the main window is disabled its area
// hands the activation to another child window; the window that exported gets it back.
class Busy {
public:
  explicit Busy(QWidget* window) : window_(window), child_(childWindowOf(window)) { modUI::SetFormBusy(window_, true); }
  ~Busy() {
    modUI::SetFormBusy(window_, false);
    if (child_ && child_->mdiArea() && child_->mdiArea()->activeSubWindow() != child_)
      child_->mdiArea()->setActiveSubWindow(child_);
  }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

private:
  QWidget* window_;
  QPointer<QMdiSubWindow> child_;
};

// The workbook is in front: when the main window is activated again (the workbook closed, or
// the user back in the program), the area hands the activation to the child it sees fit (the
// one that took the keyboard while the exporting window was busy). The window that exported
// is then made the active child again, once.
class ActiveOnReturn : public QObject {
public:
  explicit ActiveOnReturn(QMdiSubWindow* child) : QObject(child), child_(child) {
    child->mdiArea()->window()->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::WindowActivate) {
      watched->removeEventFilter(this);
      // After the area's own handling of the activation.
      QTimer::singleShot(0, child_, [child = child_] {
        if (child && child->mdiArea()) child->mdiArea()->setActiveSubWindow(child);
      });
      deleteLater();
    }
    return false;
  }

private:
  QPointer<QMdiSubWindow> child_;
};

// The steps of the export; false when the user chose to leave it.
bool convert(const SheetSource& grid, const Options& o, Result& r) {
  using namespace modVBA_Excel;
  if (!IsExistGridData(&grid)) return true;
  StepRunner step(QStringLiteral("例外程序：\tsubConverExcel"));
  if (!SetApplicationInitial(r.app, o.title, r.isNewWorkbook)) return true;
  Worksheet sheet;
  if (!step([&] { sheet = r.app.ActiveSheet(); })) return false;
  if (o.formatColumns && !step([&] { o.formatColumns(sheet); })) return false;
  qint16 col = 0;
  if (!GridToSheet(sheet, &grid, col, 0, o.columnMask, {}, r.isNewWorkbook)) return true;
  if (!step([&] { FormatTitleRows(sheet, col, o.title, true); })) return false;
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
  Result r;
  bool converted = false;
  {
    Busy busy(window);
    converted = convert(grid, options, r);
  }
  // The window that exported is the active child again before the workbook comes to the
  // front: the main window's area, left for the office, comes back to the child it had last.
  // Also after an empty grid or a failed start or copy: the layer shows what was started.
  if (converted) {
    StepRunner step(QStringLiteral("例外程序：\tsubConverExcel"));
    step([&] { modVBA_Excel::ShowExcelAndNotify(r.app); });
    QMdiSubWindow* child = childWindowOf(window);
    if (child && child->mdiArea() && !child->mdiArea()->window()->isActiveWindow()) new ActiveOnReturn(child);
  } else {
    // Left from the error report: the workbook was never shown, and is not left hidden.
    modVBA_Excel::DiscardWorkbook(r.app);
  }
  return r;
}

}  // namespace GridExport
