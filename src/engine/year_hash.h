#pragma once
// A hash of everything every peer of a network game holds alike at the start
// of a year: the map, each state's people and life, and the whole history.
// Peers log it each year, so two games that split show the first year they differ.
#include <cstdint>
#include <string>

namespace mv {

uint64_t YearHash();

// "year Y hash H", H as 16 hexadecimal digits.
std::string YearHashLine();

}  // namespace mv
