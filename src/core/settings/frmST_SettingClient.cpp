/*
 * Lets the user edit the database server address and store it for this workstation. The
 * constructor builds the form by hand and fills the field from modSystem::ServerIP; the toolbar's
 * OK action leads to subFormSave, which checks the text, saves it and reports the outcome in a
 * message box.
 */
#include "core/settings/frmST_SettingClient.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>
#include <QHBoxLayout>

#include "core/database/Dialect.h"
#include "core/platform/ModalSeam.h"
#include "core/settings/WorkstationSettings.h"
#include "core/shell/RunState.h"

frmST_SettingClient::frmST_SettingClient(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName("frmST_SettingClient");
  setWindowTitle(QStringLiteral("用戶端電腦設定"));
  // Closing only hides the window, so whoever created it must also delete it.
  setAttribute(Qt::WA_DeleteOnClose, false);

  tlbOrder = new QToolBar(this);
  tlbOrder->setObjectName("tlbOrder");
  tlbOrder->setToolButtonStyle(Qt::ToolButtonTextOnly);
  QAction* ok = tlbOrder->addAction(QStringLiteral("確定"));
  ok->setObjectName("OK");
  QAction* quit = tlbOrder->addAction(QStringLiteral("離開"));
  quit->setObjectName("Quit");
  connect(ok, &QAction::triggered, this, &frmST_SettingClient::subFormSave);
  connect(quit, &QAction::triggered, this, &QDialog::close);

  txtSystem_ServerIP = new QLineEdit(this);
  txtSystem_ServerIP->setObjectName("txtSystem_ServerIP");
  txtSystem_ServerIP->setText(modSystem::ServerIP);

  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("伺服器位址"), this));
  row->addWidget(txtSystem_ServerIP, 1);
  auto* layout = new QVBoxLayout(this);
  // The outer layout has no side margins so that the toolbar reaches the edges; the body layout
  // below brings its own inset of 12.
  layout->setContentsMargins(0, 0, 0, 8);
  layout->addWidget(tlbOrder);
  auto* body = new QVBoxLayout;
  body->setContentsMargins(12, 8, 12, 0);
  body->addLayout(row);
  layout->addLayout(body);
  layout->addStretch(1);
  resize(420, 140);
}

// The window stays open on each path, after a refused address, a failed save and a successful one,
// so the text can be corrected and saved again.
void frmST_SettingClient::subFormSave() {
  const QString address = txtSystem_ServerIP->text();
  // The address is handed to the database driver as a host or a file; it must not read
  // as connection-string syntax.
  if (!Dialect::isAddressAcceptable(address)) {
    Modal::msgBox(QStringLiteral("伺服器位址不可包含「;」或「=」\r\n\r\n請輸入資料庫伺服器的名稱、IP位址或資料庫檔案路徑"),
                  Modal::Icon::Warning, QStringLiteral("儲存系統設定"));
    return;
  }
  if (modSystem_ZORIV::SaveServerIP(address))
    Modal::msgBox(QStringLiteral("設定已完成\r\n\r\n請重新啟動系統"), Modal::Icon::Information,
                  QStringLiteral("儲存系統設定"));
  else
    Modal::msgBox(QStringLiteral("儲存失敗"), Modal::Icon::NoIcon, QStringLiteral("儲存系統設定"));
}

void frmST_SettingClient::keyPressEvent(QKeyEvent* e) {
  // Escape goes through close(), as the Quit action does, and so sends a close event; the QDialog
  // default would call reject() directly.
  if (e->key() == Qt::Key_Escape) { close(); return; }
  QDialog::keyPressEvent(e);
}
