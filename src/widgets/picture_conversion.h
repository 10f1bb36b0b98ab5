#pragma once
// Between Qt's images and the plain pictures the colour reduction and the GIF
// coder work on.
#include <QImage>

#include "support/pictures/indexed_picture.h"

namespace mv {

// Every pixel's colour; alpha is ignored.
TrueColorPicture ToTrueColorPicture(const QImage& image);

// A monochrome or 8-bit indexed image's indices and colour table (a monochrome
// image without a table gets black and white).
IndexedPicture ToIndexedPicture(const QImage& image);

// Monochrome for 1 bit per pixel, else 8-bit indexed, with the picture's table.
QImage ToQImage(const IndexedPicture& picture);

}  // namespace mv
