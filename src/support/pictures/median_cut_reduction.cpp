// Median cut over a 12-bit colour cube: boxes of cells are split at the
// pixel median of their widest side until 256 boxes exist; each box gives one
// palette entry.
#include <array>
#include <memory>
#include <vector>

#include "support/pictures/color_reduction.h"

namespace mv {
namespace {

constexpr int kCellCount = 4096;
constexpr int kMaxBoxes = 256;
constexpr int kNoCell = -1;

// A cell holds the colours whose top four bits of each primary are its index's
// three nibbles (red, green, blue).
int ComponentOf(int cell, int component) { return (cell >> (8 - 4 * component)) & 15; }

int CellOf(RgbColor c) { return (c.red >> 4) * 256 + (c.green >> 4) * 16 + (c.blue >> 4); }

struct Cell {
    uint32_t count = 0;
    int box = 0;
    int next = kNoCell;
};

struct Box {
    std::array<int, 3> low{0, 0, 0};  // bounds on the 0..255 scale, per primary
    std::array<int, 3> extent{255, 255, 255};
    int colors = 0;
    uint32_t pixels = 0;
    int first = kNoCell;
};

class MedianCut {
public:
    explicit MedianCut(const TrueColorPicture& source) {
        for (const RgbColor& color : source.pixels) ++cells_[CellOf(color)].count;
        Box all;
        int* link = &all.first;
        for (int cell = 0; cell < kCellCount; ++cell) {
            if (cells_[cell].count == 0) continue;
            *link = cell;
            link = &cells_[cell].next;
            ++all.colors;
        }
        all.pixels = static_cast<uint32_t>(source.pixels.size());
        boxes_.push_back(all);
        while (static_cast<int>(boxes_.size()) < kMaxBoxes && SplitWidest()) {
        }
    }

    // One entry per box: the unweighted mean of its cells, near-black made black.
    std::vector<RgbColor> Palette() {
        std::vector<RgbColor> palette(kMaxBoxes);
        for (size_t i = 0; i < boxes_.size(); ++i) {
            std::array<int, 3> sum{0, 0, 0};
            int n = 0;
            for (int cell = boxes_[i].first; cell != kNoCell; cell = cells_[cell].next) {
                cells_[cell].box = static_cast<int>(i);
                for (int c = 0; c < 3; ++c) sum[c] += ComponentOf(cell, c);
                ++n;
            }
            if (n == 0) continue;
            std::array<uint8_t, 3> mean;
            for (int c = 0; c < 3; ++c) mean[c] = static_cast<uint8_t>((16 * sum[c] + 15) / n);
            if (mean[0] > 16 || mean[1] > 16 || mean[2] > 16) palette[i] = {mean[0], mean[1], mean[2]};
        }
        return palette;
    }

    int BoxCount() const { return static_cast<int>(boxes_.size()); }
    int BoxOf(RgbColor color) const { return cells_[CellOf(color)].box; }

private:
    bool SplitWidest() {
        int boxIndex = -1;
        int component = 0;
        for (size_t b = 0; b < boxes_.size(); ++b) {
            if (boxes_[b].colors <= 1) continue;
            for (int c = 0; c < 3; ++c) {
                if (boxIndex < 0 || boxes_[b].extent[c] > boxes_[boxIndex].extent[component]) {
                    boxIndex = static_cast<int>(b);
                    component = c;
                }
            }
        }
        if (boxIndex < 0) return false;
        Split(boxIndex, component);
        return true;
    }

    void Split(int boxIndex, int component) {
        SortBox(boxes_[boxIndex], component);
        Box& old = boxes_[boxIndex];

        // The first part ends where the next cell would take it past half the
        // pixels, but leaves at least one cell for the second.
        const uint32_t half = old.pixels / 2;
        int last = old.first;
        uint32_t sum = cells_[last].count;
        while (cells_[cells_[last].next].next != kNoCell && sum + cells_[cells_[last].next].count <= half) {
            last = cells_[last].next;
            sum += cells_[last].count;
        }

        Box second = old;
        second.first = cells_[last].next;
        cells_[last].next = kNoCell;
        Recount(old);
        Recount(second);
        const int s = 16 * ComponentOf(second.first, component);
        const int t = 16 * ComponentOf(last, component);
        second.extent[component] = old.low[component] + old.extent[component] - s;
        second.low[component] = s;
        old.extent[component] = t - old.low[component];
        boxes_.push_back(second);
    }

    void Recount(Box& box) const {
        box.colors = 0;
        box.pixels = 0;
        for (int cell = box.first; cell != kNoCell; cell = cells_[cell].next) {
            ++box.colors;
            box.pixels += cells_[cell].count;
        }
    }

    void SortBox(Box& box, int component) {
        std::vector<int> order;
        for (int cell = box.first; cell != kNoCell; cell = cells_[cell].next) order.push_back(cell);
        Sort(order, 0, static_cast<int>(order.size()) - 1, component);
        box.first = order.front();
        for (size_t i = 0; i + 1 < order.size(); ++i) cells_[order[i]].next = order[i + 1];
        cells_[order.back()].next = kNoCell;
    }

    // Quicksort on the middle element; short ranges by insertion, which puts a
    // cell before the equal ones already placed. The order of equal cells
    // decides where a box is cut, so it is kept exactly so.
    static void Sort(std::vector<int>& cells, int lo, int hi, int component) {
        const auto key = [component](int cell) { return ComponentOf(cell, component); };
        if (hi - lo + 1 < 8) {
            for (int i = lo + 1; i <= hi; ++i) {
                const int cell = cells[i];
                int j = i;
                for (; j > lo && key(cells[j - 1]) >= key(cell); --j) cells[j] = cells[j - 1];
                cells[j] = cell;
            }
            return;
        }
        const int pivot = key(cells[(lo + hi) / 2]);
        int i = lo;
        int j = hi;
        while (i <= j) {
            while (key(cells[i]) < pivot) ++i;
            while (key(cells[j]) > pivot) --j;
            if (i <= j) std::swap(cells[i++], cells[j--]);
        }
        if (lo < j) Sort(cells, lo, j, component);
        if (i < hi) Sort(cells, i, hi, component);
    }

    std::array<Cell, kCellCount> cells_;
    std::vector<Box> boxes_;
};

}  // namespace

ReducedPicture ReduceByMedianCut(const TrueColorPicture& source) {
    auto cut = std::make_unique<MedianCut>(source);
    ReducedPicture result;
    result.picture = IndexedPicture(source.width, source.height, 8);
    result.picture.colors = cut->Palette();
    result.importantColors = static_cast<uint32_t>(cut->BoxCount());
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x)
            result.picture.at(x, y) = static_cast<uint8_t>(cut->BoxOf(source.at(x, y)));
    return result;
}

}  // namespace mv
