#pragma once
// The list picker: the rows of a statement that the caller composes, one list row per record
// and one column per statement column under the column names, from which the user chooses
// one row or several; it answers the texts of the first two columns (code and name).
//
// Order of use: create it, set the statement, optionally set the caption and MultiSelect,
// Show() it (through the modal seam), read SelectedCount / SelectedValue / SelectedName,
// Dispose(). Or the one-call form ShowSelect(), which shows nothing for none or one row.
#include <QDialog>
#include <QStringList>
#include <optional>

#include "data/database/modConn.h"

class FlexGridModel;
class QPushButton;
class QTreeView;

class frmAP_ModSelectItem : public QDialog {
  Q_OBJECT
public:
  explicit frmAP_ModSelectItem(QWidget* parent = nullptr);

  // The statement and the values bound to its "?" marks. Set it before anything else: the
  // list is filled once, when the window is first touched (caption, MultiSelect, showing).
  void setSelectCommandText(const QString& sql, const modConn::Params& params = {});
  QString SelectCommandText() const { return sql_; }

  // Absent before a choice and after Cancel; after OK the chosen rows' texts in list order.
  const std::optional<QStringList>& SelectedValue() const { return selectedValue_; }
  const std::optional<QStringList>& SelectedName() const { return selectedName_; }
  // The index-th chosen code (name); empty when there is none.
  QString SelectedValue(int index) const;
  QString SelectedName(int index) const;
  int SelectedCount() const { return selectedCount_; }
  // Rows that the statement returned when the list was filled.
  int RecordCount() const { return recordCount_; }

  bool MultiSelect() const;
  void setMultiSelect(bool on);
  // 0, or the column in which multiple selection numbers the rows in the order clicked.
  int SelectOrderIndex() const { return selectOrderIndex_; }
  void setSelectOrderIndex(int column) { selectOrderIndex_ = column; }
  // Replaces the design caption "選擇".
  void setCaption(const QString& caption);

  // Shows the picker modally through the modal seam; answers the seam's result code.
  int Show();
  // The one-call form: no row cancels and one row is taken, both without showing.
  void ShowSelect(const QString& sql, const QString& caption, bool multiSelect, const modConn::Params& params = {});
  // Closes the window and lets its rows go; the instance is not used again.
  void Dispose();

  QTreeView* lstvMain;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;

protected:
  void keyPressEvent(QKeyEvent* e) override;
  void reject() override;  // Esc and the title bar: no choice

private:
  void Form_Load();
  void FormRefresh();
  void cmdOK_Click();
  void cmdCancel_Click();
  void lstvMain_Click();
  void lstvMain_ItemClick(const QModelIndex& index);
  void lstvMain_ColumnClick(int column);
  int countSelected(bool clearOthers);
  void clearSelection();

  FlexGridModel* model_;
  QString sql_;
  modConn::Params params_;
  bool loaded_ = false;
  std::optional<QStringList> selectedValue_;
  std::optional<QStringList> selectedName_;
  int selectedCount_ = 0;
  int recordCount_ = 0;
  int selectOrderIndex_ = 0;
  int clickCounter_ = 0;
  int sortColumn_ = -1;
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};
