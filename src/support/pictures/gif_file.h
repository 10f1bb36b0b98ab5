#pragma once
// GIF files (87a and 89a) with all their frames: what a file holds, read with
// every length checked, and written back. Pictures are coded by gif_lzw.h.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "support/pictures/indexed_picture.h"

namespace mv {

// Colours as the pictures keep them (0x00BBGGRR); the same value as clNone of
// the controls means "no colour".
using GifColor = uint32_t;
inline constexpr GifColor kGifNoColor = 0x1FFFFFFF;
GifColor ToGifColor(RgbColor c);

// Limits on what a file from outside can make us hold or allocate.
inline constexpr size_t kGifMaxFileSize = size_t{64} << 20;
inline constexpr int64_t kGifMaxFramePixels = int64_t{1} << 24;
inline constexpr size_t kGifMaxFrames = 10000;

enum class GifVersion { Unknown = 0, GIF87a = 1, GIF89a = 2 };

enum class GifExtensionKind { GraphicControl = 0, PlainText = 1, Application = 2, Comment = 3 };

// An extension kept with a frame: a graphic control or a comment.
struct TExtension {
    GifExtensionKind kind = GifExtensionKind::Comment;
    // Graphic control: bit 0 a transparent index is given, bits 2-4 the disposal.
    uint8_t packed = 0;
    uint16_t delay = 0;  // in 1/100 s
    uint8_t transparentIndex = 0;
    std::vector<std::string> lines;  // a comment's data sub-blocks, one per line

    friend bool operator==(const TExtension&, const TExtension&) = default;
};

// What frames share: the coded picture and its colours.
struct TGIFItem {
    std::vector<uint8_t> lzwData;  // code-size byte and sub-blocks, without the terminator
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t packed = 0;  // the image descriptor's, as read
    int bitsPerPixel = 8;
    std::vector<RgbColor> colorMap;
};

// What images share: comments and the screen's colours.
struct TGIFData {
    std::vector<std::string> comments;
    uint8_t aspect = 0;
    int bitsPerPixel = 8;
    int colorResolution = 8;
    std::vector<RgbColor> colorMap;  // the global map; empty when there is none
};

struct GifFrameState {
    std::shared_ptr<TGIFItem> item = std::make_shared<TGIFItem>();
    std::vector<TExtension> extensions;
    uint16_t left = 0;
    uint16_t top = 0;
    bool interlaced = false;
    bool damaged = false;
    bool grayscale = false;  // encode with grey levels
    GifColor transparentColor = kGifNoColor;
    uint32_t interval = 0;  // milliseconds
    uint8_t disposal = 0;
    bool localColors = false;
};

struct GifImageState {
    std::shared_ptr<TGIFData> data = std::make_shared<TGIFData>();
    GifVersion version = GifVersion::Unknown;
    uint16_t screenWidth = 0;
    uint16_t screenHeight = 0;
    GifColor background = kGifNoColor;
    bool looping = false;
    uint16_t repeatCount = 1;
};

struct GifFile {
    GifImageState image;
    std::vector<GifFrameState> frames;
};

// Reads a whole file. Damaged frames (data cut short) load as far as they go
// when `acceptDamaged`, else raise "Stream read error"; every other fault raises
// EInvalidGraphicOperation with its text.
GifFile ReadGif(std::span<const uint8_t> bytes, bool acceptDamaged);

// The bits per pixel of a map of `count` colours (a power of two, 2..256), else
// "Wrong number of colors; must be a power of 2".
int BitsForColorCount(size_t count);

// The frame as a bitmap would hold it: 1, 4 or 8 bits per pixel, a colour table
// of 2^bits entries from the frame's map (grey 128 beyond it). Returns whether
// the coded data proved damaged.
struct DecodedFrame {
    IndexedPicture picture;
    bool damaged = false;
};
DecodedFrame DecodeGifFrame(const GifFrameState& frame, bool acceptDamaged,
                            const std::function<void(int percent)>& progress = {});

// The map index the file's graphic control names as transparent, while it
// still names the frame's transparent colour; -1 otherwise. A map may hold
// that colour at other indexes too: only this one is see-through.
int GifTransparentIndex(const GifFrameState& frame);

// Codes a picture (at most 256 colours) as the frame's new data. The first
// frame to find the image without a global map gives it its colours; later
// ones keep their own. Grows the screen to cover the frame.
void EncodeGifFrame(GifImageState& image, GifFrameState& frame, const IndexedPicture& picture);

// The file of an image whose frames all have coded data. Updates each frame's
// graphic control extension from its interval, transparent colour and
// disposal, drops empty comments, and makes the image 89a when it needs to be.
std::vector<uint8_t> WriteGif(GifImageState& image, std::span<GifFrameState* const> frames);

}  // namespace mv
