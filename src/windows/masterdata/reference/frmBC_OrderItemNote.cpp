/*
 * Maintains the notes that can be put on document items, each with a sort order and two flags that
 * hide it on goods receipts or delivery notes. MasterDataForm does the reading and writing from
 * the setup and the bindings made in the constructor, so only the check before saving is written
 * out here. The bindings must be complete before Form_Load runs.
 */
#include "windows/masterdata/reference/frmBC_OrderItemNote.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>

#include "uikit/input/modUI.h"
#include "uikit/platform/Twips.h"

namespace {

// The note text serves as the name column, so the form's handling of names applies to the note
// itself.
MasterDataForm::Setup noteSetup() {
  MasterDataForm::Setup s;
  s.designCaption = QStringLiteral("單據品項備註");
  s.table = QStringLiteral("BC_OrderItemNote");
  s.keyColumn = QStringLiteral("OrderItemNoteID");
  s.nameColumn = QStringLiteral("OrderItemNote");
  // The texts alone, in the order they were created.
  s.listSql = QStringLiteral("SELECT OrderItemNote AS ListField, OrderItemNoteID FROM BC_OrderItemNote ORDER BY OrderItemNoteID");
  s.firstKeySql = QStringLiteral("SELECT MIN(OrderItemNoteID) FROM BC_OrderItemNote");
  s.countEnding.clear();  // "（瀏覽模式）" without a count
  s.auditColumns = false;
  s.serverKey = true;
  s.addCaptionKeepsShown = false;
  s.trimName = false;  // stored as typed
  s.addRemembers = MasterDataForm::Setup::Remember::ListRow;
  s.deletedShowsName = false;
  return s;
}

}  // namespace

frmBC_OrderItemNote::frmBC_OrderItemNote(QWidget* parent) : MasterDataForm(noteSetup(), parent) {
  setObjectName(QStringLiteral("frmBC_OrderItemNote"));
  setFixedSize(Twips::px(10848), Twips::px(5064));
  editPanel()->setGeometry(Twips::rect(0, 0, 6600, 5064));
  lstMain->setGeometry(Twips::rect(6720, 840, 3972, 3792));

  QFont boxFont(QStringLiteral("新細明體"));
  boxFont.setPointSize(12);
  addLabel("lblOrderItemNoteID", QStringLiteral("流水編號"), 120, 840, 1452);
  // The number is shown in a serial panel, not in a box for typing, as the database supplies it.
  sspOrderItemNoteID = addSerialPanel("sspOrderItemNoteID", boxFont, 1680, 840, 1812);
  addLabel("lblOrderItemNote", QStringLiteral("備註說明"), 120, 1320, 1452);
  txtOrderItemNote = addTextBox("txtOrderItemNote", boxFont, 1680, 1320, 3972, 24);
  addLabel("lblSortOrder", QStringLiteral("排序數值"), 120, 1800, 1452);
  txtSortOrder = addTextBox("txtSortOrder", boxFont, 1680, 1800, 1812, 4);
  addLabel("lblInActive", QStringLiteral("顯示設定"), 120, 2280, 1572);
  // Both flags are negative: a tick means the note is not shown on that kind of document, and they
  // are set independently.
  sscInActiveInStock = addCheckBox("sscInActiveInStock", QStringLiteral("入庫單不需顯示"), 1680, 2280, 3732);
  sscInActiveOutOrder = addCheckBox("sscInActiveOutOrder", QStringLiteral("出貨單不需顯示"), 1680, 2760, 3732);
  // The note takes any character (no filter); Enter moves to the sort order, which takes
  // digits only and moves on as Tab.
  modUI::Attach(txtOrderItemNote, 10, modUI::TextBoxBehaviour::GotFocus | modUI::TextBoxBehaviour::KeyDown)
      ->setNextBox(txtSortOrder);
  // The link back to the note completes the pair, so the keyboard can move in both directions
  // between the two boxes.
  modUI::Attach(txtSortOrder, 44)->setPrevBox(txtOrderItemNote);
  setTabOrder(txtOrderItemNote, txtSortOrder);
  setTabOrder(txtSortOrder, sscInActiveInStock);
  setTabOrder(sscInActiveInStock, sscInActiveOutOrder);

  // The name box must be the one that holds the setup's name column, here OrderItemNote.
  setNameBox(txtOrderItemNote);
  bindCheck(QStringLiteral("InActiveInStock"), sscInActiveInStock);
  bindCheck(QStringLiteral("InActiveOutOrder"), sscInActiveOutOrder);
  bindNumber(QStringLiteral("SortOrder"), txtSortOrder, false);
  // A new note carries the sort order and both flags of the note shown before.
  keepOnClear(txtSortOrder);
  keepOnClear(sscInActiveInStock);
  keepOnClear(sscInActiveOutOrder);
  // Runs once the boxes are bound, so the first record has somewhere to go.
  Form_Load();
}

bool frmBC_OrderItemNote::FormSaveCheck() {
  // A note of blanks alone counts as missing, though blanks around other text are kept. This test
  // comes first, so the search for duplicates never runs on an empty note.
  if (txtOrderItemNote->text().trimmed().isEmpty())
    return refuseField(QStringLiteral(" 「品項備註說明」尚未輸入\r\n\r\n請重新輸入"), txtOrderItemNote);
  // The text as typed.
  return checkDuplicate(txtOrderItemNote, QStringLiteral("OrderItemNote"), txtOrderItemNote->text(),
                        QStringLiteral(" 所建檔的「品項備註」已有重複\r\n\r\n請重新輸入"));
}
