#pragma once
// A record string: one length byte and N bytes of Windows-1251 text.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "support/text/win1251.h"

namespace mv {

template <std::size_t N>
struct ShortString {
    static_assert(N >= 1 && N <= 255);
    uint8_t length;
    char chars[N];

    // The length byte may come from a file or a peer: never read past the field.
    std::size_t size() const { return std::min<std::size_t>(length, N); }
    std::string str() const { return std::string(chars, size()); }
    std::string utf8() const { return Win1251ToUtf8(str()); }

    // Windows-1251 has one byte a character, so cutting to N bytes cuts to N characters.
    void assign(std::string_view win1251) {
        const std::size_t n = std::min(win1251.size(), N);
        std::memcpy(chars, win1251.data(), n);
        length = static_cast<uint8_t>(n);
    }
    void assignUtf8(std::string_view utf8) { assign(Utf8ToWin1251(utf8)); }
    void clear() { length = 0; }
};

}  // namespace mv
