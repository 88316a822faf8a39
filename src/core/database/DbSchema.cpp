/*
 * Creates and drops the program's database on SQLite or PostgreSQL, the engine chosen from the
 * address. Creation splits the engine's schema script into statements and runs them in one
 * transaction on a throw-away connection. On PostgreSQL the catalog is first made through the
 * server's postgres database, then filled over a second connection. When filling fails, the new
 * file or catalog is removed again.
 */
#include "core/database/DbSchema.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include "core/database/DbError.h"
#include "core/database/Dialect.h"

namespace DbSchema {

// Cuts the script where a line ends in ';' outside a $$ body; a ';' with other text after it on
// the line ends nothing. Blank and -- lines outside a body are dropped.
QStringList splitStatements(const QString& script) {
  QStringList out;
  QString current;
  bool inBody = false;
  for (const QString& line : script.split('\n')) {
    const QString t = line.trimmed();
    if (!inBody && (t.isEmpty() || t.startsWith(QLatin1String("--")))) continue;
    current += line + '\n';
    // An odd count of $$ opens or closes a body: a line "AS $$" flips the state, while a body
    // written on one line has two and leaves it alone.
    if (line.count(QLatin1String("$$")) % 2 == 1) inBody = !inBody;
    if (!inBody && t.endsWith(';')) {
      QString s = current.trimmed();
      s.chop(1);
      if (!s.trimmed().isEmpty()) out << s;
      current.clear();
    }
  }
  if (!current.trimmed().isEmpty()) out << current.trimmed();
  return out;
}

QString schemaText(const QString& engineFolder) {
  QFile f(QStringLiteral(":/db/%1/schema.sql").arg(engineFolder));
  if (!f.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(f.readAll());
}

namespace {

bool runSchema(QSqlDatabase& db, const QString& folder, QString* error) {
  QSqlQuery q(db);
  if (!q.exec(QStringLiteral("BEGIN"))) { *error = q.lastError().text(); return false; }
  for (const QString& s : splitStatements(schemaText(folder))) {
    if (!q.exec(s)) {
      *error = q.lastError().text() + QStringLiteral("\n") + s.left(400);
      QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
      return false;
    }
  }
  if (!q.exec(QStringLiteral("COMMIT"))) { *error = q.lastError().text(); return false; }
  return true;
}

// Runs fn on a throw-away connection set up for the address and catalog.
template <typename F>
bool withConnection(const QString& address, const QString& catalog, QString* error, F fn) {
  const QString name = QStringLiteral("orvella_schema_") + QUuid::createUuid().toString(QUuid::Id128);
  bool ok = false;
  {
    QSqlDatabase db = Dialect::configure(name, address, catalog);
    if (!db.open()) {
      *error = db.lastError().text();
    } else {
      try {
        Dialect::prepareSession(db);
        ok = fn(db);
      } catch (const DbError& e) {
        *error = e.description;
      }
      db.close();
    }
  }
  // The block above ends db's life first; Qt warns that the connection is still in use if a
  // QSqlDatabase or query on it outlives this call.
  QSqlDatabase::removeDatabase(name);
  return ok;
}

}  // namespace

bool CreateDatabase(const QString& address, const QString& catalog, QString* error) {
  QString dummy;
  if (!error) error = &dummy;
  if (Dialect::engineForAddress(address) == Dialect::Engine::SQLite) {
    const QString path = address.trimmed();
    if (QFileInfo::exists(path)) { *error = QStringLiteral("the file %1 exists already").arg(path); return false; }
    const bool ok = withConnection(path, catalog, error, [&](QSqlDatabase& db) { return runSchema(db, "sqlite", error); });
    // The path was free when checked above, so what goes here is the partly made file.
    if (!ok) QFile::remove(path);
    return ok;
  }
  const QString dbName = catalog.toLower();
  for (const QChar c : dbName)
    if (!(c.isDigit() || (c >= 'a' && c <= 'z') || c == '_')) {
      *error = QStringLiteral("a catalog name holds letters, digits and \"_\" only");
      return false;
    }
  // PostgreSQL refuses CREATE DATABASE inside a transaction, so this runs without BEGIN, unlike
  // the schema.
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
  if (withConnection(address, catalog, error, [&](QSqlDatabase& db) { return runSchema(db, "postgresql", error); }))
    return true;
  QString ignored;
  DropDatabase(address, catalog, &ignored);
  return false;
}

bool DropDatabase(const QString& address, const QString& catalog, QString* error) {
  QString dummy;
  if (!error) error = &dummy;
  if (Dialect::engineForAddress(address) == Dialect::Engine::SQLite) {
    // A journal left behind could be rolled back into a new database file of the same name.
    QFile::remove(address.trimmed() + QStringLiteral("-journal"));
    return QFile::remove(address.trimmed());
  }
  return withConnection(address, QStringLiteral("postgres"), error, [&](QSqlDatabase& db) {
    QSqlQuery q(db);
    // FORCE ends other sessions on the database, which would otherwise block the drop; IF EXISTS
    // lets a missing database count as dropped.
    if (!q.exec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(catalog.toLower()))) {
      *error = q.lastError().text();
      return false;
    }
    return true;
  });
}

}  // namespace DbSchema
