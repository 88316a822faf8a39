#include "data/database/DatabaseFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QUuid>

#include "base/errors/DbError.h"
#include "data/database/DbSchema.h"

namespace DatabaseFile {

Probe probe(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return Probe::Missing;
  if (!info.isFile()) return Probe::NotAFile;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return Probe::Unreadable;
  // Every SQLite file starts with this header; anything else is not opened at all.
  static const QByteArray kHeader("SQLite format 3", 16);
  if (f.read(16) != kHeader) return Probe::NotADatabase;
  f.close();

  const QString name = QStringLiteral("orvella_probe_") + QUuid::createUuid().toString(QUuid::Id128);
  bool ours = false;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000"));
    if (db.open()) {
      // Ours as start-up finds it: the program's tables, of any schema version. A file another
      // workstation holds locked cannot be looked into; its header says SQLite, and opening it
      // later tells whether it is busy.
      try {
        ours = DbSchema::readVersion(db) > 0;
      } catch (const DbError& e) {
        ours = e.fault == DbError::Fault::Busy;
      }
      db.close();
    }
  }
  QSqlDatabase::removeDatabase(name);
  return ours ? Probe::Database : Probe::NotADatabase;
}

}  // namespace DatabaseFile
