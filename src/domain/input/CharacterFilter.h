#pragma once
// The character filter of the edit boxes by field type, as plain rules on characters and
// text: what a box of each type takes of typed, pasted or dropped text. The boxes' behaviour
// (modUI.h) applies it; rules on stored values (a password that can be typed) ask it too.
#include <QString>
#include <QtGlobal>

namespace modUI {

// What a box holds; handed with the box to the filter and to every procedure of modUI.
namespace FieldType {
constexpr qint16 Date = 2;
constexpr qint16 YesNo = 4;
constexpr qint16 FreeText = 10;
constexpr qint16 TaxNumber = 13;
constexpr qint16 UserID = 16;
constexpr qint16 Password = 17;
constexpr qint16 FreeCode = 21;
constexpr qint16 ProductCode = 30;
constexpr qint16 CustomerCode = 31;
constexpr qint16 SupplierCode = 32;
constexpr qint16 Quantity = 40;     // quantities, prices and costs; 40 to 49 are numbers
constexpr qint16 WholeNumber = 44;  // sort orders and goods-receipt quantities: no sign
constexpr qint16 Price = 46;        // product price and cost
}  // namespace FieldType

// Character classes behind the filter (character codes).
bool IsControlKey(int KeyAscii);
bool IsDigitKey(int KeyAscii);
bool IsSignOrPointKey(int KeyAscii);
bool IsDateMarkKey(int KeyAscii);
bool IsYesNoKey(int KeyAscii);
bool IsSeparatorKey(int KeyAscii);
bool IsNamePunctuationKey(int KeyAscii);
bool IsCodePunctuationKey(int KeyAscii);

// The filter on one character: the character as it arrives (upper-cased where the type
// wants it), or 0 when the type refuses it.
int FilterKey(int KeyAscii, qint16 fieldType, bool AllowSeparator);
// The filter on text that arrives in one piece (pasted, dropped, from an input method):
// what the type takes of it; control characters (NUL, Tab, ESC, DEL and the like), which are
// no keystrokes here, go.
QString FilterInput(const QString& text, qint16 fieldType, bool AllowSeparator);
// The text without its control characters.
QString WithoutControls(const QString& text);

}  // namespace modUI
