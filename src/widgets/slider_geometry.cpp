#include "widgets/slider_geometry.h"

#include <algorithm>

#include "support/numeric.h"

namespace mv {

int TSliderTrack::ValueToOffset(int64_t value) const {
    const Extended share = static_cast<Extended>(rulerLength) * static_cast<Extended>(value - minValue) /
                           static_cast<Extended>(maxValue - minValue);
    int64_t offset = Round(share) + lo;
    if (vertical) offset = mirror - offset - thumbHeight;
    return static_cast<int>(std::max<int64_t>(offset, lo));
}

int64_t TSliderTrack::OffsetToValue(int offset) const {
    if (vertical) offset = mirror - offset - thumbHeight;
    // A track with no room has only its minimum.
    if (rulerLength <= 0) return minValue;
    // Beyond twice the length every offset already means the maximum, so the
    // clamp keeps the product exact without changing any result.
    const int64_t distance = std::clamp<int64_t>(int64_t{offset} - lo, 0, 2 * int64_t{rulerLength});
    int64_t v = Round(static_cast<Extended>(distance) * static_cast<Extended>(maxValue - minValue) /
                      static_cast<Extended>(rulerLength));
    if (!smooth) v = Round(static_cast<Extended>(v) / static_cast<Extended>(increment)) * increment;
    return std::min(minValue + std::max<int64_t>(v, 0), maxValue);
}

int TSliderTrack::SnapOffset(int offset) const {
    const auto limit = [this](int64_t at) {
        return static_cast<int>(std::max<int64_t>(lo, std::min<int64_t>(at, int64_t{lo} + rulerLength)));
    };
    return limit(ValueToOffset(OffsetToValue(limit(offset))));
}

int64_t JumpValue(TSliderJump jump, int64_t value, int64_t minValue, int64_t maxValue, int64_t increment) {
    const int64_t onGrid = Round(static_cast<Extended>(value) / static_cast<Extended>(increment)) * increment;
    int64_t result = value;
    switch (jump) {
        case TSliderJump::sjNone:
            return value;
        case TSliderJump::sjHome:
            result = minValue;
            break;
        case TSliderJump::sjEnd:
            result = maxValue;
            break;
        case TSliderJump::sjNext:
            result = onGrid + increment;
            break;
        case TSliderJump::sjPrior:
            result = onGrid - increment;
            break;
    }
    if (result >= maxValue) return maxValue;
    if (result <= minValue) return minValue;
    return result;
}

namespace {

int64_t TickGaps(int64_t range, int64_t stride) {
    return Round(static_cast<Extended>(range) / static_cast<Extended>(stride));
}

}  // namespace

// The ticks are far enough apart when the gap, length div gaps, is at least 4
// pixels or the whole length: that is, when there are at most
// max(length div 4, 1) gaps. The gaps only shrink as the stride grows, so the
// smallest stride is found by halving instead of trying one multiple after
// another (which takes billions of steps for a wide range). A track with no
// room keeps the two end ticks, which hide all others at the same place.
TTickSpacing TickSpacing(int64_t range, int64_t increment, int rulerLength) {
    const int64_t allowedGaps = std::max(rulerLength / 4, 1);
    int64_t low = 1;
    int64_t high = std::max<int64_t>(range, 1);  // at k = range there is at most one gap
    while (low < high) {
        const int64_t k = low + (high - low) / 2;
        if (TickGaps(range, k * increment) <= allowedGaps)
            high = k;
        else
            low = k + 1;
    }
    const int64_t stride = low * increment;
    return {stride, TickGaps(range, stride) + 1};
}

int UsableEdgeSize(int edgeSize, int sourceLength) {
    return std::clamp(edgeSize, 0, std::max((sourceLength - 1) / 2, 0));
}

std::vector<TRulerPiece> RulerPieces(int destLength, int sourceLength, int edge) {
    const int length = destLength - 2 * edge;
    const int middle = sourceLength - 2 * edge;
    const int count = std::max(length / middle + 1, 1);
    const int rest = length % middle;
    std::vector<TRulerPiece> pieces;
    pieces.push_back({0, sourceLength - edge, 0});
    for (int i = 1; i < count - 1; ++i) pieces.push_back({edge + i * middle, middle, edge});
    if (count > 1) pieces.push_back({edge + (count - 1) * middle, rest + edge, edge + middle - rest});
    return pieces;
}

}  // namespace mv
