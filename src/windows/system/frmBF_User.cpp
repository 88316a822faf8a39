/*
 * Builds the window that keeps the rows of BF_User on top of MasterDataForm, which drives listing,
 * editing and deleting and calls back into the overrides here. For a save, FormSaveCheck judges
 * the boxes, takeKeyAndName hands over the key and name, and recordColumns supplies the remaining
 * columns, with the password as a hash. These three must trim and upper-case alike, or the value
 * stored would differ from the value checked. For a deletion, deleteCheck can refuse before the
 * question is asked, and deleteRecord reports the outcome of the transaction.
 */
#include "windows/system/frmBF_User.h"

#include <QFocusEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QScreen>

#include "base/errors/DbError.h"
#include "data/database/modDB.h"
#include "data/database/StepRunner.h"
#include "uikit/input/modUI.h"
#include "base/platform/ModalSeam.h"
#include "uikit/platform/Twips.h"
#include "domain/security/FirstAdministrator.h"
#include "domain/security/Passwords.h"
#include "domain/security/Permissions.h"

namespace {

MasterDataForm::Setup userSetup() {
  MasterDataForm::Setup s;
  s.designCaption = QStringLiteral("使用者基本資料建檔");
  s.table = QStringLiteral("BF_User");
  s.keyColumn = QStringLiteral("IdUser");
  s.nameColumn = QStringLiteral("NameUser");
  s.listSql = QStringLiteral("SELECT IdUser AS ListField, IdUser FROM BF_User ORDER BY IdUser");
  s.firstKeySql = QStringLiteral("SELECT MIN(IdUser) FROM BF_User");
  s.buttons = {
      {QStringLiteral("AddNew"), QStringLiteral("新增"), QStringLiteral("新增")},
      {QStringLiteral("Edit"), QStringLiteral("修改"), QStringLiteral("修改")},
      {QStringLiteral("Delete"), QStringLiteral("刪除"), QStringLiteral("刪除")},
      {QString(), QString(), QString()},
      {QStringLiteral("Cancel"), QStringLiteral("取消"), QStringLiteral("取消")},
      {QStringLiteral("Save"), QStringLiteral("儲存"), QStringLiteral("存檔")},
      {QString(), QString(), QString()},
      {QStringLiteral("Quit"), QStringLiteral("離開"), QStringLiteral("離開")},
  };
  // Must equal the key of one of the buttons listed above.
  s.modifyKey = QStringLiteral("Edit");
  s.shortcuts = false;  // Esc only
  return s;
}

// Draws the tick or the cross in fractions of the pixmap's size, so the shape scales with it. At
// 100 by 100 pixels the tick would run from (20, 55) through (42, 78) to (82, 25).
QPixmap mark(bool agree) {
  QPixmap pm(Twips::px(384), Twips::px(384));
  // A new pixmap has undefined content, so it is cleared before anything is drawn on it.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal w = pm.width(), h = pm.height();
  p.setPen(QPen(agree ? QColor(0, 150, 0) : QColor(200, 0, 0), 3));
  if (agree) {
    p.drawPolyline(QPolygonF{QPointF(w * 0.2, h * 0.55), QPointF(w * 0.42, h * 0.78), QPointF(w * 0.82, h * 0.25)});
  } else {
    p.drawLine(QPointF(w * 0.25, h * 0.25), QPointF(w * 0.75, h * 0.75));
    p.drawLine(QPointF(w * 0.75, h * 0.25), QPointF(w * 0.25, h * 0.75));
  }
  return pm;
}

}  // namespace

frmBF_User::frmBF_User(QWidget* parent) : MasterDataForm(userSetup(), parent) {
  setObjectName(QStringLiteral("frmBF_User"));
  setFixedSize(Twips::px(9864), Twips::px(4584));

  QFrame* panel = editPanel();
  panel->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
  panel->setGeometry(Twips::rect(0, 720, 6852, 3852));
  lstMain->setGeometry(Twips::rect(6960, 840, 2772, 3504));

  QFont boxFont(QStringLiteral("新細明體"));
  boxFont.setPointSize(12);
  auto caption = [this](const char* name, const QString& text, int top) { addLabel(name, text, 120, top, 1332); };
  auto box = [this, &boxFont](const char* name, int top, int width, int maxLength) {
    return addTextBox(name, boxFont, 1440, top, width, maxLength);
  };
  caption("lbl(0)", QStringLiteral("使用者帳號"), 360);
  txtIdUser = box("txtIdUser", 360, 1884, 16);
  QPalette blue = txtIdUser->palette();
  blue.setColor(QPalette::Text, Qt::blue);
  txtIdUser->setPalette(blue);
  caption("Product(2)", QStringLiteral("使用者密碼"), 840);
  txtPWD = box("txtPWD", 840, 1872, 16);
  txtPWD->setEchoMode(QLineEdit::Password);
  caption("Product(0)", QStringLiteral("密碼驗證"), 1320);
  txtPwdVerify = box("txtPwdVerify", 1320, 1872, 16);
  txtPwdVerify->setEchoMode(QLineEdit::Password);
  // Lets eventFilter below see the focus leave this box.
  txtPwdVerify->installEventFilter(this);
  imgPwdOK = new QLabel(panel);
  imgPwdOK->setObjectName(QStringLiteral("imgPwdOK"));
  imgPwdOK->setPixmap(mark(true));
  imgPwdReject = new QLabel(panel);
  imgPwdReject->setObjectName(QStringLiteral("imgPwdReject"));
  imgPwdReject->setPixmap(mark(false));
  // Both marks share one rectangle beside the verification box and start hidden;
  // txtPwdVerify_Validate shows one and hides the other.
  for (QLabel* m : {imgPwdOK, imgPwdReject}) {
    m->setGeometry(Twips::rect(3360, 1320, 384, 384));
    m->hide();
  }
  caption("Product(1)", QStringLiteral("姓名"), 1800);
  txtNameUser = box("txtNameUser", 1800, 1152, 4);
  caption("Product(5)", QStringLiteral("備註"), 2280);
  txtNote = box("txtNote", 2280, 4992, 32);
  setTabOrder(txtIdUser, txtPWD);
  setTabOrder(txtPWD, txtPwdVerify);
  setTabOrder(txtPwdVerify, txtNameUser);
  setTabOrder(txtNameUser, txtNote);

  setKeyBox(txtIdUser);
  setNameBox(txtNameUser);
  bindText(QStringLiteral("Note"), txtNote);

  // A verdict on the old password says nothing about a new one, so a change in the first box
  // removes both marks. Changes made by the program count too, such as the clearing in showRecord.
  connect(txtPWD, &QLineEdit::textChanged, this, [this] {
    imgPwdOK->hide();
    imgPwdReject->hide();
  });

  // Centres the window, which needs the fixed size set above. With a free area of 1920 by 1040 at
  // the origin and a window of 658 by 306, the centres are (959, 519) and (328, 152), so it moves
  // to (631, 367).
  if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
  // Comes last because the overrides in this class write to the boxes and marks, which must exist
  // before the base form starts working with them.
  Form_Load();
}

// When editing ends the marks go as well, so that no verdict stays beside a record that is merely
// being viewed.
void frmBF_User::subFormUserModeModify(bool editing) {
  MasterDataForm::subFormUserModeModify(editing);
  if (!editing) {
    imgPwdOK->hide();
    imgPwdReject->hide();
  }
}

// The marks are a hint while typing and block nothing; FormSaveCheck makes its own comparison. Two
// empty boxes count as equal and show the tick.
void frmBF_User::txtPwdVerify_Validate() {
  const bool same = txtPWD->text() == txtPwdVerify->text();
  imgPwdOK->setVisible(same);
  imgPwdReject->setVisible(!same);
}

bool frmBF_User::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtPwdVerify && event->type() == QEvent::FocusOut) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // Only the focus moving on within the window validates the box.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) txtPwdVerify_Validate();
  }
  // The event is passed on in every case, so the box still handles its own loss of focus.
  return MasterDataForm::eventFilter(watched, event);  // QDialog's
}

void frmBF_User::showRecord(const Recordset& rs) {
  MasterDataForm::showRecord(rs);
  // A stored password is never shown.
  txtPWD->clear();
  txtPwdVerify->clear();
}

// The password boxes are not among those registered with the base form in the constructor, so they
// are emptied here.
void frmBF_User::FormClear() {
  MasterDataForm::FormClear();
  txtPWD->clear();
  txtPwdVerify->clear();
}

void frmBF_User::beginAdd() {
  // Undoes the lock that beginModify puts on the ID box.
  txtIdUser->setEnabled(true);
  modUI::SetFocusTextBox(txtIdUser, true);
}

void frmBF_User::beginModify() {
  txtIdUser->setEnabled(false);  // the ID cannot change
  modUI::SetFocusTextBox(txtPWD, true);
}

bool frmBF_User::refuse(const QString& text, QLineEdit* box) { return refuseField(text, box); }

// An ID is examined just when adding, since it is locked while modifying. The order matters:
// empty, then malformed, then duplicate, so the user gets the most basic complaint first. Typing "
// amy01 " checks "AMY01".
bool frmBF_User::FormSaveCheck() {
  if (IsAddNew()) {
    // The ID as the sign-in takes it: trimmed and upper-cased.
    const QString id = txtIdUser->text().trimmed().toUpper();
    if (id.isEmpty()) return refuse(QStringLiteral("「使用者帳號」尚未輸入\r\n\r\n請重新輸入"), txtIdUser);
    if (!FirstAdministrator::IsValidId(id))
      return refuse(QStringLiteral("「使用者帳號： ") + id +
                        QStringLiteral(" 」格式不正確\r\n\r\n帳號只能使用字母、數字、「-」及「_」"),
                    txtIdUser);
    // IDs that differ by letter case alone would be one ID at the sign-in.
    if (!checkUnique(txtIdUser, QStringLiteral("使用者帳號"), QStringLiteral("IdUser"), id)) return false;
  }
  const QString password = txtPWD->text().trimmed();
  if (!FirstAdministrator::IsValidPassword(password))
    return refuse(QStringLiteral("「使用者密碼」格式不正確\r\n\r\n密碼不可使用控制字元及 !\"#$%&'()*+,./:;<=>?@ 等符號"),
                  txtPWD);
  // The password is kept only as typed twice alike.
  if (txtPwdVerify->text().trimmed() != password)
    return refuse(QStringLiteral("「密碼驗證」與「使用者密碼」不符\r\n\r\n請重新輸入密碼驗證"), txtPwdVerify);
  return true;
}

// Uses the same trimming and upper-casing as FormSaveCheck; otherwise the uniqueness check would
// have been made for another ID than the one stored.
void frmBF_User::takeKeyAndName() {
  // A new ID is kept as the sign-in compares it; a modified row keeps its stored ID.
  CurrentKey_ = IsAddNew() ? txtIdUser->text().trimmed().toUpper() : txtIdUser->text();
  currentName_ = txtNameUser->text();
}

// Gives the columns besides key and name. PWD is left out of the list when nothing was typed for
// an existing user, so the update does not touch it.
modConn::Fields frmBF_User::recordColumns() {
  modConn::Fields f;
  const QString password = txtPWD->text().trimmed();
  // An empty box keeps the stored password when modifying.
  if (IsAddNew() || !password.isEmpty()) {
    // An empty hash means that hashing failed. The exception ends the save here, before an account
    // could be written with an empty password.
    const QString hash = modSystem::HashPassword(password);
    if (hash.isEmpty())
      throw DbError(DbError::E_STATEMENT, QStringLiteral("密碼無法加密"), QStringLiteral("modSystem.HashPassword"));
    f << modConn::Field{QStringLiteral("PWD"), hash};
  }
  f << modConn::Field{QStringLiteral("Note"), txtNote->text()};
  return f;
}

// Any answer but OK, including closing the box, counts as no.
bool frmBF_User::confirmDelete(const QString& key, const QString& name) {
  return Modal::msgBox(QStringLiteral("是否欲刪除以下紀錄\r\n\r\n帳　號：") + key + QStringLiteral("\r\n使用者：") + name,
                       Modal::Icon::Question, QStringLiteral("刪除程序"), Modal::OkCancel, Modal::Cancel) == Modal::Ok;
}

QString frmBF_User::deleteMissingText(const QString&) const { return QStringLiteral("刪除失敗\r\n\r\n無此筆紀錄"); }

QString frmBF_User::deletedText(const QString& key, const QString&) const {
  return QStringLiteral("已刪除 [") + key + QStringLiteral("] ");
}

namespace {
// Shared by deleteCheck and deleteRecord, so both refusals read the same.
void tellLastAdministrator(const QString& key) {
  Modal::msgBox(QStringLiteral("刪除失敗\r\n\r\n「") + key +
                    QStringLiteral("」是最後一位可使用「使用者權限設定」的使用者，不可刪除"),
                Modal::Icon::Warning, QStringLiteral("刪除程序"));
}
}  // namespace

bool frmBF_User::deleteCheck(const QString& key, const QString& name) {
  if (!MasterDataForm::deleteCheck(key, name)) return false;
  // Refused before the question: only what can be done is asked. The deletion's own
  // transaction counts again.
  if (!Permissions::DeletingLeavesNoAdministrator(key)) return true;
  tellLastAdministrator(key);
  return false;
}

// LastAdministrator can still come back after deleteCheck agreed. If A and B are the last two
// administrators and two workstations each delete one, both early checks may pass, and the later
// transaction is the one refused.
bool frmBF_User::deleteRecord(const QString& key) {
  // The user's permission rows go with the user.
  switch (Permissions::DeleteUser(key, context("subFormDelete"))) {
    case Permissions::Outcome::Done:
      return true;
    case Permissions::Outcome::LastAdministrator:
      tellLastAdministrator(key);
      return false;
    case Permissions::Outcome::Failed:
      break;
  }
  return false;
}
