/*
 * Writes a QImage as a DIB file image into a memory stream in a requested pixel format.
 * PixelFormatOf maps Qt's format onto the enum. BitmapToMemoryStream then either writes the image
 * as it is or converts it: nearest colours from fixed tables for 1 and 4 bits, ReduceColors for 8
 * bits, and optional grey levels for 24 bits. The bytes from WriteDibFile are moved into a new
 * TgMemoryStream.
 */
#include "widgets/bitmap_reduction.h"

#include "support/pictures/dib_file.h"
#include "support/pictures/graphic_errors.h"
#include "widgets/app_utils.h"
#include "widgets/picture_conversion.h"

namespace mv {
namespace {

// The colours a 4-bit DIB gets from the system: the 16 standard ones.
const QList<QRgb> kSixteenColors{qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
                                 qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
                                 qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
                                 qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
// This is the two-entry table for 1-bit output: index 0 is black and index 1 is white.
const QList<QRgb> kBlackAndWhite{qRgb(0, 0, 0), qRgb(255, 255, 255)};

// The nearest colour of `table` for every pixel.
IndexedPicture Nearest(const QImage& bitmap, const QList<QRgb>& table, int bitCount) {
    // Converting to RGB32 first gives the indexed conversion one known input, and ThresholdDither
    // maps each pixel to a table colour without spreading error to its neighbours. bitCount is set
    // afterwards because the Qt image holds one byte per index whatever the target depth.
    IndexedPicture picture =
        ToIndexedPicture(bitmap.convertToFormat(QImage::Format_RGB32)
                             .convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither));
    picture.bitCount = bitCount;
    return picture;
}

std::vector<uint8_t> AsItIs(const QImage& bitmap, TPixelFormat format) {
    // 1-bit and 8-bit images keep their palette indices, while 24-bit and 32-bit images go through
    // the true-colour picture with the depth given explicitly. Only pf32bit reaches the default
    // here.
    switch (format) {
        case pf1bit:
        case pf8bit:
            return WriteDibFile(ToIndexedPicture(bitmap));
        case pf24bit:
            return WriteDibFile(ToTrueColorPicture(bitmap), 24);
        default:
            return WriteDibFile(ToTrueColorPicture(bitmap), 32);
    }
}

std::unique_ptr<TgMemoryStream> StreamOf(std::vector<uint8_t> bytes) {
    auto stream = std::make_unique<TgMemoryStream>();
    stream->Attach(std::move(bytes));
    return stream;
}

}  // namespace

TPixelFormat PixelFormatOf(const QImage& bitmap) {
    // ARGB32 and its premultiplied form count as 32 bits, so these images take the as-it-is path
    // when 32 bits are asked for.
    switch (bitmap.format()) {
        case QImage::Format_Invalid:
            return pfDevice;
        case QImage::Format_Mono:
        case QImage::Format_MonoLSB:
            return pf1bit;
        case QImage::Format_Indexed8:
            return pf8bit;
        case QImage::Format_RGB555:
            return pf15bit;
        case QImage::Format_RGB16:
            return pf16bit;
        case QImage::Format_RGB888:
        case QImage::Format_BGR888:
            return pf24bit;
        case QImage::Format_RGB32:
        case QImage::Format_ARGB32:
        case QImage::Format_ARGB32_Premultiplied:
            return pf32bit;
        default:
            return pfCustom;
    }
}

std::unique_ptr<TgMemoryStream> BitmapToMemoryStream(const QImage& bitmap, TPixelFormat pixelFormat,
                                                     TReductionMethod method) {
    if (bitmap.isNull()) throw EInvalidGraphic(kBitmapNotValid);
    const TPixelFormat own = PixelFormatOf(bitmap);
    // 15-bit and 16-bit images are never written directly. For example, an RGB16 image asked for
    // as pf16bit finds no case in the switch and ends in NotImplemented.
    const bool writable = own == pf1bit || own == pf8bit || own == pf24bit || own == pf32bit;
    // rmGrayscale forces a conversion even when the formats match. For example, a 24-bit image
    // asked for as pf24bit with rmGrayscale goes to the 24-bit case and turns grey.
    if (own == pixelFormat && writable && method != rmGrayscale) return StreamOf(AsItIs(bitmap, own));
    switch (pixelFormat) {
        case pf1bit:
            return StreamOf(WriteDibFile(Nearest(bitmap, kBlackAndWhite, 1)));
        case pf4bit:
            return StreamOf(WriteDibFile(Nearest(bitmap, kSixteenColors, 4)));
        case pf8bit: {
            // The reduction's count of important colours is written into the file together with
            // the reduced picture.
            const ReducedPicture reduced = ReduceColors(ToTrueColorPicture(bitmap), method);
            return StreamOf(WriteDibFile(reduced.picture, reduced.importantColors));
        }
        case pf24bit: {
            TrueColorPicture picture = ToTrueColorPicture(bitmap);
            if (method == rmGrayscale)
                for (RgbColor& c : picture.pixels) c = {GreyLevel(c), GreyLevel(c), GreyLevel(c)};
            return StreamOf(WriteDibFile(picture, 24));
        }
        default:
            // NotImplemented never returns, so the function needs no value after the switch.
            NotImplemented();
    }
}

}  // namespace mv
