/*
 * Builds the edit panel of a partner window from a Partner description and keeps the behaviour its
 * windows have in common. The constructor creates the text boxes in table order, gives the first
 * two their roles as code and name, binds the others to their columns, and then adds the combos,
 * the note and the presets. After that the event filter does the work: leaving the code box
 * normalises the key, and leaving the name box of a new record fills the short name. Positions in
 * boxes_ match positions in partner.boxes, and several steps rely on it.
 */
#include "windows/masterdata/partners/frmBF_Partner.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include "base/run/RunState.h"
#include "data/database/modDB.h"
#include "uikit/input/modUI.h"
#include "uikit/platform/Twips.h"

namespace {

QFont labelFont() { return QFont(QStringLiteral("微軟正黑體")); }

QFont boxFont() {
  QFont f(QStringLiteral("新細明體"));
  f.setPointSize(12);
  return f;
}

}  // namespace

// A derived window must pass at least three boxes: the first two are accessed by index here, and
// the short name box is dereferenced later when the name box is left.
frmBF_Partner::frmBF_Partner(const Partner& partner, QWidget* parent)
    : MasterDataForm(partner.setup, parent), nameCaption_(partner.nameCaption) {
  auto addBox = [&](const Box& b) {
    // The code box is recognised by being the first one created, while boxes_ is still empty; it
    // alone gets the Arial font and the blue text.
    const bool code = boxes_.isEmpty();
    QFont font = code ? QFont(QStringLiteral("Arial"), 12) : boxFont();
    // Skipping three characters drops the "txt" prefix, so txtPhone1 gets a label named lblPhone1.
    // Box names must therefore carry a three-letter prefix.
    QLabel* l = addLabel(QByteArray("lbl").append(b.name + 3).constData(), QString::fromUtf8(b.label),
                         b.left == 1680 ? 120 : 5400, b.top, 1572);
    l->setFont(labelFont());
    QLineEdit* box = addTextBox(b.name, font, b.left, b.top, b.width, b.limit > 0 ? b.limit : partner.codeLength);
    if (code) {
      QPalette p = box->palette();
      p.setColor(QPalette::Text, Qt::blue);
      box->setPalette(p);
    }
    boxes_ << box;
    return box;
  };
  for (const Box& b : partner.boxes) addBox(b);

  // The code box: the code's characters only; trimmed and upper-cased when it is left.
  modUI::Attach(boxes_.at(0), partner.codeType, modUI::TextBoxBehaviour::GotFocus | modUI::TextBoxBehaviour::KeyPress)
      ->setNextBox(boxes_.at(1));
  setKeyBox(boxes_.at(0));
  setNameBox(boxes_.at(1));
  // Starts at 2 because the code and the name were registered above as key box and name box. The
  // same index serves both lists since addBox appended in table order.
  for (int i = 2; i < boxes_.size(); ++i)
    bindTextAsTyped(QString::fromLatin1(partner.boxes.at(i).column), boxes_.at(i));
  boxes_.at(0)->installEventFilter(this);
  boxes_.at(1)->installEventFilter(this);

  cmbPaymentType = addCombo("cmbPaymentType", QStringLiteral("付款方式"), 5520, 1812);
  cmbMeasurementUnit = addCombo("cmbMeasurementUnit", partner.unitLabel, 6000, 1812);
  cmbSelfCompanyTitle = addCombo("cmbSelfCompanyTitle", QStringLiteral("本公司抬頭"), 6480, 3252);
  // Filled in this order when the window opens: payment terms, titles, units.
  bindCombo(QStringLiteral("PaymentTypeID"), cmbPaymentType,
            QStringLiteral("SELECT PaymentTypeName, PaymentTypeID FROM SC_PaymentType ORDER BY SortOrder, PaymentTypeID"));
  bindCombo(QStringLiteral("SelfCompanyTitleID"), cmbSelfCompanyTitle,
            QStringLiteral("SELECT CompanyName, SelfCompanyID FROM BF_SelfCompanyTitle WHERE (InActive = 0) "
                           "ORDER BY SelfCompanyID"));
  bindCombo(QStringLiteral("MeasurementUnitID"), cmbMeasurementUnit, partner.unitListSql);
  // The unit is held by the save against its deletion at another workstation.
  holdNamedRow(QStringLiteral("MeasurementUnitID"), MasterRows::Kind::Unit, cmbMeasurementUnit, partner.unitLabel);

  // addBox appends the note to boxes_ as well, so it is taken out again to keep that list in step
  // with partner.boxes.
  txtNote = addBox(partner.note);
  boxes_.removeLast();
  bindTextAsTyped(QString::fromLatin1(partner.note.column), txtNote);
  for (int y : {2280, 3360, 5400}) addLine(120, y, 8160);

  // A new partner: the system default unit, and the own company title marked as the default
  // when there is one; the payment terms are chosen.
  presetComboKey(cmbMeasurementUnit, [] { return QString::number(modSystem_ZORIV::DefaultUnitID); });
  // Passed as a function, so the default title is read when the preset is asked for and not when
  // the window is built. Without a title marked as default the key is empty.
  presetComboKey(cmbSelfCompanyTitle, [] {
    const long title = modDB::GetScalarLong(QStringLiteral("SELECT SelfCompanyID FROM BF_SelfCompanyTitle WHERE (SystemDefault = 1)"));
    return title > 0 ? QString::number(title) : QString();
  });
}

// The caption label takes its name from the combo's, cmbPaymentType giving lblPaymentType.
// Position and size are in twips and are converted by Twips::rect.
QComboBox* frmBF_Partner::addCombo(const char* name, const QString& label, int top, int width) {
  addLabel(QByteArray("lbl").append(name + 3).constData(), label, 120, top, 1572)->setFont(labelFont());
  auto* c = new QComboBox(editPanel());
  c->setObjectName(QString::fromLatin1(name));
  c->setGeometry(Twips::rect(1680, top, width, 372));
  c->setFont(boxFont());
  return c;
}

// Returns null when the panel holds no line edit of that name.
QLineEdit* frmBF_Partner::box(const char* name) const {
  return editPanel()->findChild<QLineEdit*>(QString::fromLatin1(name));
}

// Reads the VAT number from its box, so the table of each derived window must contain a box named
// txtCompanyVAT.
bool frmBF_Partner::confirmDelete(const QString& key, const QString& name) {
  return askDeleteRecord({QStringLiteral("流水編號：") + key, nameCaption_ + QStringLiteral("：") + name,
                          QStringLiteral("統一編號：") + box("txtCompanyVAT")->text()});
}

// Acts only while a record is being edited. The code is written back only if trimming or
// upper-casing changed it, and CurrentKey_ takes the same value so the key agrees with the box. In
// add mode each departure from the name box overwrites the short name with the first four
// characters, "ABCDEF" giving "ABCD". The event is passed on to the base in either case.
bool frmBF_Partner::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::FocusOut && IsEditing()) {
    if (watched == keyBox()) {
      const QString code = keyBox()->text().trimmed().toUpper();
      if (keyBox()->text() != code) keyBox()->setText(code);
      CurrentKey_ = code;
    } else if (watched == nameBox() && IsAddNew()) {
      shortNameBox()->setText(nameBox()->text().left(4));
    }
  }
  return MasterDataForm::eventFilter(watched, e);
}
