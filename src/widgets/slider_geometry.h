#pragma once
// The arithmetic of a slider, apart from the control so it can be checked
// case by case: where a value puts the thumb, which value an offset means,
// jumps, tick spacing and how the groove picture is stretched.
// Values are 64-bit: a range of two 32-bit bounds does not fit in 32 bits.
#include <cstdint>
#include <vector>

namespace mv {

enum class TSliderJump { sjNone, sjHome, sjEnd, sjNext, sjPrior };

struct TSliderTrack {
    bool vertical = false;
    int lo = 6;           // first offset of the thumb's leading edge
    int mirror = 0;       // top + bottom of the work rectangle: vertical offsets run upward from it
    int rulerLength = 0;  // how far the thumb travels
    int thumbHeight = 0;  // height of the thumb picture
    int64_t minValue = 0;
    int64_t maxValue = 100;  // above minValue
    int64_t increment = 10;  // at least 1
    bool smooth = true;      // false: offsets mean only multiples of the increment

    // The thumb's leading edge for a value, never before lo.
    int ValueToOffset(int64_t value) const;
    // The value at the thumb's leading edge, within the range.
    int64_t OffsetToValue(int offset) const;
    // Where the thumb rests when it is wanted at an offset.
    int SnapOffset(int offset) const;
};

// The value a jump leads to, within [minValue, maxValue]; sjNone keeps it.
int64_t JumpValue(TSliderJump jump, int64_t value, int64_t minValue, int64_t maxValue, int64_t increment);

// Ticks every `stride` values from the minimum, `count` of them, the last one
// at the maximum: the smallest multiple of the increment that keeps them at
// least 4 pixels apart (or a single gap of the whole length).
struct TTickSpacing {
    int64_t stride = 1;
    int64_t count = 1;
};
TTickSpacing TickSpacing(int64_t range, int64_t increment, int rulerLength);

// One copy from the groove picture into its stretched version, along its length.
struct TRulerPiece {
    int destOffset = 0;
    int length = 0;
    int sourceOffset = 0;
    friend bool operator==(const TRulerPiece&, const TRulerPiece&) = default;
};

// The largest edge a picture of this length can keep: one pixel is left to repeat.
int UsableEdgeSize(int edgeSize, int sourceLength);
// Copies that stretch a picture of sourceLength to destLength: the first edge
// and one middle, middles, then the end of the middle and the last edge.
// `edge` must be at most UsableEdgeSize of sourceLength (and sourceLength > 0).
std::vector<TRulerPiece> RulerPieces(int destLength, int sourceLength, int edge);

}  // namespace mv
