/*
 * Writes numbers and dates by a pattern, rounding numbers in decimal through CattyTael's toFixed
 * and roundFixed. format() first tries the pattern as a number pattern and takes it as a date
 * pattern when that fails. readNumberPattern and writeNumber do the number half again on plain
 * characters, for callers that write many values by one pattern. The two ways must give the same
 * text, so a change to the grammar, the rounding or the padding in one belongs in the other as
 * well.
 */
#include "values/numbers/NumberFormat.h"

#include <QDateTime>

#include "values/numbers/CattyTael.h"

namespace NumberFormat {

namespace {

// A number pattern: "#", "0" and "," before an optional "." followed by "#" and "0".
bool isNumberPattern(const QString& p, int* intMin, bool* group, int* fracMin, int* fracMax) {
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
  // A pattern needs at least one "#" or "0", so "," or "." alone is not a number pattern. More
  // than ten decimals are refused because Fixed carries no more.
  return placeholders + *fracMax > 0 && *fracMax <= CattyTael::kFixedDecimals;
}

QVariant formatNumber(double v, int intMin, bool group, int fracMin, int fracMax) {
  const auto f = CattyTael::toFixed(v);
  if (!f) return QVariant();
  const CattyTael::Fixed r = CattyTael::roundFixed(*f, fracMax, CattyTael::Rounding::HalfAwayFromZero);
  const QString plain = CattyTael::fixedText(r < 0 ? -r : r, fracMin, fracMax);
  const int dot = plain.indexOf(QLatin1Char('.'));
  QString whole = dot < 0 ? plain : plain.left(dot);
  const QString frac = dot < 0 ? QString() : plain.mid(dot + 1);
  // Without a "0" before the point a zero whole part vanishes: 0.5 by "#.##" is ".5". Padding
  // comes before grouping, so the added zeros are grouped too: 7 by "0,000" becomes "0007" and
  // then "0,007".
  if (whole == QLatin1String("0") && intMin == 0) whole.clear();
  else whole = whole.rightJustified(intMin, QLatin1Char('0'));
  if (group)
    for (int i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, QLatin1Char(','));
  QString text = frac.isEmpty() ? whole : whole + QLatin1Char('.') + frac;
  // The sign is taken after rounding, so -0.004 by "0.00" is "0.00" without a minus.
  if (r < 0) text.prepend(QLatin1Char('-'));
  return text;
}

QDateTime readDateTime(const QVariant& value) {
  if (value.typeId() == QMetaType::QDateTime) return value.toDateTime();
  if (value.typeId() == QMetaType::QDate) return QDateTime(value.toDate(), QTime(0, 0));
  if (value.typeId() != QMetaType::QString) return QDateTime();
  const QString s = value.toString().trimmed();
  // Each format has to match the whole text, so their order does not let a date-only format
  // swallow a time; a date without a time reads as midnight.
  for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz",
                        "yyyy-MM-dd HH:mm", "yyyy/MM/dd", "yyyy/MM/dd HH:mm:ss"}) {
    const QDateTime dt = QDateTime::fromString(s, QLatin1String(f));
    if (dt.isValid()) return dt;
  }
  return QDateTime();
}

QString formatDateTime(const QDateTime& dt, const QString& pattern) {
  QString out;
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
      i += n >= 2 ? 2 : 1;
    } else {
      // Tokens are matched in the lower-case copy, but other characters are copied from the
      // pattern itself and keep their case. 5 March 2024 by "yyyy/m/d" is "2024/3/5", and by
      // "yyyymmdd" "20240305".
      out += pattern[i];
      ++i;
    }
  }
  return out;
}

}  // namespace

std::optional<NumberPattern> readNumberPattern(const char* text, int size) {
  // This limit also bounds the buffers of writeNumber: intMin cannot pass 64, which fits its 72
  // whole digits, and sign, commas and decimals still fit kNumberTextSize.
  if (size > 64) return std::nullopt;
  NumberPattern p;
  int placeholders = 0;
  bool afterDot = false;
  for (int i = 0; i < size; ++i) {
    const char c = text[i];
    if (c == '.' && !afterDot) afterDot = true;
    else if (c == '0' && !afterDot) { ++p.intMin; ++placeholders; }
    else if (c == '#' && !afterDot) ++placeholders;
    else if (c == ',' && !afterDot) p.group = true;
    else if (c == '0') { ++p.fracMin; ++p.fracMax; }
    else if (c == '#') ++p.fracMax;
    else return std::nullopt;
  }
  if (placeholders + p.fracMax == 0 || p.fracMax > CattyTael::kFixedDecimals) return std::nullopt;
  return p;
}

int writeNumber(double v, const NumberPattern& p, char* out) {
  using CattyTael::Fixed;
  const auto f = CattyTael::toFixed(v);
  if (!f) return -1;
  const Fixed r = CattyTael::roundFixed(*f, p.fracMax, CattyTael::Rounding::HalfAwayFromZero);
  constexpr Fixed one = 10000000000LL;  // 10^kFixedDecimals
  const Fixed a = r < 0 ? -r : r;
  // The whole digits, last first, padded to the pattern's "0"s; none for a zero the pattern
  // need not show.
  char whole[72];
  int n = 0;
  for (Fixed w = a / one; w > 0; w /= 10) whole[n++] = char('0' + int(w % 10));
  if (n == 0 && p.intMin > 0) whole[n++] = '0';
  while (n < p.intMin) whole[n++] = '0';
  // The decimals, as many as the pattern has places, trailing zeros dropped to its "0"s.
  char frac[CattyTael::kFixedDecimals];
  Fixed rest = a % one;
  for (int i = CattyTael::kFixedDecimals - 1; i >= 0; --i, rest /= 10) frac[i] = char('0' + int(rest % 10));
  int fn = p.fracMax;
  while (fn > p.fracMin && frac[fn - 1] == '0') --fn;
  int o = 0;
  if (r < 0) out[o++] = '-';
  // The digits lie in reverse, so j counts the digits still to come. For 1234.5 by "#,##0.00",
  // whole holds "4321"; "1" goes out at j = 3 and takes a comma, then "234", then ".50", as
  // fracMin keeps the second decimal.
  for (int j = n - 1; j >= 0; --j) {
    out[o++] = whole[j];
    if (p.group && j > 0 && j % 3 == 0) out[o++] = ',';
  }
  if (fn > 0) {
    out[o++] = '.';
    for (int i = 0; i < fn; ++i) out[o++] = frac[i];
  }
  // No terminating zero is written; the length alone marks the end of the text.
  return o;
}

QVariant format(const QVariant& value, const QString& pattern) {
  if (!value.isValid() || value.isNull()) return QVariant();
  int intMin = 0, fracMin = 0, fracMax = 0;
  bool group = false;
  const bool numeric = value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong ||
                       value.typeId() == QMetaType::Int || value.typeId() == QMetaType::ULongLong ||
                       value.typeId() == QMetaType::UInt;
  // The kind of pattern and the kind of value must agree: text gives Null by a number pattern even
  // when it holds digits, and a number gives Null by a date pattern.
  if (isNumberPattern(pattern, &intMin, &group, &fracMin, &fracMax)) {
    if (!numeric) return QVariant();
    return formatNumber(value.toDouble(), intMin, group, fracMin, fracMax);
  }
  if (numeric) return QVariant();
  const QDateTime dt = readDateTime(value);
  if (!dt.isValid()) return QVariant();
  return formatDateTime(dt, pattern);
}

}  // namespace NumberFormat
