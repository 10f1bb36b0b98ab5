/*
 * Builds the packed-pixel layouts of 16- and 32-bit images from three bit counts, red highest and
 * blue lowest, and tells which layouts a bit count accepts. Masks, shifts and losses all derive
 * from the counts, so formats built here are equal exactly when their counts are.
 */
#include "support/pictures/dib_pixel_format.h"

namespace mv {
namespace {

uint32_t LowOnes(int count) { return count <= 0 ? 0 : count >= 32 ? 0xFFFFFFFFu : (1u << count) - 1; }

uint32_t Shifted(uint32_t mask, int shift) { return shift < 0 || shift >= 32 ? 0 : mask << shift; }

// Skips the zero bits below the lowest set bit, then counts the ones that follow; 0x7C0 gives 5,
// and ones above a gap are not counted.
int RunOfOnes(uint32_t mask) {
    if (mask == 0) return 0;
    while ((mask & 1) == 0) mask >>= 1;
    int count = 0;
    for (; mask & 1; mask >>= 1) ++count;
    return count;
}

}  // namespace

DibPixelFormat MakeDibPixelFormat(int redBits, int greenBits, int blueBits) {
    DibPixelFormat f;
    f.redBits = redBits;
    f.greenBits = greenBits;
    f.blueBits = blueBits;
    f.redMask = Shifted(LowOnes(redBits), greenBits + blueBits);
    f.greenMask = Shifted(LowOnes(greenBits), blueBits);
    f.blueMask = LowOnes(blueBits);
    // For 5/6/5: redMask is 0xF800 and redShift 11 - 3 = 8, so an 8-bit red moved left by 8 and
    // masked keeps its top five bits.
    f.redShift = greenBits + blueBits - (8 - redBits);
    f.greenShift = blueBits - (8 - greenBits);
    f.blueShift = 8 - blueBits;
    f.redLoss = 8 - redBits;
    f.greenLoss = 8 - greenBits;
    f.blueLoss = 8 - blueBits;
    return f;
}

DibPixelFormat DibPixelFormatFromMasks(uint32_t redMask, uint32_t greenMask, uint32_t blueMask) {
    return MakeDibPixelFormat(RunOfOnes(redMask), RunOfOnes(greenMask), RunOfOnes(blueMask));
}

bool DibPixelFormatFits(const DibPixelFormat& format, int bitCount) {
    if (bitCount == 16) return format == kDibFormat555 || format == kDibFormat565;
    return format == kDibFormat888;
}

}  // namespace mv
