/*
 * Shows a statement's rows in a grid and answers the code and name of the row taken. The first
 * Show() loads the grid, sets the columns, makes the first row current and then runs the dialog.
 * Each change of the current cell goes through flxMain_EnterCell(), which copies the row's texts
 * into selectValue_ and selectName_ and rebuilds the caption. These two follow the current row
 * whether or not it is taken, so after a cancel they may still hold texts; selected_ alone tells
 * that a row was chosen.
 */
#include "uikit/pickers/frmAP_ModSelectRecord.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "base/platform/ModalSeam.h"
#include "data/database/modDB.h"
#include "uikit/input/modUI.h"
#include "uikit/platform/FlexGrid.h"
#include "uikit/platform/Twips.h"

using Twips::px;

namespace {
constexpr int kGridWidth = 9360;  // twips
}

frmAP_ModSelectRecord::frmAP_ModSelectRecord(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName("frmAP_ModSelectRecord");
  setWindowTitle(QStringLiteral("選擇資料列"));
  setModal(true);
  setFixedSize(px(9600), px(6720));

  flxMain = new FlexGrid(this);
  flxMain->setObjectName("flxMain");
  flxMain->setFixedRows(1);
  flxMain->setFixedCols(0);
  flxMain->setSelectionBehavior(QAbstractItemView::SelectRows);
  flxMain->setGeometry(Twips::rect(120, 120, kGridWidth, 5760));

  Label1 = new QLabel(QStringLiteral("說明：點選欄標題可針對該欄排序"), this);
  Label1->setObjectName("Label1");
  Label1->setGeometry(Twips::rect(120, 6060, 5400, 300));

  cmdOK = new QPushButton(QStringLiteral("確定(Enter)"), this);
  cmdOK->setObjectName("cmdOK");
  cmdOK->setGeometry(Twips::rect(6360, 6000, 1440, 492));
  cmdCancel = new QPushButton(QStringLiteral("取消(Esc)"), this);
  cmdCancel->setObjectName("cmdCancel");
  cmdCancel->setGeometry(Twips::rect(8040, 6000, 1440, 492));
  for (QPushButton* b : {cmdOK, cmdCancel}) b->setDefault(false);

  setTabOrder(flxMain, cmdOK);
  setTabOrder(cmdOK, cmdCancel);

  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(flxMain, &FlexGrid::doubleClicked, this, [this] { cmdOK_Click(); });
  connect(flxMain, &FlexGrid::MouseUp, this,
          [this](Qt::MouseButton b, int row, int col) { flxMain_MouseUp(b, row, col); });
  // Tied to the selection model the grid has at this moment: if the grid were given another one
  // later, the caption and the texts would stop following the current row.
  connect(flxMain->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { flxMain_EnterCell(); });
}

void frmAP_ModSelectRecord::setSelectCommandText(const QString& sql, const modConn::Params& params) {
  sql_ = sql;
  params_ = params;
}

void frmAP_ModSelectRecord::setCountCommandText(const QString& sql, const modConn::Params& params) {
  countSql_ = sql;
  countParams_ = params;
}

int frmAP_ModSelectRecord::Show() {
  if (!loaded_) {
    // Raised before loading, so after a load that throws, a further Show() does not run the
    // statement again.
    loaded_ = true;
    Form_Load();
  }
  return Modal::seam().exec(this);
}

void frmAP_ModSelectRecord::Dispose() {
  hide();
  flxMain->grid()->fill({}, {}, 0);
  loaded_ = true;
}

void frmAP_ModSelectRecord::Form_Load() {
  // Keeps the title the caller may have set, before anything rebuilds it. Taken later, it could
  // already contain a record and a count, and subFormCaption() would add them a second time.
  baseCaption_ = windowTitle();
  LoadGrid();
  SetGridColumns();
  SelectFirstRow();
  subFormCaption();
}

void frmAP_ModSelectRecord::LoadGrid() {
  // The rows are read a page at a time as the grid shows them; each reading holds the shared
  // connection only while it reads, on every path.
  if (sql_.isEmpty()) {
    rowCount_ = 0;
    return;
  }
  // -1 stands for an unknown count. The resulting rowCount_ serves the caption and also the test
  // for an empty list in cmdOK_Click().
  const int known = countSql_.isEmpty() ? -1 : int(modDB::GetScalarLong(countSql_, countParams_));
  rowCount_ = flxMain->fillPagedFromQuery(sql_, params_, known);
}

void frmAP_ModSelectRecord::SetGridColumns() {
  const int cols = flxMain->Cols();
  // A grid without columns would otherwise lead to a division by zero below. Four columns get 9360
  // / 4 - 150 = 2190 twips each.
  if (cols <= 0) return;
  for (int c = 0; c < cols; ++c) {
    flxMain->setColWidth(c, kGridWidth / cols - 150);
    flxMain->setFixedAlignment(c, Qt::AlignCenter);
  }
}

void frmAP_ModSelectRecord::SelectFirstRow() {
  // The current cell goes to column 1, or to column 0 when the statement has a single column; a
  // grid with headings only is left alone.
  if (flxMain->Rows() > flxMain->FixedRows()) flxMain->setCurrent(flxMain->FixedRows(), qMin(1, flxMain->Cols() - 1));
  // Called directly because currentChanged is not sent when that cell was current already.
  flxMain_EnterCell();
}

void frmAP_ModSelectRecord::subFormCaption() {
  setWindowTitle(baseCaption_ + QStringLiteral("：") + selectValue_ + QStringLiteral(" - ") + selectName_ +
                 QStringLiteral(" （共 ") + QString::number(rowCount_) + QStringLiteral(" 筆記錄）"));
}

void frmAP_ModSelectRecord::flxMain_EnterCell() {
  const int row = flxMain->Row();
  // On a heading, or with no current row, the texts of the last record stay as they are.
  if (row >= flxMain->FixedRows()) {
    selectValue_ = flxMain->TextMatrix(row, 0);
    selectName_ = flxMain->TextMatrix(row, 1);
  }
  subFormCaption();
}

void frmAP_ModSelectRecord::flxMain_MouseUp(Qt::MouseButton button, int row, int col) {
  modUI::GridMouseUP(this, flxMain, button, row, col);
  // The current record moved with its row: the caption names it as before.
  flxMain_EnterCell();
}

void frmAP_ModSelectRecord::cmdOK_Click() {
  const int row = flxMain->Row();
  // Without a row there is nothing to take: no code, not an empty one.
  if (rowCount_ == 0 || row < flxMain->FixedRows()) {
    selected_ = false;
    done(QDialog::Rejected);
    return;
  }
  selected_ = true;
  selectValue_ = flxMain->TextMatrix(row, 0);
  selectName_ = flxMain->TextMatrix(row, 1);
  done(QDialog::Accepted);
}

void frmAP_ModSelectRecord::cmdCancel_Click() {
  selected_ = false;
  done(QDialog::Rejected);
}

// Esc and the closing of the window arrive here from QDialog, and this way they lower selected_
// just as the button does.
void frmAP_ModSelectRecord::reject() { cmdCancel_Click(); }

void frmAP_ModSelectRecord::keyPressEvent(QKeyEvent* e) {
  // The buttons name Enter and Esc; the grid passes both on to here.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    e->accept();
    cmdOK_Click();
    return;
  }
  QDialog::keyPressEvent(e);
}
