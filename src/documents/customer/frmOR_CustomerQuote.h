#pragma once
// The customer quotation window: the unit prices in whole dollars that the firm offers one
// customer for a set of products. A document window (list, header, line grid, toolbar) whose
// new quotation enters add mode first and takes its customer afterwards.
#include "core/platform/DocumentForm.h"

class CellEditor;

class frmOR_CustomerQuote : public DocumentForm {
  Q_OBJECT
public:
  explicit frmOR_CustomerQuote(QWidget* parent = nullptr);

  // The customer's controls under the window's own names.
  QLineEdit* txtCustomerID = nullptr;
  QLabel* sspCustomerName = nullptr;
  QPushButton* cmdSelectCustomer = nullptr;
  CellEditor* txtBuffProductID = nullptr;
  CellEditor* txtBuffPrice = nullptr;

  QString CurrentCustomerID() const { return CurrentPartnerID_; }
  // The customer can no longer change: taken from the picker, or lines were typed for it.
  bool CustomerFixed() const { return customerFixed_; }

  bool subFormAddNew() override;
  void FlexInitialize(int Mode) override;
  // Fills a row's name, unit and unit name from a product code; the price stays.
  void FlexFillProduct(const QString& ProductID, int Row);

protected:
  void gridEnter(int row, int col) override;
  void gridCharacter(int row, int col, QChar c) override;
  QList<modConn::Fields> FormSaveLines(const QString& number) override;
  bool FormSaveCheckLines() override;

private:
  void cmdSelectCustomer_Click();
  // While adding, lines are typed for a customer that exists; the first line fixes it.
  bool customerReadyForLines();
  void fixCustomer();
  // Why the customer box cannot be saved or typed for ("" when it can).
  QString customerProblem() const;
  void FlexEditProductID(int Row, int Col, const QString& Text, bool Typed);
  void FlexEditPrice(int Row, int Col, const QString& Text, bool Typed);
  void FlexSelectProduct(int Row);
  void txtBuffProductID_Enter();
  void txtBuffPrice_Enter();

  bool customerFixed_ = false;
};
