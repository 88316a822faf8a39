#pragma once
// The product categories window: the categories products are sorted into. Numbered by the
// database; names are stored as typed and unique; a withdrawn category is no longer offered
// for products. Deleted without a question.
#include "uikit/platform/MasterDataForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;

class frmBC_ProductCategory : public MasterDataForm {
  Q_OBJECT
public:
  explicit frmBC_ProductCategory(QWidget* parent = nullptr);

  QLineEdit* sspProductCategoryID;  // the number, shown and never typed
  QLineEdit* txtProductCategoryName;
  QLineEdit* txtNote;
  QLineEdit* txtSortOrder;
  QLabel* sspInActive;
  QCheckBox* sscInActive;

  bool FormSaveCheck() override;
};
