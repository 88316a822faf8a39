#pragma once
// The product price list: every product in force in one grid with its unit, stored price and
// cost, supplier and category. New prices and costs are typed into floating editors over the
// two "after saving" columns; the changed rows are written together in one transaction, and
// the grid can be handed to a spreadsheet.
#include <QWidget>

class CellEditor;
class FlexGrid;
class KeyPreview;
class QKeyEvent;
class QToolBar;
class QAction;

class frmBF_ProductPriceList : public QWidget {
  Q_OBJECT
public:
  // Grid columns.
  enum Column {
    ColProductID = 0,
    ColProductName = 1,
    ColUnitName = 2,
    ColUnitID = 3,
    ColPrice = 4,
    ColNewPrice = 5,
    ColCost = 6,
    ColNewCost = 7,
    ColSupplierName = 8,
    ColCategoryName = 9,
    ColItemActive = 10,
  };

  explicit frmBF_ProductPriceList(QWidget* parent = nullptr);
  ~frmBF_ProductPriceList() override;

  QToolBar* tlbMain = nullptr;
  FlexGrid* flxMain = nullptr;
  CellEditor* txtBuffPrice = nullptr;
  CellEditor* txtBuffCost = nullptr;
  QAction* button(const QString& key) const;

  int rowCount() const { return rowCount_; }
  // The statement that fills the grid.
  static QString listStatement();
  bool editsPending() const { return editsPending_; }

  // Reads the products again; every edit goes.
  void load();
  // Writes the marked rows in one transaction; true when they were stored.
  bool FormSave();
  // Save with its message and the load after it.
  void subFormSave();
  // Esc: asks first while edits are pending.
  void subFormLeave();
  // The spreadsheet export with the windows busy meanwhile.
  void subConverExcel();
  void FlexRefreshBackColor();

protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  bool Form_KeyDown(QWidget* receiver, QKeyEvent* e);
  bool flxMain_KeyDown(QKeyEvent* e);
  void tlbMain_ButtonClick(const QString& key);
  void openEditor(int row, int col, const QString& text, bool typed);
  CellEditor* openEditorNow() const;
  void commitEdit();
  void cellChanged();
  void subFormCaption();
  void closeForm();

  KeyPreview* keyPreview_ = nullptr;
  QString designCaption_;
  QString currentCode_, currentName_;
  int editRow_ = -1, editCol_ = -1;
  int rowCount_ = 0;
  bool editsPending_ = false;
};
