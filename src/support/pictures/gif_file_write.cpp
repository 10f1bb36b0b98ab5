// Writing GIF files: the frames' coded data as they stand, their extensions
// brought up to date with their timing and transparency, the comments at the end.
#include <algorithm>

#include "support/little_endian.h"
#include "support/pictures/gif_file.h"
#include "support/pictures/graphic_errors.h"

namespace mv {
namespace {

constexpr uint8_t kTransparentFlag = 0x01;
// Bits 2-4 of a graphic control's packed byte, where the disposal goes.
constexpr uint8_t kDisposalBits = 0x1C;

// The smallest map size of 2^n entries (n = 1..8) holding `count` colours and `bits`.
int MapBits(size_t count, int bits) {
    // MapBits(5, 2) gives 3, a map of 8; more than 256 colours still give 8.
    int n = std::clamp(bits, 1, 8);
    while (n < 8 && size_t{1} << n < count) ++n;
    return n;
}

int IndexOf(const std::vector<RgbColor>& map, GifColor color) {
    for (size_t i = 0; i < map.size(); ++i)
        if (ToGifColor(map[i]) == color) return static_cast<int>(i);
    return -1;
}

// The transparent colour's index in the frame's map. An index the file gave
// is kept while it still names that colour, so a map holding the colour twice
// keeps the entry the picture uses.
int TransparentIndex(const GifFrameState& frame) {
    if (frame.transparentColor == kGifNoColor) return -1;
    const int given = GifTransparentIndex(frame);
    // Without a still-valid index from the file, the first map entry of that colour is used.
    return given >= 0 ? given : IndexOf(frame.item->colorMap, frame.transparentColor);
}

void UpdateExtensions(GifFrameState& frame) {
    // A comment whose lines are all empty, or that has none, is dropped, as all_of holds on an
    // empty range.
    std::erase_if(frame.extensions, [](const TExtension& extension) {
        return extension.kind == GifExtensionKind::Comment &&
               std::all_of(extension.lines.begin(), extension.lines.end(),
                           [](const std::string& line) { return line.empty(); });
    });
    const int transparent = TransparentIndex(frame);
    // Milliseconds to 1/100 s, e.g. 1234 gives 123, capped at 0xFFFF.
    const auto delay = static_cast<uint16_t>(std::min<uint32_t>(frame.interval / 10, 0xFFFF));
    const bool hasControl = std::any_of(frame.extensions.begin(), frame.extensions.end(),
                                        [](const TExtension& e) { return e.kind == GifExtensionKind::GraphicControl; });
    // A control is added, first among the extensions, only when delay, transparency or disposal
    // need one.
    if (!hasControl && (delay != 0 || transparent >= 0 || frame.disposal != 0)) {
        TExtension control;
        control.kind = GifExtensionKind::GraphicControl;
        frame.extensions.insert(frame.extensions.begin(), control);
    }
    for (TExtension& extension : frame.extensions) {
        if (extension.kind != GifExtensionKind::GraphicControl) continue;
        extension.delay = delay;
        // Other bits of the packed byte stay as read; the disposal and transparent flag are
        // replaced.
        extension.packed = static_cast<uint8_t>((extension.packed & ~(kDisposalBits | kTransparentFlag)) |
                                                (frame.disposal & 7) << 2 | (transparent >= 0 ? kTransparentFlag : 0));
        // Index 0 is written when no colour is transparent; the cleared flag makes it unused.
        extension.transparentIndex = static_cast<uint8_t>(std::max(transparent, 0));
    }
}

class GifWriter {
public:
    void Byte(int value) { out_.push_back(static_cast<uint8_t>(value)); }
    void Word(uint16_t value) {
        uint8_t b[2];
        PutLe16(b, value);
        out_.insert(out_.end(), b, b + sizeof b);
    }
    void Text(const char* text) {
        while (*text) Byte(*text++);
    }

    void ColorMap(const std::vector<RgbColor>& map, int bits) {
        // The map is padded with black up to 2^bits entries.
        for (size_t i = 0; i < size_t{1} << bits; ++i) {
            const RgbColor c = i < map.size() ? map[i] : RgbColor{};
            Byte(c.red);
            Byte(c.green);
            Byte(c.blue);
        }
    }

    // Lines as sub-blocks of at most 255 bytes; an empty line has no sub-block
    // of its own, as a zero length would end the extension.
    void Lines(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
            for (size_t at = 0; at < line.size(); at += 255) {
                const size_t n = std::min<size_t>(255, line.size() - at);
                Byte(static_cast<int>(n));
                out_.insert(out_.end(), line.begin() + at, line.begin() + at + n);
            }
        }
        Byte(0);
    }

    void Extension(const TExtension& extension) {
        Byte('!');
        if (extension.kind == GifExtensionKind::GraphicControl) {
            Byte(0xF9);
            Byte(4);
            Byte(extension.packed);
            Word(extension.delay);
            Byte(extension.transparentIndex);
            Byte(0);
        } else {
            Byte(0xFE);
            Lines(extension.lines);
        }
    }

    void Looping(uint16_t repeatCount) {
        Byte('!');
        Byte(0xFF);
        Byte(11);
        Text("NETSCAPE2.0");
        Byte(3);
        Byte(1);
        Word(repeatCount);
        Byte(0);
    }

    // The stored sub-blocks with each length set to the bytes actually kept,
    // so a frame that was cut short is written as a well-formed one.
    void LzwData(const std::vector<uint8_t>& lzw) {
        // WriteGif refuses frames with empty data, so lzw[0], the code size, exists.
        Byte(lzw[0]);
        for (size_t at = 1; at < lzw.size();) {
            // A stored length of 200 with 50 bytes left writes a block of 50; a zero length or no
            // bytes left ends the data.
            const size_t n = std::min<size_t>(lzw[at], lzw.size() - at - 1);
            if (n == 0) break;
            Byte(static_cast<int>(n));
            out_.insert(out_.end(), lzw.begin() + at + 1, lzw.begin() + at + 1 + n);
            at += 1 + n;
        }
        Byte(0);
    }

    std::vector<uint8_t> Take() { return std::move(out_); }

private:
    std::vector<uint8_t> out_;
};

}  // namespace

std::vector<uint8_t> WriteGif(GifImageState& image, std::span<GifFrameState* const> frames) {
    if (frames.empty()) throw EInvalidGraphicOperation(kGifNoDataToWrite);
    for (GifFrameState* frame : frames)
        if (frame->item->lzwData.empty()) throw EInvalidGraphicOperation(kGifNoDataToWrite);

    const TGIFData& data = *image.data;
    // A looping block is written only for more than one frame.
    const bool looping = image.looping && frames.size() > 1;
    bool extended = looping || !data.comments.empty();
    for (GifFrameState* frame : frames) {
        UpdateExtensions(*frame);
        extended = extended || !frame->extensions.empty();
    }
    // The version is raised to 89a when needed but never lowered.
    if (extended) image.version = GifVersion::GIF89a;

    GifWriter out;
    out.Text(image.version == GifVersion::GIF89a ? "GIF89a" : "GIF87a");
    out.Word(image.screenWidth);
    out.Word(image.screenHeight);
    const bool global = !data.colorMap.empty();
    const int globalBits = MapBits(data.colorMap.size(), data.bitsPerPixel);
    // Global-map flag, colour resolution minus one in bits 4-6, and the map's bits minus one in
    // bits 0-2.
    out.Byte((global ? 0x80 : 0) | (std::clamp(data.colorResolution, 1, 8) - 1) << 4 | (globalBits - 1));
    // The background's map index, 0 when the colour is not in the map.
    out.Byte(std::max(IndexOf(data.colorMap, image.background), 0));
    out.Byte(data.aspect);
    if (global) out.ColorMap(data.colorMap, globalBits);
    if (looping) out.Looping(image.repeatCount);

    for (const GifFrameState* frame : frames) {
        const TGIFItem& item = *frame->item;
        for (const TExtension& extension : frame->extensions) out.Extension(extension);
        const int bits = MapBits(item.colorMap.size(), item.bitsPerPixel);
        out.Byte(',');
        out.Word(frame->left);
        out.Word(frame->top);
        out.Word(item.width);
        out.Word(item.height);
        // The local-map flag and size appear only with local colours; 0x40 marks interlacing.
        out.Byte((frame->localColors ? 0x80 | (bits - 1) : 0) | (frame->interlaced ? 0x40 : 0));
        if (frame->localColors) out.ColorMap(item.colorMap, bits);
        out.LzwData(item.lzwData);
    }
    // The image's comments are written once, at the end, and only if some line is not empty.
    if (std::any_of(data.comments.begin(), data.comments.end(),
                    [](const std::string& line) { return !line.empty(); })) {
        TExtension comment;
        comment.lines = data.comments;
        out.Extension(comment);
    }
    out.Byte(';');
    return out.Take();
}

}  // namespace mv
