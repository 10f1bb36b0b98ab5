/*
 * Shares colour tables through a single manager created on first use. Acquire hands back the
 * handle of an equal table with one more reference, or stores a copy under a new handle. Release
 * drops a reference, removes the table at zero and clears the caller's handle. Colors finds a
 * table by handle.
 */
#include "support/pictures/palette_cache.h"

#include <algorithm>

namespace mv {
namespace {

// A cheap sum in which different tables can collide, so Acquire also compares the colours; two
// colours (1,2,3) and (0,0,0) give 2 + 6 = 8.
uint32_t KeyOf(std::span<const RgbQuad> colors) {
    uint32_t key = static_cast<uint32_t>(colors.size());
    for (const RgbQuad& c : colors) key += uint32_t{c.blue} + c.green + c.red;
    return key;
}

}  // namespace

TPaletteManager& TPaletteManager::Instance() {
    static TPaletteManager manager;
    return manager;
}

PaletteHandle TPaletteManager::Acquire(std::span<const RgbQuad> colors) {
    const uint32_t key = KeyOf(colors);
    for (TPaletteItem& item : items_) {
        if (item.key == key && std::equal(item.colors.begin(), item.colors.end(), colors.begin(), colors.end())) {
            ++item.references;
            return item.handle;
        }
    }
    items_.push_back({key, std::vector<RgbQuad>(colors.begin(), colors.end()), nextHandle_++, 1});
    // Zero is skipped on wrap, since Release writes 0 into released handles.
    if (nextHandle_ == 0) nextHandle_ = 1;
    return items_.back().handle;
}

void TPaletteManager::Release(PaletteHandle& handle) {
    const auto found =
        std::find_if(items_.begin(), items_.end(), [&](const TPaletteItem& item) { return item.handle == handle; });
    // The caller's handle is zeroed even when no table matches.
    handle = 0;
    if (found == items_.end()) return;
    if (--found->references < 1) items_.erase(found);
}

std::span<const RgbQuad> TPaletteManager::Colors(PaletteHandle handle) const {
    for (const TPaletteItem& item : items_)
        if (item.handle == handle) return item.colors;
    // An unknown handle gets an empty span.
    return {};
}

}  // namespace mv
