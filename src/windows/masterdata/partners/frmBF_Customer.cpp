/*
 * Describes the customer window to the shared partner form as data, then adds what only customers
 * have. The table built by customer() goes to the frmBF_Partner constructor, which creates the
 * boxes, combos and bindings; the constructor here looks up some of those boxes by name, adds the
 * display order and the withdrawal flag, and calls Form_Load last. When a record is shown or
 * saved, the overrides let the base do its columns first and then handle SortOrder. FormSaveCheck
 * decides whether the entries may be stored and stops at the first one that fails.
 */
#include "windows/masterdata/partners/frmBF_Customer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QRegularExpression>

#include "base/run/RunState.h"
#include "data/database/modDB.h"
#include "uikit/input/modUI.h"
#include "uikit/platform/Twips.h"

namespace {

// The order of the boxes carries meaning: frmBF_Partner takes the first as the code box, the
// second as the name box and the third as the short name box, and only binds the rest to their
// columns. New boxes therefore belong after the third.
frmBF_Partner::Partner customer() {
  frmBF_Partner::Partner p;
  p.setup.designCaption = QStringLiteral("客戶資料建檔");
  p.setup.table = QStringLiteral("BF_Customer");
  p.setup.keyColumn = QStringLiteral("CustomerID");
  p.setup.nameColumn = QStringLiteral("CustomerName");
  p.setup.listSql = QStringLiteral("SELECT CustomerID || '：' || CustomerName AS ListField, CustomerID "
                                   "FROM BF_Customer");
  // Ordered by code, read a page at a time.
  p.setup.pagedList = true;
  // MIN returns NULL when the table is empty, so the query still answers one row but no key.
  p.setup.firstKeySql = QStringLiteral("SELECT MIN(CustomerID) FROM BF_Customer");
  p.setup.countEnding = QStringLiteral(" 筆記錄）");
  p.setup.addCaptionKeepsShown = false;
  // The name is stored as typed; Cancel after Add returns to the customer selected in the list.
  p.setup.trimName = false;
  p.setup.addRemembers = MasterDataForm::Setup::Remember::ListRow;
  // Each row gives label, object name, column, character limit, left, top and width. The limit 0
  // on the code row makes the base use codeLength. A left of 1680 puts the label at 120; another
  // left, here 6960, puts it at 5400.
  p.boxes = {
      {"客戶代碼", "txtCustomerID", "CustomerID", 0, 1680, 840, 1332},
      {"客戶名稱", "txtCustomerName", "CustomerName", 16, 1680, 1320, 2892},
      {"客戶簡稱", "txtCustomerNameShort", "CustomerNameShort", 4, 6960, 1320, 1332},
      {"統一編號", "txtCompanyVAT", "CompanyVAT", 8, 6960, 1800, 1332},
      {"發票抬頭", "txtInvoiceTitle", "InvoiceTitle", 16, 1680, 1800, 2892},
      {"負責人", "txtNameCEO", "NameCEO", 4, 1680, 2400, 1332},
      {"行動電話", "txtPhoneMobileCEO", "PhoneMobileCEO", 12, 6960, 2400, 1332},
      {"聯絡人", "txtNameContact", "NameContact", 4, 1680, 2880, 1332},
      {"行動電話", "txtPhoneMobileContact", "PhoneMobileContact", 12, 6960, 2880, 1332},
      {"連絡電話1", "txtPhone1", "Phone1", 14, 1680, 3480, 1332},
      {"連絡電話2", "txtPhone2", "Phone2", 14, 6960, 3480, 1332},
      {"傳真號碼", "txtPhoneFax", "PhoneFax", 14, 1680, 3960, 1332},
      {"公司地址", "txtAddressCompany", "AddressCompany", 48, 1680, 4440, 6612},
      {"通訊地址", "txtAddressContact", "AddressContact", 48, 1680, 4920, 6612},
  };
  // The note stands outside the list because the base creates it after the combo boxes and keeps
  // it out of its indexed boxes.
  p.note = {"備註", "txtNote", "Note", 48, 1680, 7920, 6612};
  p.codeType = modUI::FieldType::CustomerCode;
  p.codeLength = modSystem_ZORIV::FixedLengthCustomerID;
  p.unitLabel = QStringLiteral("預設秤重單位");
  // The system default unit first, the other active weight units by name.
  p.unitListSql = QStringLiteral("SELECT MeasurementUnitName, MeasurementUnitID FROM BC_MeasurementUnit "
                                 "WHERE (SystemWeightUnit = 1) AND (InActive = 0) "
                                 "ORDER BY SystemDefaultUnit DESC, MeasurementUnitName");
  p.nameCaption = QStringLiteral("客戶名稱");
  return p;
}

}  // namespace

frmBF_Customer::frmBF_Customer(QWidget* parent) : frmBF_Partner(customer(), parent) {
  setObjectName(QStringLiteral("frmBF_Customer"));
  setFixedSize(Twips::px(12156), Twips::px(8820));
  editPanel()->setGeometry(Twips::rect(0, 0, 8400, 8820));
  lstMain->setGeometry(Twips::rect(8520, 840, 3492, 7536));
  // These members are found by object name, so the strings must match the names in customer()
  // exactly; a name that is not in the table would leave the pointer null.
  txtCustomerID = box("txtCustomerID");
  txtCustomerName = box("txtCustomerName");
  txtCustomerNameShort = box("txtCustomerNameShort");
  txtCompanyVAT = box("txtCompanyVAT");
  txtInvoiceTitle = box("txtInvoiceTitle");

  // The display order is kept, never shown.
  QLabel* sortLabel = addLabel("lblSortOrder", QStringLiteral("排序值"), 120, 6960, 1452);
  // Borrows the note's font, which works because the base constructor has already created txtNote.
  txtSortOrder = addTextBox("txtSortOrder", txtNote->font(), 1680, 6960, 1452, 4);
  sortLabel->setVisible(false);
  txtSortOrder->setVisible(false);
  bindText(QStringLiteral("SortOrder"), txtSortOrder);
  presetText(txtSortOrder, QStringLiteral("100"));
  addLabel("lblInActive", QStringLiteral("停用"), 120, 7440, 1452)->setFont(QFont(QStringLiteral("微軟正黑體")));
  sscInActive = addCheckBox("sscInActive", QStringLiteral("停用此客戶"), 1680, 7440, 1932);
  sscInActive->setToolTip(QStringLiteral("停用此客戶可保留原有的紀錄，但在新的單據中將不會被顯示"));
  bindCheck(QStringLiteral("InActive"), sscInActive);
  // Both calls are needed to slot the check box between the company title and the note in the tab
  // order; it was created after them and would otherwise come later.
  setTabOrder(cmbSelfCompanyTitle, sscInActive);
  setTabOrder(sscInActive, txtNote);
  setFirstFocus(txtCustomerID, txtCustomerName);
  // Runs last, when the boxes, bindings and presets exist. It is called here and not in the
  // frmBF_Partner constructor because virtual calls made during a base constructor do not reach
  // the overrides of this class.
  Form_Load();
}

// The base fills the bound fields first; the display order is then written again as a whole number
// through FieldToLong.
void frmBF_Customer::showRecord(const Recordset& rs) {
  frmBF_Partner::showRecord(rs);
  txtSortOrder->setText(QString::number(modDB::FieldToLong(rs.value(QStringLiteral("SortOrder")))));
}

modConn::Fields frmBF_Customer::recordColumns() {
  // The number at the start of the display order's text, 0 when it holds none.
  static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?\\d+)"));
  // Leading blanks and a sign are accepted and reading stops at the first other character: " 12a"
  // gives 12, "-5" gives -5, "1.9" gives 1, and "a1" gives 0.
  const QRegularExpressionMatch m = leading.match(txtSortOrder->text());
  return frmBF_Partner::recordColumns() << modConn::Field{QStringLiteral("SortOrder"), m.hasMatch() ? m.captured(1).toLongLong() : 0};
}

// The checks run from the code to the combo boxes, and each refusal names the field to correct, so
// the user is told of one problem at a time.
bool frmBF_Customer::FormSaveCheck() {
  const QString code = txtCustomerID->text().trimmed();
  if (code.isEmpty()) return refuseField(QStringLiteral("「客戶代碼」尚未輸入\r\n\r\n請重新輸入"), txtCustomerID);
  const int length = modSystem_ZORIV::FixedLengthCustomerID;
  if (code.size() != length)
    return refuseField(QStringLiteral("「客戶代碼」輸入長度不正確\r\n\r\n輸入長度應固定 ") + QString::number(length) +
                           QStringLiteral(" 碼"),
                       txtCustomerID);
  // Trimming serves only to catch a name made of blanks. The duplicate check below receives the
  // untrimmed text, so a name with a leading blank counts as different from the same name without
  // it.
  if (txtCustomerName->text().trimmed().isEmpty())
    return refuseField(QStringLiteral("「客戶名稱」尚未輸入\r\n\r\n請重新輸入"), txtCustomerName);
  // The name as typed, compared exactly on both engines.
  if (!checkDuplicate(txtCustomerName, QStringLiteral("CustomerName"), txtCustomerName->text(),
                      QStringLiteral(" 所建檔的「客戶名稱」已有重複\r\n\r\n請重新輸入")))
    return false;
  // An index of -1 means that nothing is chosen. The payment terms have no preset, so a new
  // customer is refused here until the user picks one.
  if (cmbPaymentType->currentIndex() < 0) return refuseField(QStringLiteral("「付款方式」輸入不正確"), cmbPaymentType);
  if (cmbMeasurementUnit->currentIndex() < 0) return refuseField(QStringLiteral("「計量單位」輸入不正確"), cmbMeasurementUnit);
  if (cmbSelfCompanyTitle->currentIndex() < 0)
    return refuseField(QStringLiteral("「本公司抬頭」輸入不正確"), cmbSelfCompanyTitle);
  return true;
}
