// The tactics data file comes from outside: any bytes must be refused or taken cleanly.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "engine/tactics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto file = std::make_unique<mv::TTacticsFile>();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (mv::ParseTacticsFile(bytes, *file) != mv::TacticsFileError::None) return 0;
    // A taken file fits the tables and gives every commander a move.
    if (file->KindCount < 3 || file->KindCount > mv::kMaxKinds || file->TacticCount < 1 ||
        file->TacticCount > mv::kMaxTactics)
        std::abort();
    for (int a = 1; a <= file->TacticCount; ++a)
        for (int b = 1; b <= file->TacticCount; ++b)
            for (int k = 1; k <= file->KindCount; ++k)
                for (double c : file->Coef[a][b][k])
                    if (!std::isfinite(c)) std::abort();
    return 0;
}
