/*
 * Reads a price from the start of a typed text and writes a number back as short single-precision
 * text; input that gives no finite number ends as 0 either way.
 */
#include "domain/masterdata/partners/ProductPrices.h"

#include <charconv>
#include <cmath>

namespace ProductPrices {

namespace {

// The length of the leading number (0 when there is none) after the blanks at start.
qsizetype numberEnd(const QString& t, qsizetype& start) {
  qsizetype i = 0;
  while (i < t.size() && (t[i] == QLatin1Char(' ') || t[i] == QLatin1Char('\t'))) ++i;
  start = i;
  if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) ++i;
  bool digits = false, dot = false;
  for (; i < t.size(); ++i) {
    const QChar c = t[i];
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits = true;
    else if (c == QLatin1Char('.') && !dot) dot = true;
    else break;
  }
  // A sign or a point without a digit is no number. For " 12.5.3kg" start is 1 and the scan stops
  // at the second point, leaving "12.5".
  return digits ? i : start;
}

}  // namespace

double LeadingNumber(const QString& text) {
  qsizetype start = 0;
  const qsizetype end = numberEnd(text, start);
  if (end <= start) return 0;
  bool ok = false;
  QString n = text.mid(start, end - start);
  if (n.endsWith(QLatin1Char('.'))) n.chop(1);
  const double d = n.toDouble(&ok);
  return ok && std::isfinite(d) ? d : 0;
}

QString SingleText(double value) {
  const float f = static_cast<float>(value);
  // A double beyond the single-precision range turns infinite in the cast and is shown as "0".
  if (!std::isfinite(f)) return QStringLiteral("0");
  // Even the largest float, 39 digits in fixed notation, fits in 64 characters.
  char buf[64];  // fixed notation: 100000 stays "100000"
  const auto res = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::fixed);
  QString s = QString::fromLatin1(buf, res.ptr - buf);
  return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

}  // namespace ProductPrices
