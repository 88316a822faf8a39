#pragma once
// Database fixtures for tests that run once per engine: SQLite always, PostgreSQL when the
// test command started a server (ORVELLA_TEST_PG holds its address). A PostgreSQL case
// that cannot reach the server it was promised fails; it is never skipped.
#include <QString>
#include <QStringList>

class QTestData;

namespace TestDb {

// The engines of this run: "sqlite", and "postgresql" when requested. Without a server,
// the first call says once, for the whole test program, that PostgreSQL was not tested.
QStringList engines();
bool postgresRequested();
QString postgresAddress();

// Adds the column "engine" and one row per engine to the current _data() function.
void addEngineRows();
// Adds a row of the engine to the current _data() function (whose first column is "engine"),
// tagged "<engine>: <tag>", with the engine filled in; the caller streams the other columns.
QTestData& engineRow(const QString& engine, const char* tag);

// Makes a fresh database of the engine from the program's schema and points the shared
// connection at it (run-wide state reset, catalog and server address set). Answers the
// address; an empty text (with the reason in *error) when it could not be made.
QString useFresh(const QString& engine, QString* error = nullptr);

// Makes a database of the engine from the version-1 schema (tests/fixtures/schema-v1), as
// the first release made them, and points the shared connection at it, as useFresh does.
QString useVersionOne(const QString& engine, QString* error = nullptr);
// The version-1 schema text of the engine.
QString versionOneSchema(const QString& engine);
// The same for any earlier version kept under tests/fixtures/schema-v<version>: a database as
// that release made them.
QString useOldVersion(const QString& engine, int version, QString* error = nullptr);

// Runs statements on the current database outside the program's helpers (fixtures).
bool exec(const QString& sql, QString* error = nullptr);
bool execAll(const QStringList& statements, QString* error = nullptr);

// Runs a statement on the PostgreSQL server of the run, outside any catalog of the
// program (creating or dropping a catalog). False without a server.
bool execOnServer(const QString& sql, QString* error = nullptr);

// Points the workstation settings at a private folder for the test process.
void isolateSettings();

}  // namespace TestDb

// Use in a test function that has the column "engine": sets up a fresh database or fails.
#define USE_FRESH_DB()                                                  \
  QFETCH(QString, engine);                                              \
  do {                                                                  \
    QString freshError_;                                                \
    if (TestDb::useFresh(engine, &freshError_).isEmpty())               \
      QFAIL(qPrintable(QStringLiteral("no database: ") + freshError_)); \
  } while (0)

// Use at the top of a test function that only PostgreSQL can show. Without a server the
// case is skipped with its reason, never counted as passed.
#define REQUIRE_POSTGRES()                                                          \
  do {                                                                              \
    if (!TestDb::postgresRequested())                                               \
      QSKIP("only a PostgreSQL server shows this case: ORVELLA_TEST_PG is not set"); \
  } while (0)
