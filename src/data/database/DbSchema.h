#pragma once
// Creating a new, empty database of either engine from the schema the program carries.
#include <QString>
#include <QStringList>
#include <functional>

class QSqlDatabase;

namespace DbSchema {

// The version of the schema this program carries and works with. A database records its
// version in SS_SchemaVersion; one made before that table existed is version 1.
constexpr int CurrentVersion = 5;

// The statements of a schema text: each ends with ";" at the end of a line; a function
// body between $$ marks, or a trigger body from CREATE TRIGGER to a line "END;", is one
// statement whatever it holds.
QStringList splitStatements(const QString& script);
// The schema text of an engine ("sqlite" or "postgresql").
QString schemaText(const QString& engineFolder);
// The resource paths of the steps that bring an engine's database from version - 1 to
// version (db/<engine>/upgrade/v<version>-*.sql), in name order.
QStringList upgradeFiles(const QString& engineFolder, int version);

// The schema version of the database open on db: its recorded version; 1 for a database of
// this program made before the version was recorded (its products and customer orders, no
// version); 0 for a file or catalog that is not a database of this program.
// Throws DbError when it cannot be read for another reason.
int readVersion(QSqlDatabase& db);

// Creates the catalog at the address (a new SQLite file, or a new database on the
// PostgreSQL server) and runs the schema in it (the program's own unless a script is
// given). A SQLite file that already exists, or a PostgreSQL database of that name, is
// refused. Answers false with the reason in *error.
bool CreateDatabase(const QString& address, const QString& catalog, QString* error,
                    const QString& script = QString());
// Told of each step of an upgrade as it begins (seconds < 0) and when it is done (its
// seconds): the upgrade files by name, then "statistics" and "commit".
using UpgradeProgress = std::function<void(const QString& step, double seconds)>;
// Brings an existing database up to CurrentVersion in one transaction: the upgrade steps of
// each version after its own, then the recorded version and fresh statistics. *from gets the
// version found. A database that is current already is left as it is (true); one that is
// not of this program or is newer is refused (false, the reason in *error), and a failing
// step leaves the database unchanged.
bool UpgradeDatabase(const QString& address, const QString& catalog, QString* error, int* from = nullptr,
                     const UpgradeProgress& progress = {});
// Removes a PostgreSQL database or SQLite file (tests and tooling only).
bool DropDatabase(const QString& address, const QString& catalog, QString* error);

}  // namespace DbSchema
