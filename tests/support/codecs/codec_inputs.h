#pragma once
// Inputs the codec tests share: each kind stresses a different path of the coders.
#include <cstdint>
#include <string>
#include <vector>

namespace mv::testing {

using Bytes = std::vector<uint8_t>;

// Reproducible noise that no coder can shrink.
inline Bytes RandomBytes(size_t size, uint32_t seed) {
    Bytes bytes(size);
    for (auto& b : bytes) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(seed >> 24);
    }
    return bytes;
}

// Prose: many short matches and literals.
inline Bytes TextBytes(size_t size) {
    static const char* const kWords[] = {"марволт ", "state ", "army ", "grain ", "the ",     "year ",
                                         "battle ",  "front ", "of ",   "and ",   "science ", "money. "};
    Bytes bytes;
    uint32_t seed = 12345;
    while (bytes.size() < size) {
        seed = seed * 1664525u + 1013904223u;
        const std::string word = kWords[(seed >> 16) % std::size(kWords)];
        bytes.insert(bytes.end(), word.begin(), word.end());
    }
    bytes.resize(size);
    return bytes;
}

// Runs of every length around the run item's limits, with changing bytes.
inline Bytes RunBytes() {
    Bytes bytes;
    const size_t lengths[] = {1, 2, 3, 15, 16, 17, 18, 19, 60, 61, 4094, 4095, 4096, 4111, 9000};
    uint8_t value = 0;
    for (size_t length : lengths) bytes.insert(bytes.end(), length, value += 37);
    return bytes;
}

}  // namespace mv::testing
