#pragma once
// The company stock report: every product with its stock as the stock view computes it, the
// stock unit, cost and price per stock unit, the stock's value at cost and at price (summed in
// the totals row), the supplier and the category. No criteria.
#include "uikit/platform/ReportForm.h"

class frmRP_StockCompany : public ReportForm {
  Q_OBJECT
public:
  explicit frmRP_StockCompany(QWidget* parent = nullptr);
  QString gridStatement(modConn::Params& params) override;
  QString totalsStatement(modConn::Params& params) override;

protected:
  QList<Column> columns() const override;
  ExportSpec exportSpec() override;
};
