#pragma once
// Settlement periods by payment type, and the default date of a new document.
#include <QDate>
#include <QString>
#include <QtGlobal>

namespace modSystem_ZORIV {
// The first day ("yyyy/mm/dd") of the period of the type that holds the date; empty when
// the text is not a date. 1 week from Monday, 2 ten days, 3 half month, 4 month, else a day.
QString GetPeriodStartDate(qint16 periodType, const QString& date);
// The last day of the period that starts on the given first day; empty when not a date.
QString GetPeriodEndDate(qint16 periodType, const QString& date);
// The years a date of the system may have: 1900 to 9999.
constexpr int kFirstYear = 1900;
constexpr int kLastYear = 9999;
// A date text as the system accepts it ("yyyy/mm/dd", "yyyy-mm-dd", "yyyy.mm.dd", with or
// without leading zeros, a time of day allowed after it, a year from 1900 to 9999); an
// invalid date when it is none.
QDate ParseDateText(const QString& text);
}  // namespace modSystem_ZORIV

namespace modMain {
// The server's date plus one day, as "yyyy/mm/dd".
QString GetDefaultOrderDate(qint16 orderType = 0);
}
