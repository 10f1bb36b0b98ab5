/*
 * Bridges GIF frames and indexed pictures. Decoding turns a frame's coded data and map into a
 * picture of 1, 4 or 8 bits per pixel. Encoding turns a picture into new coded data on a frame and
 * gives the image a global map and a screen large enough for the frame. It also finds the
 * see-through map index and the bit width of a map size.
 */
#include "support/pictures/gif_file.h"

#include <algorithm>

#include "support/pictures/gif_lzw.h"
#include "support/pictures/graphic_errors.h"

namespace mv {

GifColor ToGifColor(RgbColor c) {
    // Red fills the low byte and blue the third, so white is 0x00FFFFFF and no colour can equal
    // kGifNoColor.
    return static_cast<GifColor>(c.red) | static_cast<GifColor>(c.green) << 8 | static_cast<GifColor>(c.blue) << 16;
}

// Only exact powers from 2 to 256 pass; a map of 1 or 3 colours throws.
int BitsForColorCount(size_t count) {
    for (int bits = 1; bits <= 8; ++bits)
        if (count == size_t{1} << bits) return bits;
    throw EInvalidGraphicOperation(kGifWrongColorCount);
}

int GifTransparentIndex(const GifFrameState& frame) {
    if (frame.transparentColor == kGifNoColor) return -1;
    const auto& map = frame.item->colorMap;
    // The first graphic control with its flag set, an index inside the map and that entry still
    // equal to the frame's colour wins; an entry recoloured since reading gives -1.
    for (const TExtension& extension : frame.extensions)
        if (extension.kind == GifExtensionKind::GraphicControl && (extension.packed & 1) &&
            extension.transparentIndex < map.size() &&
            ToGifColor(map[extension.transparentIndex]) == frame.transparentColor)
            return extension.transparentIndex;
    return -1;
}

DecodedFrame DecodeGifFrame(const GifFrameState& frame, bool acceptDamaged,
                            const std::function<void(int percent)>& progress) {
    const TGIFItem& item = *frame.item;
    int bitCount;
    // The bitmap offers only 1, 4 and 8 bits, so a 3-bit GIF map becomes a 4-bit picture and a
    // 6-bit one an 8-bit picture.
    if (item.bitsPerPixel == 1)
        bitCount = 1;
    else if (item.bitsPerPixel >= 2 && item.bitsPerPixel <= 4)
        bitCount = 4;
    else if (item.bitsPerPixel >= 5 && item.bitsPerPixel <= 8)
        bitCount = 8;
    else
        throw EInvalidGraphicOperation(kGifWrongColorCount);
    // Multiplied in 64 bits before anything is allocated; 65535 by 65535 is far over the cap.
    if (int64_t{item.width} * item.height > kGifMaxFramePixels) throw EInvalidGraphicOperation(kGifTooLarge);

    DecodedFrame decoded;
    IndexedPicture& picture = decoded.picture;
    picture = IndexedPicture(item.width, item.height, bitCount);
    // A 4-entry map in a 4-bit picture gives 16 entries, the last 12 grey.
    picture.colors.assign(size_t{1} << bitCount, RgbColor{128, 128, 128});
    std::copy_n(item.colorMap.begin(), std::min(item.colorMap.size(), picture.colors.size()), picture.colors.begin());
    const LzwRaster raster{item.width, item.height, frame.interlaced, item.bitsPerPixel, picture.pixels};
    decoded.damaged = GifDecodeLZW(item.lzwData, raster, acceptDamaged, progress);
    return decoded;
}

void EncodeGifFrame(GifImageState& image, GifFrameState& frame, const IndexedPicture& picture) {
    const size_t colors = picture.colors.size();
    if (colors > 256 || picture.width <= 0 || picture.height <= 0 || picture.width > 0xFFFF || picture.height > 0xFFFF)
        throw EInvalidGraphicOperation(kGifEncodingError);
    // The smallest width whose 2^bits holds all colours, at least 1: 3 colours give 2 bits, 256
    // give 8.
    int bits = 1;
    while (size_t{1} << bits < colors) ++bits;

    auto item = std::make_shared<TGIFItem>();
    item->lzwData = GifEncodeLZW(picture.pixels, bits);
    item->width = static_cast<uint16_t>(picture.width);
    item->height = static_cast<uint16_t>(picture.height);
    item->bitsPerPixel = bits;
    item->colorMap = picture.colors;
    frame.item = std::move(item);
    frame.interlaced = false;

    TGIFData& data = *image.data;
    // The frame keeps local colours only when a global map already exists.
    frame.localColors = !data.colorMap.empty();
    if (!frame.localColors) {
        data.colorMap = picture.colors;
        data.bitsPerPixel = bits;
    }
    // Grows but never shrinks the screen, capped at 0xFFFF.
    image.screenWidth =
        static_cast<uint16_t>(std::min(0xFFFF, std::max<int>(image.screenWidth, frame.left + picture.width)));
    image.screenHeight =
        static_cast<uint16_t>(std::min(0xFFFF, std::max<int>(image.screenHeight, frame.top + picture.height)));
}

}  // namespace mv
