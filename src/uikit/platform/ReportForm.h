#pragma once
// The report window: a few criteria above one read-only grid filled from one statement, with
// a totals row under the headings in the reports that have totals; the toolbar's Refresh
// (F5), Export and Quit (Esc) beside the hidden Print; a heading click sorts. Written once;
// each report configures it with its criteria, statements, columns and export values and
// overrides the hooks where it differs.
//
//   class frmRP_StockCompany : public ReportForm {
//     frmRP_StockCompany() : ReportForm(stockSetup()) { Form_Load(); }
//     QString gridStatement(modConn::Params& params) override;
//     QString totalsStatement(modConn::Params& params) override;
//     QList<Column> columns() const override;
//     ExportSpec exportSpec() override;
//   };
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "data/database/modConn.h"
#include "sheet/spreadsheet/modVBA_Excel.h"
#include "uikit/platform/Toolbar.h"

class FlexGrid;
class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolBar;

class ReportForm : public QDialog {
  Q_OBJECT
public:
  // Where the totals row stands: none; row 1 only after a refresh that found records; row 1
  // always (the grid has two fixed rows from the opening).
  enum class Totals { None, WhenRecords, Always };

  struct Setup {
    QString title;                 // the design caption, "供應商結帳查詢"
    int width = 13080, height = 9180;  // twips
    int gridLeft = 0, gridTop = 1800, gridWidth = 12972, gridHeight = 7332;
    int cols = 0;
    Totals totals = Totals::None;
    QList<int> totalsCols;
    int keyCol = -1, nameCol = -1, unitCol = -1;
    QList<int> qtyCols;            // rewritten as catty/tael text on catty rows
    bool cattyDisplay = true;      // ShowCattyTaelQty when the catty is the default unit
    bool clearKeepsRows = false;   // ClearGrid keeps the number of rows as it stands
    QList<int> unsortedCols;       // a click on these headings does not sort
    QList<int> sortTypes;          // per column, the sort kinds of modUI::GridMouseUP
  };

  // A grid column: its heading (a null text keeps the statement's name), width in twips
  // (0 hides it), alignment (0: the grid's own) and whether it is merged.
  struct Column {
    QString heading;
    int width = 0;
    Qt::Alignment align = {};
    bool merged = false;
  };

  // The spreadsheet values of a report, taken when the export starts.
  struct ExportSpec {
    qint32 mask = 0;                  // grid columns to the sheet (0: all)
    QList<int> formattedCols;         // sheet columns (from 1) given the number format
    bool alwaysText = false;          // "@" whatever the default unit
    bool formatAgain = true;          // the format once more after the title lines, aligned right
    QList<int> alignRightCols;        // sheet columns aligned right after the title lines
    QStringList titleLines;           // from A1 down (the title alone when empty)
    QList<QPair<int, double>> widths; // sheet column, width in characters
    // Grid columns of amounts and quantities: a cell that reads as a number reaches the sheet
    // as one, unless its sheet column is given the text format; every other cell is text.
    QList<int> numberCols;
  };

  explicit ReportForm(const Setup& setup, QWidget* parent = nullptr);
  ~ReportForm() override;

  // The design size: the window lays out its controls itself, so the main window and its
  // arrangement learn the size from here (a sub-window is sized around this hint).
  QSize sizeHint() const override;

  FlexGrid* flxMain = nullptr;
  QToolBar* tlbMain = nullptr;
  QAction* button(const QString& key) const;

  QString title() const { return setup_.title; }
  int recordCount() const { return recordCount_; }
  QString currentKey() const { return currentKey_; }
  QString currentName() const { return currentName_; }

  // The procedures.
  virtual void subRefresh();
  void LoadGrid();
  void ClearGrid();
  void SetGridColumns();
  void FlexRefreshBackColor();
  void ShowCattyTaelQty();
  void FlexRefreshSubTotal(const QString& SelectCommandText, const modConn::Params& params, bool PreferUnitSeparate,
                           int RowIndex);
  void subFormCaption();
  void subFormQuit();
  void subExportExcel();
  void subConverExcel();

  // The spreadsheet the last export started (none when it started none).
  const modVBA_Excel::Application& exportedWorkbook() const { return exported_; }

  // The totals row's text of a sum: rounded to the amount decimals, half to even, plain.
  static QString totalText(double sum);

protected:
  // Opening: ClearGrid, SetGridColumns. A report calls it at the end of its constructor.
  void Form_Load();

  // Hooks: what each report gives.
  virtual QString gridStatement(modConn::Params& params) = 0;
  virtual QString totalsStatement(modConn::Params&) { return QString(); }
  virtual QList<Column> columns() const = 0;
  virtual ExportSpec exportSpec() = 0;
  // After a fill that found records (the demand analysis writes its customer texts).
  virtual void afterFill() {}

  // Criteria controls, placed in twips on the window.
  QLabel* addLabel(const char* name, const QString& text, int left, int top, int width = 1572, int height = 372);
  QLabel* addPanel(const char* name, int left, int top, int width, int height = 372);
  QLineEdit* addTextBox(const char* name, int left, int top, int width, int height = 372, int maxLength = 0);
  QPushButton* addButton(const char* name, int left, int top);
  QRadioButton* addOption(const char* name, const QString& text, int left, int top, int width = 1452,
                          int height = 372, QWidget* parent = nullptr);

  // Runs a command of an event under the common error report.
  static bool guarded(const char* procedure, const std::function<void()>& command);

  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;

  Setup setup_;

private:
  bool previewKey(QKeyEvent* k);
  void enterCell();
  void gridMouseUp(Qt::MouseButton b, int row, int col);
  // The grid columns that the mask selects, in sheet order.
  QList<int> maskedCols(qint32 mask) const;

  int recordCount_ = 0;
  QString currentKey_, currentName_;
  QObject* keyPreview_ = nullptr;
  modVBA_Excel::Application exported_;
};
