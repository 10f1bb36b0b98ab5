#pragma once
// `TPaletteManager`: pictures with equal colour tables share one palette. A
// palette is a handle (never 0) that counts its users; the last release frees it.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "support/pictures/dib_image.h"

namespace mv {

using PaletteHandle = uint32_t;

class TPaletteManager {
public:
    // The one manager of the program.
    static TPaletteManager& Instance();

    // The palette of `colors`: an existing one with byte-equal colours, or a new one.
    PaletteHandle Acquire(std::span<const RgbQuad> colors);
    // Drops one use and clears the caller's handle; unknown handles and 0 are ignored.
    void Release(PaletteHandle& handle);
    // The colours of a palette in use; empty for an unknown handle.
    std::span<const RgbQuad> Colors(PaletteHandle handle) const;
    size_t Count() const { return items_.size(); }

private:
    struct TPaletteItem {
        uint32_t key = 0;  // entry count plus every blue, green and red byte: a quick first test
        std::vector<RgbQuad> colors;
        PaletteHandle handle = 0;
        int references = 0;
    };

    std::vector<TPaletteItem> items_;
    PaletteHandle nextHandle_ = 1;
};

}  // namespace mv
