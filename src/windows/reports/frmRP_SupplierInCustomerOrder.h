#pragma once
// The supplier product demand analysis: for one supplier, every product that customers
// ordered from it, with the supplier's unit, the stock in that unit, the total ordered and
// each customer's ordered quantity.
#include <QHash>

#include "uikit/platform/ReportForm.h"

class QLabel;
class QLineEdit;
class QPushButton;

class frmRP_SupplierInCustomerOrder : public ReportForm {
  Q_OBJECT
public:
  explicit frmRP_SupplierInCustomerOrder(QWidget* parent = nullptr);
  QString gridStatement(modConn::Params& params) override;
  // The customers' ordered quantities of every product of the supplier, by product code:
  // each "name=quantity（unit）", joined by "；" in the customers' order. One statement.
  static QHash<QString, QString> customerOrderQtyTexts(const QString& SupplierID);
  // The customers' ordered quantities of the supplier's products (the supplier its one
  // parameter), by product, then in the customers' order.
  static QString customerTextStatement();

  QLineEdit* txtSupplierID = nullptr;
  QLabel* sspSupplierName = nullptr;
  QPushButton* cmdSelectSupplier = nullptr;

protected:
  QList<Column> columns() const override;
  ExportSpec exportSpec() override;
  void afterFill() override;

private:
  QString supplier_;  // the code the last statement was built for
};
