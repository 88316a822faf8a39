// Creates a new, empty database for the program: a SQLite file (the embedded default) or a
// database on a PostgreSQL server, from the schema the program carries, with the one
// administrator account that the person creating it chooses.
#include <QCoreApplication>
#include <QCommandLineParser>
#include <QTextStream>
#include <cstdio>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "base/run/RunState.h"
#include "base/settings/WorkstationSettings.h"
#include "data/database/DbSchema.h"
#include "data/database/modConn.h"
#include "domain/security/FirstAdministrator.h"

namespace {

QString ask(const QString& prompt, bool hidden) {
  std::fprintf(stderr, "%s", qPrintable(prompt));
  std::fflush(stderr);
  termios old{};
  const bool tty = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &old) == 0;
  if (hidden && tty) {
    termios quiet = old;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
  }
  // One reader for the whole run: a reader of its own per question would swallow the
  // answers that a pipe delivers together with the first one.
  static QTextStream in(stdin);
  const QString line = in.readLine();
  if (hidden && tty) {
    tcsetattr(STDIN_FILENO, TCSANOW, &old);
    std::fprintf(stderr, "\n");
  } else if (!tty) {
    std::fprintf(stderr, "\n");
  }
  if (line.isNull())
    std::fprintf(stderr, "orvella-newdb: standard input ended before the answer; type the ID and password at a "
                         "terminal, or give them with --admin-id and ORVELLA_ADMIN_PASSWORD\n");
  return line;
}

// --upgrade: an existing database brought up to this program's schema version.
int upgradeDatabase(const QString& address) {
  QString error;
  int from = 0;
  // A line per step as it runs: the steps of a large history take minutes.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  bool open = false;  // a step's line waits for its time
  const auto progress = [&open](const QString& step, double seconds) {
    if (seconds < 0) std::printf("  %s ...", qPrintable(step));
    else std::printf(" %.1f s\n", seconds);
    open = seconds < 0;
    std::fflush(stdout);
  };
  if (!DbSchema::UpgradeDatabase(address, QStringLiteral("ZORIV"), &error, &from, progress)) {
    if (open) std::printf(" failed\n");
    std::fprintf(stderr, "orvella-newdb: %s\nThe database was left as it was.\n", qPrintable(error));
    return 1;
  }
  if (from == DbSchema::CurrentVersion)
    std::printf("The database at %s is at schema version %d already.\n", qPrintable(address), from);
  else
    std::printf("Upgraded the database at %s from schema version %d to %d.\n", qPrintable(address), from,
                DbSchema::CurrentVersion);
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QCommandLineParser p;
  p.setApplicationDescription(
      "Creates a new database for Orvella with its first administrator account.\n"
      "The administrator's ID and password are asked for unless given as options;\n"
      "the password may also come from the environment variable ORVELLA_ADMIN_PASSWORD.");
  p.addHelpOption();
  QCommandLineOption sqlite("sqlite", "Create a database file at PATH.", "PATH");
  QCommandLineOption pg("postgresql", "Create the database on the PostgreSQL server at HOST[:PORT].", "HOST");
  QCommandLineOption adminId("admin-id", "The first administrator's user ID.", "ID");
  QCommandLineOption setWs("set-workstation", "Point this workstation at the new database.");
  QCommandLineOption upgrade("upgrade",
                             "Instead of creating one, bring the existing database at --sqlite PATH or\n"
                             "--postgresql HOST[:PORT] up to this program's schema version, in one transaction.");
  QCommandLineOption showWs("workstation-address",
                            "Print the server address this workstation uses (nothing when none is set) and create nothing.");
  p.addOptions({sqlite, pg, adminId, setWs, upgrade, showWs});
  p.process(app);
  if (p.isSet(showWs)) {
    std::printf("%s\n", qPrintable(modSystem_ZORIV::GetServerIP()));
    return 0;
  }
  if (p.isSet(sqlite) == p.isSet(pg)) {
    std::fprintf(stderr, "orvella-newdb: give either --sqlite PATH or --postgresql HOST[:PORT]\n");
    return 2;
  }
  const QString address = p.isSet(sqlite) ? p.value(sqlite) : p.value(pg);
  if (p.isSet(upgrade)) return upgradeDatabase(address);

  QString id = p.value(adminId);
  while (!FirstAdministrator::IsValidId(id.trimmed().toUpper())) {
    if (!isatty(STDIN_FILENO) && !id.isEmpty()) {
      std::fprintf(stderr, "orvella-newdb: the ID takes 1 to 16 letters, digits, \"-\" or \"_\"\n");
      return 2;
    }
    id = ask("First administrator's user ID (letters, digits, - or _): ", false);
    if (id.isNull()) return 2;
  }
  QString password = qEnvironmentVariable("ORVELLA_ADMIN_PASSWORD");
  // A password the sign-in box could not take is refused before anything is created.
  if (!password.isEmpty() && !FirstAdministrator::IsValidPassword(password.trimmed())) {
    std::fprintf(stderr, "orvella-newdb: the password in ORVELLA_ADMIN_PASSWORD cannot be typed at sign-in\n");
    return 2;
  }
  if (password.isEmpty()) {
    for (;;) {
      password = ask("Password for " + id.trimmed().toUpper() + " (at most 16 characters): ", true);
      if (password.isNull()) return 2;
      password = password.trimmed();
      if (!FirstAdministrator::IsValidPassword(password)) {
        std::fprintf(stderr, "The password takes at most 16 printable characters.\n");
        if (!isatty(STDIN_FILENO)) return 2;
        continue;
      }
      // Answers from a pipe or a file are read once; only a person typing blind confirms.
      if (!isatty(STDIN_FILENO)) break;
      const QString again = ask("The same password again: ", true);
      if (again.isNull()) return 2;
      if (again.trimmed() == password) break;
      std::fprintf(stderr, "The two passwords differ; try again.\n");
    }
  }

  QString error;
  // A database file holds the administrator's password hash: it is made readable and
  // writable by its owner only, from its first byte on, and so are the journal files SQLite
  // makes beside it. Sharing it with a group is the administrator's choice (README).
  const bool file = p.isSet(sqlite);
  mode_t previousMask = 0;
  if (file) {
    previousMask = ::umask(S_IRWXG | S_IRWXO);
    ::umask(previousMask | S_IRWXG | S_IRWXO);
  }
  if (!DbSchema::CreateDatabase(address, QStringLiteral("ZORIV"), &error)) {
    std::fprintf(stderr, "orvella-newdb: %s\n", qPrintable(error));
    return 1;
  }
  modSystem::DatabaseName = QStringLiteral("ZORIV");
  modConn::Setup(address);
  if (!FirstAdministrator::Create(id, password.trimmed(), &error)) {
    std::fprintf(stderr, "orvella-newdb: %s\n", qPrintable(error));
    DbSchema::DropDatabase(address, QStringLiteral("ZORIV"), &error);
    return 1;
  }
  modConn::Reset();
  if (file) ::umask(previousMask);  // the workstation's settings are written as usual
  std::printf("Created the database at %s with the administrator %s.\n", qPrintable(address),
              qPrintable(id.trimmed().toUpper()));
  if (p.isSet(setWs)) {
    if (!modSystem_ZORIV::SaveServerIP(address)) {
      std::fprintf(stderr, "orvella-newdb: the workstation's server address could not be written\n");
      return 1;
    }
    std::printf("This workstation now uses it.\n");
  }
  return 0;
}
