/*
 * Runs single-value queries and change statements through modConn and turns the fields that come
 * back into plain values. The GetScalar calls share one helper that opens, reads one field and
 * closes; the FieldTo functions then map null or invalid to a neutral value, so a missing row
 * reads like a stored zero or empty text. Query errors reach the caller as exceptions, while
 * ExecuteNoQuery reports its own unless noHourglass is set.
 */
#include "core/database/modDB.h"

#include <QSqlQuery>

#include "core/errors/ErrorReport.h"
#include "core/platform/ModalSeam.h"
#include "core/shell/RunState.h"

namespace modDB {

namespace {

// The first column of the first row, or an invalid value when there is none.
// Errors pass to the caller; the guard still closes what this call opened.
QVariant scalar(const QString& sql, const Params& params) {
  modConn::Guard guard;
  if (!modConn::OpenConnection()) return QVariant();
  QSqlQuery& q = modConn::Run(sql, params);
  QVariant v;
  if (q.next()) v = q.value(0);
  q.finish();
  modConn::CloseConnection();
  return v;
}

}  // namespace

QDateTime ZeroDate() { return QDateTime(QDate(1899, 12, 30), QTime(0, 0)); }

// Looks only at the first column of the first row, so the statement must select a column there
// that is not null.
bool HasRows(const QString& sql, const Params& params) {
  const QVariant v = scalar(sql, params);
  return v.isValid() && !v.isNull();
}

// Names cannot be bound as parameters, so they are written into the text and only the value is
// bound. The comparison afterwards is exact, including letter case, whatever the database matched.
bool IsExistValue(const QString& tableName, const QString& fieldName, const QString& value) {
  const QString found = GetScalarString(
      QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(fieldName, tableName), {value});
  return found == value;
}

QString GetScalarString(const QString& sql, const Params& params) { return FieldToString(scalar(sql, params)); }
qint32 GetScalarLong(const QString& sql, const Params& params) { return FieldToLong(scalar(sql, params)); }
double GetScalarDouble(const QString& sql, const Params& params) { return FieldToDouble(scalar(sql, params)); }
QDateTime GetScalarDate(const QString& sql, const Params& params) { return FieldToDate(scalar(sql, params)); }
bool GetScalarBoolean(const QString& sql, const Params& params) { return FieldToBoolean(scalar(sql, params)); }

// Answers the rows affected, 0 when the connection does not open, and -1 for an empty, failed or
// ignored statement. With noHourglass no report is shown and the exception goes to the caller.
long ExecuteNoQuery(const QString& statement, const Params& params, qint16 options, bool noHourglass) {
  bool setBusy = false;
  if (!noHourglass && !Modal::seam().busy()) {
    Modal::seam().setBusy(true);
    setBusy = true;
  }
  // Only the call that turned the busy pointer on turns it off, on every way out, so a nested call
  // leaves the outer one's pointer alone.
  struct RestorePointer {
    bool on;
    ~RestorePointer() { if (on) Modal::seam().setBusy(false); }
  } restore{setBusy};

  if (statement.isEmpty()) return -1;
  modConn::Guard guard;
  if (!modConn::OpenConnection()) return 0;
  long affected = -1;
  if (noHourglass) {
    affected = modConn::ExecuteSQL(statement, params);
  } else {
    StepRunner run([&] {
      return QStringLiteral("例外程序：\tmodDB.ExecuteNoQuery\r\n") +
             QStringLiteral("Statement  :\t") + statement + QStringLiteral("\r\n") +
             QStringLiteral("Options    :\t") + QString::number(options);
    });
    if (!run([&] { affected = modConn::ExecuteSQL(statement, params); })) return -1;
    if (run.skipped()) return -1;  // a statement that did not run changed nothing, it did not succeed
  }
  modConn::CloseConnection();
  return affected;
}

QString FieldToString(const QVariant& fld) {
  if (!fld.isValid() || fld.isNull()) return QString();
  // Fifteen significant digits hide binary noise: 0.1 + 0.2 reads "0.3".
  if (fld.typeId() == QMetaType::Double) return QString::number(fld.toDouble(), 'g', 15);
  return fld.toString();
}

qint32 FieldToLong(const QVariant& fld) {
  if (!fld.isValid() || fld.isNull()) return 0;
  return static_cast<qint32>(qRound64(fld.toDouble()));
}

qint16 FieldToInteger(const QVariant& fld) {
  if (!fld.isValid() || fld.isNull()) return 0;
  return static_cast<qint16>(qRound(fld.toDouble()));
}

double FieldToDouble(const QVariant& fld) {
  if (!fld.isValid() || fld.isNull()) return 0.0;
  return fld.toDouble();
}

float FieldToSingle(const QVariant& fld) { return static_cast<float>(FieldToDouble(fld)); }

bool FieldToBoolean(const QVariant& fld) {
  if (!fld.isValid() || fld.isNull()) return false;
  if (fld.typeId() == QMetaType::Bool) return fld.toBool();
  // Text counts by its number first: "0.0" is false and "2" is true; of other words only "true" in
  // any letter case is true.
  if (fld.typeId() == QMetaType::QString) {
    const QString s = fld.toString().trimmed();
    bool ok = false;
    const double d = s.toDouble(&ok);
    if (ok) return d != 0.0;
    return s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
  }
  return fld.toDouble() != 0.0;
}

QDateTime FieldToDate(const QVariant& fld) {
  if (!fld.isValid() || fld.isNull()) return ZeroDate();
  if (fld.typeId() == QMetaType::QDateTime) return fld.toDateTime();
  if (fld.typeId() == QMetaType::QDate) return QDateTime(fld.toDate(), QTime(0, 0));
  const QString s = fld.toString().trimmed();
  // Each format must fit the whole text, so "2024-03-05" fails the first three and is read by the
  // fourth, at midnight.
  for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd",
                        "yyyy/MM/dd HH:mm:ss", "yyyy/MM/dd"}) {
    const QDateTime dt = QDateTime::fromString(s, QLatin1String(f));
    if (dt.isValid()) return dt;
  }
  return ZeroDate();
}

QDateTime GetServerTime() {
  modConn::Guard guard;
  if (!modConn::OpenConnection()) return ZeroDate();
  // The connection is opened before this line because the choice of statement depends on the
  // engine behind Database().
  const QDateTime t = GetScalarDate(Dialect::serverNowSql(modConn::Database()));
  modConn::CloseConnection();
  return t;
}

}  // namespace modDB
