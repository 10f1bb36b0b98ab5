#pragma once
// A bitmap as a DIB file image of a chosen pixel format in a memory stream;
// true colour is reduced to a 256-colour palette on the way.
#include <QImage>
#include <memory>

#include "support/codecs/memory_stream.h"
#include "support/pictures/color_reduction.h"

namespace mv {

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };

// The bitmap's own pixel format: pfDevice for no bitmap, pfCustom for layouts a
// DIB does not have (alpha in other byte orders, grey levels, deep colour).
TPixelFormat PixelFormatOf(const QImage& bitmap);

// The DIB of `bitmap` in `pixelFormat`, positioned at 0. A bitmap already in
// that format (1, 8, 24 or 32 bits) is written as it is, unless grey levels
// are asked for. 1 and 4 bits take the nearest of black and white or of the
// 16 standard colours; 8 bits are reduced by `method`; 24 bits keep the
// colours (grey levels with rmGrayscale). A null bitmap raises EInvalidGraphic
// "Bitmap image is not valid"; any other format is NotImplemented().
std::unique_ptr<TgMemoryStream> BitmapToMemoryStream(const QImage& bitmap, TPixelFormat pixelFormat,
                                                     TReductionMethod method);

}  // namespace mv
