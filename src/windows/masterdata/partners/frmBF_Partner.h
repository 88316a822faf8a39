#pragma once
// What the supplier and customer windows share: a master-data window over a partner table,
// built from the table of its edit panel (code, name, short name, the further text boxes),
// the three combo boxes (payment terms, weight unit, own company title) and the note. The
// code box keeps the code's fixed length and is trimmed and upper-cased when it is left; the
// short name follows the name when the name box is left in add mode; a new partner starts
// with the system default unit and the default own company title; every text is stored as
// typed (the code and the name as the window says); a deletion asks first.
// Each window gives its table, its field check and where it differs.
#include <QList>

#include "uikit/platform/MasterDataForm.h"

class QComboBox;
class QLineEdit;

class frmBF_Partner : public MasterDataForm {
  Q_OBJECT
public:
  QComboBox* cmbPaymentType = nullptr;
  QComboBox* cmbMeasurementUnit = nullptr;
  QComboBox* cmbSelfCompanyTitle = nullptr;
  QLineEdit* txtNote = nullptr;
  // The code box and the name box.
  using MasterDataForm::keyBox;
  using MasterDataForm::nameBox;

  // One text box of the edit panel with its label (twips; the label stands 1560 to the left
  // of the box, 1572 wide unless given).
  struct Box {
    const char* label;
    const char* name;
    const char* column;
    int limit;  // characters; 0: the fixed length of the code
    int left, top, width;
  };
  struct Partner {
    Setup setup;
    // The code box, the name box, the short name box and the further boxes: written as typed
    // in this order (the code and the name apart), then the combo boxes' keys and the note.
    QList<Box> boxes;
    Box note;
    qint16 codeType;         // FieldType of the code box
    int codeLength;          // the fixed length of the code
    QString unitLabel;       // the weight unit combo's caption
    QString unitListSql;     // its statement: the name shown, the unit's number
    QString nameCaption;     // the name's caption in the delete confirmation
  };

protected:
  frmBF_Partner(const Partner& partner, QWidget* parent);

  QLineEdit* box(const char* name) const;
  QLineEdit* shortNameBox() const { return boxes_.value(2); }

  bool confirmDelete(const QString& key, const QString& name) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  QComboBox* addCombo(const char* name, const QString& label, int top, int width);

  QString nameCaption_;
  QList<QLineEdit*> boxes_;
};
