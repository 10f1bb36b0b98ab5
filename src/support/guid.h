#pragma once
// A 16-byte globally unique id, laid out like the COM GUID it stands in for:
// it is saved and sent as these bytes.
#include <cstdint>
#include <string>
#include <string_view>

namespace mv {

struct TGUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];

    friend bool operator==(const TGUID&, const TGUID&) = default;
};
static_assert(sizeof(TGUID) == 16);

// A random (version 4) id; raises "NewGUID" when the system has no randomness to give.
TGUID NewGUID();

// "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX", upper case, no braces: Data1, Data2,
// Data3, then the eight Data4 bytes, as the games and the league exchange them.
std::string GUIDToStr(const TGUID& guid);

// The form GUIDToStr gives, in either case, with blanks around it allowed;
// anything else raises "StrToGUID(" + text + ")".
TGUID StrToGUID(std::string_view text);

}  // namespace mv
