/*
 * Turns the shared partner window into the one for suppliers. supplier() describes the table, the
 * list, the text boxes and the unit choice, and the base constructor receives that description.
 * The constructor here then places the panels, fetches four boxes by name, links them for the
 * keyboard and loads the data last. FormSaveCheck tests the code, the name and the three choices
 * in turn and stops at the first one it refuses.
 */
#include "windows/masterdata/partners/frmBF_Supplier.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListView>

#include "base/run/RunState.h"
#include "data/database/modDB.h"
#include "uikit/input/modUI.h"
#include "uikit/platform/Twips.h"

namespace {

// A free function because its result is needed for the base constructor, before any member of this
// class exists.
frmBF_Partner::Partner supplier() {
  frmBF_Partner::Partner p;
  p.setup.designCaption = QStringLiteral("供應廠商資料建檔");
  p.setup.table = QStringLiteral("BF_Supplier");
  p.setup.keyColumn = QStringLiteral("SupplierID");
  p.setup.nameColumn = QStringLiteral("SupplierName");
  // The list shows code and name in one text, joined by a full-width colon, and carries the code
  // alone as the second column.
  p.setup.listSql = QStringLiteral("SELECT SupplierID || '：' || SupplierName AS ListField, SupplierID "
                                   "FROM BF_Supplier");
  // Ordered by code, read a page at a time.
  p.setup.pagedList = true;
  p.setup.firstKeySql = QStringLiteral("SELECT MIN(SupplierID) FROM BF_Supplier");
  p.setup.addCaptionKeepsShown = false;
  // The second field is the name by which box() finds the control, so a name changed here must be
  // changed in the constructor too. Two boxes share the label 行動電話 and differ only in name and
  // column.
  p.boxes = {
      {"廠商代碼", "txtSupplierID", "SupplierID", 0, 1680, 840, 1332},
      {"廠商名稱", "txtSupplierName", "SupplierName", 16, 1680, 1320, 2892},
      {"廠商簡稱", "txtSupplierNameShort", "SupplierNameShort", 4, 6960, 1320, 1332},
      {"統一編號", "txtCompanyVAT", "CompanyVAT", 8, 1680, 1800, 1332},
      {"負責人", "txtNameCEO", "NameCEO", 4, 1680, 2400, 1332},
      {"行動電話", "txtPhoneMobileCEO", "PhoneMobileCEO", 12, 6960, 2400, 1332},
      {"聯絡人", "txtNameContact", "NameContact", 4, 1680, 2880, 1332},
      {"行動電話", "txtPhoneMobileContact", "PhoneMobileContact", 12, 6960, 2880, 1332},
      {"連絡電話1", "txtPhone1", "Phone1", 12, 1680, 3480, 1332},
      {"連絡電話2", "txtPhone2", "Phone2", 12, 6960, 3480, 1332},
      {"傳真號碼", "txtPhoneFax", "PhoneFax", 12, 1680, 3960, 1332},
      {"公司地址", "txtAddressCompany", "AddressCompany", 32, 1680, 4440, 6612},
      {"通訊地址", "txtAddressContact", "AddressContact", 32, 1680, 4920, 6612},
  };
  p.note = {"備註", "txtNote", "Note", 32, 1680, 6960, 6612};
  p.codeType = modUI::FieldType::SupplierCode;
  // The same constant that FormSaveCheck measures the code against; the two must stay together, or
  // the box could not hold a code that passes.
  p.codeLength = modSystem_ZORIV::FixedLengthSupplierID;
  p.unitLabel = QStringLiteral("預設計量單位");
  // Only weight units still in use are offered. A unit whose InActive is null is left out as well,
  // since null = 0 is not true in SQL.
  p.unitListSql = QStringLiteral("SELECT MeasurementUnitName, MeasurementUnitID FROM BC_MeasurementUnit "
                                 "WHERE (SystemWeightUnit = 1) AND (InActive = 0) ORDER BY SortOrder, MeasurementUnitID");
  p.nameCaption = QStringLiteral("廠商名稱");
  return p;
}

}  // namespace

// The base has received the description by the time this body runs, so the boxes can be looked up
// by name.
frmBF_Supplier::frmBF_Supplier(QWidget* parent) : frmBF_Partner(supplier(), parent) {
  setObjectName(QStringLiteral("frmBF_Supplier"));
  setFixedSize(Twips::px(12156), Twips::px(8016));
  editPanel()->setGeometry(Twips::rect(0, 0, 8400, 8016));
  lstMain->setGeometry(Twips::rect(8520, 840, 3492, 6672));
  // These pointers have no initial value in the class; nothing may use them before this point.
  txtSupplierID = box("txtSupplierID");
  txtSupplierName = box("txtSupplierName");
  txtSupplierNameShort = box("txtSupplierNameShort");
  txtCompanyVAT = box("txtCompanyVAT");
  // Enter moves from the name to the short name, the tax number and the responsible person.
  modUI::Attach(txtSupplierName, modUI::FieldType::FreeText,
                modUI::TextBoxBehaviour::GotFocus | modUI::TextBoxBehaviour::KeyPress | modUI::TextBoxBehaviour::KeyDown)
      ->setNextBox(txtSupplierNameShort);
  // The links run both ways, so the keyboard can go back to the name as well as on to the tax
  // number.
  modUI::Attach(txtSupplierNameShort, modUI::FieldType::FreeText,
                modUI::TextBoxBehaviour::GotFocus | modUI::TextBoxBehaviour::KeyDown)
      ->setPrevBox(txtSupplierName)
      ->setNextBox(txtCompanyVAT);
  // Checked as a tax number, not as free text. Its next box is fetched in place because the class
  // keeps no pointer to it.
  modUI::Attach(txtCompanyVAT, modUI::FieldType::TaxNumber,
                modUI::TextBoxBehaviour::GotFocus | modUI::TextBoxBehaviour::KeyDown)
      ->setPrevBox(txtSupplierNameShort)
      ->setNextBox(box("txtNameCEO"));
  setFirstFocus(txtSupplierName, txtSupplierName);
  // Comes last, once the box pointers are set and the keyboard links are made.
  Form_Load();
}

bool frmBF_Supplier::FormSaveCheck() {
  // Must come first: the checks read CurrentKey_ and currentName_, not the boxes themselves.
  takeKeyAndName();
  const QString code = CurrentKey_, name = currentName_;
  // The length is exact, so an empty code is refused by the same test and message as one too short
  // or too long.
  const int length = modSystem_ZORIV::FixedLengthSupplierID;
  // The boxes named take the focus without their text selected.
  if (code.size() != length)
    return refuseField(QStringLiteral("「廠商代碼： ") + code + QStringLiteral(" 」長度設定不正確\r\n\r\n系統限制廠商代碼長度固定為 ") +
                           QString::number(length) + QStringLiteral(" 碼"),
                       txtSupplierID, false);
  // A supplier stored without a name is still there: its code is taken all the same.
  if (IsAddNew() && modDB::IsExistValue(QStringLiteral("BF_Supplier"), QStringLiteral("SupplierID"), code))
    return refuseField(QStringLiteral("「廠商代碼： ") + code + QStringLiteral(" 」已有重複\r\n\r\n廠商名稱：") +
                           modDB::GetScalarString(QStringLiteral("SELECT SupplierName FROM BF_Supplier WHERE SupplierID = ?"),
                                                  {code}),
                       txtSupplierID, false);
  // Tested before the search for duplicates, so that search always has a name to look for.
  if (name.isEmpty()) return refuseField(QStringLiteral("「廠商名稱」尚未輸入\r\n\r\n請重新輸入"), txtSupplierName, false);
  // The message is handed over with the check, so a false result only has to be passed on.
  if (!checkDuplicate(txtSupplierName, QStringLiteral("SupplierName"), name,
                      QStringLiteral(" 「供應廠商名稱： ") + name + QStringLiteral(" 」已有重複\r\n\r\n請重新輸入"), false))
    return false;
  // An index of -1 means nothing is chosen in the combo box. The payment type, the unit and the
  // company title must each have a choice before the supplier can be stored.
  if (cmbPaymentType->currentIndex() < 0) return refuseField(QStringLiteral("尚未設定「付款方式」\r\n\r\n請重新設定"), cmbPaymentType);
  if (cmbMeasurementUnit->currentIndex() < 0)
    return refuseField(QStringLiteral("尚未設定「預設計量單位」\r\n\r\n請重新設定"), cmbMeasurementUnit);
  if (cmbSelfCompanyTitle->currentIndex() < 0)
    return refuseField(QStringLiteral("尚未設定「本公司抬頭」\r\n\r\n請重新設定"), cmbSelfCompanyTitle);
  return true;
}
