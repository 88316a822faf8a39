#pragma once
// The workstation settings window: the address of this workstation's database server, and
// what the machine tells about itself (its name, the signed-in operating-system user and
// its local IPv4 address).
#include <QDialog>
#include <QHostAddress>
#include <QList>

class QLabel;
class QLineEdit;
class QTabWidget;
class QToolBar;

// The machine information the window shows.
namespace modAPI {
// The computer's name; "" when the system does not tell.
QString GetNameComputer();
// The operating-system user running the program; "" when the system does not tell.
QString GetNameUserOS();
// The first usable IPv4 address of the machine in dotted decimal; "" when there is none.
QString GetLocalIP();
// The first address of a table that is IPv4 and neither "", "127.0.0.1" nor "0.0.0.0";
// at most the first 256 entries are looked at.
QString FirstUsableIPv4(const QList<QHostAddress>& table);
// Four bytes as decimal numbers joined by dots.
QString FormatIPAddress(const quint8 (&address)[4]);
// The text before its first NUL character.
QString TrimAtNull(const QString& text);
}  // namespace modAPI

class frmST_SettingClient : public QDialog {
  Q_OBJECT
public:
  explicit frmST_SettingClient(QWidget* parent = nullptr);

  QToolBar* tlbOrder;
  QTabWidget* sstSystem;
  QLineEdit* txtSystem_ServerIP;
  QLabel* sspInfo_NameComputer;
  QLabel* sspInfo_LocalIP;
  QLabel* sspInfo_NameUserOS;
  QLineEdit* txtPrintOffsetLeft;
  QLineEdit* txtPrintOffsetTop;
  QLineEdit* txtPrintTFOffsetLeft;
  QLineEdit* txtPrintTFOffsetTop;

  void subFormSave();

private:
  void LoadSettings();
};
