#include "data/database/Dialect.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QRegularExpression>
#include <QTimeZone>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <libpq-fe.h>
#include <memory>
#include <poll.h>
#include <sqlite3.h>

#include "base/errors/DbError.h"
#include "data/database/DatabaseFile.h"
#include "data/database/NullOrder.h"
#include "data/database/SqliteFunctions.h"

namespace Dialect {

namespace {

Limits& currentLimits() {
  static Limits l;
  return l;
}

PGconn* pgHandle(const QSqlDatabase& db) {
  if (!db.isValid() || !db.driver()) return nullptr;
  const QVariant h = db.driver()->handle();
  if (!h.isValid() || (qstrcmp(h.typeName(), "PGconn*") != 0 && qstrcmp(h.typeName(), "pg_conn*") != 0)) return nullptr;
  return *static_cast<PGconn* const*>(h.data());
}

// Sessions whose server has said, unasked, that it ends them (a restart, an administrator).
QMutex endedLock;
QSet<const void*>& ended() {
  static QSet<const void*> s;
  return s;
}

// Notices of the server are no concern of the user's and are printed nowhere; the last words
// of a session the server ends are noted, so that the session is known to be gone.
void noticeReceived(void* conn, const PGresult* res) {
  const char* severity = PQresultErrorField(res, PG_DIAG_SEVERITY_NONLOCALIZED);
  if (severity && (qstrcmp(severity, "FATAL") == 0 || qstrcmp(severity, "PANIC") == 0)) {
    QMutexLocker lock(&endedLock);
    ended().insert(conn);
  }
}

bool endedByServer(const PGconn* c) {
  QMutexLocker lock(&endedLock);
  return ended().contains(c);
}

// The catalogue of each PostgreSQL session, by connection name: read when the session is
// prepared (nothing else runs on it then), forgotten when the name is set up again.
QMutex cataloguesLock;
QHash<QString, std::shared_ptr<const NullOrder::Catalogue>>& catalogues() {
  static QHash<QString, std::shared_ptr<const NullOrder::Catalogue>> h;
  return h;
}

void forgetCatalogue(const QString& connectionName) {
  QMutexLocker lock(&cataloguesLock);
  catalogues().remove(connectionName);
}

void readCatalogue(QSqlDatabase& db) {
  auto c = std::make_shared<NullOrder::Catalogue>();
  QSqlQuery q(db);
  q.setForwardOnly(true);
  // What cannot be read proves nothing: every sort key is then told where Null goes.
  if (q.exec(QStringLiteral(
          "SELECT c.relname, a.attname, a.attnotnull FROM pg_catalog.pg_class AS c "
          "JOIN pg_catalog.pg_namespace AS n ON n.oid = c.relnamespace "
          "JOIN pg_catalog.pg_attribute AS a ON a.attrelid = c.oid "
          "WHERE n.nspname = 'public' AND c.relkind IN ('r', 'p', 'v', 'm', 'f') AND a.attnum > 0 "
          "AND NOT a.attisdropped")))
    while (q.next()) c->relations[q.value(0).toString()].insert(q.value(1).toString(), q.value(2).toBool());
  QMutexLocker lock(&cataloguesLock);
  catalogues().insert(db.connectionName(), std::move(c));
}

std::shared_ptr<const NullOrder::Catalogue> catalogueOf(const QSqlDatabase& db) {
  QMutexLocker lock(&cataloguesLock);
  if (auto c = catalogues().value(db.connectionName())) return c;
  static const auto none = std::make_shared<const NullOrder::Catalogue>();
  return none;
}

}  // namespace

void setLimits(const Limits& limits) { currentLimits() = limits; }
Limits limits() { return currentLimits(); }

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
  forgetCatalogue(connectionName);
  if (QSqlDatabase::contains(connectionName)) {
    // Drop the previous set-up of this name; handles still held elsewhere go stale.
    { QSqlDatabase old = QSqlDatabase::database(connectionName, false); old.close(); }
    QSqlDatabase::removeDatabase(connectionName);
  }
  const QString a = address.trimmed();
  if (engineForAddress(a) == Engine::SQLite) {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connectionName);
    db.setDatabaseName(a);
    // A lock held at another workstation is waited for as long as on the server, no longer.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(qMax(1, currentLimits().lockMs)));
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
  // Keepalives and the user timeout notice a server that no longer answers within a bound.
  db.setConnectOptions(QStringLiteral("connect_timeout=10;application_name=Orvella;keepalives=1;keepalives_idle=30;"
                                      "keepalives_interval=10;keepalives_count=3;tcp_user_timeout=%1")
                           .arg(qMax(30000, currentLimits().statementMs)));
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
    // Years of documents make deep indexes: a page cache of 32 MB keeps the pages that the
    // lists and the daily lookups walk (the default 2 MB reads them again at each opening).
    q.exec("PRAGMA cache_size = -32768");
    return;
  }
  if (PGconn* c = pgHandle(db)) {
    {
      QMutexLocker lock(&endedLock);
      ended().remove(c);  // a new session at a reused address
    }
    PQsetNoticeReceiver(c, noticeReceived, c);
  }
  QSqlQuery q(db);
  // Our functions come before the built-in ones of the same name (FORMAT). No statement
  // waits for a lock longer than a few seconds, nor runs without bound.
  const Limits l = currentLimits();
  for (const QString& sql : {QStringLiteral("SET search_path TO public, pg_catalog"),
                             QStringLiteral("SET lock_timeout = %1").arg(qMax(0, l.lockMs)),
                             QStringLiteral("SET statement_timeout = %1").arg(qMax(0, l.statementMs))})
    if (!q.exec(sql)) {
      DbError err(DbError::E_STATEMENT, q.lastError().text(), providerName(Engine::PostgreSQL));
      err.fault = classify(q.lastError(), db);
      err.connectionLost = err.fault == DbError::Fault::Lost;
      throw err;
    }
  // The server's clock is read as the workstation's wall clock, as SQLite reads it.
  static const QRegularExpression zoneName(QStringLiteral("^[A-Za-z0-9_+\\-]+(/[A-Za-z0-9_+\\-]+)*$"));
  const QString zone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
  if (zoneName.match(zone).hasMatch() && !q.exec(QStringLiteral("SET TIME ZONE '%1'").arg(zone))) {
    // A zone the server does not know leaves the server's own.
  }
  // Which sort keys can be Null (statementText).
  readCatalogue(db);
}

DbError::Fault classify(const QSqlError& e, const QSqlDatabase& db) {
  using F = DbError::Fault;
  const QString code = e.nativeErrorCode();
  if (engineOf(db) == Engine::SQLite) {
    bool ok = false;
    const int rc = code.toInt(&ok) & 0xff;
    if (!ok) return e.type() == QSqlError::ConnectionError ? F::NotDatabase : F::None;
    switch (rc) {
      case SQLITE_BUSY: case SQLITE_LOCKED: return F::Busy;
      case SQLITE_FULL: return F::DiskFull;
      case SQLITE_NOTADB: case SQLITE_CORRUPT: return F::NotDatabase;
      case SQLITE_READONLY: return F::ReadOnly;
      case SQLITE_CANTOPEN: return F::Lost;
      default: return F::None;
    }
  }
  // A session the client library has given up on is gone, whatever the statement said.
  if (PGconn* c = pgHandle(db); c && PQstatus(c) != CONNECTION_OK) return F::Lost;
  if (e.type() == QSqlError::ConnectionError) return F::Lost;
  if (code.startsWith(QLatin1String("08")) || code == QLatin1String("57P01") || code == QLatin1String("57P02") ||
      code == QLatin1String("57P03"))
    return F::Lost;
  if (code == QLatin1String("55P03") || code == QLatin1String("40P01") || code == QLatin1String("40001"))
    return F::Busy;
  if (code == QLatin1String("57014")) return F::Timeout;
  if (code == QLatin1String("53100")) return F::DiskFull;
  if (code == QLatin1String("25006")) return F::ReadOnly;
  return F::None;
}

bool sessionAlive(const QSqlDatabase& db) {
  if (!db.isOpen()) return false;
  if (engineOf(db) == Engine::SQLite) return true;
  PGconn* c = pgHandle(db);
  if (!c || PQstatus(c) != CONNECTION_OK) return false;
  const int fd = PQsocket(c);
  if (fd < 0) return false;
  // An idle session has nothing to read unless the server spoke: a notice, or its last words
  // before it closed the session. What the driver left of a finished statement is read first.
  for (int i = 0; i < 16; ++i) {
    while (PQtransactionStatus(c) == PQTRANS_ACTIVE && !PQisBusy(c)) {
      PGresult* r = PQgetResult(c);
      if (!r) break;
      const char* severity = PQresultErrorField(r, PG_DIAG_SEVERITY_NONLOCALIZED);
      const bool fatal = severity && (qstrcmp(severity, "FATAL") == 0 || qstrcmp(severity, "PANIC") == 0);
      PQclear(r);
      if (fatal) return false;
    }
    if (endedByServer(c) || PQstatus(c) != CONNECTION_OK) return false;
    pollfd p{fd, POLLIN, 0};
    const int n = poll(&p, 1, 0);
    if (n < 0 || (n > 0 && (p.revents & (POLLERR | POLLNVAL)))) return false;
    if (n == 0) break;
    if (!PQconsumeInput(c)) return false;
    PQisBusy(c);  // reads what came
    while (PGnotify* note = PQnotifies(c)) PQfreemem(note);
  }
  return PQstatus(c) == CONNECTION_OK && !endedByServer(c);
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

QString keyLockSql(const QSqlDatabase& db) {
  return engineOf(db) == Engine::PostgreSQL ? QStringLiteral("SELECT pg_advisory_xact_lock(?)") : QString();
}

QString rowLockSql(const QSqlDatabase& db, RowLock lock) {
  if (engineOf(db) != Engine::PostgreSQL) return QString();
  return lock == RowLock::KeyShare ? QStringLiteral(" FOR KEY SHARE") : QStringLiteral(" FOR UPDATE");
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

QString statementText(const QSqlDatabase& db, const QString& sql) {
  if (engineOf(db) == Engine::SQLite || !NullOrder::mayOrder(sql)) return sql;
  return NullOrder::withSqlitePlaces(sql, *catalogueOf(db));
}

QString transactionIdSql(const QSqlDatabase& db) {
  // Only a transaction that wrote has an id; one that only read loses nothing with its answer.
  return engineOf(db) == Engine::PostgreSQL ? QStringLiteral("SELECT CAST(pg_current_xact_id_if_assigned() AS TEXT)")
                                            : QString();
}

QString transactionStatusSql(const QSqlDatabase& db) {
  return engineOf(db) == Engine::PostgreSQL ? QStringLiteral("SELECT pg_xact_status(CAST(? AS xid8))") : QString();
}

QString endLostSessionSql(const QSqlDatabase& db) {
  // The process and the transaction both: a process number the server has given to another
  // session since is never ended.
  return engineOf(db) == Engine::PostgreSQL
             ? QStringLiteral("SELECT pg_terminate_backend(pid, CAST(? AS BIGINT)) FROM pg_stat_activity "
                              "WHERE pid = ? AND backend_xid = CAST(CAST(? AS xid8) AS xid)")
             : QString();
}

qint64 sessionProcess(const QSqlDatabase& db) {
  const PGconn* c = pgHandle(db);
  return c ? PQbackendPID(c) : 0;
}

}  // namespace Dialect
