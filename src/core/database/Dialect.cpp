#include "core/database/Dialect.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>

#include "core/database/DatabaseFile.h"
#include "core/database/DbError.h"
#include "core/database/SqliteFunctions.h"

namespace Dialect {

Engine engineForAddress(const QString& address) {
  const QString a = address.trimmed();
  if (a.contains('/') || a.contains('\\')) return Engine::SQLite;
  const QString lower = a.toLower();
  for (const char* ext : {".db", ".sqlite", ".sqlite3"})
    if (lower.endsWith(QLatin1String(ext))) return Engine::SQLite;
  return Engine::PostgreSQL;
}

QString providerName(Engine e) {
  return e == Engine::SQLite ? QStringLiteral("Orvella.SQLite.1") : QStringLiteral("Orvella.PostgreSQL.1");
}

bool isAddressAcceptable(const QString& address) {
  return !address.contains(';') && !address.contains('=');
}

AddressProblem checkAddress(const QString& address) {
  if (!isAddressAcceptable(address)) return AddressProblem::Syntax;
  for (const QChar c : address)
    if (c.category() == QChar::Other_Control) return AddressProblem::Control;
  if (address.size() > kAddressMaxLength) return AddressProblem::TooLong;
  const QString a = address.trimmed();
  if (engineForAddress(a) == Engine::SQLite) {
    switch (DatabaseFile::probe(a)) {
      case DatabaseFile::Probe::Database: return AddressProblem::None;
      case DatabaseFile::Probe::Missing: return AddressProblem::FileMissing;
      case DatabaseFile::Probe::NotAFile: return AddressProblem::NotAFile;
      case DatabaseFile::Probe::Unreadable: return AddressProblem::Unreadable;
      case DatabaseFile::Probe::NotADatabase: return AddressProblem::NotADatabase;
    }
  }
  // A port follows the host after its one colon, or a bracketed IPv6 address after "]:"; a
  // bare IPv6 address (several colons) has none.
  QString port;
  bool hasPort = false;
  if (a.startsWith('[')) {
    const int close = a.indexOf(']');
    if (close < 0) return AddressProblem::Port;
    const QString rest = a.mid(close + 1);
    if (!rest.isEmpty()) {
      if (!rest.startsWith(':')) return AddressProblem::Port;
      hasPort = true;
      port = rest.mid(1);
    }
  } else if (a.count(':') == 1) {
    hasPort = true;
    port = a.mid(a.indexOf(':') + 1);
  }
  if (hasPort) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    if (!digits.match(port).hasMatch() || port.toInt() < 1 || port.toInt() > 65535) return AddressProblem::Port;
  }
  return AddressProblem::None;
}

QSqlDatabase configure(const QString& connectionName, const QString& address, const QString& catalog) {
  if (QSqlDatabase::contains(connectionName)) {
    // Drop the previous set-up of this name; handles still held elsewhere go stale.
    { QSqlDatabase old = QSqlDatabase::database(connectionName, false); old.close(); }
    QSqlDatabase::removeDatabase(connectionName);
  }
  const QString a = address.trimmed();
  if (engineForAddress(a) == Engine::SQLite) {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connectionName);
    db.setDatabaseName(a);
    db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=15000");
    return db;
  }
  QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", connectionName);
  QString host = a;
  int port = -1;
  const int colon = a.lastIndexOf(':');
  if (colon > 0 && !a.startsWith('[') && a.count(':') == 1) {
    bool ok = false;
    const int p = a.mid(colon + 1).toInt(&ok);
    if (ok) { host = a.left(colon); port = p; }
  } else if (a.startsWith('[') && a.contains("]:")) {
    const int close = a.indexOf("]:");
    bool ok = false;
    const int p = a.mid(close + 2).toInt(&ok);
    if (ok) { host = a.mid(1, close - 1); port = p; }
  }
  db.setHostName(host);
  if (port > 0) db.setPort(port);
  db.setDatabaseName(catalog.toLower());
  db.setConnectOptions("connect_timeout=10;application_name=Orvella");
  return db;
}

Engine engineOf(const QSqlDatabase& db) {
  return db.driverName() == QLatin1String("QSQLITE") ? Engine::SQLite : Engine::PostgreSQL;
}

void prepareSession(QSqlDatabase& db) {
  if (engineOf(db) == Engine::SQLite) {
    QVariant h = db.driver()->handle();
    sqlite3* handle = (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0) ? *static_cast<sqlite3* const*>(h.data()) : nullptr;
    if (!handle || !SqliteFunctions::registerAll(handle))
      throw DbError(DbError::E_STATEMENT, QStringLiteral("SQLite functions could not be registered"),
                    providerName(Engine::SQLite));
    QSqlQuery q(db);
    q.exec("PRAGMA foreign_keys = ON");
    // LIKE compares letter case as PostgreSQL does, so a code prefix finds the same rows.
    q.exec("PRAGMA case_sensitive_like = ON");
    // A row that INSERT OR REPLACE displaces leaves through the delete triggers (the stock).
    q.exec("PRAGMA recursive_triggers = ON");
    return;
  }
  QSqlQuery q(db);
  // Our functions come before the built-in ones of the same name (FORMAT).
  if (!q.exec("SET search_path TO public, pg_catalog"))
    throw DbError(DbError::E_STATEMENT, q.lastError().text(), providerName(Engine::PostgreSQL));
}

void finishSession(QSqlDatabase& db) {
  if (!db.isOpen() || engineOf(db) != Engine::SQLite) return;
  // SQLite's advice for a connection that closes: bring the planner's statistics up to date
  // where this session's statements found them missing or stale (bounded work). It never
  // waits for another workstation's lock: the statistics can wait for the next close.
  QSqlQuery q(db);
  q.exec("PRAGMA busy_timeout = 0");
  q.exec("PRAGMA analysis_limit = 400");
  q.exec("PRAGMA optimize");
}

QString serverNowSql(const QSqlDatabase& db) {
  // SQLite's CURRENT_TIMESTAMP is UTC; the firm's clock is local time on both engines.
  return engineOf(db) == Engine::SQLite ? QStringLiteral("SELECT datetime('now', 'localtime')")
                                        : QStringLiteral("SELECT LOCALTIMESTAMP(0)");
}

QString beginSql(const QSqlDatabase& db) {
  // Take the write lock at once on SQLite, so two savers queue instead of deadlocking.
  return engineOf(db) == Engine::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
}

QVariant bindable(const QSqlDatabase&, const QVariant& v) {
  if (v.isNull()) return v;
  switch (v.typeId()) {
    // Dates and times travel as the firm's local wall-clock text on both engines: the
    // columns hold no time zone, and a zone attached by the driver would shift them.
    case QMetaType::QDate: return v.toDate().toString("yyyy-MM-dd");
    case QMetaType::QDateTime: return v.toDateTime().toString("yyyy-MM-dd HH:mm:ss");
    // Flags are small integers on both engines.
    case QMetaType::Bool: return v.toBool() ? 1 : 0;
    default: return v;
  }
}

QString insertReturningSql(const QSqlDatabase& db, const QString& insertSql, const QString& identityColumn) {
  if (identityColumn.isEmpty() || engineOf(db) == Engine::SQLite) return insertSql;
  return insertSql + QStringLiteral(" RETURNING ") + identityColumn;
}

}  // namespace Dialect
