/*
 * Writes a number or a date as text by a pattern. The pattern is tested first: if it has the shape
 * of a number pattern the value must be numeric, otherwise it must be a date or text that reads as
 * one, and a mismatch gives null. Numbers are rounded in CattyTael's fixed form before any digit
 * is written; dates are written by one pass over the pattern.
 */
#include "core/lookups/NumberFormat.h"

#include <QDateTime>

#include "core/lookups/CattyTael.h"

namespace NumberFormat {

namespace {

// A number pattern: "#", "0" and "," before an optional "." followed by "#" and "0".
bool isNumberPattern(const QString& p, int* intMin, bool* group, int* fracMin, int* fracMax) {
  // "#,##0.00" gives intMin 1, group true, and fracMin and fracMax 2. When the answer is false the
  // outputs may be half filled and must not be used.
  const int dot = p.indexOf(QLatin1Char('.'));
  const QString whole = dot < 0 ? p : p.left(dot);
  const QString frac = dot < 0 ? QString() : p.mid(dot + 1);
  int placeholders = 0;
  *intMin = 0;
  *group = false;
  for (const QChar c : whole) {
    if (c == '0') { ++*intMin; ++placeholders; }
    else if (c == '#') ++placeholders;
    else if (c == ',') *group = true;
    else return false;
  }
  *fracMin = 0;
  *fracMax = 0;
  for (const QChar c : frac) {
    if (c == '0') { ++*fracMin; ++*fracMax; }
    else if (c == '#') ++*fracMax;
    else return false;
  }
  // At least one "#" or "0" is required, so an empty pattern or a lone "," is left to the date
  // side.
  return placeholders + *fracMax > 0 && *fracMax <= CattyTael::kFixedDecimals;
}

QVariant formatNumber(double v, int intMin, bool group, int fracMin, int fracMax) {
  const auto f = CattyTael::toFixed(v);
  if (!f) return QVariant();
  const CattyTael::Fixed r = CattyTael::roundFixed(*f, fracMax, CattyTael::Rounding::HalfAwayFromZero);
  // Padding and grouping work on digits without a sign. The minus returns at the end by the
  // rounded value, so -0.004 at two decimals gives "0.00", not "-0.00".
  const QString plain = CattyTael::fixedText(r < 0 ? -r : r, fracMin, fracMax);
  const int dot = plain.indexOf(QLatin1Char('.'));
  QString whole = dot < 0 ? plain : plain.left(dot);
  const QString frac = dot < 0 ? QString() : plain.mid(dot + 1);
  // Without a "0" before the point a zero whole part vanishes: 0.5 by "#.##" gives ".5", and 0 by
  // "#" gives empty text.
  if (whole == QLatin1String("0") && intMin == 0) whole.clear();
  else whole = whole.rightJustified(intMin, QLatin1Char('0'));
  // Commas go in from the right: 1234567 becomes "1234,567" and then "1,234,567". Padding comes
  // first, so 5 by "0,000" gives "0,005".
  if (group)
    for (int i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, QLatin1Char(','));
  QString text = frac.isEmpty() ? whole : whole + QLatin1Char('.') + frac;
  if (r < 0) text.prepend(QLatin1Char('-'));
  return text;
}

QDateTime readDateTime(const QVariant& value) {
  if (value.typeId() == QMetaType::QDateTime) return value.toDateTime();
  if (value.typeId() == QMetaType::QDate) return QDateTime(value.toDate(), QTime(0, 0));
  if (value.typeId() != QMetaType::QString) return QDateTime();
  const QString s = value.toString().trimmed();
  for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz",
                        "yyyy-MM-dd HH:mm", "yyyy/MM/dd", "yyyy/MM/dd HH:mm:ss"}) {
    const QDateTime dt = QDateTime::fromString(s, QLatin1String(f));
    if (dt.isValid()) return dt;
  }
  return QDateTime();
}

QString formatDateTime(const QDateTime& dt, const QString& pattern) {
  QString out;
  // Tokens are matched in the lower-case copy, while other characters are taken from the original
  // pattern and keep their case.
  const QString p = pattern.toLower();
  auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
  for (int i = 0; i < p.size();) {
    auto run = [&](QChar c) { int n = 0; while (i + n < p.size() && p[i + n] == c) ++n; return n; };
    const QChar c = p[i];
    const int n = run(c);
    if (c == 'y' && n >= 4) { out += QStringLiteral("%1").arg(dt.date().year(), 4, 10, QLatin1Char('0')); i += 4; }
    else if (c == 'y' && n >= 2) { out += two(dt.date().year() % 100); i += 2; }
    else if (c == 'm' || c == 'd' || c == 'h' || c == 'n' || c == 's') {
      const int v = c == 'm' ? dt.date().month() : c == 'd' ? dt.date().day() : c == 'h' ? dt.time().hour()
                  : c == 'n' ? dt.time().minute() : dt.time().second();
      out += n >= 2 ? two(v) : QString::number(v);
      // At most two letters are used at a time, so "mmm" in March writes "03" and then "3".
      i += n >= 2 ? 2 : 1;
    } else {
      // A single "y" is no token and is copied as it stands.
      out += pattern[i];
      ++i;
    }
  }
  return out;
}

}  // namespace

QVariant format(const QVariant& value, const QString& pattern) {
  if (!value.isValid() || value.isNull()) return QVariant();
  int intMin = 0, fracMin = 0, fracMax = 0;
  bool group = false;
  const bool numeric = value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong ||
                       value.typeId() == QMetaType::Int || value.typeId() == QMetaType::ULongLong ||
                       value.typeId() == QMetaType::UInt;
  if (isNumberPattern(pattern, &intMin, &group, &fracMin, &fracMax)) {
    // Text is not converted here, so the string "12" gives null by a number pattern.
    if (!numeric) return QVariant();
    return formatNumber(value.toDouble(), intMin, group, fracMin, fracMax);
  }
  if (numeric) return QVariant();
  const QDateTime dt = readDateTime(value);
  if (!dt.isValid()) return QVariant();
  return formatDateTime(dt, pattern);
}

}  // namespace NumberFormat
