/*
 * Turns the spin edit's text into a number and a number back into text, clamps values to the box's
 * range, and decides which typed characters may enter. Float texts are rewritten into a plain "C"
 * form and read with std::from_chars, and floats are written with std::to_chars, so the process
 * locale never plays a part and the box's own separator is swapped in only at the end. Integer and
 * hex texts go through ParseInt, and both are written back from a 32-bit value. The functions keep
 * no shared state and may be called in any order.
 */
#include "widgets/spin_value.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "support/text/text_parse.h"

namespace mv {
namespace {

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool IsHexLetter(QChar c) { return (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f'); }

// Scans a float in the box's own grammar into plain "C" form ("-12.5e3"), so
// that the conversion ignores the process locale and refuses "inf", "nan" and
// hex floats.
std::optional<std::string> FloatToPlainForm(const QString& text, QChar separator) {
    // `i` is the read position shared by the two lambdas: `take` moves past one expected
    // character, and `digits` copies a run of ASCII digits into the output and returns how many it
    // copied.
    qsizetype i = 0;
    const qsizetype n = text.size();
    const auto take = [&](QChar c) { return i < n && text[i] == c ? (++i, true) : false; };
    const auto digits = [&](std::string& out) {
        const qsizetype start = i;
        for (; i < n && IsDigit(text[i]); ++i) out += char(text[i].unicode());
        return i - start;
    };
    while (i < n && IsBlank(text[i])) ++i;
    std::string plain;
    if (take(u'-'))
        plain += '-';
    else
        take(u'+');
    // Digits may sit before the separator, after it, or on both sides. With none on either side
    // the text is refused, so "", "-", "," and "e5" all give nothing. Example with ',' as
    // separator: " +3,5E-2 " becomes "3.5e-2".
    qsizetype mantissaDigits = digits(plain);
    if (take(separator)) {
        plain += '.';
        mantissaDigits += digits(plain);
    }
    if (mantissaDigits == 0) return std::nullopt;
    if (take(u'e') || take(u'E')) {
        plain += 'e';
        if (take(u'-'))
            plain += '-';
        else
            take(u'+');
        if (digits(plain) == 0) return std::nullopt;
    }
    while (i < n && IsBlank(text[i])) ++i;
    // Anything left after the trailing blanks, such as a second separator or a letter, refuses the
    // whole text.
    if (i != n) return std::nullopt;
    return plain;
}

std::optional<Extended> ParseFloat(const QString& text, QChar separator) {
    const std::optional<std::string> plain = FloatToPlainForm(text, separator);
    if (!plain) return std::nullopt;
    Extended value = 0;
    const char* end = plain->data() + plain->size();
    const auto [ptr, ec] = std::from_chars(plain->data(), end, value);
    // from_chars also fails when the value lies outside Extended's range, so such a text reads as
    // nothing rather than as an infinity.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Digits with a point whatever the process locale (printf would take a Russian
// desktop's decimal comma and the separator would no longer be ours to choose).
std::string Digits(Extended value, std::chars_format format, int precision) {
    char text[128];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value, format, precision);
    // An empty string comes back if the 128-character buffer is too small.
    return ec == std::errc() ? std::string(text, end) : std::string();
}

// Fixed notation of a magnitude with `decimals` digits after the point and
// never more than 15 significant digits: the digits past them are zeros.
std::string FixedText(Extended magnitude, int decimals) {
    // The scientific form with 14 digits after the point holds 15 significant digits, and its
    // exponent tells how many of them lie before the point.
    const std::string scientific = Digits(magnitude, std::chars_format::scientific, 14);  // "d.dddddddddddddde+x"
    const int exponent = std::stoi(scientific.substr(scientific.find('e') + 1));
    // When the whole part plus `decimals` fits in 15 digits, plain fixed notation is used.
    // Example: 123.456 with 2 decimals gives 2+1+2 = 5, so the result is "123.46".
    if (exponent + 1 + decimals <= 15) return Digits(magnitude, std::chars_format::fixed, decimals);
    // Otherwise the digits are put in place by hand, and every place past the 15 significant ones
    // is a zero. Example: 123.456 with 20 decimals has exponent 2, so whole is "123" and fraction
    // is "456000000000", padded with 8 zeros up to 20 digits.
    const std::string significant = scientific.substr(0, 1) + scientific.substr(2, 14);
    std::string whole = "0";
    std::string fraction;
    if (exponent >= 0) {
        whole = significant.substr(0, size_t(std::min(exponent + 1, 15)));
        whole.append(size_t(std::max(exponent + 1 - 15, 0)), '0');
        if (exponent < 14) fraction = significant.substr(size_t(exponent + 1));
    } else {
        // A magnitude below 1 gets -exponent-1 leading zeros. Example: 0.00123 (exponent -3) gives
        // fraction "00123000000000000" before padding.
        fraction = std::string(size_t(-exponent - 1), '0') + significant;
    }
    // The fraction is always shorter than `decimals` on this path, because exponent + 1 + decimals
    // exceeds 15. The padding count therefore cannot go negative.
    fraction.append(size_t(decimals) - fraction.size(), '0');
    return decimals > 0 ? whole + '.' + fraction : whole;
}

QString FloatText(Extended value, int decimals, QChar separator) {
    std::string text = FixedText(std::fabs(value), decimals);
    // A value that shows as zero shows without a sign.
    if (std::signbit(value) && text.find_first_of("123456789") != std::string::npos) text.insert(0, 1, '-');
    QString result = QString::fromLatin1(text.data(), qsizetype(text.size()));
    return result.replace(u'.', separator);
}

int32_t RoundToInt32(Extended value) {
    // The clamp keeps the value no more than one beyond either 32-bit limit before it reaches
    // Round and SaturateToI32, so huge or infinite values never get there.
    return SaturateToI32(Round(std::clamp(value, Extended(INT32_MIN) - 1, Extended(INT32_MAX) + 1)));
}

}  // namespace

std::optional<Extended> ParseSpinText(const QString& text, TValueType type, QChar decimalSeparator) {
    if (type == TValueType::vtFloat) return ParseFloat(text, decimalSeparator);
    // Hex text gets a "$" prefix, the form ParseInt is given for hex. Decimal text is passed as it
    // stands.
    const QString number = type == TValueType::vtHex ? u'$' + text : text;
    const std::optional<int32_t> value = ParseInt(number.toStdString());
    if (!value) return std::nullopt;
    return Extended(*value);
}

QString SpinValueText(Extended value, TValueType type, int decimals, QChar decimalSeparator) {
    // NaN would compare false against every bound, so it is replaced first. The next clamp turns
    // the infinities into ±LDBL_MAX.
    if (std::isnan(value)) value = 0;
    value = std::clamp(value, -LDBL_MAX, LDBL_MAX);
    switch (type) {
        case TValueType::vtFloat:
            return FloatText(value, decimals, decimalSeparator);
        case TValueType::vtHex:
            // The cast spells the 32-bit pattern, so a value of -1 writes "FFFFFFFF", and
            // ParseSpinText reads that text back as -1.
            return QString::number(uint32_t(RoundToInt32(value)), 16).toUpper();
        case TValueType::vtInteger:
            break;
    }
    return QString::number(RoundToInt32(value));
}

Extended ClampSpinValue(Extended value, Extended minValue, Extended maxValue) {
    // The checks run in order, so with bounds reversed (min 10, max 5) the value 7 lies below the
    // minimum and becomes 10.
    if (maxValue == minValue) return value;
    if (value < minValue) return minValue;
    if (value > maxValue) return maxValue;
    return value;
}

bool IsValidSpinChar(QChar key, const QString& text, TValueType type, QChar decimalSeparator, bool editorEnabled) {
    // The separator and the exponent letter are taken only while the whole text holds none yet. A
    // text that already holds "e" or "E" refuses both letters.
    const bool inSet = key == u'+' || key == u'-' || IsDigit(key) ||
                       (type == TValueType::vtFloat &&
                        ((key == decimalSeparator && !text.contains(decimalSeparator)) ||
                         ((key == u'e' || key == u'E') && !text.contains(u'E', Qt::CaseInsensitive)))) ||
                       (type == TValueType::vtHex && IsHexLetter(key));
    const bool control = key.unicode() < 32;
    if (!inSet && !control) return false;
    // With editing off, only control keys other than backspace get through. Example: Ctrl+C (code
    // 3) passes, but '\b' (code 8) and '5' do not.
    if (!editorEnabled && (!control || key == u'\b')) return false;
    return true;
}

}  // namespace mv
