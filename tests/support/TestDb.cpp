/*
 * Gives a test case its own database and points the shared connection at it. useFresh and
 * useOldVersion first clear the connection and run-wide state, then create the database, then set
 * modSystem and call modConn::Setup, after which exec and execAll work on it. Fresh databases are
 * copies of a template built once per process and engine; old versions are built from a stored
 * script each time. SQLite files live in a temporary folder, while PostgreSQL catalogs are listed
 * and dropped by a routine run at application exit.
 */
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include "base/run/RunState.h"
#include "data/database/DbSchema.h"
#include "data/database/Dialect.h"
#include "data/database/modConn.h"

namespace TestDb {

namespace {

// The folder and the databases in it are removed when the static object is destroyed at process
// end.
QTemporaryDir& scratch() {
  static QTemporaryDir dir;
  return dir;
}

// Process id plus eight hex digits, such as 4711_9f3c01ab, keeps the catalogs of test programs
// sharing a server apart. Digits and lower-case letters also let the name stand unquoted in CREATE
// DATABASE.
QString processTag() {
  static const QString tag = QStringLiteral("%1_%2").arg(QCoreApplication::applicationPid())
                                 .arg(QUuid::createUuid().toString(QUuid::Id128).left(8));
  return tag;
}

// PostgreSQL databases made by this process, dropped when it ends.
QStringList& madeCatalogs() {
  static QStringList list;
  return list;
}

// Version-1 databases made by this process.
QStringList& oldCatalogs() {
  static QStringList list;
  return list;
}

void dropAll() {
  // The shared connection is let go first, since PostgreSQL refuses to drop a database that is in
  // use.
  modConn::Reset();
  QString err;
  for (const QString& c : madeCatalogs() + oldCatalogs()) DbSchema::DropDatabase(postgresAddress(), c, &err);
  madeCatalogs().clear();
  oldCatalogs().clear();
}

// A new case: the shared connection and run-wide state forgotten; answers the case's number.
int startCase() {
  modConn::Reset();
  RunState::reset();
  static int serial = 0;
  return ++serial;
}

void hookDropAll() {
  static bool hooked = false;
  // Post routines run as the application object is destroyed; the flag keeps a later case from
  // adding the routine again.
  if (!hooked) { qAddPostRoutine(dropAll); hooked = true; }
}

bool runOn(const QString& address, const QString& catalog, const QString& sql, QString* error) {
  const QString name = QStringLiteral("orvella_test_admin");
  bool ok;
  {
    QSqlDatabase db = Dialect::configure(name, address, catalog);
    ok = db.open();
    if (ok) {
      QSqlQuery q(db);
      ok = q.exec(sql);
      if (!ok && error) *error = q.lastError().text();
    } else if (error) {
      *error = db.lastError().text();
    }
    db.close();
  }
  // The inner block has ended the handle and the query by now; Qt warns that a connection is still
  // in use when it is removed while they live.
  QSqlDatabase::removeDatabase(name);
  return ok;
}

}  // namespace

bool postgresRequested() {
  const bool requested = !qEnvironmentVariableIsEmpty("ORVELLA_TEST_PG");
  static bool told = false;
  if (!requested && !told) {
    told = true;
    qInfo("PostgreSQL was not tested: ORVELLA_TEST_PG is not set. The test command (scripts/test.sh) "
          "starts a server and tests both engines.");
  }
  return requested;
}
QString postgresAddress() { return qEnvironmentVariable("ORVELLA_TEST_PG"); }

QStringList engines() {
  QStringList e{QStringLiteral("sqlite")};
  if (postgresRequested()) e << QStringLiteral("postgresql");
  return e;
}

void addEngineRows() {
  QTest::addColumn<QString>("engine");
  for (const QString& e : engines()) QTest::newRow(qPrintable(e)) << e;
}

QTestData& engineRow(const QString& engine, const char* tag) {
  return QTest::newRow(qPrintable(engine + QStringLiteral(": ") + QString::fromUtf8(tag))) << engine;
}

QString useFresh(const QString& engine, QString* error) {
  QString dummy;
  if (!error) error = &dummy;
  const int serial = startCase();
  if (engine == QLatin1String("sqlite")) {
    static QString templatePath;
    // The path is remembered only after the template was made, so a failed attempt is tried again
    // by the next case.
    if (templatePath.isEmpty()) {
      const QString p = scratch().filePath(QStringLiteral("template.db"));
      if (!DbSchema::CreateDatabase(p, QStringLiteral("ZORIV"), error)) return QString();
      templatePath = p;
    }
    const QString path = scratch().filePath(QStringLiteral("case%1.db").arg(serial));
    QFile::remove(path);
    if (!QFile::copy(templatePath, path)) { *error = QStringLiteral("cannot copy the template"); return QString(); }
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    modSystem::DatabaseName = QStringLiteral("ZORIV");
    modSystem::ServerIP = path;
    modConn::Setup(path);
    return path;
  }
  if (!postgresRequested()) { *error = QStringLiteral("PostgreSQL was not started for this run"); return QString(); }
  const QString address = postgresAddress();
  static QString templateCatalog;
  if (templateCatalog.isEmpty()) {
    hookDropAll();
    const QString t = QStringLiteral("zoriv_tpl_") + processTag();
    if (!DbSchema::CreateDatabase(address, t, error)) return QString();
    madeCatalogs() << t;
    templateCatalog = t;
  }
  // Each case gets its own copy; the previous case's copy goes first.
  if (madeCatalogs().size() > 1) {
    // The template is the first entry and stays; a second entry is the previous case's copy, whose
    // connection startCase has already reset.
    const QString previous = madeCatalogs().takeLast();
    DbSchema::DropDatabase(address, previous, error);
  }
  const QString catalog = QStringLiteral("zoriv_%1_%2").arg(processTag()).arg(serial);
  // The statement runs from the postgres catalog because PostgreSQL copies a template only while
  // nobody else is connected to it.
  if (!runOn(address, QStringLiteral("postgres"),
             QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(catalog, templateCatalog), error))
    return QString();
  madeCatalogs() << catalog;
  modSystem::DatabaseName = catalog;
  modSystem::ServerIP = address;
  modConn::Setup(address);
  return address;
}

bool execOnServer(const QString& sql, QString* error) {
  if (!postgresRequested()) {
    if (error) *error = QStringLiteral("PostgreSQL was not started for this run");
    return false;
  }
  return runOn(postgresAddress(), QStringLiteral("postgres"), sql, error);
}

// A script that cannot be opened comes back as empty text, which useOldVersion reports as a
// missing version.
QString oldSchema(const QString& engine, int version) {
  QFile f(QFINDTESTDATA(QStringLiteral("../fixtures/schema-v%1/%2.sql").arg(version).arg(engine)));
  if (!f.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(f.readAll());
}

QString versionOneSchema(const QString& engine) { return oldSchema(engine, 1); }

QString useOldVersion(const QString& engine, int version, QString* error) {
  QString dummy;
  if (!error) error = &dummy;
  const int serial = startCase();
  const QString script = oldSchema(engine, version);
  if (script.isEmpty()) { *error = QStringLiteral("no version-%1 schema").arg(version); return QString(); }
  modSystem::DatabaseName = QStringLiteral("ZORIV");
  if (engine == QLatin1String("sqlite")) {
    const QString path = scratch().filePath(QStringLiteral("v%1_%2.db").arg(version).arg(serial));
    QFile::remove(path);
    if (!DbSchema::CreateDatabase(path, QStringLiteral("ZORIV"), error, script)) return QString();
    modSystem::ServerIP = path;
    modConn::Setup(path);
    return path;
  }
  if (!postgresRequested()) { *error = QStringLiteral("PostgreSQL was not started for this run"); return QString(); }
  hookDropAll();
  const QString catalog = QStringLiteral("zoriv_v%1_%2_%3").arg(version).arg(processTag()).arg(serial);
  if (!DbSchema::CreateDatabase(postgresAddress(), catalog, error, script)) return QString();
  // Kept apart from madeCatalogs, whose first entry must be the template and whose last one
  // useFresh drops; these stay until the process ends.
  oldCatalogs() << catalog;
  modSystem::DatabaseName = catalog;
  modSystem::ServerIP = postgresAddress();
  modConn::Setup(postgresAddress());
  return postgresAddress();
}

QString useVersionOne(const QString& engine, QString* error) { return useOldVersion(engine, 1, error); }

bool exec(const QString& sql, QString* error) {
  modConn::Guard guard;
  // A failed open returns before CloseConnection, which is called only after a successful one.
  if (!modConn::OpenConnection()) { if (error) *error = QStringLiteral("not open"); return false; }
  QSqlQuery q(modConn::Database());
  const bool ok = q.exec(sql);
  if (!ok && error) *error = q.lastError().text();
  if (!ok) qWarning("fixture statement failed: %s\n%s", qPrintable(q.lastError().text()), qPrintable(sql));
  modConn::CloseConnection();
  return ok;
}

// Stops at the first failure; the statements before it are not undone here.
bool execAll(const QStringList& statements, QString* error) {
  for (const QString& s : statements)
    if (!exec(s, error)) return false;
  return true;
}

void isolateSettings() {
  // The folder is static so that it outlasts the call. QSettings objects made before setPath keep
  // their old paths, so this has to run ahead of them.
  static QTemporaryDir dir;
  QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, dir.filePath("system"));
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath("user"));
  QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, dir.filePath("system"));
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.filePath("user"));
}

}  // namespace TestDb
