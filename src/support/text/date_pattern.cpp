/*
 * Renders a DateTimeParts through a date pattern, and reads the local clock into one. The
 * formatter walks the pattern once: quoted text is copied, and each run of one letter, matched
 * case-insensitively, becomes a number or is copied as it stands. A flag carried from one letter
 * group to the next decides whether m means month or minutes.
 */
#include "support/text/date_pattern.h"

#include <cctype>
#include <chrono>
#include <ctime>

namespace mv {
namespace {

std::string Padded(int value, std::size_t digits) {
    std::string text = std::to_string(value);
    if (text.size() < digits) text.insert(0, digits - text.size(), '0');
    return text;
}

}  // namespace

std::string FormatDatePattern(std::string_view pattern, const DateTimeParts& when) {
    std::string out;
    bool afterHour = false;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '"' || c == '\'') {
            const std::size_t close = pattern.find(c, i + 1);
            const std::size_t end = close == std::string_view::npos ? pattern.size() : close;
            out.append(pattern.substr(i + 1, end - i - 1));
            // An unclosed quote copies the rest of the pattern.
            i = end == pattern.size() ? end : end + 1;
            continue;
        }
        const char letter = char(std::tolower(static_cast<unsigned char>(c)));
        std::size_t run = 1;
        while (i + run < pattern.size() && std::tolower(static_cast<unsigned char>(pattern[i + run])) == letter) ++run;
        const std::string_view group = pattern.substr(i, run);
        i += run;
        bool hour = false;
        // Runs longer than two letters are literal unless they are y (any length) or exactly zzz,
        // so ddd reaches the default branch.
        switch (run <= 2 ? letter : (letter == 'y' || (letter == 'z' && run == 3)) ? letter : '\0') {
            case 'y':
                out += run <= 2 ? Padded(when.year % 100, 2) : Padded(when.year, 4);
                break;
            case 'm':
                out += Padded(afterHour ? when.minute : when.month, run);
                break;
            case 'd':
                out += Padded(when.day, run);
                break;
            case 'h':
                out += Padded(when.hour, run);
                hour = true;
                break;
            case 'n':
                out += Padded(when.minute, run);
                break;
            case 's':
                out += Padded(when.second, run);
                break;
            case 'z':
                // zz pads like zzz: msec 7 gives 007 for both, and 7 for z.
                out += Padded(when.msec, run == 1 ? 1 : 3);
                break;
            default:
                out.append(group);
                continue;  // literal text does not end an hour's reach
        }
        // Only a letter group resets the flag: in hh:mm the colon leaves it set, so mm gives
        // minutes, while in hh dd mm the dd clears it and mm gives the month.
        afterHour = hour;
    }
    return out;
}

DateTimeParts LocalTimeNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The milliseconds come from the same clock reading as the seconds, so both describe one
    // instant.
    const auto msec = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,         local.tm_hour,
            local.tm_min,         local.tm_sec,     static_cast<int>(msec)};
}

}  // namespace mv
