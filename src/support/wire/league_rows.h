#pragma once
// The league's list answers: rows each ended by "~", fields separated by ";".
// Text after the last "~" is no row. A row the program cannot trust (too few
// fields, a bad GUID, a year, player count, number or rating that is not
// plainly written, a host that is no address) is skipped; the others are kept.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/guid.h"

namespace mv {

// A listed game: Name;GUID;HostIP;Year;Language;Players.
struct TInternetGamesUnit {
    std::string Name;  // UTF-8
    TGUID GUID{};
    std::string HostIP;
    int32_t Year = 0;
    std::string Language;  // UTF-8
    int32_t Players = 0;
};

// A player of a listed game: N;Name;Rating.
struct TInternetUserUnit {
    int32_t N = 0;
    std::string Name;  // UTF-8
    double Rating = 0;
};

// The answers as they arrive (Windows-1251).
std::vector<TInternetGamesUnit> ParseGameRows(std::string_view answer);
std::vector<TInternetUserUnit> ParseUserRows(std::string_view answer);

// Dotted IPv4 or a host name of at most 253 characters in labels of letters,
// digits and inner hyphens: what a peer can be joined at.
bool IsJoinableHost(std::string_view host);

}  // namespace mv
