#pragma once
// The item notes window: short ready-made remarks for the lines of goods receipts and
// delivery orders, each withheld from one kind of document by its flag. Numbered by the
// database; texts are stored as typed and unique. A new note starts with the sort order and
// flags of the note shown before. Deleted without a question.
#include "uikit/platform/MasterDataForm.h"

class QCheckBox;
class QLineEdit;

class frmBC_OrderItemNote : public MasterDataForm {
  Q_OBJECT
public:
  explicit frmBC_OrderItemNote(QWidget* parent = nullptr);

  QLineEdit* sspOrderItemNoteID;  // the number, shown and never typed
  QLineEdit* txtOrderItemNote;
  QLineEdit* txtSortOrder;
  QCheckBox* sscInActiveInStock;
  QCheckBox* sscInActiveOutOrder;

  bool FormSaveCheck() override;
};
