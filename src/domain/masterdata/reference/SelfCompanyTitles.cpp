#include "domain/masterdata/reference/SelfCompanyTitles.h"

#include <QSqlError>
#include <QSqlQuery>

#include "data/database/Dialect.h"
#include "data/database/modConn.h"

namespace SelfCompanyTitles {

namespace {

// The lock of the default mark, held until the save ends. Document numbers lock hashes of
// their kind and partner, spread over the whole range: a small number of its own stays apart.
constexpr qint64 kDefaultMarkLock = 5101;

const QString kClearSql = QStringLiteral("UPDATE BF_SelfCompanyTitle SET SystemDefault = 0");

}  // namespace

void ClearDefault(QSqlDatabase& db) {
  auto run = [&db](const QString& sql, const QVariantList& params) {
    QSqlQuery q(db);
    if (!q.prepare(sql)) throw modConn::ErrorOf(q.lastError(), db);
    for (int i = 0; i < params.size(); ++i) q.bindValue(i, params.at(i));
    if (!q.exec()) throw modConn::ErrorOf(q.lastError(), db);
  };
  if (const QString lock = Dialect::keyLockSql(db); !lock.isEmpty()) run(lock, {kDefaultMarkLock});
  run(kClearSql, {});
}

void ClearDefault() {
  QSqlDatabase db = modConn::Database();
  ClearDefault(db);
}

}  // namespace SelfCompanyTitles
