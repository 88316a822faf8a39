#pragma once
// The record picker: a read-only grid of a statement's rows under its column names, sortable
// by any heading, from which the user chooses one record; it answers the chosen row's first
// two columns (code and name). The caption follows the current row.
//
// Order of use: create it, set the statement, Show() it (loads the grid, then runs modally
// through the modal seam; a statement that fails throws to the caller), read Selected,
// SelectValue and SelectName, Dispose().
#include <QDialog>

#include "data/database/modConn.h"

class FlexGrid;
class QLabel;
class QPushButton;

class frmAP_ModSelectRecord : public QDialog {
  Q_OBJECT
public:
  explicit frmAP_ModSelectRecord(QWidget* parent = nullptr);

  // The statement and the values bound to its "?" marks; the grid is loaded once, at Show().
  void setSelectCommandText(const QString& sql, const modConn::Params& params = {});
  // A statement answering the number of rows of the select statement (a count the database
  // keeps), read at Show() for the caption instead of counting the rows; none: they are counted.
  void setCountCommandText(const QString& sql, const modConn::Params& params = {});
  QString SelectValue() const { return selectValue_; }
  QString SelectName() const { return selectName_; }
  // True only when the user took a row (OK, Enter or a double click on a row).
  bool Selected() const { return selected_; }

  // Loads the grid (a failing statement throws DbError to the caller, the connection closed
  // again) and shows the picker modally through the modal seam; answers the seam's result.
  int Show();
  // Closes the window and lets its rows go; the instance is not used again.
  void Dispose();

  FlexGrid* flxMain;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;
  QLabel* Label1;

protected:
  void keyPressEvent(QKeyEvent* e) override;
  void reject() override;  // Esc and the title bar: no choice

private:
  void Form_Load();
  void LoadGrid();
  void SetGridColumns();
  void SelectFirstRow();
  void subFormCaption();
  void flxMain_EnterCell();
  void flxMain_MouseUp(Qt::MouseButton button, int row, int col);
  void cmdOK_Click();
  void cmdCancel_Click();

  QString sql_;
  modConn::Params params_;
  QString countSql_;
  modConn::Params countParams_;
  bool loaded_ = false;
  QString selectValue_;
  QString selectName_;
  bool selected_ = false;
  QString baseCaption_;
  int rowCount_ = 0;
};
