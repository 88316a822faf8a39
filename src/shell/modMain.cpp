#include "shell/modMain.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSqlQuery>

#include "data/database/DbSchema.h"
#include "data/database/Dialect.h"
#include "data/database/modConn.h"
#include "data/database/modDB.h"
#include "data/database/StepRunner.h"
#include "base/platform/ModalSeam.h"
#include "uikit/platform/Translations.h"
#include "uikit/platform/WidgetSeam.h"
#include "windows/system/frmAP_Login.h"
#include "shell/frmAP_Main.h"
#include "base/settings/WorkstationSettings.h"
#include "windows/system/frmST_SettingClient.h"
#include "windows/system/frmST_SettingSystem.h"
#include "base/run/RunState.h"

namespace modMain {

namespace {

// The workstation settings window opened when the server cannot be reached: an ordinary
// window that keeps the program running until the user closes it.
QPointer<frmST_SettingClient>& unreachableWindow() {
  static QPointer<frmST_SettingClient> w;
  return w;
}

void showSettingClientWindow() {
  auto& w = unreachableWindow();
  if (!w) {
    w = new frmST_SettingClient;
    w->setAttribute(Qt::WA_DeleteOnClose);
  }
  w->show();
  w->raise();
}

}  // namespace

QString SchemaVersionMessage(int version, const QString& address) {
  const QString where = QStringLiteral("資料庫：") + address;
  if (version == 0)
    return QStringLiteral("所指定的資料庫不是本系統的資料庫\r\n") + where +
           QStringLiteral("\r\n\r\n請至「用戶端電腦設定」指定本系統的資料庫，或以資料庫工具 orvella-newdb 建立新的資料庫");
  if (version > DbSchema::CurrentVersion)
    return QStringLiteral("資料庫的結構版本為 %1，本程式只能使用版本 %2\r\n").arg(version).arg(DbSchema::CurrentVersion) +
           where + QStringLiteral("\r\n\r\n請改用與此資料庫相符的新版程式");
  const bool sqlite = Dialect::engineForAddress(address) == Dialect::Engine::SQLite;
  return QStringLiteral("資料庫的結構版本為 %1，本程式需要版本 %2\r\n").arg(version).arg(DbSchema::CurrentVersion) +
         where + QStringLiteral("\r\n\r\n請先以資料庫工具升級資料庫（升級前請先備份，並請所有使用者離開本系統）：\r\n") +
         QStringLiteral("orvella-newdb --upgrade ") +
         (sqlite ? QStringLiteral("--sqlite ") : QStringLiteral("--postgresql ")) + address;
}

namespace {

// Start-up, one step after another in the order the program starts in. A step answers whether
// start-up goes on; one that stops it has told the user why (or opened the settings window
// where it is put right). A failed statement's report shows the statement and the message of
// the moment, and the workstation's connection.
class StartUp {
public:
  bool run();

private:
  void setRunWideValues();
  bool readServerAddress();
  bool checkSchemaVersion();
  bool readSystemSettings();
  bool readDefaultUnit();
  QString contextText() const;

  QString sSQL, sMsg;
  StepRunner step_{[this] { return contextText(); }};
};

bool StartUp::run() {
  setRunWideValues();
  modConn::Guard guard;
  if (!readServerAddress() || !modConn::OpenConnection()) return false;
  if (!checkSchemaVersion() || !readSystemSettings()) return false;
  const bool ready = readDefaultUnit();
  modConn::CloseConnection();
  return ready;
}

QString StartUp::contextText() const {
  using namespace modSystem;
  return QStringLiteral("例外程序　　　　：\tmodMain.Initial\r\n\r\n") +
         QStringLiteral("sSQL　　　　　　：\t") + sSQL + QStringLiteral("\r\n") +
         QStringLiteral("sMsg 　　　　　 ：\t") + sMsg + QStringLiteral("\r\n") +
         QStringLiteral("Provider　　　　：\t") + Provider + QStringLiteral("\r\n") +
         QStringLiteral("ServerIP　　　　：\t") + ServerIP + QStringLiteral("\r\n") +
         QStringLiteral("ConnectString　 ：\t") + modConn::ConnectString + QStringLiteral("\r\n");
}

// The run-wide values, and the settings window that an unreachable server opens.
void StartUp::setRunWideValues() {
  modSystem::DateFormat = QStringLiteral("yyyy/mm/dd");
  modSystem::DatabaseName = QStringLiteral("ZORIV");
  modConn::SetServerUnreachableHandler(showSettingClientWindow);
}

// The workstation's server address. Without one, or with one that is no address at all, the
// workstation's settings window is opened for it; otherwise the connection is set up on it.
bool StartUp::readServerAddress() {
  using namespace modSystem;
  ServerIP = modSystem_ZORIV::GetServerIP();
  Provider = Dialect::providerName(Dialect::engineForAddress(ServerIP));
  if (ServerIP.isEmpty() || !Dialect::isAddressAcceptable(ServerIP)) {
    sMsg = ServerIP.isEmpty()
        ? QStringLiteral("尚未設定伺服器IP位址\r\n\r\n請至「系統環境設定」指定適當資料庫伺服器位置")
        : QStringLiteral("伺服器位址不可包含「;」或「=」\r\n\r\n請至「系統環境設定」指定適當資料庫伺服器位置");
    Modal::msgBox(sMsg, Modal::Icon::Warning, QStringLiteral("系統初始化"));
    frmST_SettingClient dlg;
    Modal::seam().exec(&dlg);
    return false;
  }
  modConn::ConnectString = modConn::ComposeConnectString();
  modConn::Setup(ServerIP);
  return true;
}

// The database must be one of this program, of the schema version it works with.
bool StartUp::checkSchemaVersion() {
  int version = 0;
  if (!step_([&] {
        QSqlDatabase db = modConn::Database();
        version = DbSchema::readVersion(db);
      }))
    return false;
  if (version == DbSchema::CurrentVersion) return true;
  sMsg = SchemaVersionMessage(version, modSystem::ServerIP);
  Modal::msgBox(sMsg, Modal::Icon::Critical, QStringLiteral("系統初始化"));
  return false;
}

// The settings row's rounding and code lengths; a missing row leaves the lengths to their
// default of 4.
bool StartUp::readSystemSettings() {
  using namespace modSystem_ZORIV;
  sSQL = QStringLiteral("SELECT * FROM SS_SystemSetting WHERE ID = 1 ");
  if (!step_([&] {
        Recordset rs = modConn::OpenRecordset(sSQL);
        if (!rs.atEnd()) {
          RoundLengthQty = modDB::FieldToInteger(rs.value("RoundLengthQty"));
          RoundLengthAmount = modDB::FieldToInteger(rs.value("RoundLengthAmount"));
          FixedLengthCustomerID = modDB::FieldToInteger(rs.value("FixedLengthCustomerID"));
          FixedLengthProductID = modDB::FieldToInteger(rs.value("FixedLengthProductID"));
          FixedLengthSupplierID = modDB::FieldToInteger(rs.value("FixedLengthSupplierID"));
        }
        rs.close();
      }))
    return false;
  if (FixedLengthCustomerID < 2) FixedLengthCustomerID = 4;
  if (FixedLengthSupplierID < 2) FixedLengthSupplierID = 4;
  if (FixedLengthProductID < 2) FixedLengthProductID = 4;
  return true;
}

// The system default unit, and the catty separator kept on the catty unit. Without a default
// unit the system settings window is opened for it.
bool StartUp::readDefaultUnit() {
  using namespace modSystem_ZORIV;
  sSQL = QStringLiteral("SELECT MeasurementUnitID, MeasurementUnitName, UnitSeparateString "
                        "FROM BC_MeasurementUnit WHERE (SystemDefaultUnit = 1) ");
  bool haveDefault = false;
  if (!step_([&] {
        Recordset rs = modConn::OpenRecordset(sSQL);
        haveDefault = !rs.atEnd();
        if (haveDefault) {
          DefaultUnitID = modDB::FieldToInteger(rs.value(0));
          DefaultUnitIsCatty = DefaultUnitID == CattyUnitID;
          if (DefaultUnitIsCatty) UnitSeparateString = modDB::FieldToString(rs.value(2));
        }
        rs.close();
      }))
    return false;
  if (!haveDefault) {
    sMsg = QStringLiteral("尚未設定系統預設單位");
    Modal::msgBox(sMsg, Modal::Icon::Critical, QStringLiteral("系統初始化"));
    frmST_SettingSystem dlg;
    Modal::seam().exec(&dlg);
    return false;
  }
  if (DefaultUnitIsCatty) return true;
  // Every line in catties is written and read with the separator, whatever the default unit.
  sSQL = QStringLiteral("SELECT UnitSeparateString FROM BC_MeasurementUnit WHERE MeasurementUnitID = ?");
  return step_([&] { UnitSeparateString = modDB::GetScalarString(sSQL, {int(CattyUnitID)}); });
}

}  // namespace

bool Initial() { return StartUp().run(); }

int Main(QApplication& app) {
  static WidgetSeam seam;
  Modal::setSeam(&seam);
  Translations::Install(&app);
  app.setApplicationDisplayName(QString());
  if (!Initial()) {
    // A settings window left open after a failed connection keeps the program until closed.
    if (unreachableWindow()) return app.exec();
    return 0;
  }
  {
    frmAP_Login login;
    // Esc or the close box ends the program without signing in.
    if (Modal::seam().exec(&login) != QDialog::Accepted) return 0;
  }
  auto* main = new frmAP_Main;
  main->showMaximized();
  // The program lives on while any window of it is open.
  return app.exec();
}

}  // namespace modMain
