#pragma once
// The delivery order window: what was delivered to one customer on one day, taken from one of
// the customer's open orders. A document window (list, header, line grid, toolbar) whose
// header also holds the customer order it is taken from; its save marks that order delivered
// and its nullify reopens it.
#include <optional>

#include "domain/documents/customer/OutOrder.h"
#include "uikit/platform/DocumentForm.h"
#include "values/numbers/CattyTael.h"

class CellEditor;

class frmOR_OutOrder : public DocumentForm {
  Q_OBJECT
public:
  explicit frmOR_OutOrder(QWidget* parent = nullptr);

  // The customer's controls under the window's own names.
  QLineEdit* txtCustomerID = nullptr;
  QLabel* sspCustomerName = nullptr;
  QPushButton* cmdSelectCustomer = nullptr;
  QLabel* SSPanel4 = nullptr;  // "訂單編號"
  QLineEdit* txtCustomerOrderID = nullptr;
  QPushButton* cmdSelectCustomerOrder = nullptr;
  CellEditor* txtBuffPrice = nullptr;
  CellEditor* txtBuffQty = nullptr;

  QString CurrentCustomerID() const { return CurrentPartnerID_; }
  int LineCount() const { return LoadedLineCount(); }

  bool FormSave() override;

  // Replaces the grid's lines by the active lines of a customer order, with the totals row.
  void LoadCustomerOrderItems(const QString& OrderID);
  // The customer picker, then the customer's open orders.
  bool cmdSelectPartner_Click() override;
  // The order picker; true when an order was taken.
  bool cmdSelectCustomerOrder_Click();
  // The check of a typed customer-order number; true when it passes (after telling the user
  // otherwise and keeping the focus in the box).
  bool txtCustomerOrderID_Validate();

protected:
  void subFormClear() override;
  void showHeader(const Recordset& rs) override;
  modConn::Fields newHeaderColumns() override;
  QList<modConn::Fields> FormSaveLines(const QString& number) override;
  bool FormSaveCheckHeader() override;
  bool FormSaveCheckLines() override;
  void startNewDocument() override;
  // Another customer drops the order taken and its lines.
  void partnerChanged(const QString& code) override;
  // The price and stock of a product found; a code that names none empties them and the
  // quantity. The amounts follow.
  void productFilled(int Row, bool found) override;
  std::optional<CattyTael::Fixed> lineAmount(int Row) const override;
  void lockPartner() override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  // A note picked, the next line's code is shown at the top of the grid.
  void cellDone(int row, int col) override;

private:
  void placeControls();
  bool txtCustomerID_KeyDown(QKeyEvent* e);
  void txtCustomerOrderID_KeyDown();
  void takeCustomerOrder(const QString& number);
  // Empties the order box and the lines (a customer without open orders, or another customer).
  void dropCustomerOrder();
  // Why a customer-order number may not be taken for the current customer; empty when it may.
  QString customerOrderProblem(const QString& number);
  QList<OutOrder::GridRow> gridRows() const;
  QSet<QString> existingProducts(const QList<OutOrder::GridRow>& rows) const;

  // The customer whose order the order box holds, so that another customer drops it.
  QString orderCustomer_;
  QString takenOrder_;  // the customer order whose lines the grid holds
  bool validatingOrder_ = false;
};
