/*
 * Runs the caller's statement once, lists its rows and answers the first two column texts of the
 * rows chosen. The caption, the selection mode and Show() each pass through Form_Load(), which
 * fills the list the first time, so the statement has to be set before them. OK, double click and
 * an Enter that reaches the dialog end in cmdOK_Click(), which copies the view's selection into
 * selectedValue_ and selectedName_; Cancel, Esc and closing the window end in cmdCancel_Click(),
 * which empties both. With an order column set, multiple selection also numbers the clicked rows,
 * and OK sorts by those numbers first.
 */
#include "uikit/pickers/frmAP_ModSelectItem.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTreeView>

#include "base/errors/DbError.h"
#include "data/database/modDB.h"
#include "data/database/StepRunner.h"
#include "uikit/platform/FlexGrid.h"
#include "base/platform/ModalSeam.h"
#include "uikit/platform/Twips.h"

using Twips::px;

namespace {

constexpr int kListWidth = 6960;  // twips

// Strips only the plain space, where QString::trimmed() would also take tabs and full-width
// spaces. For "  A01 " a stops at 2 and b at 5, so mid(2, 3) gives "A01"; a text of spaces alone
// gives an empty one.
QString trimSpaces(const QString& s) {
  int a = 0, b = s.size();
  while (a < b && s.at(a) == u' ') ++a;
  while (b > a && s.at(b - 1) == u' ') --b;
  return (a == 0 && b == s.size()) ? s : s.mid(a, b - a);
}

}  // namespace

frmAP_ModSelectItem::frmAP_ModSelectItem(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      model_(new FlexGridModel(this)) {
  setObjectName("frmAP_ModSelectItem");
  setWindowTitle(QStringLiteral("選擇"));
  setModal(true);
  setFixedSize(px(7200), px(5760));

  model_->setFixedRows(1);  // grid row 0 holds the column names

  lstvMain = new QTreeView(this);
  lstvMain->setObjectName("lstvMain");
  lstvMain->setModel(model_);
  lstvMain->setRootIsDecorated(false);
  lstvMain->setItemsExpandable(false);
  lstvMain->setUniformRowHeights(true);
  lstvMain->setAllColumnsShowFocus(true);
  lstvMain->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lstvMain->setSelectionBehavior(QAbstractItemView::SelectRows);
  lstvMain->setSelectionMode(QAbstractItemView::SingleSelection);
  lstvMain->setToolTip(QStringLiteral("滑鼠點選標題列可以該欄資料進行排序"));
  QFont listFont(QStringLiteral("Arial"));
  listFont.setPointSize(12);
  lstvMain->setFont(listFont);
  lstvMain->header()->setSectionsClickable(true);
  lstvMain->header()->setSectionsMovable(false);
  lstvMain->header()->setStretchLastSection(false);
  lstvMain->setGeometry(Twips::rect(120, 120, kListWidth, 4800));

  cmdOK = new QPushButton(QStringLiteral("確定"), this);
  cmdOK->setObjectName("cmdOK");
  cmdOK->setGeometry(Twips::rect(4560, 5064, 1200, 492));
  cmdCancel = new QPushButton(QStringLiteral("取消"), this);
  cmdCancel->setObjectName("cmdCancel");
  cmdCancel->setGeometry(Twips::rect(5880, 5064, 1200, 492));
  // Neither button is the dialog's default: Enter acts as the focused control makes it act.
  for (QPushButton* b : {cmdOK, cmdCancel}) b->setDefault(false);

  setTabOrder(lstvMain, cmdOK);
  setTabOrder(cmdOK, cmdCancel);

  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(lstvMain, &QTreeView::doubleClicked, this, [this] { cmdOK_Click(); });
  connect(lstvMain, &QTreeView::clicked, this, [this](const QModelIndex& i) {
    lstvMain_ItemClick(i);
    lstvMain_Click();
  });
  connect(lstvMain->header(), &QHeaderView::sectionClicked, this, [this](int s) { lstvMain_ColumnClick(s); });
}

void frmAP_ModSelectItem::setSelectCommandText(const QString& sql, const modConn::Params& params) {
  sql_ = sql;
  params_ = params;
}

QString frmAP_ModSelectItem::SelectedValue(int index) const {
  return (selectedValue_ && index >= 0 && index < selectedValue_->size()) ? selectedValue_->at(index) : QString();
}
QString frmAP_ModSelectItem::SelectedName(int index) const {
  return (selectedName_ && index >= 0 && index < selectedName_->size()) ? selectedName_->at(index) : QString();
}

bool frmAP_ModSelectItem::MultiSelect() const {
  return lstvMain->selectionMode() == QAbstractItemView::ExtendedSelection;
}

void frmAP_ModSelectItem::setMultiSelect(bool on) {
  Form_Load();
  lstvMain->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void frmAP_ModSelectItem::setCaption(const QString& caption) {
  Form_Load();
  setWindowTitle(caption);
}

int frmAP_ModSelectItem::Show() {
  Form_Load();
  return Modal::seam().exec(this);
}

void frmAP_ModSelectItem::ShowSelect(const QString& sql, const QString& caption, bool multiSelect,
                                     const modConn::Params& params) {
  setSelectCommandText(sql, params);
  if (!caption.isEmpty()) setCaption(caption);
  setMultiSelect(multiSelect);
  // setMultiSelect() has filled the list by now even when no caption was given, so recordCount_ is
  // settled. It stays 0 when the connection cannot be opened, which therefore ends as a cancel.
  if (recordCount_ == 0) {
    cmdCancel_Click();
  } else if (recordCount_ == 1) {
    lstvMain->selectionModel()->select(model_->index(0, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    cmdOK_Click();
  } else {
    Show();
  }
}

void frmAP_ModSelectItem::Dispose() {
  hide();
  model_->fill({}, {}, 0);
  loaded_ = true;  // a disposed picker never fills again
}

void frmAP_ModSelectItem::Form_Load() {
  if (loaded_) return;
  // Raised before the fill and also for an empty statement, so neither a failed fill nor a
  // statement set too late is tried from here again.
  loaded_ = true;
  if (!sql_.isEmpty()) FormRefresh();
}

void frmAP_ModSelectItem::FormRefresh() {
  clearSelection();
  // Whatever way the fill ends, the shared connection is as it was before.
  modConn::Guard guard;
  if (!modConn::OpenConnection()) return;
  recordCount_ = 0;

  QStringList headings;
  QVector<QString> cells;
  int rows = 0, width = 0;
  StepRunner run(QStringLiteral("例外程序：\tfrmAP_ModSelectItem.FormRefresh\r\n"));
  const bool completed = run([&] {
    // The step clears its own results first, so running it a second time would start a new list
    // instead of adding to the rows already read.
    headings.clear();
    cells.clear();
    rows = 0;
    recordCount_ = 0;
    QSqlQuery& q = modConn::Run(sql_, params_);
    // The headings come with the statement: an empty list still shows them.
    headings = FlexGridModel::headingsOf(q.record(), sql_);
    width = int(headings.size());
    while (q.next()) {
      ++recordCount_;
      // Cells lie row after row in one flat vector. With 3 columns the third record (rows = 2)
      // grows it to 9 cells and fills 6 to 8. The row pointer is taken after the resize, which may
      // move the storage.
      cells.resize((rows + 1) * width);
      QString* row = cells.data() + rows * width;
      for (int c = 0; c < width; ++c) row[c] = modDB::FieldToString(q.value(c));
      row[0] = trimSpaces(row[0]);
      ++rows;
    }
    // next() answers false both at the end and on a failure, so only the error tells them apart.
    // It is copied before finish(), which resets the query's error.
    const QSqlError e = q.lastError();
    q.finish();
    if (e.isValid()) throw DbError(DbError::E_STATEMENT, e.text(), Dialect::providerName(modConn::Engine()));
  });
  // Left or passed over: the rows read so far stay in the list.
  Q_UNUSED(completed);
  if (width > 0) {
    model_->fill(headings, std::move(cells), rows);
    // The columns share the list's width less 300 twips equally: three of them get 6660 / 3 = 2220
    // twips each.
    const int each = (kListWidth - 300) / width;
    for (int c = 0; c < width; ++c) lstvMain->setColumnWidth(c, px(each));
    // The first row stands selected, so Enter at once takes it.
    if (rows > 0) lstvMain->setCurrentIndex(model_->index(0, 0));
  }
  modConn::CloseConnection();
}

void frmAP_ModSelectItem::clearSelection() {
  selectedCount_ = 0;
  selectedValue_.reset();
  selectedName_.reset();
}

void frmAP_ModSelectItem::cmdOK_Click() {
  if (selectOrderIndex_ > 0) {
    // Chosen rows come out in the order in which they were clicked.
    model_->sortRows(selectOrderIndex_, 5, model_->headerRows(), true);
  }
  QStringList values, names;
  const QItemSelectionModel* sel = lstvMain->selectionModel();
  for (int r = 0; r < model_->rowCount(); ++r) {
    if (!sel->isRowSelected(r, QModelIndex())) continue;
    // The view counts data rows only, while the model's text() counts the heading row too: view
    // row 0 is text row 1.
    values << model_->text(r + model_->headerRows(), 0);
    names << model_->text(r + model_->headerRows(), 1);
  }
  selectedCount_ = int(values.size());
  // With no row selected the lists are present but empty and the dialog still ends as accepted, so
  // callers tell a choice by SelectedCount().
  selectedValue_ = values;
  selectedName_ = names;
  done(QDialog::Accepted);
}

void frmAP_ModSelectItem::cmdCancel_Click() {
  clearSelection();
  done(QDialog::Rejected);
}

// QDialog sends Esc and the closing of the window here. cmdCancel_Click() ends with done() because
// calling reject() from it would come back here without end.
void frmAP_ModSelectItem::reject() { cmdCancel_Click(); }

void frmAP_ModSelectItem::keyPressEvent(QKeyEvent* e) {
  // Enter in the list (which passes it on) takes the selected rows.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    e->accept();
    cmdOK_Click();
    return;
  }
  QDialog::keyPressEvent(e);
}

// Counts the selected rows and, with clearOthers, blanks the order number of the rest. Ask for
// that only when an order column is set: with selectOrderIndex_ at 0 it would blank the codes in
// column 0.
int frmAP_ModSelectItem::countSelected(bool clearOthers) {
  const QItemSelectionModel* sel = lstvMain->selectionModel();
  int n = 0;
  for (int r = 0; r < model_->rowCount(); ++r) {
    if (sel->isRowSelected(r, QModelIndex())) ++n;
    else if (clearOthers) model_->setText(r + model_->headerRows(), selectOrderIndex_, QString());
  }
  return n;
}

void frmAP_ModSelectItem::lstvMain_Click() { countSelected(selectOrderIndex_ > 0); }

void frmAP_ModSelectItem::lstvMain_ItemClick(const QModelIndex& index) {
  if (!MultiSelect() || selectOrderIndex_ <= 0 || !index.isValid()) return;
  const int n = countSelected(true);
  // With rows 01, 02 and 03 chosen, taking the second out again leaves n = 2 and moves the counter
  // to 4; that number is written to the row and wiped by the last countSelected(). The next row
  // gets 05: gaps do no harm, since only the order counts. Two digits keep "02" before "10" when
  // compared as text.
  if (n > 1) ++clickCounter_;
  else clickCounter_ = n;
  if (selectOrderIndex_ < model_->cols())
    model_->setText(index.row() + model_->headerRows(), selectOrderIndex_,
                    QStringLiteral("%1").arg(clickCounter_, 2, 10, QLatin1Char('0')));
  countSelected(true);
}

void frmAP_ModSelectItem::lstvMain_ColumnClick(int column) {
  StepRunner run(QStringLiteral("例外程序：\tlstvMain_ColumnClick\r\n"));
  run([&] {
    // The same heading again reverses; another heading keeps the direction.
    if (sortColumn_ == column)
      sortOrder_ = sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else
      sortColumn_ = column;
    // Mode 5 sorts ascending and 6 descending. A first click on column 1 gives 5, a second gives
    // 6, and a click on column 2 after that stays at 6.
    model_->sortRows(column, sortOrder_ == Qt::AscendingOrder ? 5 : 6, model_->headerRows(), true);
    lstvMain->header()->setSortIndicatorShown(true);
    lstvMain->header()->setSortIndicator(column, sortOrder_);
  });
}
