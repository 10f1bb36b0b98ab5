#pragma once
// A 16-byte globally unique id, laid out like the COM GUID it stands in for:
// it is saved and sent as these bytes.
#include <cstdint>

namespace mv {

struct TGUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];

    friend bool operator==(const TGUID&, const TGUID&) = default;
};
static_assert(sizeof(TGUID) == 16);

}  // namespace mv
