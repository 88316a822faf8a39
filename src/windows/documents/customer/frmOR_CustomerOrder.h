#pragma once
// The customer order window: what one customer orders, product by product, for a date. A
// document window (list, header, line grid, toolbar) with the delivery number of the order
// and the barcode list of its lines.
#include "uikit/platform/DocumentForm.h"

class CellEditor;

class frmOR_CustomerOrder : public DocumentForm {
  Q_OBJECT
public:
  explicit frmOR_CustomerOrder(QWidget* parent = nullptr);

  // The customer's controls under the window's own names.
  QLineEdit* txtCustomerID = nullptr;
  QLabel* sspCustomerName = nullptr;
  QPushButton* cmdSelectCustomer = nullptr;
  QLabel* SSPanel4 = nullptr;  // "已出貨之單號"
  QLabel* sspOutOrderID = nullptr;
  CellEditor* txtBuffQty = nullptr;

  QString CurrentCustomerID() const { return CurrentPartnerID_; }
  void subFormBarcode();

protected:
  void subFormClear() override;
  void showHeader(const Recordset& rs) override;
  modConn::Fields newHeaderColumns() override;
  QList<modConn::Fields> FormSaveLines(const QString& number) override;
  bool FormSaveCheckLines() override;
  QString nullifyRefusal(const QString& number) override;
  bool nullifySteps(StepRunner& run, const QString& number, QString* refusal) override;
  // A code that names no product empties the quantity.
  void productFilled(int Row, bool found) override;
};
