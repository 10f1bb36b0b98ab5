#pragma once
// A small fixed generator for the picture tools: the pictures must not depend
// on the game's generator or the library's.
#include <cstdint>

class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed) {}
    double Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<double>(state_ >> 8) / 16777216.0;
    }

private:
    uint32_t state_;
};
