// The histogram method: the most frequent colours make the palette, every other
// colour takes the nearest of them.
#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>
#include <vector>

#include "support/pictures/color_reduction.h"

namespace mv {
namespace {

constexpr int kHashSize = 5191;  // well above the capacity, so probing always ends
// Marks a hash slot that holds no entry index.
constexpr uint16_t kEmptySlot = 0xFFFF;
// Grey fills the palette entries that no colour reaches.
constexpr RgbColor kUnusedEntry{128, 128, 128};

struct HistogramEntry {
    RgbColor color;
    uint32_t count = 0;
    uint8_t paletteIndex = 0;
};

RgbColor Masked(RgbColor c, HistogramMasks masks) {
    return {static_cast<uint8_t>(c.red & masks.red), static_cast<uint8_t>(c.green & masks.green),
            static_cast<uint8_t>(c.blue & masks.blue)};
}

// Drops one more low bit from the primary that has kept the most.
void Coarsen(HistogramMasks& masks) {
    // Smaller masks keep fewer bits, so the largest mask is shifted, with blue winning ties
    // against red and red winning ties against green. From three masks of 0xFF, the order is blue,
    // red, green.
    if (masks.red < masks.green)
        masks.green = static_cast<uint8_t>(masks.green << 1);
    else if (masks.red <= masks.blue)
        masks.blue = static_cast<uint8_t>(masks.blue << 1);
    else
        masks.red = static_cast<uint8_t>(masks.red << 1);
}

class ColorHistogram {
public:
    // Counts the masked colours of every pixel, rows in a bottom-up bitmap's
    // order; false when one colour more than the capacity arrives.
    bool Fill(const TrueColorPicture& source, HistogramMasks masks) {
        masks_ = masks;
        entries_.clear();
        slots_.fill(kEmptySlot);
        // Rows run bottom to top, which sets the order of the entries and so how ties are broken
        // when the palette is chosen.
        for (int y = source.height - 1; y >= 0; --y) {
            for (int x = 0; x < source.width; ++x) {
                const RgbColor color = Masked(source.at(x, y), masks_);
                // The returned slot is either the one holding this colour or the empty one where
                // it belongs, so writing to it records a new colour.
                uint16_t& slot = SlotOf(color);
                if (slot != kEmptySlot) {
                    ++entries_[slot].count;
                    continue;
                }
                // Stopping leaves a partial histogram; FillCoarsening refills it from scratch with
                // coarser masks.
                if (entries_.size() == kHistogramCapacity) return false;
                slot = static_cast<uint16_t>(entries_.size());
                entries_.push_back({color, 1, 0});
            }
        }
        return true;
    }

    // Fills with full precision, then coarser, until the colours fit.
    void FillCoarsening(const TrueColorPicture& source) {
        // Each retry counts the whole picture again.
        HistogramMasks masks;
        while (!Fill(source, masks)) Coarsen(masks);
    }

    HistogramMasks Masks() const { return masks_; }
    std::vector<HistogramEntry>& Entries() { return entries_; }
    // The colour is masked as it was when counted, so it finds the entry that counted it.
    const HistogramEntry& EntryOf(RgbColor color) { return entries_[SlotOf(Masked(color, masks_))]; }

private:
    uint16_t& SlotOf(RgbColor color) {
        // The product of the pairwise sums is below 133 million, so it fits in an int; linear
        // probing stops at the matching colour or an empty slot.
        int slot = (color.red + color.green) * (color.green + color.blue) * (color.blue + color.red) % kHashSize;
        while (slots_[slot] != kEmptySlot && !(entries_[slots_[slot]].color == color)) slot = (slot + 1) % kHashSize;
        return slots_[slot];
    }

    HistogramMasks masks_;
    std::vector<HistogramEntry> entries_;
    std::array<uint16_t, kHashSize> slots_;
};

int SquaredDistance(RgbColor a, RgbColor b) {
    const int blue = a.blue - b.blue;
    const int green = a.green - b.green;
    const int red = a.red - b.red;
    return blue * blue + green * green + red * red;
}

// Only 2, 16 or 256 colours map to a bitmap depth; any other count throws invalid_argument.
int BitCountFor(int maxColors) {
    switch (maxColors) {
        case 2:
            return 1;
        case 16:
            return 4;
        case 256:
            return 8;
    }
    throw std::invalid_argument("the histogram makes palettes of 2, 16 or 256 colours");
}

}  // namespace

// Returns the masks that the first histogram to fit the capacity used.
HistogramMasks HistogramMasksFor(const TrueColorPicture& source) {
    auto histogram = std::make_unique<ColorHistogram>();
    histogram->FillCoarsening(source);
    return histogram->Masks();
}

ReducedPicture ReduceByHistogram(const TrueColorPicture& source, int maxColors) {
    const int bitCount = BitCountFor(maxColors);
    auto histogram = std::make_unique<ColorHistogram>();
    histogram->FillCoarsening(source);
    auto& entries = histogram->Entries();

    ReducedPicture result;
    result.picture = IndexedPicture(source.width, source.height, bitCount);
    auto& palette = result.picture.colors;
    palette.assign(maxColors, kUnusedEntry);

    // The most frequent first; among equal counts the colour met first.
    const int used = std::min<int>(maxColors, static_cast<int>(entries.size()));
    // Each round takes the largest count, keeping the earliest entry on equal counts, and zeroes
    // it so it is not picked again and is skipped below. An empty histogram runs no rounds.
    for (int i = 0; i < used; ++i) {
        HistogramEntry* best = &entries[0];
        for (auto& entry : entries)
            if (entry.count > best->count) best = &entry;
        palette[i] = best->color;
        best->paletteIndex = static_cast<uint8_t>(i);
        best->count = 0;
    }
    // Every colour not in the palette gets the nearest chosen colour by squared RGB distance, the
    // lower index winning ties.
    for (auto& entry : entries) {
        if (entry.count == 0) continue;
        int best = 0;
        for (int i = 1; i < used; ++i)
            if (SquaredDistance(entry.color, palette[i]) < SquaredDistance(entry.color, palette[best])) best = i;
        entry.paletteIndex = static_cast<uint8_t>(best);
    }

    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x)
            result.picture.at(x, y) = histogram->EntryOf(source.at(x, y)).paletteIndex;
    return result;
}

}  // namespace mv
