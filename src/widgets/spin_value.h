#pragma once
// The number rules of the spin edit, whose text is its value: how a text reads
// as a number, how a number is written back, the range and the characters a
// player may type.
#include <QChar>
#include <QString>
#include <optional>

#include "support/numeric.h"

namespace mv {

enum class TValueType { vtInteger, vtFloat, vtHex };

// The number a text holds, or nothing for an empty text, a lone sign, a stray
// character or a number out of range. Integers (decimal, or "$" hex in a
// decimal box) and hex digits are 32-bit values; hex spells the 32-bit pattern,
// so "FFFFFFFF" is -1. Floats are blanks, sign, digits with at most one
// `decimalSeparator`, an optional exponent, blanks.
std::optional<Extended> ParseSpinText(const QString& text, TValueType type, QChar decimalSeparator);

// The text a value is shown as: floats in fixed notation with 15 significant
// digits and `decimals` digits after the separator; integers rounded to nearest
// (halves to even) and kept in 32 bits, so that every text reads back; hex as
// upper-case digits without prefix. NaN writes as 0, infinities as the largest
// finite value.
QString SpinValueText(Extended value, TValueType type, int decimals, QChar decimalSeparator);

// Equal bounds mean no range; otherwise below the minimum gives the minimum,
// else above the maximum gives the maximum.
Extended ClampSpinValue(Extended value, Extended minValue, Extended maxValue);

// Whether a typed character may go into `text`: signs and digits, for floats
// one separator and one exponent, for hex the letters A to F; control
// characters always. Without `editorEnabled` only control characters other
// than backspace pass.
bool IsValidSpinChar(QChar key, const QString& text, TValueType type, QChar decimalSeparator, bool editorEnabled);

}  // namespace mv
