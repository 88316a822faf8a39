#include "domain/lookups/SettlementPeriods.h"

#include <QDate>
#include <QRegularExpression>

#include "data/database/modDB.h"

namespace modSystem_ZORIV {

namespace {
QString text(const QDate& d) { return d.toString(QStringLiteral("yyyy/MM/dd")); }
QDate lastOfMonth(const QDate& d) { return QDate(d.year(), d.month(), d.daysInMonth()); }
}  // namespace

QDate ParseDateText(const QString& s) {
  // Year, month and day separated by "/", "-" or "." (a date box takes all three); a time of
  // day after them is allowed.
  static const QRegularExpression re(
      QStringLiteral("^\\s*(\\d{4})[/.-](\\d{1,2})[/.-](\\d{1,2})(?:[ T]\\d{1,2}:\\d{2}(?::\\d{2})?)?\\s*$"));
  const auto m = re.match(s);
  if (!m.hasMatch()) return QDate();
  // Years 1900 to 9999 only: an earlier year would be stored and read back as no date.
  const int year = m.captured(1).toInt();
  if (year < kFirstYear) return QDate();
  return QDate(year, m.captured(2).toInt(), m.captured(3).toInt());
}

QString GetPeriodStartDate(qint16 periodType, const QString& date) {
  const QDate d = ParseDateText(date);
  if (!d.isValid()) return QString();
  switch (periodType) {
    case 1: return text(d.addDays(-(d.dayOfWeek() - 1)));  // Monday = 1 … Sunday = 7
    case 2: return text(QDate(d.year(), d.month(), d.day() <= 10 ? 1 : d.day() <= 20 ? 11 : 21));
    case 3: return text(QDate(d.year(), d.month(), d.day() <= 15 ? 1 : 16));
    case 4: return text(QDate(d.year(), d.month(), 1));
    default: return text(d);
  }
}

QString GetPeriodEndDate(qint16 periodType, const QString& date) {
  const QDate d = ParseDateText(date);
  if (!d.isValid()) return QString();
  switch (periodType) {
    case 1: return text(d.addDays(6));
    case 2: return text(d.day() >= 21 ? lastOfMonth(d) : d.addDays(9));
    case 3: return text(d.day() <= 15 ? d.addDays(14) : lastOfMonth(d));
    case 4: return text(lastOfMonth(d));
    default: return text(d);
  }
}

}  // namespace modSystem_ZORIV

namespace modMain {
QString GetDefaultOrderDate(qint16) {
  return modDB::GetServerTime().date().addDays(1).toString(QStringLiteral("yyyy/MM/dd"));
}
}  // namespace modMain
