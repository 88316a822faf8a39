#pragma once
// The product window: the products the firm buys and sells, with their supplier, category,
// price, cost, measurement unit, barcode flag, withdrawal and note. A saved product's unit
// and a product's deletion are guarded by the documents that name it (ProductRules).
#include "uikit/platform/MasterDataForm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

class frmBF_Product : public MasterDataForm {
  Q_OBJECT
public:
  explicit frmBF_Product(QWidget* parent = nullptr);

  QTabWidget* SSTab1;
  QLineEdit* txtProductID;
  QLineEdit* txtProductName;
  QLineEdit* txtSupplierID;
  QLabel* sspSupplierName;
  QPushButton* cmdSelectSupplier;
  QComboBox* cmbProductCategory;
  QLineEdit* txtPrice;
  QComboBox* cmbMeasurementUnit;
  QLineEdit* txtCost;
  QLineEdit* txtSortOrder;            // hidden
  QCheckBox* sscIsLoadDefaultItem;    // hidden
  QCheckBox* sscIsPrintBarCode;
  QCheckBox* sscInActive;
  QLineEdit* txtNote;

  bool FormSaveCheck() override;
  void FormClear() override;

protected:
  void loadCombos() override;
  modConn::Fields recordColumns() override;
  void showRecord(const Recordset& rs) override;
  void beginModify() override;
  // The deletion rule and the delete, in one transaction.
  Deletion deleteChecked(const QString& key, const QString& name) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  void subLoadMeasurementUnit();
  void subLoadProductCategory();
  // Selects a combo's item by key; a key no longer offered (its row withdrawn) is added, so
  // the record shown can be saved with it.
  void selectKept(QComboBox* box, const QVariant& key, const QString& nameSql);
  void supplierChanged(const QString& text);
  // The refusal of a supplier code that names no supplier.
  static QString supplierMissingText(const QString& code);
  bool selectSupplier();  // true when a supplier was chosen
};
