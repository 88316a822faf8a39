/*
 * Builds the edit window for product categories on top of MasterDataForm. categorySetup hands the
 * base form its table, key column, name column and list query; the constructor then creates the
 * boxes, ties them to their columns and calls Form_Load last. FormSaveCheck is the check on the
 * name: it refuses a blank one and then looks for a duplicate.
 */
#include "windows/masterdata/reference/frmBC_ProductCategory.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>

#include "uikit/input/modUI.h"
#include "uikit/platform/Twips.h"

namespace {

// A free function, because its result is an argument of the base constructor, which runs before
// the window's own members exist.
MasterDataForm::Setup categorySetup() {
  MasterDataForm::Setup s;
  s.designCaption = QStringLiteral("產品類別代碼");
  s.table = QStringLiteral("BC_ProductCategory");
  s.keyColumn = QStringLiteral("ProductCategoryID");
  s.nameColumn = QStringLiteral("ProductCategoryName");
  // The names alone, in the order they were created.
  s.listSql = QStringLiteral("SELECT ProductCategoryName AS ListField, ProductCategoryID AS BoundColumn "
                             "FROM BC_ProductCategory ORDER BY ProductCategoryID");
  // On an empty table MIN still returns one row, holding NULL.
  s.firstKeySql = QStringLiteral("SELECT MIN(ProductCategoryID) FROM BC_ProductCategory");
  s.countEnding = QStringLiteral(" 筆記錄）");
  s.auditColumns = false;
  s.serverKey = true;
  s.addCaptionKeepsShown = false;
  s.trimName = false;  // stored as typed, blanks included
  s.addRemembers = MasterDataForm::Setup::Remember::ListRow;
  s.deletedShowsName = false;
  return s;
}

}  // namespace

frmBC_ProductCategory::frmBC_ProductCategory(QWidget* parent) : MasterDataForm(categorySetup(), parent) {
  setObjectName(QStringLiteral("frmBC_ProductCategory"));
  setFixedSize(Twips::px(10848), Twips::px(5064));
  editPanel()->setGeometry(Twips::rect(0, 0, 6600, 5064));
  // In twips: the panel ends at 6600 and the list starts at 6720, a gap of 120; the list ends at
  // 10692, inside the 10848 of the window.
  lstMain->setGeometry(Twips::rect(6720, 840, 3972, 3792));

  QFont boxFont(QStringLiteral("新細明體"));
  boxFont.setPointSize(12);
  addLabel("lblProductCategoryID", QStringLiteral("流水編號"), 120, 840, 1452);
  sspProductCategoryID = addSerialPanel("sspProductCategoryID", boxFont, 1680, 840, 1812);
  addLabel("lblProductCategoryName", QStringLiteral("類別名稱"), 120, 1320, 1452);
  txtProductCategoryName = addTextBox("txtProductCategoryName", boxFont, 1680, 1320, 1812, 8);
  addLabel("lblNote", QStringLiteral("備註"), 120, 1800, 1452);
  txtNote = addTextBox("txtNote", boxFont, 1680, 1800, 3972, 32);
  addLabel("lblSortOrder", QStringLiteral("排序數值"), 120, 2280, 1452);
  txtSortOrder = addTextBox("txtSortOrder", boxFont, 1680, 2280, 1812, 4);
  sspInActive = addLabel("sspInActive", QStringLiteral("顯示設定"), 120, 2760, 1572);
  sscInActive = addCheckBox("sscInActive", QStringLiteral("停用此類別"), 1680, 2760, 1812);
  sscInActive->setToolTip(QStringLiteral("「停用此類別」將使此類別不再顯示於新的基本建檔資料中"));
  // Only the sort order has the shared box behaviour: digits only, Left and Backspace back
  // to the note, Enter on as Tab.
  modUI::Attach(txtSortOrder, 44)->setPrevBox(txtNote);
  setTabOrder(txtProductCategoryName, txtNote);
  setTabOrder(txtNote, txtSortOrder);
  setTabOrder(txtSortOrder, sscInActive);

  setNameBox(txtProductCategoryName);
  bindTextAsTyped(QStringLiteral("Note"), txtNote);
  bindNumber(QStringLiteral("SortOrder"), txtSortOrder, false);
  bindCheck(QStringLiteral("InActive"), sscInActive);
  presetText(txtSortOrder, QStringLiteral("100"));
  // Comes last, so that loading finds the boxes created, bound and given their preset.
  Form_Load();
}

// Trimming serves the blank test alone: a name of three blanks is refused, while " Tea" goes to
// the duplicate check with its leading blank, in the form in which it is stored.
bool frmBC_ProductCategory::FormSaveCheck() {
  if (txtProductCategoryName->text().trimmed().isEmpty())
    return refuseField(QStringLiteral(" 「產品類別名稱」尚未輸入\r\n\r\n請重新輸入"), txtProductCategoryName, false);
  // The name as typed.
  return checkDuplicate(txtProductCategoryName, QStringLiteral("ProductCategoryName"), txtProductCategoryName->text(),
                        QStringLiteral(" 所建檔的「產品類別名稱」已有重複\r\n\r\n請重新輸入"));
}
