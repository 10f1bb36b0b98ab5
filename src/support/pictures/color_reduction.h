#pragma once
// Reducing a true-colour picture to a palette of at most 256 colours, by one of
// six methods: the most frequent colours, median cut, two fixed colour cubes,
// three primary ramps or grey levels.
#include <array>
#include <cstdint>

#include "support/pictures/indexed_picture.h"

namespace mv {

enum TReductionMethod { rmHistogram, rmMedianCut, rmTrunc784, rmTrunc666, rmTriple, rmGrayscale };

// The method the GIF writer uses for colour pictures; a program may change it.
inline TReductionMethod DefaultReductionMethod = rmHistogram;

// The grey level of a colour, as rmGrayscale maps it.
inline uint8_t GreyLevel(RgbColor c) { return static_cast<uint8_t>((77 * c.red + 150 * c.green + 29 * c.blue) >> 8); }

// The byte values of a fixed colour cube's levels (4, 6, 7 or 8 of them), and
// the index of the level nearest to a byte value (the lower one on a tie).
const std::array<uint8_t, 8>& LevelValues(int levels);
int NearestLevel(int levels, uint8_t value);

struct ReducedPicture {
    IndexedPicture picture;        // a palette entry for every pixel value the bit count allows
    uint32_t importantColors = 0;  // the colours the method made, where it counts them
};

// The rows are taken in the order a bottom-up bitmap keeps them in memory, which
// decides the pattern of rmTriple and the order of equally frequent colours.
ReducedPicture ReduceColors(const TrueColorPicture& source, TReductionMethod method);

// The histogram method with a palette of `maxColors` (2, 16 or 256) entries.
ReducedPicture ReduceByHistogram(const TrueColorPicture& source, int maxColors);
ReducedPicture ReduceByMedianCut(const TrueColorPicture& source);

// The per-primary masks the histogram method settles on: full precision, or
// one low bit fewer at a time until at most kHistogramCapacity colours remain.
struct HistogramMasks {
    uint8_t red = 255;
    uint8_t green = 255;
    uint8_t blue = 255;
};
inline constexpr int kHistogramCapacity = 2049;
HistogramMasks HistogramMasksFor(const TrueColorPicture& source);

}  // namespace mv
