#pragma once
// Creating a new, empty database of either engine from the schema the program carries.
#include <QString>
#include <QStringList>

namespace DbSchema {

// The statements of a schema text: each ends with ";" at the end of a line; a function
// body between $$ marks is one statement whatever it holds.
QStringList splitStatements(const QString& script);
// The schema text of an engine ("sqlite" or "postgresql").
QString schemaText(const QString& engineFolder);

// Creates the catalog at the address (a new SQLite file, or a new database on the
// PostgreSQL server) and runs the schema in it. A SQLite file that already exists, or a
// PostgreSQL database of that name, is refused. Answers false with the reason in *error.
bool CreateDatabase(const QString& address, const QString& catalog, QString* error);
// Removes a PostgreSQL database or SQLite file (tests and tooling only).
bool DropDatabase(const QString& address, const QString& catalog, QString* error);

}  // namespace DbSchema
