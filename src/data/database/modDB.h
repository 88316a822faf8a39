#pragma once
// Query helpers: existence tests, scalar reads by type, the one statement executor with the
// busy pointer and the error report, Null-safe field readers and the server's clock.
// Every value from the user travels as a bound parameter.
#include <QDateTime>
#include <QString>
#include <QVariant>

#include "data/database/modConn.h"

namespace modDB {

using modConn::Params;

bool HasRows(const QString& sql, const Params& params = {});
bool IsExistValue(const QString& tableName, const QString& fieldName, const QString& value);

QString GetScalarString(const QString& sql, const Params& params = {});
qint32 GetScalarLong(const QString& sql, const Params& params = {});
double GetScalarDouble(const QString& sql, const Params& params = {});
QDateTime GetScalarDate(const QString& sql, const Params& params = {});
bool GetScalarBoolean(const QString& sql, const Params& params = {});

// Records affected; -1 for an empty statement and after a failed execute (whatever the
// answer to its report), 0 when the connection did not open.
long ExecuteNoQuery(const QString& statement, const Params& params = {}, qint16 options = 0,
                    bool noHourglass = false);

QString FieldToString(const QVariant& fld);
qint32 FieldToLong(const QVariant& fld);
qint16 FieldToInteger(const QVariant& fld);
double FieldToDouble(const QVariant& fld);
float FieldToSingle(const QVariant& fld);
bool FieldToBoolean(const QVariant& fld);
QDateTime FieldToDate(const QVariant& fld);

// The date-time zero: 30 December 1899, midnight.
QDateTime ZeroDate();

QDateTime GetServerTime();

}  // namespace modDB
