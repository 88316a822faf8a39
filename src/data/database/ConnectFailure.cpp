/*
 * Narrows a failed open down to one cause by testing in order of reach. For SQLite only the file
 * is looked at; for a server the name is resolved, then the port is tried, then a session is
 * opened, and the first test that fails names the cause. Describe turns that cause into the user's
 * text. The tests block the caller while they wait.
 */
#include "data/database/ConnectFailure.h"

#include <QFileInfo>
#include <QHostInfo>
#include <QSqlDatabase>
#include <QTcpSocket>

#include "data/database/Dialect.h"

namespace ConnectFailure {

namespace {

constexpr int kDefaultPort = 5432;
constexpr int kAnswerMs = 5000;

// A connection without a port answers -1, yet the socket and the message both need a real number.
int portOf(const QSqlDatabase& db) { return db.port() > 0 ? db.port() : kDefaultPort; }

// PGUSER comes first because libpq prefers it to the login name when a connection names no user.
QString osUser() {
  for (const char* v : {"PGUSER", "USER", "LOGNAME"}) {
    const QString u = qEnvironmentVariable(v);
    if (!u.isEmpty()) return u;
  }
  return QString();
}

// A session to the server's maintenance database with the same host, port and user: when
// it opens, the server accepts this user and only the catalog asked for failed.
bool serverAcceptsUser(const QSqlDatabase& db) {
  const QString name = QStringLiteral("orvella_connect_probe");
  bool opened = false;
  {
    QSqlDatabase probe = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    probe.setHostName(db.hostName());
    probe.setPort(db.port());
    probe.setUserName(db.userName());
    probe.setDatabaseName(QStringLiteral("postgres"));
    probe.setConnectOptions(QStringLiteral("connect_timeout=10;application_name=Orvella"));
    opened = probe.open();
    probe.close();
  }
  // The probe handle must be gone before its name is removed, or Qt warns that the connection is
  // still in use; hence the inner block.
  QSqlDatabase::removeDatabase(name);
  return opened;
}

}  // namespace

Cause Classify(const QSqlDatabase& db) {
  if (Dialect::engineOf(db) == Dialect::Engine::SQLite) {
    const QFileInfo fi(db.databaseName());
    return fi.exists() && fi.isFile() ? Cause::FileUnusable : Cause::FileMissing;
  }
  const QString host = db.hostName();
  const QHostInfo info = QHostInfo::fromName(host);
  if (info.error() != QHostInfo::NoError || info.addresses().isEmpty()) return Cause::UnknownHost;
  QTcpSocket socket;
  socket.connectToHost(info.addresses().first(), quint16(portOf(db)));
  // A refusal is itself an answer from the host; other errors, the timeout included, count as no
  // answer.
  if (!socket.waitForConnected(kAnswerMs))
    return socket.error() == QAbstractSocket::ConnectionRefusedError ? Cause::Refused : Cause::NoAnswer;
  socket.abort();
  return serverAcceptsUser(db) ? Cause::Other : Cause::AuthenticationFailed;
}

QString Describe(Cause cause, const QSqlDatabase& db) {
  const QString host = db.hostName();
  const QString port = QString::number(portOf(db));
  switch (cause) {
    case Cause::FileMissing: return QStringLiteral("資料庫檔案「%1」不存在").arg(db.databaseName());
    case Cause::FileUnusable: return QStringLiteral("資料庫檔案「%1」無法開啟").arg(db.databaseName());
    case Cause::UnknownHost: return QStringLiteral("找不到主機「%1」").arg(host);
    case Cause::Refused: return QStringLiteral("主機「%1」的連接埠 %2 拒絕連線").arg(host, port);
    case Cause::NoAnswer: return QStringLiteral("主機「%1」的連接埠 %2 沒有回應").arg(host, port);
    case Cause::AuthenticationFailed:
      return QStringLiteral("資料庫伺服器拒絕使用者「%1」登入（身分驗證失敗）").arg(osUser());
    case Cause::Other: break;
  }
  return QString();
}

}  // namespace ConnectFailure
