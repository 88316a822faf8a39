/*
 * Decides which characters an edit box takes, working on one code at a time. FilterKey picks the
 * rule from the field type and answers with the character, upper-cased for some types, or with 0
 * for a refusal; FilterInput runs a whole text through it and joins what is left. The result
 * depends on the arguments alone, except for the separator, which is read from the shared run
 * state.
 */
#include "domain/input/CharacterFilter.h"

#include <QChar>
#include <QList>

#include "base/run/RunState.h"

namespace modUI {

namespace {

int upperCase(int code) {
  return code > 0 ? int(QChar::toUpper(char32_t(code))) : code;
}

bool isNumberType(qint16 t) { return t >= 40 && t <= 49; }

}  // namespace

// ---- Character classes ----

bool IsControlKey(int k) { return k >= 1 && k <= 31; }
bool IsDigitKey(int k) { return k >= '0' && k <= '9'; }
bool IsSignOrPointKey(int k) { return k == '-' || k == '.'; }
bool IsDateMarkKey(int k) { return k == '-' || k == '.' || k == '/'; }
bool IsYesNoKey(int k) { return k == 'N' || k == 'Y' || k == 'n' || k == 'y'; }
bool IsSeparatorKey(int k) {
  const QString& sep = modSystem_ZORIV::UnitSeparateString;
  return !sep.isEmpty() && k == sep.at(0).unicode();
}
// The hyphen (45) falls between the ranges, so the types that refuse this class still take it.
bool IsNamePunctuationKey(int k) { return (k >= 33 && k <= 44) || k == 46 || k == 47 || (k >= 58 && k <= 64); }
bool IsCodePunctuationKey(int k) {
  return IsNamePunctuationKey(k) || (k >= 91 && k <= 94) || k == 96 || (k >= 123 && k <= 126);
}

int FilterKey(int k, qint16 t, bool allowSeparator) {
  if (t < 40 && t != FieldType::Password) k = upperCase(k);
  // Returned before the type is looked at, so Backspace (8) or Enter (13) passes even in a
  // digits-only box.
  if (IsControlKey(k)) return k;
  bool pass;
  switch (t) {
    case FieldType::Date: pass = IsDigitKey(k) || IsDateMarkKey(k); break;
    case FieldType::YesNo: pass = IsYesNoKey(k); break;
    case FieldType::TaxNumber:
    case FieldType::UserID:
    case FieldType::Password: pass = !IsNamePunctuationKey(k); break;
    case FieldType::FreeCode:
    case FieldType::ProductCode:
    case FieldType::CustomerCode:
    case FieldType::SupplierCode: pass = k != ' ' && !IsCodePunctuationKey(k); break;
    default:
      if (isNumberType(t)) {
        // Whole numbers only: never a decimal point; no sign where the type is never negative.
        const bool unsignedType = t == 41 || t == FieldType::WholeNumber || t == 45;
        pass = IsDigitKey(k) || (!unsignedType && k == '-') || (allowSeparator && IsSeparatorKey(k));
      } else {
        pass = true;
      }
  }
  return pass ? k : 0;
}

QString WithoutControls(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const char32_t c : text.toUcs4())
    if (QChar::category(c) != QChar::Other_Control) out += QString::fromUcs4(&c, 1);
  return out;
}

QString FilterInput(const QString& text, qint16 t, bool allowSeparator) {
  QString out;
  out.reserve(text.size());
  for (const char32_t c : text.toUcs4()) {
    // FilterKey would let codes 1 to 31 through, so they are dropped first. As a product code,
    // "a-1 b" comes out as "A-1B": letters raised, hyphen kept, space refused.
    if (QChar::category(c) == QChar::Other_Control) continue;
    const int k = FilterKey(int(c), t, allowSeparator);
    if (k == 0) continue;
    const char32_t u = char32_t(k);
    out += QString::fromUcs4(&u, 1);
  }
  return out;
}

}  // namespace modUI
