/*
 * Fills a grid from one query, takes new prices and costs in two columns that start empty, and
 * writes the marked rows back. The grid itself holds the edits: openEditor notes the cell in
 * editRow_ and editCol_, commitEdit puts the value there and sets or clears the hidden mark
 * column, and FormSave picks its rows by that mark. load() must run after a save or to start over,
 * since it replaces the rows and clears editsPending_, which serves only the question asked on
 * leaving. Signals and keys enter through WindowCore::guarded.
 */
#include "windows/masterdata/partners/frmBF_ProductPriceList.h"

#include <QAction>
#include <QKeyEvent>
#include <QPointer>
#include <QToolBar>

#include "base/platform/ModalSeam.h"
#include "data/database/StepRunner.h"
#include "data/database/modConn.h"
#include "domain/masterdata/partners/ProductPrices.h"
#include "uikit/input/modUI.h"
#include "uikit/platform/CellEditor.h"
#include "uikit/platform/FlexGrid.h"
#include "uikit/platform/GridExport.h"
#include "uikit/platform/Toolbar.h"
#include "uikit/platform/Twips.h"
#include "uikit/platform/WindowCore.h"

namespace {

const QString kCaption = QStringLiteral("產品售價一覽");

// Every product in force, with the names of its unit, supplier and category where they exist.
const QString kListSql = QStringLiteral(
    "SELECT P.ProductID, P.ProductName, MU.MeasurementUnitName, MU.MeasurementUnitID, P.Price AS 原始售價, "
    "'' AS 儲存後售價, P.Cost AS 原始成本, '' AS 調整成本, S.SupplierName, PC.ProductCategoryName, '' AS ItemActive "
    "FROM BF_Product AS P "
    "LEFT JOIN BC_MeasurementUnit AS MU ON MU.MeasurementUnitID = P.MeasurementUnitID "
    "LEFT JOIN BF_Supplier AS S ON S.SupplierID = P.SupplierID "
    "LEFT JOIN BC_ProductCategory AS PC ON PC.ProductCategoryID = P.ProductCategoryID "
    "WHERE P.InActive <> 1 OR P.InActive IS NULL "
    "ORDER BY P.SortOrder, S.SupplierName, PC.ProductCategoryName, P.ProductID");

struct ColumnLook {
  const char* heading;  // nullptr: the statement's name stays
  int width;            // twips
  Qt::Alignment align;
};
// Matched by position to the select list of kListSql and to the Column enum, so a column added to
// one must be added to all three, and to the count of 11 used below. The two entries of width 0,
// the unit ID and the change mark, stay in the grid for the code to read but take no room.
const ColumnLook kColumns[] = {
    {"產品代碼", 1100, Qt::AlignLeft | Qt::AlignVCenter},
    {"產品名稱", 1500, Qt::AlignLeft | Qt::AlignVCenter},
    {"單位名稱", 1300, Qt::AlignCenter},
    {nullptr, 0, Qt::AlignLeft | Qt::AlignVCenter},
    {"原始售價", 1100, Qt::AlignRight | Qt::AlignVCenter},
    {"儲存後售價", 1300, Qt::AlignRight | Qt::AlignVCenter},
    {"原始成本", 1100, Qt::AlignRight | Qt::AlignVCenter},
    {"儲存後成本", 1300, Qt::AlignRight | Qt::AlignVCenter},
    {"供應商名稱", 2200, Qt::AlignLeft | Qt::AlignVCenter},
    {"產品類別", 2200, Qt::AlignLeft | Qt::AlignVCenter},
    {nullptr, 0, Qt::AlignLeft | Qt::AlignVCenter},
};

const QColor kChanged(0, 0, 255);
const QColor kUnchanged(0, 0, 0);

// Empty text is no number, which is how FormSave leaves an untouched price or cost out of its
// statement.
bool isNumber(const QString& s) {
  bool ok = false;
  s.toDouble(&ok);
  return ok;
}

}  // namespace

frmBF_ProductPriceList::frmBF_ProductPriceList(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmBF_ProductPriceList"));
  setWindowTitle(kCaption);
  setFixedSize(Twips::px(13860), Twips::px(9180));

  tlbMain = Toolbar::create(
      this, QStringLiteral("tlbMain"),
      {{QStringLiteral("Refresh"), QStringLiteral("重新整理"), QStringLiteral("重新載入產品價格一覽資料（快速鍵：F5）")},
       {QStringLiteral("Export"), QStringLiteral("匯出"), QStringLiteral("匯出目前的資料至Excel")},
       {QStringLiteral("Save"), QStringLiteral("儲存"), QStringLiteral("儲存目前的編輯作業（快速鍵：Ctrl + S）")},
       {QStringLiteral("Quit"), QStringLiteral("離開"), QStringLiteral("離開此表單（快速鍵：ESC）")}});
  tlbMain->setGeometry(0, 0, width(), Twips::px(648));
  for (QAction* a : tlbMain->actions()) {
    if (a->isSeparator()) continue;
    const QString key = a->objectName();
    // The key is captured by value because the loop's string is gone by the time the button is
    // pressed.
    connect(a, &QAction::triggered, this,
            [this, key] { WindowCore::guarded("tlbMain_ButtonClick", [&] { tlbMain_ButtonClick(key); }); });
  }

  flxMain = new FlexGrid(this);
  flxMain->setObjectName(QStringLiteral("flxMain"));
  flxMain->setGeometry(Twips::rect(0, 720, 13692, 8412));
  flxMain->setFixedRows(1);
  flxMain->setFixedCols(0);
  flxMain->setCols(11);
  for (int c : {ColPrice, ColNewPrice, ColCost, ColNewCost}) flxMain->setColIsNumber(c, true);
  // Lets eventFilter see the grid's key presses before the grid uses them itself.
  flxMain->installEventFilter(this);
  connect(flxMain, &FlexGrid::MouseUp, this, [this](Qt::MouseButton b, int row, int col) {
    WindowCore::guarded("flxMain_MouseUp", [&] {
      // Row 0 is the heading; a button released over a product row does nothing here.
      if (row != 0) return;
      modUI::GridMouseUP(this, flxMain, b, row, col);
      FlexRefreshBackColor();
    });
  });
  connect(flxMain, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
    WindowCore::guarded("flxMain_DblClick", [&] {
      const int row = flxMain->gridRow(i), col = flxMain->gridCol(i);
      if (col == ColNewPrice || col == ColNewCost) openEditor(row, col, flxMain->TextMatrix(row, col), false);
    });
  });
  // Bound to the selection model the grid has at this point. Giving the view another model would
  // bring a new selection model, and the caption would no longer follow the cell.
  connect(flxMain->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { WindowCore::guarded("flxMain_RowColChange", [this] { cellChanged(); }); });

  // Both editors share one Enter handler; commitEdit finds out which of them is open by its
  // visibility.
  auto editor = [this](const char* name) {
    auto* e = new CellEditor(this, QString::fromLatin1(name), modUI::FieldType::Quantity);
    e->setTypingLimit(6);
    e->onEnter = [this] { WindowCore::guarded("txtBuff_KeyDown", [this] { commitEdit(); }); };
    return e;
  };
  txtBuffPrice = editor("txtBuffPrice");
  txtBuffCost = editor("txtBuffCost");

  // The window sees every key first, an open editor's included.
  keyPreview_ = new KeyPreview(this, [this](QWidget* receiver, QKeyEvent* k) {
    // Stays false if the handler ends before it can answer, so the key then goes on to its
    // receiver.
    bool took = false;
    WindowCore::guarded("Form_KeyDown", [&] { took = Form_KeyDown(receiver, k); });
    return took;
  });

  // Must be taken before load(), which rewrites the window title from it.
  designCaption_ = windowTitle();
  StepRunner run(QStringLiteral("例外程序　　　　：Form_Load\r\n\r\n"));
  run([this] { load(); });
}

// The preview calls back into this window, so it goes first, while the members Form_KeyDown uses
// still exist.
frmBF_ProductPriceList::~frmBF_ProductPriceList() { delete keyPreview_; }

QString frmBF_ProductPriceList::listStatement() { return kListSql; }

QAction* frmBF_ProductPriceList::button(const QString& key) const { return Toolbar::button(tlbMain, key); }

// ---- loading ----

void frmBF_ProductPriceList::load() {
  editsPending_ = false;
  // No editor stays over rows read anew.
  txtBuffPrice->hide();
  txtBuffCost->hide();
  const int n = flxMain->fillFromQuery(listStatement());
  // Set before the current cell moves below, because the caption built then shows this count.
  rowCount_ = n;
  if (QAction* save = button(QStringLiteral("Save"))) save->setEnabled(n > 0);
  // The former state is put back afterwards, so a caller that had already switched painting off
  // keeps it off.
  const bool redraw = flxMain->updatesEnabled();
  flxMain->setUpdatesEnabled(false);
  for (int c = 0; c < 11; ++c) {
    const ColumnLook& look = kColumns[c];
    if (look.heading) flxMain->setTextMatrix(0, c, QString::fromUtf8(look.heading));
    flxMain->setColWidth(c, look.width);
    flxMain->setColAlignment(c, look.align);
    flxMain->setFixedAlignment(c, Qt::AlignCenter);
  }
  flxMain->setUpdatesEnabled(redraw);
  FlexRefreshBackColor();
  if (n > 0) flxMain->setCurrent(1, 0);
  // Called directly as well, since no signal comes when the current cell does not change or there
  // are no rows. Without a product the title reads "產品售價一覽： - （共 0 筆紀錄）".
  cellChanged();
}

void frmBF_ProductPriceList::FlexRefreshBackColor() { modUI::FlexRefreshBackColor(flxMain, 1); }

// ---- caption ----

void frmBF_ProductPriceList::cellChanged() {
  const int row = flxMain->Row();
  currentCode_ = row >= 1 ? flxMain->TextMatrix(row, ColProductID) : QString();
  currentName_ = row >= 1 ? flxMain->TextMatrix(row, ColProductName) : QString();
  subFormCaption();
}

void frmBF_ProductPriceList::subFormCaption() {
  setWindowTitle(designCaption_ + QStringLiteral("：") + currentCode_ + QStringLiteral(" - ") + currentName_ +
                 QStringLiteral("（共 ") + QString::number(rowCount_) + QStringLiteral(" 筆紀錄）"));
}

// ---- keys ----

bool frmBF_ProductPriceList::Form_KeyDown(QWidget*, QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    CellEditor* open = openEditorNow();
    // Leaving may destroy the window. The pointer then turns null, and neither the editor nor the
    // grid is touched afterwards.
    QPointer<frmBF_ProductPriceList> self(this);
    subFormLeave();
    if (self && open) {
      // The window stays: the editor goes, the cell keeps its text.
      open->hide();
      modUI::SetFocusGrid(flxMain, false);
    }
    return true;
  }
  // Only F5 without Ctrl, Alt or Shift reloads; with one of them the key passes on.
  if (e->key() == Qt::Key_F5 && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))) {
    load();
    return true;
  }
  if (e->key() == Qt::Key_S && WindowCore::ctrlOnly(e)) {
    subFormSave();
    return true;
  }
  return false;
}

bool frmBF_ProductPriceList::eventFilter(QObject* watched, QEvent* e) {
  if (watched == flxMain && e->type() == QEvent::KeyPress) {
    bool took = false;
    WindowCore::guarded("flxMain_KeyDown", [&] { took = flxMain_KeyDown(static_cast<QKeyEvent*>(e)); });
    return took;
  }
  return QWidget::eventFilter(watched, e);
}

bool frmBF_ProductPriceList::flxMain_KeyDown(QKeyEvent* e) {
  const int row = flxMain->Row(), col = flxMain->Col();
  // Keys are taken only on a product row and in the two editable columns; elsewhere the grid
  // handles them as usual.
  if (row < 1 || (col != ColNewPrice && col != ColNewCost)) return false;
  const int key = e->key();
  // Shift and the keypad flag are not tested, so digits from the numeric keypad open the editor
  // too.
  const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    openEditor(row, col, flxMain->TextMatrix(row, col), false);
    return true;
  }
  if (plain && key >= Qt::Key_0 && key <= Qt::Key_9) {
    // The digit that opened the editor becomes its first text: Key_7 minus Key_0 is 7, which gives
    // the character '7'. The cell's former value is not carried over, unlike with Enter or a
    // double click.
    openEditor(row, col, QString(QChar(u'0' + (key - Qt::Key_0))), true);
    return true;
  }
  return false;
}

// ---- editing ----

void frmBF_ProductPriceList::openEditor(int row, int col, const QString& text, bool typed) {
  if (row < 1 || row >= flxMain->Rows()) return;
  // A row without a product name cannot be edited.
  if (flxMain->TextMatrix(row, ColProductName).isEmpty()) return;
  CellEditor* editor = col == ColNewPrice ? txtBuffPrice : col == ColNewCost ? txtBuffCost : nullptr;
  if (!editor) return;
  // Kept because commitEdit writes to the cell the editor was opened on, not to whichever cell is
  // current by then.
  editRow_ = row;
  editCol_ = col;
  editor->openOn(flxMain, row, col, text, typed);
}

CellEditor* frmBF_ProductPriceList::openEditorNow() const {
  for (CellEditor* e : {txtBuffPrice, txtBuffCost})
    if (e->isVisible()) return e;
  return nullptr;
}

void frmBF_ProductPriceList::commitEdit() {
  CellEditor* editor = openEditorNow();
  if (!editor) return;
  // From here on openEditorNow finds nothing, so a second call while this one runs returns at
  // once.
  editor->hide();
  const int row = editRow_, col = editCol_;
  // The comparison below is of text, not of numbers, so the input is first brought into one
  // written form.
  const QString text = ProductPrices::SingleText(ProductPrices::LeadingNumber(editor->text()));
  flxMain->setTextMatrix(row, col, text);
  const bool differs = text != flxMain->TextMatrix(row, col == ColNewPrice ? ColPrice : ColCost);
  flxMain->setCellForeColor(row, col, differs ? kChanged : kUnchanged);
  // Only raised here; putting the old value back does not lower it, load() does.
  if (differs) editsPending_ = true;
  // An empty new value counts as not entered, not as a change to nothing.
  auto changed = [&](int fresh, int stored) {
    const QString t = flxMain->TextMatrix(row, fresh);
    return !t.isEmpty() && t != flxMain->TextMatrix(row, stored);
  };
  // The mark is worked out from both columns, so restoring one value does not lose a change in the
  // other. With stored price 50 and cost 30, a new price of 50 and a new cost of 35 still give
  // "1".
  flxMain->setTextMatrix(row, ColItemActive,
                         changed(ColNewPrice, ColPrice) || changed(ColNewCost, ColCost) ? QStringLiteral("1") : QString());
  // Moves down in the same column for quick entry; on the last row it stays. With three products
  // Rows() is 4, and from row 3 the test 4 < 4 fails.
  flxMain->setCurrent(row + 1 < flxMain->Rows() ? row + 1 : row, col);
  if (flxMain->isEnabled() && flxMain->isVisible()) flxMain->setFocus(Qt::OtherFocusReason);
}

// ---- saving ----

bool frmBF_ProductPriceList::FormSave() {
  // Declared outside the transaction and captured by reference, so contextText reports the values
  // of the row at which the save stopped.
  int i = 0;
  QString mark, code, price, cost, sql;
  const int rows = flxMain->Rows();
  auto contextText = [&] {
    const QString br = QStringLiteral("\r\n");
    return QStringLiteral("例外程序　　　　：\tFormSave") + br + QStringLiteral("I 　　　　　　　：\t") + QString::number(i) + br +
           QStringLiteral("intFixedRows　　：\t") + QString::number(flxMain->FixedRows()) + br +
           QStringLiteral("intRows 　　　　：\t") + QString::number(rows) + br + QStringLiteral("strItemActive   ：\t") +
           mark + br + QStringLiteral("strProductID　　：\t") + code + br + QStringLiteral("strPrice　　　　：\t") + price +
           br + QStringLiteral("strCost 　　　　：\t") + cost + br + QStringLiteral("sSQL　　　　　　：\t") + sql;
  };
  // All or nothing: a failure rolls every row back, and retry starts the save again. The rows
  // are one step (no savepoint per row): the report names the row being written.
  return RunTransaction(contextText, [&](StepRunner& run) {
    return run([&] {
      for (i = flxMain->FixedRows(); i < rows; ++i) {
        mark = flxMain->TextMatrix(i, ColItemActive);
        code = flxMain->TextMatrix(i, ColProductID);
        price = flxMain->TextMatrix(i, ColNewPrice);
        cost = flxMain->TextMatrix(i, ColNewCost);
        // Cleared before the row is judged, so a report never shows the statement of an earlier
        // row.
        sql.clear();
        if (code.isEmpty() || mark.isEmpty()) continue;
        QStringList sets;
        modConn::Params params;
        // Each value is set only when it is a number. A new price of 60 with an empty cost gives
        // "UPDATE BF_Product SET Price = ? WHERE ProductID = ?" and leaves the stored cost alone.
        if (isNumber(price)) {
          sets << QStringLiteral("Price = ?");
          params << price.toDouble();
        }
        if (isNumber(cost)) {
          sets << QStringLiteral("Cost = ?");
          params << cost.toDouble();
        }
        if (sets.isEmpty()) continue;
        // Added last because the parameters follow the order of the question marks, and the key's
        // stands at the end.
        params << code;
        sql = QStringLiteral("UPDATE BF_Product SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ProductID = ?");
        modConn::ExecuteSQL(sql, params);
      }
    });
  });
}

void frmBF_ProductPriceList::subFormSave() {
  // A value still in its editor is taken first.
  if (openEditorNow()) commitEdit();
  // After a failed save the grid is not reloaded, so the typed values and their marks are still
  // there to save again.
  if (!FormSave()) return;
  // The prices as stored are what the window shows when it says so.
  load();
  Modal::msgBox(QStringLiteral("儲存成功"), Modal::Icon::Information, QStringLiteral("儲存"));
}

// ---- leaving, export ----

void frmBF_ProductPriceList::subFormLeave() {
  // The question appears only after a committed value differed from the stored one. Any answer but
  // Yes keeps the window, and No is the default.
  if (editsPending_ &&
      Modal::msgBox(QStringLiteral("是否離開目前產品售價調整作業，且不需儲存目前的編輯？\r\n\r\n"), Modal::Icon::Question,
                    QStringLiteral("確認離開？"), Modal::YesNo, Modal::No) != Modal::Yes)
    return;
  closeForm();
}

void frmBF_ProductPriceList::closeForm() { WindowCore::closeWindow(this); }

void frmBF_ProductPriceList::subConverExcel() {
  GridExport::Options o;
  // The plain caption, without the current product and the row count that the window title
  // carries.
  o.title = designCaption_;
  // Bit c stands for column c: 0x3F7 is 011 1111 0111 in binary, so bits 3 and 10 are clear and
  // the other nine columns go out.
  o.columnMask = 0x3F7;  // the unit ID and the change mark stay behind
  const FlexGridSheet sheet = flxMain->sheet();
  GridExport::Run(this, sheet, o);
}

// The keys are the names given to Toolbar::create in the constructor; an unknown one does nothing.
void frmBF_ProductPriceList::tlbMain_ButtonClick(const QString& key) {
  if (key == QLatin1String("Refresh")) load();
  else if (key == QLatin1String("Export")) subConverExcel();
  else if (key == QLatin1String("Save")) subFormSave();
  else if (key == QLatin1String("Quit")) closeForm();
}
