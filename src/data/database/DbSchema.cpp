/*
 * Creates, upgrades, drops and identifies the program's databases on both engines. Scripts come
 * from the resources, have their include lines filled in, are cut into single statements and then
 * run one by one on a short-lived connection that withConnection sets up and removes. Creating and
 * upgrading each keep their schema work in one transaction, so a failing statement leaves no
 * half-built schema. An upgrade reads the version first, and that number decides which steps run.
 */
#include "data/database/DbSchema.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include "base/errors/DbError.h"
#include "data/database/Dialect.h"

namespace DbSchema {

// Works line by line, collecting lines in current until one ends a statement. A semicolon counts
// only as the last character of its trimmed line, so "a; b;" on one line stays one statement, and
// a comment after the semicolon keeps the statement open.
QStringList splitStatements(const QString& script) {
  QStringList out;
  QString current;
  bool inBody = false;
  for (const QString& line : script.split('\n')) {
    const QString t = line.trimmed();
    // Blank and comment lines are dropped only outside $$ marks; between them they belong to the
    // function's source text.
    if (!inBody && (t.isEmpty() || t.startsWith(QLatin1String("--")))) continue;
    current += line + '\n';
    // An odd number of marks opens or closes a body: "AS $$" has one and flips the state, while
    // "$$ SELECT 1 $$" has two and leaves it as it was.
    if (line.count(QLatin1String("$$")) % 2 == 1) inBody = !inBody;
    // A trigger's body holds statements of its own; it ends with its line "END;".
    const bool inTrigger = current.trimmed().startsWith(QLatin1String("CREATE TRIGGER"), Qt::CaseInsensitive) &&
                           current.contains(QRegularExpression(QStringLiteral("\\bBEGIN\\s*$"),
                                                               QRegularExpression::MultilineOption |
                                                                   QRegularExpression::CaseInsensitiveOption)) &&
                           t.compare(QLatin1String("END;"), Qt::CaseInsensitive) != 0;
    if (!inBody && !inTrigger && t.endsWith(';')) {
      QString s = current.trimmed();
      s.chop(1);
      if (!s.trimmed().isEmpty()) out << s;
      current.clear();
    }
  }
  // A last statement without a closing semicolon is still handed out.
  if (!current.trimmed().isEmpty()) out << current.trimmed();
  return out;
}

namespace {

// A script with its "-- include: NAME.sql" lines replaced by the engine's part of that name
// (db/<engine>/parts/), so that a new database and an upgrade make the same objects from
// one text.
QString withParts(const QString& engineFolder, const QString& script) {
  static const QRegularExpression include(QStringLiteral("^-- include: ([A-Za-z0-9_-]+\\.sql)$"),
                                          QRegularExpression::MultilineOption);
  QString out = script;
  // The search goes on from the start of the text just put in, so a part may include further
  // parts. A part that includes itself would keep this loop running for ever.
  for (auto m = include.match(out); m.hasMatch(); m = include.match(out, m.capturedStart())) {
    QFile part(QStringLiteral(":/db/%1/parts/%2").arg(engineFolder, m.captured(1)));
    const QString text = part.open(QIODevice::ReadOnly) ? QString::fromUtf8(part.readAll()) : QString();
    out.replace(m.capturedStart(), m.capturedLength(), text);
  }
  return out;
}

}  // namespace

QString schemaText(const QString& engineFolder) {
  QFile f(QStringLiteral(":/db/%1/schema.sql").arg(engineFolder));
  if (!f.open(QIODevice::ReadOnly)) return QString();
  return withParts(engineFolder, QString::fromUtf8(f.readAll()));
}

QStringList upgradeFiles(const QString& engineFolder, int version) {
  const QDir dir(QStringLiteral(":/db/%1/upgrade").arg(engineFolder));
  QStringList out;
  // The hyphen after the number keeps version 1 from picking up files of version 10. Names sort as
  // text, so "v5-10" runs before "v5-2"; numbers within a version need equal width.
  for (const QString& name : dir.entryList({QStringLiteral("v%1-*.sql").arg(version)}, QDir::Files, QDir::Name))
    out << dir.filePath(name);
  return out;
}

int readVersion(QSqlDatabase& db) {
  const bool sqlite = Dialect::engineOf(db) == Dialect::Engine::SQLite;
  const QString source = Dialect::providerName(Dialect::engineOf(db));
  QSqlQuery q(db);
  // The tables are looked up before the version is read, because a query on a table that does not
  // exist would abort the PostgreSQL transaction UpgradeDatabase has open. Names are compared in
  // lower case since SQLite keeps them as written and PostgreSQL folds unquoted ones.
  const QString tables = sqlite
      ? QStringLiteral("SELECT lower(name) FROM sqlite_master WHERE type = 'table' "
                       "AND lower(name) IN ('ss_schemaversion', 'bf_product', 'or_headcustomerorder')")
      : QStringLiteral("SELECT lower(table_name) FROM information_schema.tables WHERE table_schema = current_schema() "
                       "AND lower(table_name) IN ('ss_schemaversion', 'bf_product', 'or_headcustomerorder')");
  if (!q.exec(tables)) {
    // SQLITE_NOTADB: the file is no database at all.
    if (sqlite && q.lastError().nativeErrorCode() == QLatin1String("26")) return 0;
    DbError err(DbError::E_STATEMENT, q.lastError().text(), source);
    // The fault lets a caller tell a locked file from a foreign one: DatabaseFile::probe counts
    // Busy as a database of the program.
    err.fault = Dialect::classify(q.lastError(), db);
    throw err;
  }
  QStringList found;
  while (q.next()) found << q.value(0).toString();
  if (!found.contains(QLatin1String("ss_schemaversion")))
    return found.contains(QLatin1String("bf_product")) && found.contains(QLatin1String("or_headcustomerorder")) ? 1 : 0;
  if (!q.exec(QStringLiteral("SELECT SchemaVersion FROM SS_SchemaVersion WHERE ID = 1")))
    throw DbError(DbError::E_STATEMENT, q.lastError().text(), source);
  // A version table without its row gives 0, which UpgradeDatabase refuses.
  return q.next() ? q.value(0).toInt() : 0;
}

namespace {

// Stops at the first failing statement and leaves the earlier ones in place, so the caller must
// hold a transaction and roll it back.
bool runStatements(QSqlDatabase& db, const QString& script, QString* error) {
  QSqlQuery q(db);
  for (const QString& s : splitStatements(script)) {
    if (!q.exec(s)) {
      *error = q.lastError().text() + QStringLiteral("\n") + s.left(400);
      return false;
    }
  }
  return true;
}

bool runSchema(QSqlDatabase& db, const QString& script, QString* error) {
  QSqlQuery q(db);
  // Both engines can roll back CREATE statements, which is what makes a single transaction around
  // the whole schema worthwhile.
  if (!q.exec(QStringLiteral("BEGIN"))) { *error = q.lastError().text(); return false; }
  if (!runStatements(db, script, error)) {
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    return false;
  }
  if (!q.exec(QStringLiteral("COMMIT"))) { *error = q.lastError().text(); return false; }
  // SQLite plans by its statistics: they exist from the start (PRAGMA optimize keeps them).
  if (Dialect::engineOf(db) == Dialect::Engine::SQLite) q.exec(QStringLiteral("ANALYZE"));
  return true;
}

QString readUpgrade(const QString& engineFolder, const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QString();
  return withParts(engineFolder, QString::fromUtf8(f.readAll()));
}

// A step of an upgrade, told to progress as it begins and when it is done.
bool step(const UpgradeProgress& progress, const QString& name, const std::function<bool()>& run) {
  QElapsedTimer t;
  t.start();
  if (progress) progress(name, -1);
  const bool ok = run();
  // A failed step is reported as begun but never as done. Nanoseconds become seconds here:
  // 1500000000 gives 1.5.
  if (ok && progress) progress(name, double(t.nsecsElapsed()) / 1e9);
  return ok;
}

// The upgrade steps after version from, then the version recorded; inside the caller's
// transaction.
bool runUpgrade(QSqlDatabase& db, const QString& folder, int from, QString* error, const UpgradeProgress& progress) {
  // A database at version 3 runs the files of version 4, then those of version 5; the order
  // matters, as each step builds on the schema the one before it left.
  for (int version = from + 1; version <= CurrentVersion; ++version) {
    for (const QString& file : upgradeFiles(folder, version)) {
      const QString name = QFileInfo(file).fileName();
      if (!step(progress, name, [&] { return runStatements(db, readUpgrade(folder, file), error); })) {
        *error = name + QStringLiteral(": ") + *error;
        return false;
      }
    }
  }
  // A database from before versions were recorded has no table for one, so an upgrade from 1
  // creates it. Deleting before inserting leaves exactly one row, whatever was recorded earlier.
  QSqlQuery q(db);
  const bool ok =
      (from > 1 || q.exec(QStringLiteral("CREATE TABLE SS_SchemaVersion (ID INTEGER NOT NULL PRIMARY KEY CHECK (ID = 1), "
                                         "SchemaVersion INTEGER NOT NULL)"))) &&
      q.exec(QStringLiteral("DELETE FROM SS_SchemaVersion")) &&
      q.prepare(QStringLiteral("INSERT INTO SS_SchemaVersion (ID, SchemaVersion) VALUES (1, ?)"));
  if (ok) q.addBindValue(CurrentVersion);
  if (!ok || !q.exec()) { *error = q.lastError().text(); return false; }
  // Fresh statistics for the new tables and indexes (bounded on SQLite's large files).
  if (Dialect::engineOf(db) == Dialect::Engine::SQLite) q.exec(QStringLiteral("PRAGMA analysis_limit = 1000"));
  // Still inside the caller's transaction, so here a failing ANALYZE undoes the upgrade, unlike in
  // runSchema.
  return step(progress, QStringLiteral("statistics"), [&] {
    if (q.exec(QStringLiteral("ANALYZE"))) return true;
    *error = q.lastError().text();
    return false;
  });
}

// Runs fn on a throw-away connection set up for the address and catalog.
template <typename F>
bool withConnection(const QString& address, const QString& catalog, QString* error, F fn) {
  // A fresh name for each call matters because Dialect::configure closes and replaces a connection
  // that already has the name.
  const QString name = QStringLiteral("orvella_schema_") + QUuid::createUuid().toString(QUuid::Id128);
  bool ok = false;
  {
    QSqlDatabase db = Dialect::configure(name, address, catalog);
    if (!db.open()) {
      *error = db.lastError().text();
    } else {
      // prepareSession and readVersion report trouble by throwing; catching it here lets the
      // public functions answer with false and a reason.
      try {
        Dialect::prepareSession(db);
        ok = fn(db);
      } catch (const DbError& e) {
        *error = e.description;
      }
      // Closing also discards a transaction that an exception from fn left open.
      db.close();
    }
  }
  QSqlDatabase::removeDatabase(name);
  return ok;
}

}  // namespace

bool CreateDatabase(const QString& address, const QString& catalog, QString* error, const QString& script) {
  QString dummy;
  if (!error) error = &dummy;
  if (Dialect::engineForAddress(address) == Dialect::Engine::SQLite) {
    const QString path = address.trimmed();
    // SQLite would open an existing file without complaint, and the clean-up below would then
    // delete someone's data.
    if (QFileInfo::exists(path)) { *error = QStringLiteral("the file %1 exists already").arg(path); return false; }
    const bool ok = withConnection(path, catalog, error, [&](QSqlDatabase& db) {
      return runSchema(db, script.isNull() ? schemaText("sqlite") : script, error);
    });
    // A failed try can leave a file behind, which the check above would refuse next time.
    if (!ok) QFile::remove(path);
    return ok;
  }
  // Dialect::configure lowers the catalog name when it connects, and a quoted identifier keeps its
  // case, so both must agree: "Sales_A" is created and opened as "sales_a".
  const QString dbName = catalog.toLower();
  for (const QChar c : dbName)
    if (!(c.isDigit() || (c >= 'a' && c <= 'z') || c == '_')) {
      *error = QStringLiteral("a catalog name holds letters, digits and \"_\" only");
      return false;
    }
  // The new database cannot be connected to yet, so the command goes through the maintenance
  // database, and outside a transaction, where PostgreSQL requires CREATE DATABASE to run.
  const bool created = withConnection(address, QStringLiteral("postgres"), error, [&](QSqlDatabase& db) {
    QSqlQuery q(db);
    // The name is the program's own catalog name, quoted as an identifier.
    if (!q.exec(QStringLiteral("CREATE DATABASE \"%1\" ENCODING 'UTF8' TEMPLATE template0").arg(dbName))) {
      *error = q.lastError().text();
      return false;
    }
    return true;
  });
  if (!created) return false;
  if (withConnection(address, catalog, error, [&](QSqlDatabase& db) {
        return runSchema(db, script.isNull() ? schemaText("postgresql") : script, error);
      }))
    return true;
  QString ignored;
  // Only a database made by this very call is dropped, since CREATE DATABASE fails on a name
  // already taken. The separate error string keeps the schema's failure in *error.
  DropDatabase(address, catalog, &ignored);
  return false;
}

bool UpgradeDatabase(const QString& address, const QString& catalog, QString* error, int* from,
                     const UpgradeProgress& progress) {
  QString dummy;
  if (!error) error = &dummy;
  int found = 0;
  if (!from) from = &found;
  *from = 0;
  const bool sqlite = Dialect::engineForAddress(address) == Dialect::Engine::SQLite;
  // Opening a SQLite path that does not exist would make an empty file there.
  if (sqlite && !QFileInfo(address.trimmed()).isFile()) {
    *error = QStringLiteral("there is no database file at %1").arg(address.trimmed());
    return false;
  }
  return withConnection(sqlite ? address.trimmed() : address, catalog, error, [&](QSqlDatabase& db) {
    QSqlQuery q(db);
    // The transaction starts before the version is read. On SQLite this takes the write lock, so
    // no other workstation can upgrade the file in between.
    if (!q.exec(Dialect::beginSql(db))) { *error = q.lastError().text(); return false; }
    auto fail = [&](const QString& why) {
      *error = why;
      QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
      return false;
    };
    *from = readVersion(db);
    if (*from == 0) return fail(QStringLiteral("this is not a database of Orvella"));
    // With CurrentVersion 5, a database at 6 is refused, one at 5 goes straight to the commit, and
    // one at 2 runs the steps for 3, 4 and 5.
    if (*from > CurrentVersion)
      return fail(QStringLiteral("the database is of schema version %1, newer than this tool's %2")
                      .arg(*from).arg(CurrentVersion));
    if (*from < CurrentVersion && !runUpgrade(db, sqlite ? QStringLiteral("sqlite") : QStringLiteral("postgresql"),
                                             *from, error, progress))
      return fail(*error);
    // The commit of an upgrade does work of its own (the stock's fold on PostgreSQL).
    const bool upgraded = *from < CurrentVersion;
    // A database that was current already gets an empty progress function, so its commit is not
    // reported as a step.
    if (!step(upgraded ? progress : UpgradeProgress(), QStringLiteral("commit"), [&] { return q.exec(QStringLiteral("COMMIT")); }))
      return fail(q.lastError().text());
    return true;
  });
}

bool DropDatabase(const QString& address, const QString& catalog, QString* error) {
  QString dummy;
  if (!error) error = &dummy;
  if (Dialect::engineForAddress(address) == Dialect::Engine::SQLite) {
    // A journal left beside the path could be played back into a new database made there later.
    // Often there is none, so the result is not looked at.
    QFile::remove(address.trimmed() + QStringLiteral("-journal"));
    return QFile::remove(address.trimmed());
  }
  // PostgreSQL does not drop the database a session is connected to, so this too goes through the
  // maintenance database.
  return withConnection(address, QStringLiteral("postgres"), error, [&](QSqlDatabase& db) {
    QSqlQuery q(db);
    // FORCE ends sessions still open on the catalog, which would otherwise block the drop. A
    // catalog that does not exist counts as success.
    if (!q.exec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(catalog.toLower()))) {
      *error = q.lastError().text();
      return false;
    }
    return true;
  });
}

}  // namespace DbSchema
