#pragma once
// Customer order items by supplier: the customer order lines of one supplier's products (or
// of all suppliers), each with the ordered quantity in the customer's unit and in the
// supplier's, ordered by document or by product.
#include "uikit/platform/ReportForm.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmRP_CustomerOrderInSupplier : public ReportForm {
  Q_OBJECT
public:
  explicit frmRP_CustomerOrderInSupplier(QWidget* parent = nullptr);
  QString gridStatement(modConn::Params& params) override;

  QLineEdit* txtSupplierID = nullptr;
  QLabel* sspSupplierName = nullptr;
  QPushButton* cmdSelectSupplier = nullptr;
  QRadioButton* ssoSortByOrderID = nullptr;
  QRadioButton* ssoSortByProductID = nullptr;

protected:
  QList<Column> columns() const override;
  ExportSpec exportSpec() override;
  void showEvent(QShowEvent* e) override;
};
