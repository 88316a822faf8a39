// Creates a new, empty database for the program: a SQLite file (the embedded default) or a
// database on a PostgreSQL server, from the schema the program carries.
#include <QCoreApplication>
#include <QCommandLineParser>
#include <QSettings>
#include <cstdio>

#include "core/database/DbSchema.h"
#include "core/settings/WorkstationSettings.h"

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QCommandLineParser p;
  p.setApplicationDescription("Creates a new database for Orvella.");
  p.addHelpOption();
  QCommandLineOption sqlite("sqlite", "Create a database file at PATH.", "PATH");
  QCommandLineOption pg("postgresql", "Create the database on the PostgreSQL server at HOST[:PORT].", "HOST");
  QCommandLineOption setWs("set-workstation", "Point this workstation at the new database.");
  p.addOptions({sqlite, pg, setWs});
  p.process(app);
  if (p.isSet(sqlite) == p.isSet(pg)) {
    std::fprintf(stderr, "orvella-newdb: give either --sqlite PATH or --postgresql HOST[:PORT]\n");
    return 2;
  }
  const QString address = p.isSet(sqlite) ? p.value(sqlite) : p.value(pg);
  QString error;
  if (!DbSchema::CreateDatabase(address, QStringLiteral("ZORIV"), &error)) {
    std::fprintf(stderr, "orvella-newdb: %s\n", qPrintable(error));
    return 1;
  }
  std::printf("Created the database at %s\n", qPrintable(address));
  if (p.isSet(setWs)) {
    if (!modSystem_ZORIV::SaveServerIP(address)) {
      std::fprintf(stderr, "orvella-newdb: the workstation's server address could not be written\n");
      return 1;
    }
    std::printf("This workstation now uses it.\n");
  }
  return 0;
}
