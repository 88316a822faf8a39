#pragma once
// The barcode list: the lines of one customer order whose product is marked for barcodes,
// with their quantities as stored. It lists only; it prints nothing.
#include <QWidget>

class FlexGrid;
class QPushButton;

class frmAP_BarcodePrint : public QWidget {
  Q_OBJECT
public:
  // Fills the list for the order and shows the window beside the others: the program's one
  // barcode list, refilled and brought forward when it is open already. A failing statement
  // throws DbError to the calling window's handler.
  static frmAP_BarcodePrint* PrintByInStock(const QString& OrderID);
  // The open window, if any.
  static frmAP_BarcodePrint* instance();

  FlexGrid* flxMain = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

private:
  explicit frmAP_BarcodePrint(QWidget* parent = nullptr);
  void showForm();
};
