#pragma once
// Fixed arrays indexed from 1, laid out exactly like a plain C array so that
// records holding them keep their file and wire layout.
#include <cassert>
#include <cstddef>

namespace mv {

template <typename T, std::size_t N>
struct OneBasedArray {
    T items[N];

    static constexpr std::size_t size() { return N; }
    T& operator[](std::size_t i) {
        assert(i >= 1 && i <= N);
        return items[i - 1];
    }
    const T& operator[](std::size_t i) const {
        assert(i >= 1 && i <= N);
        return items[i - 1];
    }
    T* begin() { return items; }
    T* end() { return items + N; }
    const T* begin() const { return items; }
    const T* end() const { return items + N; }
};

}  // namespace mv
