#include "windows/system/frmAP_Login.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include "data/database/modConn.h"
#include "data/database/modDB.h"
#include "data/database/StepRunner.h"
#include "uikit/input/modUI.h"
#include "base/platform/ModalSeam.h"
#include "uikit/platform/Twips.h"
#include "domain/security/Passwords.h"
#include "base/settings/WorkstationSettings.h"
#include "base/run/RunState.h"

namespace {
QIcon loginFace() {
  QPixmap pm(Twips::px(1908) - 12, Twips::px(720) - 12);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  QFont f(QStringLiteral("Arial"));
  f.setPointSizeF(16);
  f.setBold(true);
  p.setFont(f);
  p.setPen(QColor(0x10, 0x30, 0x80));
  p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("登入"));
  return QIcon(pm);
}
}  // namespace

frmAP_Login::frmAP_Login(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName("frmAP_Login");
  setWindowTitle(QStringLiteral("Orvella - 系統登入（請輸入帳號、密碼）"));
  setFixedSize(Twips::px(6132), Twips::px(4176));
  QFont wf(QStringLiteral("Arial"));
  wf.setPointSizeF(10.8);
  wf.setBold(true);
  setFont(wf);
  // The boxes carry no labels: the window is a plain blue gradient.
  setAutoFillBackground(true);
  setStyleSheet(QStringLiteral("frmAP_Login { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                               "stop:0 #1c3f94, stop:1 #8fb4e8); }"));

  QFont boxFont(QStringLiteral("Arial"));
  boxFont.setPointSize(12);
  txtIdUser = new QLineEdit(this);
  txtIdUser->setObjectName("txtIdUser");
  txtIdUser->setGeometry(Twips::rect(1920, 480, 2265, 516));
  txtIdUser->setFont(boxFont);
  txtPWD = new QLineEdit(this);
  txtPWD->setObjectName("txtPWD");
  txtPWD->setGeometry(Twips::rect(1920, 1560, 2265, 492));
  txtPWD->setFont(boxFont);
  txtPWD->setEchoMode(QLineEdit::Password);
  for (QLineEdit* b : {txtIdUser, txtPWD}) modUI::SetTypingLimit(b, 0);  // no control characters
  cmdLogin = new QPushButton(this);
  cmdLogin->setObjectName("cmdLogin");
  cmdLogin->setGeometry(Twips::rect(2040, 2880, 1908, 720));
  cmdLogin->setIcon(loginFace());
  cmdLogin->setIconSize(cmdLogin->size() - QSize(12, 12));
  cmdLogin->setAutoDefault(false);
  setTabOrder(txtIdUser, txtPWD);
  setTabOrder(txtPWD, cmdLogin);

  // The shared edit-box behaviour: select on focus, the type's character filter, and Enter,
  // Backspace and Left moving between the boxes and on to the sign-in button.
  modUI::Attach(txtIdUser, modUI::FieldType::UserID)->setNextBox(txtPWD);
  auto* pwd = modUI::Attach(txtPWD, modUI::FieldType::Password);
  pwd->setPrevBox(txtIdUser);
  pwd->setNextControl(cmdLogin);
  for (QLineEdit* b : {txtIdUser, txtPWD}) b->installEventFilter(this);
  // Enter on the button signs in as Space and a click do (the button is no default button,
  // so that Enter in the boxes only moves on).
  cmdLogin->installEventFilter(this);
  connect(cmdLogin, &QPushButton::clicked, this, &frmAP_Login::cmdLogin_Click);

  txtIdUser->setText(modSystem_ZORIV::GetIdUserLastLogin());
  txtPWD->setFocus();
  if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
}

bool frmAP_Login::CheckLogin(QString* prompt) {
  const QString id = txtIdUser->text().trimmed().toUpper();
  const QString password = txtPWD->text().trimmed();
  modConn::Guard guard;
  if (!modConn::OpenConnection()) return false;

  bool found = false, match = false, rehash = false;
  QString storedId, name, stored;
  StepRunner run(PaddedContext(QStringLiteral("CheckLogin")));
  if (!run([&] {
        // The key may differ from the typed ID by letter case only; the first row decides.
        Recordset rs = modConn::OpenRecordset(
            QStringLiteral("SELECT IdUser, PWD, NameUser FROM BF_User WHERE UPPER(IdUser) = ? ORDER BY IdUser"), {id});
        found = !rs.atEnd();
        if (found) {
          storedId = modDB::FieldToString(rs.value(0));
          stored = modDB::FieldToString(rs.value(1));
          name = modDB::FieldToString(rs.value(2));
        }
        rs.close();
      }))
    return false;

  if (found) match = modSystem::VerifyPassword(stored, password, &rehash);
  if (!found || !match) {
    // The same words for an unknown ID and a wrong password.
    *prompt = QStringLiteral("登入帳號或密碼錯誤");
    QLineEdit* box = found ? txtPWD : txtIdUser;
    box->setFocus();
    box->selectAll();
    return false;
  }
  if (rehash) {
    // A password kept in the old form becomes a hash as soon as it has been proven.
    const QString hash = modSystem::HashPassword(password);
    if (!hash.isEmpty() &&
        !run([&] { modConn::ExecuteSQL(QStringLiteral("UPDATE BF_User SET PWD = ? WHERE IdUser = ?"), {hash, storedId}); }))
      return false;
  }
  modConn::CloseConnection();
  modSystem::LoginIdUser = storedId;
  modSystem::LoginNameUser = name;
  modSystem_ZORIV::SaveIdUserLastLogin(modSystem::LoginIdUser);
  return true;
}

void frmAP_Login::cmdLogin_Click() {
  QString prompt;
  if (CheckLogin(&prompt)) {
    accept();
    emit signedIn();
    return;
  }
  // When the server could not be reached its own message has been shown already.
  if (!prompt.isEmpty()) Modal::msgBox(prompt, Modal::Icon::Warning, QStringLiteral("登入失敗"));
}

void frmAP_Login::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    // Esc ends the program at once.
    done(QDialog::Rejected);
    return;
  }
  QDialog::keyPressEvent(e);
}

bool frmAP_Login::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    if (k->key() == Qt::Key_Escape) {
      done(QDialog::Rejected);
      return true;
    }
    if (watched == cmdLogin && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
      if (!k->isAutoRepeat()) cmdLogin->click();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}
