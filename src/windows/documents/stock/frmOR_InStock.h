#pragma once
// The goods receipt window: what one supplier delivered, its lines proposed from what the
// customers ordered of that supplier less the stock. A document window (list, header, line
// grid, toolbar) whose supplier is picked when a receipt is started and may be picked or
// typed again while it is being added; each supplier entered proposes the lines afresh.
#include <optional>

#include "domain/documents/stock/InStock.h"
#include "uikit/platform/DocumentForm.h"
#include "values/numbers/CattyTael.h"

class CellEditor;

class frmOR_InStock : public DocumentForm {
  Q_OBJECT
public:
  explicit frmOR_InStock(QWidget* parent = nullptr);

  // The supplier's controls under the window's own names.
  QLineEdit* txtSupplierID = nullptr;
  QLabel* sspSupplierName = nullptr;
  QPushButton* cmdSelectSupplier = nullptr;
  CellEditor* txtBuffCost = nullptr;
  CellEditor* txtBuffQty = nullptr;

  QString CurrentSupplierID() const { return CurrentPartnerID_; }
  int LineCount() const { return LoadedLineCount(); }
  // The unit of the supplier a new receipt is for, read with its proposal, and whether it is
  // the catty.
  qint16 SupplierUnitID() const { return SupplierUnitID_; }
  bool SupplierUnitIsCatty() const { return SupplierUnitIsCatty_; }

  // Fills the grid with the proposal for the current supplier.
  void LoadSupplierOrderItems();
  // Rewrites the plain numbers of the quantity columns of catty lines as catty/tael text.
  void FlexShowCattyTael();

protected:
  QList<modConn::Fields> FormSaveLines(const QString& number) override;
  bool FormSaveCheckHeader() override;
  bool FormSaveCheckLines() override;
  void startNewDocument() override;
  // The supplier picker while adding; a chosen supplier proposes the lines, also the one
  // already in the box.
  bool cmdSelectPartner_Click() override;
  // While adding, an existing supplier entered proposes its lines and previews the number.
  void partnerChanged(const QString& code) override;
  // Cost, ordered quantity and stock of the product now on the line, in its unit.
  void productFilled(int Row, bool found) override;
  // A line's amount by the receipt's one rule; shown empty for 0, the total plainly.
  std::optional<CattyTael::Fixed> lineAmount(int Row) const override;
  QString amountText(CattyTael::Fixed amount) const override;
  QString totalText(const QList<std::optional<CattyTael::Fixed>>& amounts) const override;
  modConn::Params productPickerParams() const override;

private:
  void readSupplierUnit(const QString& code);
  QList<InStock::GridRow> gridRows() const;

  qint16 SupplierUnitID_ = 0;
  bool SupplierUnitIsCatty_ = false;
};
