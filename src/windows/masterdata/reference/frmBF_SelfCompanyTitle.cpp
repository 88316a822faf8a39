/*
 * Builds the edit window for the company's own titles on top of MasterDataForm and keeps the
 * system default mark on the title saved last with it. titleSetup describes the table to the base
 * form, and the constructor places the boxes, binds them to columns, registers the two delete
 * refusals and then loads. On saving, FormSaveCheck tests the name, and FormSaveStepsBefore clears
 * the old default mark ahead of the row being written. confirmDelete puts the question before a
 * deletion.
 */
#include "windows/masterdata/reference/frmBF_SelfCompanyTitle.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>

#include "data/database/StepRunner.h"
#include "data/database/modConn.h"
#include "domain/masterdata/reference/SelfCompanyTitles.h"
#include "uikit/platform/Twips.h"

namespace {

// Runs before the window's members exist, as its result is passed to the base constructor; it must
// therefore not depend on any box.
MasterDataForm::Setup titleSetup() {
  MasterDataForm::Setup s;
  s.designCaption = QStringLiteral("本公司抬頭資料建檔");
  s.table = QStringLiteral("BF_SelfCompanyTitle");
  s.keyColumn = QStringLiteral("SelfCompanyID");
  s.nameColumn = QStringLiteral("CompanyName");
  // The names alone, withdrawn titles included, by number.
  s.listSql = QStringLiteral("SELECT CompanyName AS ListField, SelfCompanyID FROM BF_SelfCompanyTitle ORDER BY SelfCompanyID");
  s.firstKeySql = QStringLiteral("SELECT MIN(SelfCompanyID) FROM BF_SelfCompanyTitle");
  s.countEnding = QStringLiteral(" 筆記錄）");
  s.captions = {{QStringLiteral("AddNew"), QStringLiteral("新增(N)")},   {QStringLiteral("Modify"), QStringLiteral("修改(F2)")},
                {QStringLiteral("Delete"), QStringLiteral("刪除(Del)")}, {QStringLiteral("Cancel"), QStringLiteral("取消(Esc)")},
                {QStringLiteral("Save"), QStringLiteral("儲存(S)")},     {QStringLiteral("Quit"), QStringLiteral("離開(Esc)")}};
  s.serverKey = true;
  s.addCaptionKeepsShown = false;
  s.deletedShowsName = false;
  return s;
}

}  // namespace

frmBF_SelfCompanyTitle::frmBF_SelfCompanyTitle(QWidget* parent) : MasterDataForm(titleSetup(), parent) {
  setObjectName(QStringLiteral("frmBF_SelfCompanyTitle"));
  setFixedSize(Twips::px(12156), Twips::px(8016));
  editPanel()->setGeometry(Twips::rect(0, 0, 8400, 8016));
  lstMain->setGeometry(Twips::rect(8520, 840, 3492, 6672));

  QFont boxFont(QStringLiteral("新細明體"));
  boxFont.setPointSize(12);
  // A row of the panel: its label and its text box.
  auto row = [this, &boxFont](const char* label, const QString& caption, const char* name, int top, int width, int maxLength) {
    // The label spans 120 to 1692 and the box starts at 1680, so the two overlap by 12 twips. The
    // font is captured by reference, which holds because the lambda is called only inside this
    // constructor.
    addLabel(label, caption, 120, top, 1572);
    return addTextBox(name, boxFont, 1680, top, width, maxLength);
  };
  addLabel("lblSelfCompanyID", QStringLiteral("流水編號"), 120, 840, 1572);
  sspSelfCompanyID = addSerialPanel("sspSelfCompanyID", boxFont, 1680, 840, 1332);
  txtCompanyName = row("lblCompanyName", QStringLiteral("公司名稱"), "txtCompanyName", 1320, 2652, 12);
  txtCompanyVAT = row("lblCompanyVAT", QStringLiteral("統一編號"), "txtCompanyVAT", 1800, 1332, 8);
  addLine(120, 3360, 8160);
  txtPhoneTel = row("lblPhoneTel", QStringLiteral("連絡電話"), "txtPhoneTel", 3480, 1332, 12);
  txtPhoneFax = row("lblPhoneFax", QStringLiteral("傳真號碼"), "txtPhoneFax", 3960, 1332, 12);
  txtAddressCompany = row("lblAddressCompany", QStringLiteral("公司地址"), "txtAddressCompany", 4440, 6612, 32);
  addLine(120, 5400, 8160);
  addLabel("lblInActive", QStringLiteral("顯示設定"), 120, 6000, 1452);
  sscInActive = addCheckBox("sscInActive", QStringLiteral("停用此抬頭"), 1680, 6000, 1932);
  sscInActive->setToolTip(QStringLiteral("停用此抬頭可保留原有的紀錄，但在新的單據中將不會被載入"));
  sspSystemDefault = addLabel("sspSystemDefault", QStringLiteral("預設抬頭"), 120, 6480, 1572);
  sscSystemDefault = addCheckBox("sscSystemDefault", QStringLiteral("系統預設之本公司抬頭"), 1680, 6480, 2892);
  sscSystemDefault->setToolTip(QStringLiteral("於新增基本建檔時，自動載入此抬頭為預設本公司抬頭"));
  txtNote = row("lblNote", QStringLiteral("備註"), "txtNote", 6960, 6612, 32);
  // The tab order follows the rows from top to bottom, from the name at 1320 to the note at 6960.
  // A row that is moved or added needs its place in this chain as well.
  setTabOrder(txtCompanyName, txtCompanyVAT);
  setTabOrder(txtCompanyVAT, txtPhoneTel);
  setTabOrder(txtPhoneTel, txtPhoneFax);
  setTabOrder(txtPhoneFax, txtAddressCompany);
  setTabOrder(txtAddressCompany, sscInActive);
  setTabOrder(sscInActive, sscSystemDefault);
  setTabOrder(sscSystemDefault, txtNote);

  // The name is stored trimmed; the other texts as typed.
  setNameBox(txtCompanyName);
  bindTextAsTyped(QStringLiteral("CompanyVAT"), txtCompanyVAT);
  bindTextAsTyped(QStringLiteral("AddressCompany"), txtAddressCompany);
  bindTextAsTyped(QStringLiteral("PhoneTel"), txtPhoneTel);
  bindTextAsTyped(QStringLiteral("PhoneFax"), txtPhoneFax);
  bindTextAsTyped(QStringLiteral("Note"), txtNote);
  bindCheck(QStringLiteral("SystemDefault"), sscSystemDefault);
  bindCheck(QStringLiteral("InActive"), sscInActive);
  // Withdrawn customers count too.
  refuseDeleteWhenUsed(QStringLiteral("BF_Customer"), QStringLiteral("SelfCompanyTitleID"),
                       QStringLiteral("此筆抬頭資料已建立於「客戶基本資料」，不允許刪除"));
  // The partner tables call the reference SelfCompanyTitleID, although the key of this table is
  // SelfCompanyID; the column given here is the one in the other table.
  refuseDeleteWhenUsed(QStringLiteral("BF_Supplier"), QStringLiteral("SelfCompanyTitleID"),
                       QStringLiteral("此筆抬頭資料已建立於「供應廠商基本資料」，不允許刪除"));
  // Stays behind the bindings and delete rules, so that the form is complete when it loads.
  Form_Load();
}

// The blank test and the duplicate check share one trimmed name, matching what is stored: " ABC "
// is compared as "ABC", so blanks around a name do not make it a new one.
bool frmBF_SelfCompanyTitle::FormSaveCheck() {
  const QString name = txtCompanyName->text().trimmed();
  if (name.isEmpty()) return refuseField(QStringLiteral(" 「公司名稱」尚未輸入\r\n\r\n請重新輸入公司名稱"), txtCompanyName);
  return checkDuplicate(txtCompanyName, QStringLiteral("CompanyName"), name,
                        QStringLiteral(" 所建檔的「公司名稱」已有重複\r\n\r\n請重新輸入公司名稱"));
}

// Without a tick there is nothing to clear: the method answers true and the other titles keep
// their marks.
bool frmBF_SelfCompanyTitle::FormSaveStepsBefore(StepRunner& run) {
  // Every title loses the mark and the row saved takes it back, in the transaction that
  // writes the row: a save that fails leaves the previous default marked.
  if (!sscSystemDefault->isChecked()) return true;
  // Clearing has to precede the row's own write. If title 3 is the default and title 5 is saved
  // with the tick, 3 loses the mark here and 5 is then written with it; cleared afterwards, 5
  // would lose it too. The runner's result becomes the answer of this method.
  return run([] { SelfCompanyTitles::ClearDefault(); });
}

// The number and name come from the caller, while the VAT number is read from its box, so the
// question shows that box as it stands at the moment.
bool frmBF_SelfCompanyTitle::confirmDelete(const QString& key, const QString& name) {
  return askDeleteRecord({QStringLiteral("流水編號：") + key, QStringLiteral("公司名稱：") + name,
                          QStringLiteral("統一編號：") + txtCompanyVAT->text()});
}
