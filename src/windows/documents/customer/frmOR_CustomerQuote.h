#pragma once
// The customer quotation window: the unit prices in whole dollars that the firm offers one
// customer for a set of products. A document window (list, header, line grid, toolbar) whose
// new quotation enters add mode first and takes its customer afterwards.
#include "uikit/platform/DocumentForm.h"

class CellEditor;

class frmOR_CustomerQuote : public DocumentForm {
  Q_OBJECT
public:
  explicit frmOR_CustomerQuote(QWidget* parent = nullptr);

  // The customer's controls under the window's own names.
  QLineEdit* txtCustomerID = nullptr;
  QLabel* sspCustomerName = nullptr;
  QPushButton* cmdSelectCustomer = nullptr;
  CellEditor* txtBuffPrice = nullptr;

  QString CurrentCustomerID() const { return CurrentPartnerID_; }
  // The customer can no longer change: taken from the picker, or lines were typed for it.
  bool CustomerFixed() const { return customerFixed_; }
  // A price in whole dollars, at least 1, as the quotation's and the delivery's price editors
  // take it: false after telling the user.
  static bool priceAccepted(const QString& price);


protected:
  QList<modConn::Fields> FormSaveLines(const QString& number) override;
  bool FormSaveCheckHeader() override;
  bool FormSaveCheckLines() override;
  void startNewDocument() override;
  // The customer picker while adding, until the customer is fixed.
  bool cmdSelectPartner_Click() override;
  // A code that names no product empties the price; the first product fixes the customer.
  void productFilled(int Row, bool found) override;
  QString partnerMissingText(const QString& code) const override;
  // While adding, lines are typed for a customer that exists; the first line fixes it.
  bool readyForLines() override;

private:
  void fixCustomer();
  // Why the customer box cannot be saved or typed for ("" when it can).
  QString customerProblem() const;

  bool customerFixed_ = false;
};
