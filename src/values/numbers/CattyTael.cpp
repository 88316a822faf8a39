/*
 * Turns quantity text into numbers and back through 128-bit decimal integers, so that rounding and
 * the sixteenths of a catty are worked out on decimal digits instead of binary fractions. On the
 * way out a double passes through toFixed, is rounded by roundFixed and written by fixedText, with
 * quantityText choosing between the plain and the catty/tael form. On the way in isPlainNumber
 * must accept a part before exactOf may take it apart. UnitSeparateString serves both directions,
 * so changing it changes what is read as well as what is written.
 */
#include "values/numbers/CattyTael.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "base/errors/DbError.h"
#include "base/run/RunState.h"

namespace CattyTael {

namespace {

constexpr Fixed kOne = 10000000000LL;  // 10^10: one whole unit
constexpr Fixed kTaelsPerCatty = 16;

// n may be at most 38, since 10^39 passes the 128-bit limit of about 1.7 × 10^38; an n of 0 or
// less gives 1.
Fixed pow10(int n) {
  Fixed p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

QString digitsOf(Fixed v) {  // v >= 0
  char buf[48];  // 2^127 has 39 digits
  int at = int(sizeof buf);
  if (v == 0) buf[--at] = '0';
  // Wide division only for what 64 bits cannot hold.
  while (v > Fixed(std::numeric_limits<quint64>::max())) {
    buf[--at] = char('0' + int(v % 10));
    v /= 10;
  }
  for (quint64 u = quint64(v); u > 0; u /= 10) buf[--at] = char('0' + int(u % 10));
  return QString::fromLatin1(buf + at, qsizetype(sizeof buf) - at);
}

// Divides a non-negative value by 10^n, rounding the remainder by the mode.
Fixed divRound(Fixed a, int n, Rounding mode) {
  if (n <= 0) return a;
  if (n > 38) return 0;  // a < 10^37 here: far below half of 10^n
  const Fixed unit = pow10(n);
  Fixed q = a / unit;
  const Fixed r = a % unit;
  // Twice the remainder is compared with the unit, so no half has to be formed. With n = 1, 25
  // gives q = 2 and r = 5, an exact tie: HalfEven keeps 2, HalfAwayFromZero gives 3, and 35 gives
  // 4 in both modes.
  const Fixed twice = r * 2;
  if (twice > unit || (twice == unit && (mode == Rounding::HalfAwayFromZero || q % 2 != 0))) ++q;
  return q;
}

// The plain-number grammar of quantity text: an optional sign, digits with at most one
// ".", at least one digit. No grouping, no exponent.
bool isPlainNumber(const QString& t) {
  int i = 0;
  const int n = t.size();
  if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
  int digits = 0, dots = 0;
  for (; i < n; ++i) {
    const QChar c = t[i];
    if (c >= '0' && c <= '9') ++digits;
    else if (c == '.' && dots == 0) ++dots;
    else return false;
  }
  // Asking for a digit refuses a lone sign or point, while "5." and ".5" pass.
  return digits > 0;
}

// An exact decimal: mantissa × 10^-scale. Plain-number text only.
struct Exact {
  Fixed mantissa = 0;
  int scale = 0;
  bool negative = false;
};

// Expects text that isPlainNumber accepted: plain[0] is read without a length test and what is
// neither sign nor point is taken as a digit. "0.05" becomes mantissa 5 with scale 2; leading
// zeros are not significant but still raise the scale after the point, so a small mantissa can
// have a large scale.
std::optional<Exact> exactOf(const QString& plain) {
  Exact e;
  int i = 0;
  if (plain[0] == '+' || plain[0] == '-') { e.negative = plain[0] == '-'; ++i; }
  bool afterDot = false;
  int significant = 0;
  for (; i < plain.size(); ++i) {
    const QChar c = plain[i];
    if (c == '.') { afterDot = true; continue; }
    const int d = c.unicode() - '0';
    if (significant > 0 || d != 0) ++significant;
    if (significant > 17) return std::nullopt;  // beyond a double's digits; the caller reads it as one
    e.mantissa = e.mantissa * 10 + d;
    if (afterDot) ++e.scale;
  }
  return e;
}

double toDouble(const Exact& e) {
  // Both exact as doubles: the quotient is rounded once, as reading the decimal text would be.
  static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  // Integers up to 2^53 and powers of ten up to 10^22 have exact doubles, so 25000 / 10^4 gives
  // 2.5 with a single rounding. Past either limit the value goes through its decimal text instead.
  if (e.mantissa >= 0 && e.mantissa <= (Fixed(1) << 53) && e.scale >= 0 && e.scale <= 22) {
    const double v = double(e.mantissa) / kPow10[e.scale];
    return e.negative ? -v : v;
  }
  const QString s = (e.negative ? QStringLiteral("-") : QString()) + digitsOf(e.mantissa) +
                    QStringLiteral("e-") + QString::number(e.scale);
  return s.toDouble();
}

}  // namespace

std::optional<Fixed> toFixed(double v) {
  if (!std::isfinite(v)) return std::nullopt;
  // Below 10^27 the scaled result stays under 10^37 and fits 128 bits, with room to double a
  // remainder in divRound.
  if (std::fabs(v) >= 1e27) return std::nullopt;
  if (v == 0) return Fixed(0);
  // The shortest text that reads back as v, in scientific form: "d.ddde±x".
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  if (res.ec != std::errc()) return std::nullopt;
  const char* p = buf;
  bool negative = false;
  if (*p == '-') { negative = true; ++p; }
  Fixed mantissa = 0;
  int fractionDigits = 0;
  bool afterDot = false;
  for (; p < res.ptr && *p != 'e'; ++p) {
    if (*p == '.') { afterDot = true; continue; }
    mantissa = mantissa * 10 + (*p - '0');
    if (afterDot) ++fractionDigits;
  }
  int exponent = 0;
  if (p < res.ptr && *p == 'e') {
    ++p;
    bool expNegative = false;
    if (*p == '+' || *p == '-') { expNegative = *p == '-'; ++p; }
    for (; p < res.ptr; ++p) exponent = exponent * 10 + (*p - '0');
    if (expNegative) exponent = -exponent;
  }
  // v = mantissa × 10^(exponent - fractionDigits); scale it by 10^10.
  const int shift = exponent - fractionDigits + kFixedDecimals;
  // 2.5 arrives as "2.5e+00": mantissa 25, one fraction digit, exponent 0, so the shift is 0 - 1 +
  // 10 = 9 and the result 25 × 10^9. For 2.0000000000000004 the shift is -6, and divRound drops
  // the last 4 to leave exactly 2.
  Fixed scaled = shift >= 0 ? mantissa * pow10(shift) : divRound(mantissa, -shift, Rounding::HalfEven);
  return negative ? -scaled : scaled;
}

Fixed roundFixed(Fixed v, int decimals, Rounding mode) {
  decimals = qBound(0, decimals, kFixedDecimals);
  const int drop = kFixedDecimals - decimals;
  const Fixed a = v < 0 ? -v : v;
  const Fixed r = divRound(a, drop, mode) * pow10(drop);
  return v < 0 ? -r : r;
}

Fixed ceilFixed(Fixed v) {
  Fixed whole = v / kOne;  // truncates towards zero
  // -2.5 truncates to -2, which is already the next whole number up; a positive value with a
  // remainder, such as 2.5, needs the step to 3.
  if (v > 0 && v % kOne != 0) ++whole;
  return whole * kOne;
}

QString fixedText(Fixed v, int minDecimals, int maxDecimals, bool group) {
  maxDecimals = qBound(0, maxDecimals, kFixedDecimals);
  minDecimals = qBound(0, minDecimals, maxDecimals);
  const Fixed a = v < 0 ? -v : v;
  QString whole = digitsOf(a / kOne);
  if (group) {
    for (int i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, QLatin1Char(','));
  }
  // Left padding keeps the zeros after the point: 0.05 leaves a remainder of 500000000, nine
  // digits, which becomes "0500000000". The cut to maxDecimals does not round, so callers round
  // first.
  QString fraction = digitsOf(a % kOne).rightJustified(kFixedDecimals, QLatin1Char('0')).left(maxDecimals);
  while (fraction.size() > minDecimals && fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);
  QString text = fraction.isEmpty() ? whole : whole + QLatin1Char('.') + fraction;
  bool showsZero = a / kOne == 0;
  for (const QChar c : fraction) showsZero = showsZero && c == QLatin1Char('0');
  if (v < 0 && !showsZero) text.prepend(QLatin1Char('-'));
  return text;
}

bool isSeparator(const QString& s) {
  return s == QLatin1String("/") || s == QLatin1String("\\") || s == QLatin1String("@");
}

QString effectiveSeparator(const QString& given, const QString& stored) {
  if (isSeparator(given)) return given;
  if (isSeparator(stored)) return stored;
  return QStringLiteral("/");
}

int clampRoundLength(int roundLength) { return qBound(0, roundLength, 8); }

std::optional<QString> quantityText(double qty, int unitID, const QString& separator, int roundLength) {
  const std::optional<Fixed> f = toFixed(qty);
  if (!f) return std::nullopt;
  const int decimals = clampRoundLength(roundLength);
  if (unitID != modSystem_ZORIV::CattyUnitID) return fixedText(roundFixed(*f, decimals, Rounding::HalfEven), 0, decimals);
  const Fixed a = *f < 0 ? -*f : *f;
  Fixed catties = a / kOne;
  Fixed taels = roundFixed((a % kOne) * kTaelsPerCatty, decimals, Rounding::HalfEven);
  // Rounding can lift the taels to a full 16, which must carry: 1.9999 catties hold 15.9984 taels,
  // which round to 16 at 0 decimals, so the text is "2" and not "1/16". The 32-bit limit is tested
  // after the carry because the carry can pass it.
  if (taels >= kTaelsPerCatty * kOne) {
    ++catties;
    taels = 0;
  }
  if (catties > Fixed(2147483647)) return std::nullopt;
  QString text = digitsOf(catties);
  if (taels > 0) text += separator + fixedText(taels, 0, decimals);
  // The minus stands before the catties even when they are 0: with the separator "/", -0.5 is
  // written "-0/8", and ConvertCattyTaelToCatty reads that back as -0.5.
  if (*f < 0 && text != QLatin1String("0")) text.prepend(QLatin1Char('-'));
  return text;
}

}  // namespace CattyTael

namespace modSystem_ZORIV {

using CattyTael::Exact;

double ConvertCattyTaelToCatty(const QString& text, const QString& separator, bool* ok) {
  bool dummy;
  if (!ok) ok = &dummy;
  *ok = false;
  const QString t = text.trimmed();
  if (t.isEmpty()) return 0;
  const QString sep = CattyTael::effectiveSeparator(separator, UnitSeparateString);
  const int at = t.indexOf(sep, 0, Qt::CaseInsensitive);
  if (at >= 0 && t.indexOf(sep, at + sep.size(), Qt::CaseInsensitive) >= 0) return 0;
  const QString cattyPart = (at < 0 ? t : t.left(at)).trimmed();
  const QString taelPart = at < 0 ? QString() : t.mid(at + sep.size()).trimmed();
  // One empty side counts as zero, so "/8" is 0.5 and "2/" is 2; a separator alone holds no
  // quantity and is refused.
  if (cattyPart.isEmpty() && taelPart.isEmpty()) return 0;
  if ((!cattyPart.isEmpty() && !CattyTael::isPlainNumber(cattyPart)) ||
      (!taelPart.isEmpty() && !CattyTael::isPlainNumber(taelPart)))
    return 0;
  // A minus before the catties makes the whole quantity negative: the taels count against it.
  const bool negative = cattyPart.startsWith(QLatin1Char('-'));
  *ok = true;
  const auto c = cattyPart.isEmpty() ? std::optional<Exact>(Exact{}) : CattyTael::exactOf(cattyPart);
  const auto tl = taelPart.isEmpty() ? std::optional<Exact>(Exact{}) : CattyTael::exactOf(taelPart);
  if (c && tl) {
    // catties + taels / 16, exactly: taels / 16 = taels × 625 / 10^4.
    const int scale = qMax(c->scale, tl->scale + 4);
    if (scale <= 18) {  // keeps both terms well inside 128 bits
      // For "2/8" the scale is 4, the catties become 20000, the taels 8 × 625 = 5000, and 25000 /
      // 10^4 is 2.5. The taels are not held below 16, so "1/20" reads as 2.25.
      const CattyTael::Fixed cm = c->mantissa * CattyTael::pow10(scale - c->scale);
      const CattyTael::Fixed tm = tl->mantissa * 625 * CattyTael::pow10(scale - tl->scale - 4);
      const CattyTael::Fixed cs = c->negative ? -cm : cm;
      const CattyTael::Fixed ts = tl->negative ? -tm : tm;
      // For "-2/8" this is -20000 - 5000, that is -2.5. The test goes by the sign in the text, not
      // by the number, so that "-0/8" stays negative.
      const CattyTael::Fixed sum = negative ? cs - ts : cs + ts;
      Exact r;
      r.negative = sum < 0;
      r.mantissa = sum < 0 ? -sum : sum;
      r.scale = scale;
      return CattyTael::toDouble(r);
    }
  }
  // Reached when a part has more than 17 significant digits or the scale passes 18: the parts are
  // then read as doubles. The factor 0.0625 is 1/16, which binary holds exactly.
  const double cv = cattyPart.isEmpty() ? 0.0 : cattyPart.toDouble();
  const double tv = taelPart.isEmpty() ? 0.0 : taelPart.toDouble();
  return negative ? cv - tv * 0.0625 : cv + tv * 0.0625;
}

QString ConvertCattyToCattyTael(double catty, const QString& unitSeparateUnit) {
  const QString sep = CattyTael::effectiveSeparator(unitSeparateUnit, UnitSeparateString);
  if (const auto text = CattyTael::quantityText(catty, CattyUnitID, sep, RoundLengthQty)) return *text;
  // Going on without the whole catties would write a quantity that is not this one.
  throw DbError(DbError::E_STATEMENT, QStringLiteral("數值超出範圍：%1").arg(QString::number(catty, 'g', 17)),
                QStringLiteral("modSystem_ZORIV.ConvertCattyToCattyTael"));
}

bool IsCattyTaelUnit(qint16 unitID) { return unitID == CattyUnitID; }

double ParseQty(qint16 unitID, const QString& text) {
  if (IsCattyTaelUnit(unitID)) {
    bool ok = false;
    const double v = ConvertCattyTaelToCatty(text, QString(), &ok);
    if (!ok)
      throw DbError(DbError::E_STATEMENT, QStringLiteral("數量「%1」不是正確的台斤／台兩數量").arg(text),
                    QStringLiteral("modSystem_ZORIV.ParseQty"));
    return v;
  }
  const QString t = text.trimmed();
  if (!CattyTael::isPlainNumber(t))
    throw DbError(DbError::E_STATEMENT, QStringLiteral("數量「%1」不是數值").arg(text),
                  QStringLiteral("modSystem_ZORIV.ParseQty"));
  return t.toDouble();
}

QString FormatQty(double qty, qint16 unitID) {
  if (IsCattyTaelUnit(unitID)) return ConvertCattyToCattyTael(qty);
  return PlainQtyText(qty);
}

QString PlainQtyText(double qty) {
  if (const auto text = CattyTael::quantityText(qty, 0, QString(), RoundLengthQty)) return *text;
  // A value quantityText cannot write still gets a text here, whereas ConvertCattyToCattyTael
  // throws.
  return QString::number(qty, 'g', 17);
}

}  // namespace modSystem_ZORIV

namespace modMain {

double ParseQtyByUnit(const QString& text, qint16 unitID, bool* ok) {
  if (modSystem_ZORIV::IsCattyTaelUnit(unitID)) {
    // One reading answers both: the quantity and whether the text is one.
    bool valid = false;
    const double qty = modSystem_ZORIV::ConvertCattyTaelToCatty(text, QString(), &valid);
    if (ok) *ok = valid;
    return qty;
  }
  // *ok and the result are settled apart: "1,200" gives 1 and "1 200" gives 1200, both with *ok
  // false.
  if (ok) *ok = IsValidQtyByUnit(text, unitID);
  // The leading number: spaces are passed over, a sign may lead, "." is the decimal point,
  // and the first character that cannot continue the number ends it.
  QString number;
  bool digits = false, dot = false;
  for (const QChar c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    if ((c == '+' || c == '-') && number.isEmpty()) { number += c; continue; }
    if (c >= '0' && c <= '9') { number += c; digits = true; continue; }
    if (c == '.' && !dot) { number += c; dot = true; continue; }
    break;
  }
  return digits ? number.toDouble() : 0.0;
}

bool IsValidQtyByUnit(const QString& text, qint16 unitID) {
  const QString t = text.trimmed();
  if (t.isEmpty() || unitID <= 0) return false;
  if (modSystem_ZORIV::IsCattyTaelUnit(unitID)) {
    bool ok = false;
    modSystem_ZORIV::ConvertCattyTaelToCatty(t, QString(), &ok);
    return ok;
  }
  return CattyTael::isPlainNumber(t);
}

}  // namespace modMain
