/*
 * Turns SQL statements and the loosely typed values they yield into plain C++ results. The scalar
 * readers share one path: open the shared connection, run the prepared statement, take the first
 * column of the first row, close, and pass the value to the matching FieldTo converter. NULL or a
 * missing value becomes the type's default, while a value that cannot be converted throws DbError.
 * Opens nest, so these calls also work inside a caller's open connection or transaction, and a
 * guard restores the depth on an early exit. ExecuteNoQuery alone can report an error to the user
 * and retry.
 */
#include "data/database/modDB.h"

#include <QSqlQuery>
#include <cmath>
#include <limits>

#include "base/run/RunState.h"
#include "data/database/StepRunner.h"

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
  // The statement stays cached for its SQL text, so its cursor is ended here, after the value has
  // been copied out.
  q.finish();
  modConn::CloseConnection();
  return v;
}

// A value that does not convert to the reader's type is an error for the caller's handler,
// never a quiet 0: "abc" is no number, 40000 no 16-bit integer.
[[noreturn]] void mismatch(const char* routine, const QVariant& fld) {
  throw DbError(DbError::E_STATEMENT,
                QStringLiteral("型態不符合：%1").arg(fld.toString()), QString::fromLatin1(routine));
}

double toNumber(const QVariant& fld, const char* routine) {
  // Numeric variants skip the text route; a Bool gives 1 or 0.
  switch (fld.typeId()) {
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::UInt:
    case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Bool:
      return fld.toDouble();
    default:
      break;
  }
  bool ok = false;
  const double d = fld.toString().trimmed().toDouble(&ok);
  // Text such as "inf" or "nan" parses successfully, so the finite test has to reject it. Empty
  // text fails the parse, so unlike NULL it is an error and not 0.
  if (!ok || !std::isfinite(d)) mismatch(routine, fld);
  return d;
}

// A whole number of the range, a half going to the even neighbour.
double toWhole(const QVariant& fld, const char* routine, double low, double high) {
  // Rounding comes before the range test: 2.5 gives 2 and 3.5 gives 4, and for a 16-bit target
  // 32767.4 passes as 32767 while 32767.5 becomes 32768 and overflows.
  const double d = std::nearbyint(toNumber(fld, routine));
  if (d < low || d > high) throw DbError(DbError::E_STATEMENT, QStringLiteral("溢位：%1").arg(fld.toString()),
                                         QString::fromLatin1(routine));
  return d;
}

}  // namespace

QDateTime ZeroDate() { return QDateTime(QDate(1899, 12, 30), QTime(0, 0)); }

bool HasRows(const QString& sql, const Params& params) {
  const QVariant v = scalar(sql, params);
  // A first row whose first column is NULL counts as no row, so select a column that cannot be
  // NULL. A COUNT query answers true even when it counts 0.
  return v.isValid() && !v.isNull();
}

bool IsExistValue(const QString& tableName, const QString& fieldName, const QString& value) {
  const QString found = GetScalarString(
      QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(fieldName, tableName), {value});
  // Compared again here because a database collation may match more loosely: if "abc" finds "ABC",
  // the answer is false. Only the first row found is compared.
  return found == value;
}

// In these readers an absent row, a NULL and a connection that did not open all give the same
// default.
QString GetScalarString(const QString& sql, const Params& params) { return FieldToString(scalar(sql, params)); }
qint32 GetScalarLong(const QString& sql, const Params& params) { return FieldToLong(scalar(sql, params)); }
double GetScalarDouble(const QString& sql, const Params& params) { return FieldToDouble(scalar(sql, params)); }
QDateTime GetScalarDate(const QString& sql, const Params& params) { return FieldToDate(scalar(sql, params)); }
bool GetScalarBoolean(const QString& sql, const Params& params) { return FieldToBoolean(scalar(sql, params)); }

// An empty statement answers -1 and a connection that did not open answers 0. The options value
// appears only in the error report.
long ExecuteNoQuery(const QString& statement, const Params& params, qint16 options, bool noHourglass) {
  BusyPointer busy(!noHourglass);

  if (statement.isEmpty()) return -1;
  modConn::Guard guard;
  if (!modConn::OpenConnection()) return 0;
  long affected = -1;
  if (noHourglass) {
    // Without the busy pointer there is no report either: a DbError goes straight to the caller.
    affected = modConn::ExecuteSQL(statement, params);
  } else {
    StepRunner run([&] {
      // The pointer this call set goes back to the default before the report shows.
      busy.release();
      return QStringLiteral("例外程序：\tmodDB.ExecuteNoQuery\r\n") +
             QStringLiteral("Statement  :\t") + statement + QStringLiteral("\r\n") +
             QStringLiteral("Options    :\t") + QString::number(options);
    });
    // A failed ExecuteSQL leaves its own open level behind. Entered at depth 0, one failure and a
    // successful retry end at depth 2; the close below makes it 1 and the guard 0.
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
  return static_cast<qint32>(toWhole(fld, "modDB.FieldToLong", std::numeric_limits<qint32>::min(),
                                     std::numeric_limits<qint32>::max()));
}

qint16 FieldToInteger(const QVariant& fld) {
  if (!fld.isValid() || fld.isNull()) return 0;
  return static_cast<qint16>(toWhole(fld, "modDB.FieldToInteger", std::numeric_limits<qint16>::min(),
                                     std::numeric_limits<qint16>::max()));
}

double FieldToDouble(const QVariant& fld) {
  if (!fld.isValid() || fld.isNull()) return 0.0;
  return toNumber(fld, "modDB.FieldToDouble");
}

float FieldToSingle(const QVariant& fld) {
  if (!fld.isValid() || fld.isNull()) return 0.0f;
  const double d = toNumber(fld, "modDB.FieldToSingle");
  // Tested before the cast, since converting a double beyond float's range is undefined.
  if (std::fabs(d) > double(std::numeric_limits<float>::max()))
    throw DbError(DbError::E_STATEMENT, QStringLiteral("溢位：%1").arg(fld.toString()),
                  QStringLiteral("modDB.FieldToSingle"));
  return static_cast<float>(d);
}

bool FieldToBoolean(const QVariant& fld) {
  if (!fld.isValid() || fld.isNull()) return false;
  if (fld.typeId() == QMetaType::Bool) return fld.toBool();
  if (fld.typeId() == QMetaType::QString) {
    const QString s = fld.toString().trimmed();
    if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
  }
  // Other text must be a number: "-1" is true, "0" is false, and "yes" throws.
  return toNumber(fld, "modDB.FieldToBoolean") != 0.0;
}

QDateTime FieldToDate(const QVariant& fld) {
  if (!fld.isValid() || fld.isNull()) return ZeroDate();
  if (fld.typeId() == QMetaType::QDateTime) return fld.toDateTime();
  if (fld.typeId() == QMetaType::QDate) return QDateTime(fld.toDate(), QTime(0, 0));
  if (fld.typeId() != QMetaType::QString && fld.typeId() != QMetaType::QByteArray) {
    // A number is a count of days from the date-time zero, the form a date-time takes as a number.
    const double days = toNumber(fld, "modDB.FieldToDate");
    // 1.5 gives 1899-12-31 12:00.
    return ZeroDate().addMSecs(qint64(std::llround(days * 86400000.0)));
  }
  const QString s = fld.toString().trimmed();
  // The forms the databases store, read from their digits; anything else by the formats below.
  const auto digits = [&s](int at, int n) {
    int v = 0;
    for (int i = at; i < at + n; ++i) {
      const char16_t c = s.at(i).unicode();
      if (c < u'0' || c > u'9') return -1;
      v = v * 10 + int(c - u'0');
    }
    return v;
  };
  // The length is tested first, which keeps the indexed reads within the string.
  if ((s.size() == 10 || (s.size() == 19 && s.at(10) == u' ' && s.at(13) == u':' && s.at(16) == u':')) &&
      s.at(4) == u'-' && s.at(7) == u'-') {
    const int year = digits(0, 4);
    const QDate d(year, digits(5, 2), digits(8, 2));
    const QTime t = s.size() == 10 ? QTime(0, 0) : QTime(digits(11, 2), digits(14, 2), digits(17, 2));
    // A non-digit makes a part -1. QDate accepts -1 as a year, so the year needs its own test; a
    // bad month, day or time part is caught by isValid.
    if (year >= 0 && d.isValid() && t.isValid()) return QDateTime(d, t);
  }
  for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd",
                        "yyyy/MM/dd HH:mm:ss", "yyyy/MM/dd"}) {
    const QDateTime dt = QDateTime::fromString(s, QLatin1String(f));
    if (dt.isValid()) return dt;
  }
  mismatch("modDB.FieldToDate", fld);
}

QDateTime GetServerTime() {
  modConn::Guard guard;
  if (!modConn::OpenConnection()) return ZeroDate();
  // The connection is opened first because the SQL depends on the live session's engine; the
  // reader's own open then only nests.
  const QDateTime t = GetScalarDate(Dialect::serverNowSql(modConn::Database()));
  modConn::CloseConnection();
  return t;
}

}  // namespace modDB
