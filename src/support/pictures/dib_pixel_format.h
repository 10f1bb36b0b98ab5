#pragma once
// How the components of a 16- or 32-bit pixel lie in its bits: three masks,
// the bit count of each component, the shift that places an 8-bit component
// in its mask, and how many low bits each component loses on the way.
#include <cstdint>

namespace mv {

struct DibPixelFormat {
    uint32_t redMask = 0, greenMask = 0, blueMask = 0;
    int redBits = 0, greenBits = 0, blueBits = 0;
    // Red and green shift left, blue shifts right.
    int redShift = 0, greenShift = 0, blueShift = 0;
    int redLoss = 0, greenLoss = 0, blueLoss = 0;

    friend bool operator==(const DibPixelFormat&, const DibPixelFormat&) = default;
};

// From the bit counts, red highest. Counts outside 0..8 give a format no
// image accepts.
DibPixelFormat MakeDibPixelFormat(int redBits, int greenBits, int blueBits);
// Each count is the run of one-bits from the mask's lowest set bit.
DibPixelFormat DibPixelFormatFromMasks(uint32_t redMask, uint32_t greenMask, uint32_t blueMask);

inline const DibPixelFormat kDibFormat888 = MakeDibPixelFormat(8, 8, 8);
inline const DibPixelFormat kDibFormat555 = MakeDibPixelFormat(5, 5, 5);
inline const DibPixelFormat kDibFormat565 = MakeDibPixelFormat(5, 6, 5);

// 5/5/5 and 5/6/5 for 16 bits, 8/8/8 for every other count.
bool DibPixelFormatFits(const DibPixelFormat& format, int bitCount);

}  // namespace mv
