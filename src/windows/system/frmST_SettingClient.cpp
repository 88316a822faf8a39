/*
 * Shows what the machine tells about itself and lets the user change the database server's
 * address. The modAPI functions fetch the computer name, account and IPv4 address, and
 * LoadSettings puts them into the panels once the constructor has built the tabs. The toolbar
 * button and the Enter key both lead to subFormSave, which checks the address and stores it. The
 * running program keeps the address it started with, so a change takes effect at the next start.
 * The print offsets are neither loaded nor stored.
 */
#include "windows/system/frmST_SettingClient.h"

#include <QAction>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkInterface>
#include <QSysInfo>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <pwd.h>
#include <unistd.h>
#include <vector>

#include "base/platform/ModalSeam.h"
#include "base/run/RunState.h"
#include "base/settings/WorkstationSettings.h"
#include "data/database/Dialect.h"
#include "uikit/input/modUI.h"
#include "uikit/platform/Toolbar.h"
#include "uikit/platform/WindowCore.h"

namespace modAPI {

// Text without a NUL is returned unchanged; "PC1", NUL, "xyz" becomes "PC1".
QString TrimAtNull(const QString& text) {
  const int nul = text.indexOf(QChar(0));
  return nul < 0 ? text : text.left(nul);
}

// The parameter is a reference to an array of exactly four bytes, so an array of another length
// does not compile. Each arg call fills the lowest remaining marker, which keeps the bytes in
// order.
QString FormatIPAddress(const quint8 (&address)[4]) {
  return QStringLiteral("%1.%2.%3.%4").arg(address[0]).arg(address[1]).arg(address[2]).arg(address[3]);
}

QString GetNameComputer() { return TrimAtNull(QSysInfo::machineHostName()); }

QString GetNameUserOS() {
  // The account the program runs under, as the system keeps it (the environment may lack
  // or misstate it).
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf returns -1 when the system names no limit; 16384 bytes are used then.
  std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // A return value of 0 does not yet mean success: for an unknown user ID the call succeeds and
  // leaves found null. A buffer that is too small gives an error code and so an empty name.
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_name)
    return QString();
  // pw_name points into buffer, so the text is copied into a QString before the buffer is freed on
  // return.
  return TrimAtNull(QString::fromLocal8Bit(found->pw_name));
}

QString FirstUsableIPv4(const QList<QHostAddress>& table) {
  const qsizetype n = qMin<qsizetype>(table.size(), 256);
  for (qsizetype i = 0; i < n; ++i) {
    bool isV4 = false;
    const quint32 a = table.at(i).toIPv4Address(&isV4);
    if (!isV4) continue;
    const quint8 bytes[4] = {quint8(a >> 24), quint8(a >> 16), quint8(a >> 8), quint8(a)};
    const QString text = FormatIPAddress(bytes);
    if (!text.isEmpty() && text != QLatin1String("127.0.0.1") && text != QLatin1String("0.0.0.0")) return text;
  }
  return QString();
}

QString GetLocalIP() { return FirstUsableIPv4(QNetworkInterface::allAddresses()); }

}  // namespace modAPI

namespace {

QLabel* infoPanel(QWidget* parent, const char* name) {
  auto* l = new QLabel(parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  l->setMinimumWidth(180);
  return l;
}

QLineEdit* offsetBox(QWidget* parent, const char* name) {
  auto* b = new QLineEdit(parent);
  b->setObjectName(QString::fromLatin1(name));
  // Three characters leave room for values from -99 to 999.
  b->setMaxLength(3);
  b->setMaximumWidth(60);
  // Any character is taken; only the whole text is selected on entering.
  modUI::Attach(b, modUI::FieldType::FreeText, modUI::TextBoxBehaviour::GotFocus);
  return b;
}

}  // namespace

frmST_SettingClient::frmST_SettingClient(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName("frmST_SettingClient");
  setWindowTitle(QStringLiteral("用戶端電腦設定"));
  // Closing hides the window and keeps the object, so its owner can go on using the pointer.
  setAttribute(Qt::WA_DeleteOnClose, false);

  tlbOrder = Toolbar::create(this, QStringLiteral("tlbOrder"),
                             {{QStringLiteral("OK"), QStringLiteral("確定"), QString()},
                              {QStringLiteral("Quit"), QStringLiteral("離開"), QString()}});
  // The keys given here must match those in the create call above, as the buttons are looked up by
  // key.
  connect(Toolbar::button(tlbOrder, QStringLiteral("OK")), &QAction::triggered, this, &frmST_SettingClient::subFormSave);
  connect(Toolbar::button(tlbOrder, QStringLiteral("Quit")), &QAction::triggered, this, &QDialog::close);

  sstSystem = new QTabWidget(this);
  sstSystem->setObjectName(QStringLiteral("sstSystem"));
  // Every tab shows whole: the dialog widens to its tabs rather than scrolling them.
  sstSystem->setUsesScrollButtons(false);

  // 1. 系統設定
  auto* system = new QWidget(sstSystem);
  auto* systemRows = new QFormLayout(system);
  txtSystem_ServerIP = new QLineEdit(system);
  txtSystem_ServerIP->setObjectName("txtSystem_ServerIP");
  txtSystem_ServerIP->setMinimumWidth(260);
  // The same limit that the message for an address that is too long quotes in subFormSave.
  modUI::SetTypingLimit(txtSystem_ServerIP, Dialect::kAddressMaxLength);
  systemRows->addRow(QStringLiteral("伺服器位址"), txtSystem_ServerIP);
  sstSystem->addTab(system, QStringLiteral("系統設定"));

  // 2. 系統資訊
  auto* info = new QWidget(sstSystem);
  auto* infoRows = new QFormLayout(info);
  sspInfo_NameComputer = infoPanel(info, "sspInfo_NameComputer");
  sspInfo_LocalIP = infoPanel(info, "sspInfo_LocalIP");
  sspInfo_NameUserOS = infoPanel(info, "sspInfo_NameUserOS");
  infoRows->addRow(QStringLiteral("電腦名稱"), sspInfo_NameComputer);
  infoRows->addRow(QStringLiteral("用戶端IP"), sspInfo_LocalIP);
  infoRows->addRow(QStringLiteral("作業系統用戶"), sspInfo_NameUserOS);
  sstSystem->addTab(info, QStringLiteral("系統資訊"));

  // 3. 列印設定: print position corrections, kept nowhere.
  auto* print = new QWidget(sstSystem);
  auto* grid = new QGridLayout(print);
  txtPrintOffsetLeft = offsetBox(print, "txtPrintOffsetLeft");
  txtPrintOffsetTop = offsetBox(print, "txtPrintOffsetTop");
  txtPrintTFOffsetLeft = offsetBox(print, "txtPrintTFOffsetLeft");
  txtPrintTFOffsetTop = offsetBox(print, "txtPrintTFOffsetTop");
  // Adds one line of the grid: caption, box and unit in columns 0 to 2. The row numbers below
  // leave rows 0 and 4 for the headings and row 3 for the dividing line.
  auto offsetRow = [print, grid](int row, const QString& caption, QLineEdit* box) {
    grid->addWidget(new QLabel(caption, print), row, 0);
    grid->addWidget(box, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("公厘"), print), row, 2);
  };
  grid->addWidget(new QLabel(QStringLiteral("票卷範本列印位置修正偏移值"), print), 0, 0, 1, 3);
  offsetRow(1, QStringLiteral("左邊界偏移值"), txtPrintOffsetLeft);
  offsetRow(2, QStringLiteral("上邊界偏移值"), txtPrintOffsetTop);
  auto* line = new QFrame(print);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  grid->addWidget(line, 3, 0, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("票樣確認文件位置修正偏移值"), print), 4, 0, 1, 3);
  offsetRow(5, QStringLiteral("左邊界偏移值"), txtPrintTFOffsetLeft);
  offsetRow(6, QStringLiteral("上邊界偏移值"), txtPrintTFOffsetTop);
  // Spare width goes to the empty fourth column, so the boxes stay next to their captions and
  // units.
  grid->setColumnStretch(3, 1);
  sstSystem->addTab(print, QStringLiteral("列印設定"));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 8);
  layout->addWidget(tlbOrder);
  auto* body = new QVBoxLayout;
  body->setContentsMargins(8, 0, 8, 0);
  body->addWidget(sstSystem);
  layout->addLayout(body);
  // The layout sets the window's size from its content, and the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Needs the boxes and panels of all three tabs, so it runs after they are built.
  LoadSettings();

  // The window sees the keys before its controls: Enter is 確定, Esc is 離開. Typing goes to
  // the address from the start.
  new KeyPreview(this, [this](QWidget*, QKeyEvent* k) {
    // Combinations with Ctrl or Alt are left to the controls. Shift is not excluded, so
    // Shift+Enter saves too, and Enter on the number pad works like the main one.
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      subFormSave();
      return true;
    }
    if (k->key() == Qt::Key_Escape) {
      close();
      return true;
    }
    return false;
  });
  txtSystem_ServerIP->setFocus();
}

void frmST_SettingClient::LoadSettings() {
  // The address read at start-up, not what the settings hold now.
  txtSystem_ServerIP->setText(modSystem::ServerIP);
  sspInfo_NameComputer->setText(modAPI::GetNameComputer());
  sspInfo_NameUserOS->setText(modAPI::GetNameUserOS());
  sspInfo_LocalIP->setText(modAPI::GetLocalIP());
  // The offsets start at 0 each time this runs, whatever was typed in an earlier window.
  for (QLineEdit* b : {txtPrintOffsetLeft, txtPrintOffsetTop, txtPrintTFOffsetLeft, txtPrintTFOffsetTop})
    b->setText(QStringLiteral("0"));
}

// Turns the first problem found into a message and stores the address if there is none. A refusal
// leaves the window open with the typed text, so it can be corrected.
void frmST_SettingClient::subFormSave() {
  const QString address = txtSystem_ServerIP->text();
  // The address is handed to the database driver as a host or a file: it must not read as
  // connection-string syntax, and what the next start would fail on is refused now. An empty
  // address is kept: the next start asks for one.
  const QString anyAddress = QStringLiteral("請輸入資料庫伺服器的名稱、IP位址或資料庫檔案路徑");
  const QString ourFile = QStringLiteral("請輸入本系統資料庫檔案的路徑");
  QString problem;
  // Each problem needs its own case that sets a text. A kind without one would leave the text
  // empty, and an empty text means below that the address is accepted.
  switch (address.isEmpty() ? Dialect::AddressProblem::None : Dialect::checkAddress(address)) {
    case Dialect::AddressProblem::None: break;
    case Dialect::AddressProblem::Syntax: problem = QStringLiteral("伺服器位址不可包含「;」或「=」\r\n\r\n") + anyAddress; break;
    case Dialect::AddressProblem::Control:
      problem = QStringLiteral("「伺服器位址」不可包含控制字元\r\n\r\n") + anyAddress;
      break;
    case Dialect::AddressProblem::TooLong:
      problem = QStringLiteral("「伺服器位址」不可超過 %1 個字元\r\n\r\n").arg(Dialect::kAddressMaxLength) + anyAddress;
      break;
    case Dialect::AddressProblem::Port:
      problem = QStringLiteral("「伺服器位址」的連接埠不正確\r\n\r\n連接埠須為 1 到 65535 的數字");
      break;
    case Dialect::AddressProblem::FileMissing:
      problem = QStringLiteral("找不到「伺服器位址」的資料庫檔案\r\n\r\n") + ourFile;
      break;
    case Dialect::AddressProblem::NotAFile:
      problem = QStringLiteral("「伺服器位址」不是檔案\r\n\r\n") + ourFile;
      break;
    case Dialect::AddressProblem::NotADatabase:
      problem = QStringLiteral("「伺服器位址」的檔案不是本系統的資料庫\r\n\r\n") + ourFile;
      break;
    case Dialect::AddressProblem::Unreadable:
      problem = QStringLiteral("「伺服器位址」的檔案無法讀取\r\n\r\n請確認檔案的權限，或") + ourFile;
      break;
  }
  if (!problem.isEmpty()) {
    Modal::msgBox(problem, Modal::Icon::Warning, QStringLiteral("儲存系統設定"));
    return;
  }
  // Writes the stored setting. The window stays open after either message.
  if (modSystem_ZORIV::SaveServerIP(address))
    Modal::msgBox(QStringLiteral("設定已完成\r\n\r\n請重新啟動系統"), Modal::Icon::Information,
                  QStringLiteral("儲存系統設定"));
  else
    Modal::msgBox(QStringLiteral("儲存失敗"), Modal::Icon::NoIcon, QStringLiteral("儲存系統設定"));
}
