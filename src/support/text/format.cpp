/*
 * Formats a pattern against typed arguments; the pattern itself is never given to printf. Format
 * copies plain text and hands each directive, with the next unused argument, to AppendDirective,
 * which only appends when the argument's type fits. A trailing %, a malformed precision, or a
 * missing or unfitting argument returns the pattern untouched instead of partial output. Arguments
 * left over are ignored.
 */
#include "support/text/format.h"

#include <cstdio>
#include <optional>

namespace mv {
namespace {

std::optional<int64_t> AsInteger(const FormatArg& arg) {
    if (const auto* i = std::get_if<int64_t>(&arg)) return *i;
    return std::nullopt;
}

std::optional<double> AsReal(const FormatArg& arg) {
    if (const auto* d = std::get_if<double>(&arg)) return *d;
    // An integer is accepted where a real is wanted, so %f with 3 gives 3.000000.
    if (const auto* i = std::get_if<int64_t>(&arg)) return static_cast<double>(*i);
    return std::nullopt;
}

// Appends one directive's text; false when the argument does not fit it.
bool AppendDirective(std::string& out, char kind, int precision, const FormatArg& arg) {
    char buf[96];
    switch (kind) {
        case 's':
            if (const auto* s = std::get_if<std::string>(&arg)) {
                out += *s;
                return true;
            }
            return false;
        case 'd':
            if (auto v = AsInteger(arg)) {
                out += std::to_string(*v);
                return true;
            }
            return false;
        case 'u':
            if (auto v = AsInteger(arg)) {
                // The 64-bit value is cut to 32 bits, so -1 prints as 4294967295.
                out += std::to_string(static_cast<uint32_t>(*v));
                return true;
            }
            return false;
        case 'x':
            if (auto v = AsInteger(arg)) {
                // Upper-case hex of the low 32 bits: 255 gives FF.
                std::snprintf(buf, sizeof buf, "%X", static_cast<uint32_t>(*v));
                out += buf;
                return true;
            }
            return false;
        case 'f':
            if (auto v = AsReal(arg)) {
                std::snprintf(buf, sizeof buf, "%.*f", precision, *v);
                out += buf;
                return true;
            }
            return false;
        default:
            return false;
    }
}

}  // namespace

std::string Format(std::string_view pattern, const std::vector<FormatArg>& args) {
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            out += pattern[i];
            continue;
        }
        if (++i >= pattern.size()) return std::string(pattern);
        if (pattern[i] == '%') {
            out += '%';
            continue;
        }
        int precision = 6;
        if (pattern[i] == '.') {
            precision = 0;
            std::size_t digits = 0;
            // At most two digits are read: in %.123f the loop stops at 3, which is not f, so the
            // pattern comes back as it stands.
            while (++i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9' && digits < 2) {
                precision = precision * 10 + (pattern[i] - '0');
                ++digits;
            }
            if (digits == 0 || i >= pattern.size() || pattern[i] != 'f' || precision > 18) {
                return std::string(pattern);
            }
        }
        // Without a ".", the default precision of 6 only matters for f; for example "%d%%" with 50
        // gives 50%.
        if (next >= args.size() || !AppendDirective(out, pattern[i], precision, args[next])) {
            return std::string(pattern);
        }
        ++next;
    }
    return out;
}

}  // namespace mv
