#include "core/database/DatabaseFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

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
      // The tables every database of this program has, and its one settings row.
      QSqlQuery q(db);
      ours = q.exec(QStringLiteral(
                 "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                 "('SS_SystemSetting', 'BF_User', 'SM_UserFormPermissionTree', 'BC_MeasurementUnit', "
                 "'OR_HeadCustomerOrder', 'OR_HeadOutOrder')")) &&
             q.next() && q.value(0).toInt() == 6;
      if (ours) {
        ours = q.exec(QStringLiteral("SELECT COUNT(*) FROM SS_SystemSetting WHERE ID = 1")) && q.next() &&
               q.value(0).toInt() == 1;
      }
      // A file another workstation holds locked cannot be looked into; its header says SQLite,
      // and opening it later tells whether it is busy.
      const QString code = q.lastError().nativeErrorCode();
      if (!ours && (code == QLatin1String("5") || code == QLatin1String("6"))) ours = true;
      q.finish();
      db.close();
    }
  }
  QSqlDatabase::removeDatabase(name);
  return ours ? Probe::Database : Probe::NotADatabase;
}

}  // namespace DatabaseFile
