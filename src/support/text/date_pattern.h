#pragma once
// Time stamps by the settings file's date pattern, read our own way: Qt's
// patterns give the same letters other meanings ("mm" there is always minutes).
#include <cstdint>
#include <string>
#include <string_view>

namespace mv {

struct DateTimeParts {
    int year = 0;    // four digits
    int month = 0;   // 1..12
    int day = 0;     // 1..31
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..59
    int msec = 0;    // 0..999
};

// "yyyy" (or three or more y) the year, "yy" or "y" its last two digits; "dd"/"d"
// the day; "hh"/"h" the hour; "nn"/"n" minutes; "ss"/"s" seconds; "zzz"/"z"
// milliseconds; "mm"/"m" the month, or minutes when the last letter group
// before it was an hour. Doubled letters pad with zeros. Text in double or
// single quotes is copied without its quotes; every other character, other
// letters and longer runs ("ddd", "mmm") included, stays as it stands.
std::string FormatDatePattern(std::string_view pattern, const DateTimeParts& when);

// The local time now.
DateTimeParts LocalTimeNow();

}  // namespace mv
