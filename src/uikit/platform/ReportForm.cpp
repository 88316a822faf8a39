/*
 * Shows a report in a read-only grid under a toolbar, with the filter controls a window places
 * around it, and exports the grid to a spreadsheet. Setup fixes the sizes, column roles and totals
 * rule; gridStatement, totalsStatement, columns and exportSpec supply the rest. Form_Load prepares
 * an empty grid; each subRefresh then reads the records, reapplies the column settings, colours
 * the rows and updates the caption. Methods share the grid, whose fixed rows are the heading and,
 * when there is one, the totals in row 1. Anything that reads or writes records must therefore
 * start from FixedRows(), not from row 1.
 */
#include "uikit/platform/ReportForm.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QToolBar>

#include "data/database/StepRunner.h"
#include "data/database/modDB.h"
#include "domain/lookups/DocumentAmounts.h"
#include "domain/modules/modSystem_ZORIV.h"
#include "sheet/spreadsheet/modVBA_Excel.h"
#include "uikit/input/modUI.h"
#include "uikit/platform/FlexGrid.h"
#include "uikit/platform/GridExport.h"
#include "uikit/platform/Twips.h"
#include "uikit/platform/WindowCore.h"

namespace {

// The constructor looks these buttons up again by key to connect their actions, so a key renamed
// here must be renamed there too.
QList<ToolButtonSpec> reportButtons() {
  return {
      {QStringLiteral("Refresh"), QStringLiteral("　查詢　"), QStringLiteral("依據篩選條件查詢此報表（快速鍵：F5）")},
      {QStringLiteral("Export"), QStringLiteral("匯出"), QStringLiteral("匯出目前的資料至Excel")},
      {QStringLiteral("Print"), QStringLiteral("列印"), QString()},
      {QStringLiteral("Quit"), QStringLiteral("離開"), QStringLiteral("離開此表單（快速鍵：ESC）")},
  };
}

// A cell that holds a plain number (as the statements write them).
bool plainNumber(const QString& text, double* value) {
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  if (ok) *value = v;
  return ok && !text.trimmed().isEmpty();
}

}  // namespace

// Builds the toolbar and the grid only. Headings and column widths come with Form_Load, which is
// not called here.
ReportForm::ReportForm(const Setup& setup, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      setup_(setup) {
  setWindowTitle(setup_.title);
  resize(Twips::px(setup_.width), Twips::px(setup_.height));
  // The answer leaves the guarded command through took. If previewKey fails, took is still false
  // and the key goes on to the focused control.
  keyPreview_ = new KeyPreview(this, [this](QWidget*, QKeyEvent* k) {
    bool took = false;
    guarded("Form_KeyDown", [&] { took = previewKey(k); });
    return took;
  });

  tlbMain = Toolbar::create(this, QStringLiteral("tlbMain"), reportButtons());
  tlbMain->setGeometry(0, 0, width(), Twips::px(648));
  if (QAction* print = button(QStringLiteral("Print"))) print->setVisible(false);  // never shown, no action
  connect(button(QStringLiteral("Refresh")), &QAction::triggered, this,
          [this] { guarded("tlbMain_ButtonClick", [this] { subRefresh(); }); });
  connect(button(QStringLiteral("Export")), &QAction::triggered, this,
          [this] { guarded("tlbMain_ButtonClick", [this] { subExportExcel(); }); });
  connect(button(QStringLiteral("Quit")), &QAction::triggered, this, [this] { subFormQuit(); });

  flxMain = new FlexGrid(this);
  flxMain->setObjectName(QStringLiteral("flxMain"));
  flxMain->setGeometry(Twips::rect(setup_.gridLeft, setup_.gridTop, setup_.gridWidth, setup_.gridHeight));
  flxMain->setEditTriggers(QAbstractItemView::NoEditTriggers);
  flxMain->setSelectionMode(QAbstractItemView::SingleSelection);
  flxMain->setSelectionBehavior(QAbstractItemView::SelectItems);
  // The connection belongs to the selection model the grid has at this moment; giving the grid
  // another one would leave the caption and the current key no longer following the cell.
  connect(flxMain->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { guarded("flxMain_EnterCell", [this] { enterCell(); }); });
  connect(flxMain, &FlexGrid::MouseUp, this,
          [this](Qt::MouseButton b, int row, int col) { guarded("flxMain_MouseUp", [&] { gridMouseUp(b, row, col); }); });
}

// The key preview goes first: no key reaches a window that is being taken apart.
ReportForm::~ReportForm() { delete keyPreview_; }

QSize ReportForm::sizeHint() const { return QSize(Twips::px(setup_.width), Twips::px(setup_.height)); }

QAction* ReportForm::button(const QString& key) const { return Toolbar::button(tlbMain, key); }

// The answer matters to LoadGrid, which takes false to mean that the command failed and shows an
// empty grid.
bool ReportForm::guarded(const char* procedure, const std::function<void()>& command) {
  return WindowCore::guarded(procedure, command);
}

// ---- controls ----

QLabel* ReportForm::addLabel(const char* name, const QString& text, int left, int top, int width, int height) {
  auto* l = new QLabel(text, this);
  l->setObjectName(QString::fromLatin1(name));
  l->setFont(QFont(QStringLiteral("微軟正黑體")));
  l->setFrameStyle(QFrame::Panel | QFrame::Raised);
  l->setAlignment(Qt::AlignCenter);
  l->setGeometry(Twips::rect(left, top, width, height));
  return l;
}

QLabel* ReportForm::addPanel(const char* name, int left, int top, int width, int height) {
  auto* l = new QLabel(this);
  l->setObjectName(QString::fromLatin1(name));
  l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  l->setGeometry(Twips::rect(left, top, width, height));
  return l;
}

QLineEdit* ReportForm::addTextBox(const char* name, int left, int top, int width, int height, int maxLength) {
  auto* b = new QLineEdit(this);
  b->setObjectName(QString::fromLatin1(name));
  QFont f(QStringLiteral("Arial"));
  f.setPointSize(12);
  b->setFont(f);
  b->setGeometry(Twips::rect(left, top, width, height));
  // Zero or less leaves the limit QLineEdit has by itself.
  if (maxLength > 0) b->setMaxLength(maxLength);
  return b;
}

QPushButton* ReportForm::addButton(const char* name, int left, int top) {
  auto* b = new QPushButton(QStringLiteral("..."), this);
  b->setObjectName(QString::fromLatin1(name));
  // Without a focus policy a click leaves the focus in the box the user was filling in, and Tab
  // passes over the button.
  b->setFocusPolicy(Qt::NoFocus);
  b->setGeometry(Twips::rect(left, top, 372, 372));
  return b;
}

QRadioButton* ReportForm::addOption(const char* name, const QString& text, int left, int top, int width, int height,
                                    QWidget* parent) {
  // Radio buttons with the same parent exclude one another, so a second independent group needs a
  // parent of its own. The position is then relative to that parent.
  auto* o = new QRadioButton(text, parent ? parent : this);
  o->setObjectName(QString::fromLatin1(name));
  o->setFont(QFont(QStringLiteral("微軟正黑體")));
  o->setGeometry(Twips::rect(left, top, width, height));
  return o;
}

// ---- opening and closing ----

void ReportForm::Form_Load() {
  // ClearGrid comes first because it gives the grid its columns and blank headings; SetGridColumns
  // goes no further than the columns present and would have its headings overwritten by a later
  // fill. A failed first step ends the opening.
  StepRunner run(QStringLiteral("例外程序　　　　：Form_Load\r\n\r\n"));
  if (!run([this] { ClearGrid(); })) return;
  run([this] { SetGridColumns(); });
}

void ReportForm::subFormQuit() { WindowCore::closeWindow(this); }

bool ReportForm::previewKey(QKeyEvent* k) {
  if (k->key() == Qt::Key_F5) {
    subRefresh();
    return false;  // passed on to the focused control afterwards
  }
  // Taken here, because QDialog would otherwise answer Escape with its own reject().
  if (k->key() == Qt::Key_Escape) {
    subFormQuit();
    return true;
  }
  return false;
}

void ReportForm::resizeEvent(QResizeEvent* e) {
  // The resize() in the constructor happens before tlbMain exists, but Qt holds the event back
  // until the window is shown.
  tlbMain->setGeometry(0, 0, width(), Twips::px(648));
  QDialog::resizeEvent(e);
}

void ReportForm::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Only a show by the program moves the focus to the next control in the tab order. A spontaneous
  // one, such as restoring a minimised window, leaves the user's focus alone.
  if (!e->spontaneous()) focusNextPrevChild(true);
}

// ---- the grid ----

void ReportForm::ClearGrid() {
  // Without clearKeepsRows the grid always gets 15 rows: with Totals::Always 2 are fixed and 13
  // blank, otherwise 1 is fixed and 14 blank. When the rows are kept, qMax stops the blank count
  // from going below zero.
  const int fixed = setup_.totals == Totals::Always ? 2 : 1;
  const int rows = setup_.clearKeepsRows ? qMax(flxMain->Rows(), fixed) : 15;
  flxMain->setFixedRows(fixed);
  FlexGrid::QueryRows empty;
  empty.headings = QStringList(QList<QString>(setup_.cols));
  empty.rows = rows - fixed;
  empty.cells = QVector<QString>(empty.rows * setup_.cols);
  flxMain->fill(std::move(empty));
  recordCount_ = 0;
}

// Must run again after each fill, since a fill brings its own headings. The shorter of the column
// list and the grid ends the loop.
void ReportForm::SetGridColumns() {
  const QList<Column> cols = columns();
  for (int c = 0; c < cols.size() && c < flxMain->Cols(); ++c) {
    const Column& col = cols.at(c);
    // A null heading keeps the one the statement returned, while an empty but non-null text blanks
    // it. Likewise an alignment of 0 leaves the column's alignment as it is.
    if (!col.heading.isNull()) flxMain->setTextMatrix(0, c, col.heading);
    flxMain->setColWidth(c, col.width);
    flxMain->setFixedAlignment(c, Qt::AlignCenter);
    if (col.align) flxMain->setColAlignment(c, col.align | Qt::AlignVCenter);
    flxMain->setMergeCol(c, col.merged);
  }
}

void ReportForm::FlexRefreshBackColor() { modUI::FlexRefreshBackColor(flxMain); }

void ReportForm::LoadGrid() {
  modConn::Params params;
  const QString sql = gridStatement(params);
  FlexGrid::QueryRows rows;
  // A statement that fails is reported; the grid then shows no record.
  if (!guarded("LoadGrid", [&] { rows = FlexGrid::readQuery(sql, params); }) || rows.headings.size() != setup_.cols) {
    // A result with another number of columns is treated like a failed one, because keyCol,
    // unitCol, qtyCols and the rest are positions within exactly setup_.cols columns.
    rows = {};
    rows.headings = QStringList(QList<QString>(setup_.cols));
  }
  // Counted before fill, which moves the rows away.
  recordCount_ = rows.rows;
  // With WhenRecords, 5 records give 7 rows: heading 0, totals 1, records 2 to 6. With no records
  // that setting leaves just the heading, whereas Always keeps its totals row.
  int fixed = 1;
  if (setup_.totals == Totals::Always || (setup_.totals == Totals::WhenRecords && rows.rows > 0)) fixed = 2;
  // With a totals row the records start under it, which stays empty until the totals are read.
  flxMain->setFixedRows(fixed);
  flxMain->fill(std::move(rows));
  // An empty result ends here, so afterFill can count on at least one record and no totals
  // statement is run.
  if (recordCount_ == 0) return;
  afterFill();
  if (setup_.totals != Totals::None) {
    modConn::Params totalsParams;
    const QString totals = totalsStatement(totalsParams);
    FlexRefreshSubTotal(totals, totalsParams, modSystem_ZORIV::DefaultUnitIsCatty, 1);
  }
}

QString ReportForm::totalText(double sum) {
  // Rounding is done on the fixed-point value, with halves going to the even digit: at two
  // decimals 0.125 becomes 0.12 and 0.135 becomes 0.14. If the sum has no fixed-point form it is
  // formatted directly, a negative round length counting as 0 decimals.
  const auto fixed = CattyTael::toFixed(sum);
  if (!fixed) return QString::number(sum, 'f', qMax<int>(0, modSystem_ZORIV::RoundLengthAmount));
  const int decimals = DocumentAmounts::Decimals(modSystem_ZORIV::RoundLengthAmount);
  return CattyTael::fixedText(CattyTael::roundFixed(*fixed, decimals, CattyTael::Rounding::HalfEven), 0,
                              CattyTael::kFixedDecimals);
}

void ReportForm::FlexRefreshSubTotal(const QString& SelectCommandText, const modConn::Params& params,
                                     bool PreferUnitSeparate, int RowIndex) {
  // Two rows mean either heading and totals with no record, or a heading and one record with no
  // totals row to write to. One record under a totals row makes three rows and goes on.
  if (SelectCommandText.isEmpty() || flxMain->Rows() == 2 || flxMain->Rows() <= flxMain->FixedRows()) return;
  int field = -1;
  double value = 0;
  QString text;
  // The context is built from field, value and text by reference, which is why they are declared
  // outside the step: a report made after a failure names the column being worked on.
  StepRunner run([&] {
    auto line = [](const QString& label, const QString& v) { return label + v + QStringLiteral("\r\n"); };
    return QStringLiteral("例外程序　　　　：FlexRefreshSubTotal\r\n") + line(QStringLiteral("SelectCommandText："), SelectCommandText) +
           line(QStringLiteral("PreferUnitSeparate："), PreferUnitSeparate ? QStringLiteral("True") : QStringLiteral("False")) +
           line(QStringLiteral("RowIndex　　　　："), QString::number(RowIndex)) +
           line(QStringLiteral("I　 　　　　　　："), QString::number(field)) +
           line(QStringLiteral("intCols 　　　　："), QString::number(flxMain->Cols())) +
           line(QStringLiteral("intRows 　　　　："), QString::number(flxMain->Rows())) +
           line(QStringLiteral("intFixedRows　　："), QString::number(flxMain->FixedRows())) +
           line(QStringLiteral("bolColActive　　："), setup_.totalsCols.contains(field) ? QStringLiteral("True") : QStringLiteral("False")) +
           line(QStringLiteral("intColRoundLength："), QString::number(modSystem_ZORIV::RoundLengthAmount)) +
           line(QStringLiteral("dubValue　　　　："), QString::number(value, 'g', 15)) +
           line(QStringLiteral("strValue　　　　："), text);
  });
  modConn::Guard guard;
  if (!modConn::OpenConnection()) return;
  run([&] {
    QSqlQuery& q = modConn::Run(SelectCommandText, params);
    if (q.next()) {
      // A result column is written to the grid column of the same position, so the totals
      // statement must line up with the grid: position 4 fills grid column 4, if totalsCols names
      // it. Only the first row of the result is used.
      for (field = 0; field < q.record().count(); ++field) {
        if (!setup_.totalsCols.contains(field) || field >= flxMain->Cols()) continue;
        value = modDB::FieldToDouble(q.value(field));
        text = totalText(value);
        flxMain->setTextMatrix(RowIndex, field, text);
      }
    }
    q.finish();
  });
  modConn::CloseConnection();
}

// Replaces cell texts in place, so it belongs after a fresh LoadGrid, as the last step of
// subRefresh. Later readers of these cells, the export included, get the converted text.
void ReportForm::ShowCattyTaelQty() {
  const bool redraw = flxMain->updatesEnabled();
  flxMain->setUpdatesEnabled(false);
  // Row 1 is converted whatever its unit only where it is the totals row.
  const bool totalsRow = flxMain->FixedRows() == 2;
  for (int r = 1; r < flxMain->Rows(); ++r) {
    const bool totals = r == 1 && totalsRow;
    // Rows without a key, such as the blank ones, are skipped. If Setup names no key column, only
    // the totals row can be converted.
    if (!totals && (setup_.keyCol < 0 || flxMain->TextMatrix(r, setup_.keyCol).isEmpty())) continue;
    const bool catty = totals || (setup_.unitCol >= 0 && flxMain->TextMatrix(r, setup_.unitCol).trimmed() ==
                                                             QString::number(modSystem_ZORIV::CattyUnitID));
    if (!catty) continue;
    // Cells that are empty or hold other text stay as they are.
    for (int c : std::as_const(setup_.qtyCols)) {
      double v = 0;
      if (plainNumber(flxMain->TextMatrix(r, c), &v))
        flxMain->setTextMatrix(r, c, modSystem_ZORIV::ConvertCattyToCattyTael(v, QString()));
    }
  }
  flxMain->setUpdatesEnabled(redraw);
  flxMain->viewport()->update();
}

void ReportForm::subRefresh() {
  // The order counts: the load replaces headings and rows, so column settings and colours follow
  // it. enterCell is called outright because currentChanged need not fire when the same cell stays
  // current, and the count would then be stale.
  LoadGrid();
  SetGridColumns();
  FlexRefreshBackColor();
  // The caption's count follows every refresh.
  enterCell();
  if (setup_.cattyDisplay && modSystem_ZORIV::DefaultUnitIsCatty) ShowCattyTaelQty();
}

void ReportForm::enterCell() {
  // The heading, the totals row and no current cell all give -1, which empties the key and name so
  // that neither a title nor a sum passes for a record.
  const int row = flxMain->Row() >= flxMain->FixedRows() ? flxMain->Row() : -1;
  currentKey_ = (row >= 0 && setup_.keyCol >= 0) ? flxMain->TextMatrix(row, setup_.keyCol) : QString();
  currentName_ = (row >= 0 && setup_.nameCol >= 0) ? flxMain->TextMatrix(row, setup_.nameCol) : QString();
  subFormCaption();
}

void ReportForm::subFormCaption() {
  setWindowTitle(setup_.title + QStringLiteral("：") + currentKey_ + QStringLiteral(" - ") + currentName_ +
                 QStringLiteral("（共 ") + QString::number(recordCount_) + QStringLiteral(" 筆紀錄）"));
}

void ReportForm::gridMouseUp(Qt::MouseButton b, int row, int col) {
  // Only the heading row sorts; a click on the totals row does nothing. Sorting moves the rows,
  // hence the recolouring afterwards.
  if (row != 0 || setup_.unsortedCols.contains(col)) return;
  modUI::GridMouseUP(this, flxMain, b, row, col, setup_.sortTypes, 0);
  FlexRefreshBackColor();
}

// ---- the spreadsheet ----

QList<int> ReportForm::maskedCols(qint32 mask) const {
  // Bit c chooses column c, and a mask of 0 chooses all. Mask 11 (binary 1011) gives columns 0, 1
  // and 3. Columns from 31 on can be had only with mask 0, as the shift would reach the sign bit
  // or beyond.
  QList<int> cols;
  for (int c = 0; c < flxMain->Cols(); ++c)
    if (mask == 0 || (c < 31 && (mask & (qint32(1) << c)))) cols << c;
  return cols;
}

// The busy state, the steps and their error report are the shared export step's; the report
// gives its title, mask, title lines and the look of its own columns.
void ReportForm::subExportExcel() { subConverExcel(); }

void ReportForm::subConverExcel() {
  const ExportSpec spec = exportSpec();
  const QString format =
      (spec.alwaysText || modSystem_ZORIV::DefaultUnitIsCatty) ? QStringLiteral("@") : QStringLiteral("00000000");
  // Amounts and quantities reach the sheet as numbers, so that it can total them; in a column
  // formatted as text they stay the text the grid shows.
  const QList<int> chosen = maskedCols(spec.mask);
  // Set for every column on each export, so no flag of an earlier export remains.
  for (int c = 0; c < flxMain->Cols(); ++c) flxMain->setColIsNumber(c, spec.numberCols.contains(c));
  // formattedCols counts sheet columns from 1, among the exported columns only, so each is mapped
  // back to the grid through chosen. With mask 11, sheet column 3 is grid column 3, and sheet
  // column 4 does not exist and is skipped.
  if (format == QLatin1String("@"))
    for (int sheetCol : spec.formattedCols)
      if (sheetCol >= 1 && sheetCol <= chosen.size()) flxMain->setColIsNumber(chosen.at(sheetCol - 1), false);

  GridExport::Options o;
  o.title = setup_.title;
  o.columnMask = spec.mask;
  o.titleLines = spec.titleLines;
  // Run on the empty sheet, then again after the title rows (with the widths before it).
  bool copied = false;
  // This and sizeColumns capture copied, spec and format by reference, so they may be called only
  // while this method runs.
  o.formatColumns = [&](modVBA_Excel::Worksheet& sheet) {
    const bool again = copied;
    copied = true;
    // The second call does nothing unless the window asks for formatAgain; it then also aligns the
    // columns right, which the first call does not.
    if (again && !spec.formatAgain) return;
    for (int c : spec.formattedCols) {
      sheet.SetColumnsFormat(c, c, format);
      if (again) sheet.AlignColumnsRight(c, c);
    }
  };
  o.sizeColumns = [&](modVBA_Excel::Worksheet& sheet) {
    for (const auto& w : spec.widths) sheet.SetColumnWidth(w.first, w.second);
    for (int c : spec.alignRightCols) sheet.AlignColumnsRight(c, c);
  };
  // Taken after the number flags are set, since they decide which cells go out as numbers.
  const FlexGridSheet grid = flxMain->sheet();
  exported_ = GridExport::Run(this, grid, o).app;
}
