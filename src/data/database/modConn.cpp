#include "data/database/modConn.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include "base/errors/DbError.h"
#include "base/run/RunState.h"
#include "base/settings/WorkstationSettings.h"
#include "data/database/ConnectFailure.h"
#include "data/database/StepRunner.h"

#include <memory>

namespace modConn {

QString ConnectString;

namespace {

const QString kName = QStringLiteral("orvella_shared");

struct State {
  bool setUp = false;
  QString address;
  int depth = 0;
  int transLevel = 0;
  bool transIncomplete = false;  // a step of the outermost transaction was passed over
  bool transAborted = false;     // the transaction was rolled back under its open levels
  bool rerun = false;            // the rolled-back procedure is to run again from its start
  bool lost = false;             // the session failed; reconnect before the next statement
  // Prepared statements by text. Each lives on the heap, so a result handed out keeps its
  // place while the cache grows; one let go is kept until the outermost close.
  QHash<QString, std::shared_ptr<QSqlQuery>> statements;
  QList<std::shared_ptr<QSqlQuery>> retired;
  std::function<void()> unreachable;
  // A commit sent on a session that was lost before its answer came: the transaction's id
  // and the server's process that held it, until the server has said what became of it.
  QString doubtId;
  qint64 doubtProcess = 0;
};

State& st() {
  static State s;
  return s;
}

QSqlDatabase db() { return QSqlDatabase::database(kName, false); }

QString catalog() {
  return modSystem::DatabaseName.isEmpty() ? QStringLiteral("ZORIV") : modSystem::DatabaseName;
}

QString sourceName() {
  return Dialect::providerName(Dialect::engineForAddress(st().address));
}

DbError errorOf(const QSqlError& e, const QSqlDatabase& d) {
  DbError err;
  bool ok = false;
  const int native = e.nativeErrorCode().toInt(&ok);
  err.number = ok ? native : DbError::E_STATEMENT;
  QString desc = e.databaseText().trimmed();
  if (desc.isEmpty()) desc = e.driverText().trimmed();
  if (!ok && !e.nativeErrorCode().isEmpty()) desc = QStringLiteral("[%1] ").arg(e.nativeErrorCode()) + desc;
  err.description = desc;
  err.source = Dialect::providerName(Dialect::engineOf(d));
  err.fault = Dialect::classify(e, d);
  err.connectionLost = err.fault == DbError::Fault::Lost;
  return err;
}

void retireStatements() {
  State& s = st();
  for (const auto& q : std::as_const(s.statements)) s.retired << q;
  s.statements.clear();
}

// Lets go of a session that is gone. Its driver goes first, so that nothing of its
// statements is sent on the dead socket; the connection is set up again, closed.
void dropSession() {
  State& s = st();
  if (QSqlDatabase::contains(kName)) QSqlDatabase::removeDatabase(kName);
  retireStatements();
  Dialect::configure(kName, s.address, catalog());
}

DbError statementError(const QSqlError& e, const QSqlDatabase& d) {
  DbError err = errorOf(e, d);
  err.source = sourceName();
  if (err.connectionLost) st().lost = true;
  return err;
}

DbError abortedError() {
  DbError err(DbError::E_STATEMENT, QStringLiteral("transaction rolled back"), sourceName());
  err.fault = DbError::Fault::Aborted;
  return err;
}

// Opens the physical session when it is not open (or was lost). Throws DbError; a server
// that cannot be reached (or a database file that does not exist) is E_FAIL.
void ensureSession() {
  State& s = st();
  if (!s.setUp) throw DbError(DbError::E_FAIL, QStringLiteral("no server address"), sourceName());
  if (!s.lost && db().isOpen()) {
    if (s.transLevel > 0 || Dialect::sessionAlive(db())) return;
    s.lost = true;  // ended by the server while idle: open a new one before anything runs
  }
  if (s.lost || db().isOpen()) dropSession();
  s.lost = false;
  QSqlDatabase d = db();
  if (Dialect::engineOf(d) == Dialect::Engine::SQLite) {
    // A path without a database file is a server that is not there: never create one.
    const QFileInfo fi(d.databaseName());
    if (!fi.exists() || !fi.isFile())
      throw DbError(DbError::E_FAIL, ConnectFailure::Describe(ConnectFailure::Cause::FileMissing, d), sourceName());
  }
  if (!d.open()) {
    const QSqlError e = d.lastError();
    DbError err = statementError(e, d);
    // A server out of reach, or one that refuses this user, is told in the message of its
    // own with the cause; a catalog the server lacks goes to the error report.
    const ConnectFailure::Cause cause = ConnectFailure::Classify(d);
    if (cause != ConnectFailure::Cause::Other) {
      err.number = DbError::E_FAIL;
      err.description = ConnectFailure::Describe(cause, d);
    }
    err.connectionLost = false;
    s.lost = false;
    throw err;
  }
  try {
    Dialect::prepareSession(d);
  } catch (...) {
    d.close();
    throw;
  }
}

// Before a statement: outside a transaction a session that is gone is opened again; inside
// one nothing can bring back what it held, and a rolled-back one runs nothing more.
void ensureLive() {
  State& s = st();
  if (s.transAborted) throw abortedError();
  if (s.transLevel > 0) {
    if (s.lost) {
      DbError err(DbError::E_STATEMENT, QStringLiteral("connection lost"), sourceName(), true);
      throw err;
    }
    return;
  }
  if (s.lost || !db().isOpen()) ensureSession();
}

QSqlQuery& prepared(const QString& sql) {
  State& s = st();
  auto it = s.statements.find(sql);
  if (it != s.statements.end()) return *it.value();
  if (s.statements.size() > 256) retireStatements();
  auto q = std::make_shared<QSqlQuery>(db());
  q->setForwardOnly(true);
  if (!q->prepare(Dialect::statementText(db(), sql))) {
    const DbError err = statementError(q->lastError(), db());
    s.retired << q;
    throw err;
  }
  s.statements.insert(sql, q);
  return *q;
}

void bindAll(QSqlQuery& q, const Params& params) {
  const QSqlDatabase d = db();
  for (int i = 0; i < params.size(); ++i) q.bindValue(i, Dialect::bindable(d, params.at(i)));
}

// A failed statement: a session found gone is let go at once, before its statements are.
[[noreturn]] void fail(const DbError& err) {
  if (err.connectionLost) {
    st().lost = true;
    dropSession();
  }
  throw err;
}

void execPlain(const QString& sql) {
  QSqlQuery q(db());
  if (!q.exec(sql)) {
    const DbError err = statementError(q.lastError(), db());
    q = QSqlQuery();
    fail(err);
  }
}

// Asks the server, on a session of its own, whether the transaction in doubt committed.
CommitOutcome askCommitOutcome() {
  State& s = st();
  if (s.doubtId.isEmpty()) return CommitOutcome::Unknown;
  const QString name = QStringLiteral("orvella_commit_outcome");
  CommitOutcome outcome = CommitOutcome::Unknown;
  try {
    QSqlDatabase d = OpenSeparate(name);
    const auto ask = [&] {
      QSqlQuery q(d);
      q.prepare(Dialect::transactionStatusSql(d));
      q.addBindValue(s.doubtId);
      return q.exec() && q.next() ? q.value(0).toString() : QString();
    };
    QString said = ask();
    if (said == QLatin1String("in progress")) {
      // The lost session still holds it: its COMMIT has not arrived, or its end is not yet
      // noticed. Once that session is ended, the transaction has its outcome.
      QSqlQuery q(d);
      q.prepare(Dialect::endLostSessionSql(d));
      q.addBindValue(qMax(1000, Dialect::limits().lockMs));
      q.addBindValue(s.doubtProcess);
      q.addBindValue(s.doubtId);
      q.exec();
      q = QSqlQuery();
      said = ask();
    }
    if (said == QLatin1String("committed")) outcome = CommitOutcome::Committed;
    else if (said == QLatin1String("aborted")) outcome = CommitOutcome::NotCommitted;
    d.close();
  } catch (const DbError&) {
    // The server is out of reach: the outcome stays open.
  }
  QSqlDatabase::removeDatabase(name);
  if (outcome != CommitOutcome::Unknown) {
    s.doubtId.clear();
    s.doubtProcess = 0;
  }
  return outcome;
}

}  // namespace

QString ComposeConnectString() {
  // No security clause: the program holds no login of its own (the server recognises the
  // operating-system user by the client library's means, and a database file has none).
  const QString catalog = modSystem::DatabaseName.isEmpty() ? QStringLiteral("ZORIV") : modSystem::DatabaseName;
  return QStringLiteral("Provider=") + Dialect::providerName(Dialect::engineForAddress(modSystem::ServerIP)) +
         QStringLiteral(";Initial Catalog=") + catalog + QStringLiteral(";Data Source=") + modSystem::ServerIP;
}

void Setup(const QString& address) {
  // The shared session closes properly when the program ends.
  static const bool closesAtExit = [] { qAddPostRoutine(Reset); return true; }();
  Q_UNUSED(closesAtExit);
  const QString connectString = ConnectString;
  Reset();
  ConnectString = connectString;
  State& s = st();
  s.address = address.trimmed();
  Dialect::setLimits({modSystem_ZORIV::GetLockTimeoutMs(), modSystem_ZORIV::GetStatementTimeoutMs()});
  Dialect::configure(kName, s.address, catalog());
  s.setUp = true;
}

bool IsSetUp() { return st().setUp; }

Dialect::Engine Engine() { return Dialect::engineForAddress(st().address); }

QSqlDatabase Database() { return db(); }

QSqlDatabase OpenSeparate(const QString& connectionName) {
  const State& s = st();
  if (!s.setUp) throw DbError(DbError::E_FAIL, QStringLiteral("no server address"), sourceName());
  QSqlDatabase d = Dialect::configure(connectionName, s.address, catalog());
  if (Dialect::engineOf(d) == Dialect::Engine::SQLite && !QFileInfo(d.databaseName()).isFile()) {
    // As for the shared session: a path without a database file is never made one.
    throw DbError(DbError::E_FAIL, ConnectFailure::Describe(ConnectFailure::Cause::FileMissing, d), sourceName());
  }
  if (!d.open()) {
    // The shared session is not this one: its state stays as it is.
    DbError err = errorOf(d.lastError(), d);
    err.number = DbError::E_FAIL;
    err.source = sourceName();
    err.connectionLost = false;
    throw err;
  }
  Dialect::prepareSession(d);
  return d;
}

DbError ErrorOf(const QSqlError& e, const QSqlDatabase& d) { return errorOf(e, d); }

bool OpenConnection() {
  State& s = st();
  if (s.depth > 0) {
    ++s.depth;
    return true;
  }
  for (;;) {
    try {
      ensureSession();
      s.depth = 1;
      return true;
    } catch (const DbError& e) {
      if (e.number == DbError::E_FAIL) {
        modSystem::ShowServerNotFound(e);
        if (s.unreachable) s.unreachable();
        return false;
      }
      modSystem::ErrText = QStringLiteral("例外程序　　　　：modConn.OpenConnection\r\n\r\n");
      // Only retry tries again; passing over a failed open would hand back a closed connection.
      if (modSystem::ShowErrorReport(&e, modSystem::ErrText) != modSystem::ErrReturnRetry) return false;
    }
  }
}

void CloseConnection() {
  State& s = st();
  if (s.depth > 0) --s.depth;
  if (s.depth == 0) {
    // Results handed out live until the outermost close; the session itself stays for the
    // next operation (pooled), and a broken one is let go.
    s.retired.clear();
    if (s.lost && s.transLevel == 0) {
      dropSession();
      s.retired.clear();
    }
  }
}

bool IsOpen() { return st().depth > 0; }
int OpenDepth() { return st().depth; }

QSqlQuery& Run(const QString& sql, const Params& params) {
  ensureLive();
  QSqlQuery& q = prepared(sql);
  bindAll(q, params);
  if (!q.exec()) {
    const DbError err = statementError(q.lastError(), db());
    if (!err.connectionLost) q.finish();
    fail(err);
  }
  return q;
}

long ExecuteSQL(const QString& sql, const Params& params) {
  if (!OpenConnection()) return -1;
  QSqlQuery& q = Run(sql, params);  // a failure leaves the close to the caller's handler
  const long n = q.numRowsAffected();
  q.finish();
  CloseConnection();
  return n;
}

Recordset OpenRecordset(const QString& sql, const Params& params) {
  ensureLive();
  QSqlQuery q(db());
  q.setForwardOnly(true);
  if (!q.prepare(Dialect::statementText(db(), sql))) fail(statementError(q.lastError(), db()));
  bindAll(q, params);
  if (!q.exec()) fail(statementError(q.lastError(), db()));
  return Recordset(std::move(q));
}

void BeginTrans() {
  State& s = st();
  ensureLive();
  if (s.transLevel == 0) {
    execPlain(Dialect::beginSql(db()));
    s.transIncomplete = false;
    s.rerun = false;
    s.doubtId.clear();
  } else {
    execPlain(QStringLiteral("SAVEPOINT orv_trans_%1").arg(s.transLevel));
  }
  ++s.transLevel;
}

bool CommitTrans() {
  State& s = st();
  if (s.transLevel <= 0) return false;
  if (s.transAborted) {
    RollbackTrans();
    return false;
  }
  if (s.transLevel > 1) {
    execPlain(QStringLiteral("RELEASE SAVEPOINT orv_trans_%1").arg(s.transLevel - 1));
    --s.transLevel;
    return !s.transIncomplete;
  }
  if (s.transIncomplete) {
    execPlain(QStringLiteral("ROLLBACK"));
    s.transLevel = 0;
    s.transIncomplete = false;
    return false;
  }
  // The transaction's id while its answer can still be lost (a transaction that wrote nothing
  // has none, and loses nothing).
  QString id;
  if (const QString idSql = Dialect::transactionIdSql(db()); !idSql.isEmpty()) {
    QSqlQuery q(db());
    if (!q.exec(idSql)) {
      const DbError err = statementError(q.lastError(), db());
      q = QSqlQuery();
      fail(err);
    }
    if (q.next() && !q.value(0).isNull()) id = q.value(0).toString();
  }
  const qint64 process = Dialect::sessionProcess(db());
  try {
    execPlain(QStringLiteral("COMMIT"));
  } catch (DbError& err) {
    if (!err.connectionLost || id.isEmpty()) throw;
    s.doubtId = id;
    s.doubtProcess = process;
    switch (askCommitOutcome()) {
      case CommitOutcome::Committed:
        // Stored: the lost session is opened anew by the next statement.
        s.transLevel = 0;
        s.transIncomplete = false;
        return true;
      case CommitOutcome::NotCommitted: throw;
      case CommitOutcome::Unknown: err.fault = DbError::Fault::InDoubt; throw;
    }
  }
  s.transLevel = 0;
  return true;
}

CommitOutcome ResolveCommit() { return askCommitOutcome(); }

void RollbackTrans() {
  State& s = st();
  if (s.transLevel <= 0) return;
  if (s.transAborted) {
    // Rolled back already: the levels above only unwind.
    if (--s.transLevel == 0) s.transAborted = false;
    return;
  }
  if (s.transLevel > 1) {
    const QString sp = QStringLiteral("orv_trans_%1").arg(s.transLevel - 1);
    execPlain(QStringLiteral("ROLLBACK TO SAVEPOINT ") + sp);
    execPlain(QStringLiteral("RELEASE SAVEPOINT ") + sp);
    --s.transLevel;
    return;
  }
  s.transLevel = 0;
  s.transIncomplete = false;
  if (s.lost) return;  // a session that is gone has no transaction left to undo
  QSqlQuery q(db());
  if (!q.exec(QStringLiteral("ROLLBACK"))) {
    // A session that is gone has no transaction left to undo; it is let go.
    q = QSqlQuery();
    s.lost = true;
    dropSession();
  }
}

int TransLevel() { return st().transLevel; }

void AbortTransaction(bool rerun) {
  State& s = st();
  if (s.transLevel <= 0) return;
  if (!s.transAborted) {
    const int levels = s.transLevel;
    s.transLevel = 1;
    s.transAborted = false;
    RollbackTrans();  // the whole transaction, whatever the depth of the failed step
    s.transLevel = levels;
    s.transAborted = true;
  }
  if (rerun) s.rerun = true;
}

bool TransactionAborted() { return st().transAborted; }
bool RerunRequested() { return st().rerun; }
void ClearRerun() { st().rerun = false; }

void MarkTransactionIncomplete() {
  if (st().transLevel > 0) st().transIncomplete = true;
}

void Savepoint(const QString& name) {
  ensureLive();
  execPlain(QStringLiteral("SAVEPOINT ") + name);
}
void ReleaseSavepoint(const QString& name) {
  ensureLive();
  execPlain(QStringLiteral("RELEASE SAVEPOINT ") + name);
}
void RollbackToSavepoint(const QString& name) {
  ensureLive();
  execPlain(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name);
  execPlain(QStringLiteral("RELEASE SAVEPOINT ") + name);
}

QVariant InsertRow(const QString& table, const Fields& fields, const QString& identityColumn) {
  QStringList names, marks;
  Params values;
  for (const Field& f : fields) {
    names << f.name;
    marks << QStringLiteral("?");
    values << f.value;
  }
  const QString sql = Dialect::insertReturningSql(
      db(), QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(", "), marks.join(", ")),
      identityColumn);
  QSqlQuery& q = Run(sql, values);
  QVariant key;
  if (!identityColumn.isEmpty()) {
    if (Dialect::engineOf(db()) == Dialect::Engine::SQLite) key = q.lastInsertId();
    else if (q.next()) key = q.value(0);
  }
  q.finish();
  return key;
}

long UpdateRow(const QString& table, const Fields& fields, const Fields& keys) {
  QStringList sets, where;
  Params values;
  for (const Field& f : fields) {
    sets << f.name + QStringLiteral(" = ?");
    values << f.value;
  }
  for (const Field& k : keys) {
    where << k.name + QStringLiteral(" = ?");
    values << k.value;
  }
  QSqlQuery& q = Run(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, sets.join(", "), where.join(" AND ")),
                     values);
  const long n = q.numRowsAffected();
  q.finish();
  return n;
}

void SetServerUnreachableHandler(std::function<void()> handler) { st().unreachable = std::move(handler); }

Guard::Guard() : depth_(st().depth), trans_(st().transLevel) {}

Guard::~Guard() {
  try {
    while (st().transLevel > trans_) RollbackTrans();
  } catch (...) {
    st().transLevel = trans_;
    st().transAborted = false;
    st().lost = true;
  }
  while (st().depth > depth_) CloseConnection();
}

void Reset() {
  State& s = st();
  s.statements.clear();
  s.retired.clear();
  if (QSqlDatabase::contains(kName)) {
    {
      QSqlDatabase d = QSqlDatabase::database(kName, false);
      if (d.isOpen() && !s.lost && s.transLevel == 0) Dialect::finishSession(d);
      if (d.isOpen()) d.close();
    }
    QSqlDatabase::removeDatabase(kName);
  }
  s.setUp = false;
  s.address.clear();
  s.depth = 0;
  s.transLevel = 0;
  s.transIncomplete = false;
  s.transAborted = false;
  s.rerun = false;
  s.lost = false;
  s.doubtId.clear();
  s.doubtProcess = 0;
  ConnectString.clear();
}

}  // namespace modConn
