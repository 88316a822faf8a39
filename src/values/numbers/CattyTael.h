#pragma once
// Catty/tael quantity text and the plain quantity text of the other units.
// Produce is weighed in catties (unit 5) of 16 taels; such quantities are stored as decimal
// catties and typed and shown as "catties<separator>taels". Every quantity shown anywhere,
// by a window or by the database's GetFinalQty, is written by the one writer below, so the
// same quantity always reads the same.
#include <QString>
#include <QtGlobal>
#include <optional>

namespace modSystem_ZORIV {

// Reads catty/tael text as decimal catties. A text that is empty, holds a second separator
// or a part that is not a plain number is refused: the answer is 0 and *ok is false.
// A leading minus makes the whole quantity negative ("-2/8" is -2.5).
double ConvertCattyTaelToCatty(const QString& text, const QString& separator = QString(), bool* ok = nullptr);

// Writes decimal catties as catty/tael text, the taels rounded to RoundLengthQty decimals
// (half to even). A quantity that cannot be written (not finite, or whole catties beyond
// 32 bits) throws DbError.
QString ConvertCattyToCattyTael(double catty, const QString& unitSeparateUnit = QString());

bool IsCattyTaelUnit(qint16 unitID);

// A quantity typed in a unit: catty/tael text for unit 5, a plain number for the others.
// Text that does not read as a quantity of the unit throws DbError.
double ParseQty(qint16 unitID, const QString& text);

// The display text of a quantity in a unit: catty/tael text for unit 5, otherwise the plain
// number rounded to RoundLengthQty decimals (half to even), without trailing zeros.
QString FormatQty(double qty, qint16 unitID);
// The plain number of any unit, rounded to RoundLengthQty decimals (half to even).
QString PlainQtyText(double qty);

}  // namespace modSystem_ZORIV

namespace modMain {

// For unit 5 the catty/tael reader; for other units the leading number of the text
// ("12kg" reads 12, "abc" and "" read 0). *ok tells whether the whole text was a quantity
// of the unit (the same answer as IsValidQtyByUnit).
double ParseQtyByUnit(const QString& text, qint16 unitID, bool* ok = nullptr);

// Whether the text is a usable quantity of the unit: never for a unit not above 0 or a
// blank text; for unit 5 readable catty/tael text; otherwise a plain number (digits, an
// optional sign, "." as the decimal point; no digit grouping, so "1,200" is refused
// rather than read as 1).
bool IsValidQtyByUnit(const QString& text, qint16 unitID);

}  // namespace modMain

// The exact decimal arithmetic under the writers, shared with the SQLite functions.
namespace CattyTael {

// A number as an exact decimal scaled by 10^10. A double enters as its shortest decimal
// text, settled to ten decimals (half to even), so that a sum that drifted in binary
// (2.0000000000000004) counts as the decimal it stands for.
using Fixed = __int128;
constexpr int kFixedDecimals = 10;

std::optional<Fixed> toFixed(double v);
// Rounds to the given decimals (0..10), half to even or half away from zero.
enum class Rounding { HalfEven, HalfAwayFromZero };
Fixed roundFixed(Fixed v, int decimals, Rounding mode);
// Rounds up (towards positive infinity) to a whole number.
Fixed ceilFixed(Fixed v);
// The decimal text of a value with at most maxDecimals decimals (the rest must be zero),
// trailing zeros dropped below minDecimals, digits grouped by three when asked.
// No sign is written for a value that shows as zero.
QString fixedText(Fixed v, int minDecimals, int maxDecimals, bool group = false);

// The separator in force: the given one when it is a separator ("/", "\" or "@"), else
// the stored one, else "/"; an empty separator would run catties and taels together.
QString effectiveSeparator(const QString& given, const QString& stored);
bool isSeparator(const QString& s);
// RoundLengthQty within the decimals that a quantity can carry.
int clampRoundLength(int roundLength);

// The display text of a quantity in a unit with the given separator and decimals;
// nullopt when it cannot be written (not finite, or catties beyond 32 bits).
std::optional<QString> quantityText(double qty, int unitID, const QString& separator, int roundLength);

}  // namespace CattyTael
