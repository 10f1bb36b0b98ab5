// Reading GIF files: every length is checked against the data, a cut-off frame
// is kept as far as it goes (or refused), and nothing is allocated beyond what
// the data itself holds.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string>

#include "support/little_endian.h"
#include "support/pictures/gif_file.h"
#include "support/pictures/graphic_errors.h"

namespace mv {
namespace {

// Bytes that open a block: '!' an extension, ',' an image, ';' the end of the file.
constexpr int kExtensionIntroducer = '!';
constexpr int kImageSeparator = ',';
constexpr int kTrailer = ';';

constexpr uint8_t kLabelGraphicControl = 0xF9;
constexpr uint8_t kLabelPlainText = 0x01;
constexpr uint8_t kLabelApplication = 0xFF;
constexpr uint8_t kLabelComment = 0xFE;

constexpr uint16_t kMaxRepeatCount = 30000;
// Put between the lines of separate trailing comment extensions when they are joined into the
// image's comments.
const char* const kCommentSeparator = "\r\n\r\n";

class ByteSource {
public:
    explicit ByteSource(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    bool AtEnd() const { return position_ >= bytes_.size(); }

    // -1 at the end of the data.
    int Next() { return AtEnd() ? -1 : bytes_[position_++]; }

    // Fills `out` with the next bytes, zeros where the data ends; false then.
    bool Read(std::span<uint8_t> out) {
        // Clamping the position first keeps the count at zero instead of wrapping when the
        // position has passed the end.
        const size_t n = std::min(out.size(), bytes_.size() - std::min(position_, bytes_.size()));
        if (n > 0) std::memcpy(out.data(), bytes_.data() + position_, n);
        // Callers that ignore the result still read defined values: a header cut short reads its
        // missing fields as 0.
        std::fill(out.begin() + n, out.end(), 0);
        position_ += n;
        return n == out.size();
    }

    // The next byte that is not 0, or `atEnd`.
    int NextSeparator(int atEnd) {
        // Zero bytes between blocks are skipped; `atEnd` lets the caller decide what running out
        // means, 0 before any block and the trailer after one.
        for (int byte = Next(); byte >= 0; byte = Next())
            if (byte != 0) return byte;
        return atEnd;
    }

    // Sub-blocks up to a zero length or the end; each block's bytes go to
    // `take` (a cut one with what there is); false when one was cut.
    template <typename Take>
    bool SubBlocks(Take take) {
        // Next gives -1 at the end, which stops the loop as a zero length does, but returns true.
        for (int length = Next(); length > 0; length = Next()) {
            // A length of 200 with 50 bytes left passes a block of 50, moves to the end and
            // returns false.
            const size_t n = std::min<size_t>(length, bytes_.size() - position_);
            take(static_cast<uint8_t>(length), bytes_.subspan(position_, n));
            position_ += n;
            if (n < static_cast<size_t>(length)) return false;
        }
        return true;
    }

private:
    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
};

bool EqualsIgnoringCase(std::span<const uint8_t> bytes, const char* text) {
    // Compares only as many characters as `bytes` holds, so `text` must be at least that long.
    for (size_t i = 0; i < bytes.size(); ++i)
        if (std::tolower(bytes[i]) != std::tolower(static_cast<unsigned char>(text[i]))) return false;
    return true;
}

std::string HexByte(int value) {
    static const char* const kDigits = "0123456789ABCDEF";
    // 0xA7 gives "A7", used to name an unknown extension label.
    return {kDigits[value >> 4 & 15], kDigits[value & 15]};
}

// `count` RGB triples; false when the data ends first (the rest black).
bool ReadColorMap(ByteSource& source, size_t count, std::vector<RgbColor>& map) {
    // Callers pass 2^bits with bits from 1 to 8, so at most 768 bytes are allocated.
    std::vector<uint8_t> triples(3 * count);
    const bool whole = source.Read(triples);
    map.resize(count);
    for (size_t i = 0; i < count; ++i) map[i] = {triples[3 * i], triples[3 * i + 1], triples[3 * i + 2]};
    return whole;
}

std::vector<std::string> ReadLines(ByteSource& source) {
    std::vector<std::string> lines;
    source.SubBlocks([&](uint8_t, std::span<const uint8_t> block) { lines.emplace_back(block.begin(), block.end()); });
    return lines;
}

class GifReader {
public:
    GifReader(std::span<const uint8_t> bytes, bool acceptDamaged) : source_(bytes), acceptDamaged_(acceptDamaged) {}

    // Extensions collect in gathered_ until an image takes them; after an image only another block
    // or the trailer continues, any other byte ends reading quietly with the frames read so far.
    GifFile Read() {
        ReadHeader();
        int separator = source_.NextSeparator(0);
        while (separator != 0 && separator != kTrailer && !source_.AtEnd()) {
            while (separator == kExtensionIntroducer) {
                ReadExtension();
                separator = source_.NextSeparator(kTrailer);
            }
            if (separator == kImageSeparator) {
                ReadImage();
                separator = source_.NextSeparator(kTrailer);
                if (separator != kExtensionIntroducer && separator != kImageSeparator && separator != kTrailer) break;
                continue;
            }
            // Reached after extensions followed by the trailer, the end of the data or an unknown
            // byte.
            TakeTrailingComments();
            // An unknown byte raises only while data remains after it; as the last byte it ends
            // reading quietly.
            if (separator != 0 && separator != kTrailer && !source_.AtEnd())
                throw EInvalidGraphicOperation(kStreamReadError);
            break;
        }
        return std::move(file_);
    }

private:
    void ReadHeader() {
        std::array<uint8_t, 6> signature;
        // Read fails for fewer than 6 bytes; the signature and version are matched without regard
        // to case.
        if (!source_.Read(signature) || !EqualsIgnoringCase(std::span(signature).first(3), "GIF"))
            throw EInvalidGraphicOperation(kGifUnknownVersion);
        const auto version = std::span(signature).last(3);
        if (EqualsIgnoringCase(version, "87a"))
            file_.image.version = GifVersion::GIF87a;
        else if (EqualsIgnoringCase(version, "89a"))
            file_.image.version = GifVersion::GIF89a;
        else
            throw EInvalidGraphicOperation(kGifUnknownVersion);

        std::array<uint8_t, 7> screen;
        // A screen descriptor cut short leaves zeros, not an error.
        source_.Read(screen);
        GifImageState& image = file_.image;
        TGIFData& data = *image.data;
        image.screenWidth = GetLe16(&screen[0]);
        image.screenHeight = GetLe16(&screen[2]);
        const uint8_t packed = screen[4];
        // The low three bits give 1 to 8 bits, a global map of 2 to 256 entries.
        data.bitsPerPixel = (packed & 7) + 1;
        data.colorResolution = ((packed & 0x70) >> 4) + 1;
        data.aspect = screen[6];
        if (packed & 0x80) {
            ReadColorMap(source_, size_t{1} << data.bitsPerPixel, data.colorMap);
            // An index past the map leaves the background as kGifNoColor.
            if (screen[5] < data.colorMap.size()) image.background = ToGifColor(data.colorMap[screen[5]]);
        }
    }

    void ReadExtension() {
        const int label = source_.Next();
        switch (label) {
            // Data ending right after '!' ends the extension quietly.
            case -1:
                return;
            case kLabelGraphicControl: {
                // Six bytes are read whatever the size byte says.
                std::array<uint8_t, 6> block;  // size 4, packed, delay, index, terminator
                source_.Read(block);
                TExtension extension;
                extension.kind = GifExtensionKind::GraphicControl;
                extension.packed = block[1];
                extension.delay = GetLe16(&block[2]);
                extension.transparentIndex = block[4];
                gathered_.push_back(std::move(extension));
                return;
            }
            case kLabelPlainText: {
                std::array<uint8_t, 13> block;
                source_.Read(block);
                source_.SubBlocks([](uint8_t, std::span<const uint8_t>) {});
                // Controls gathered before the text would otherwise apply to the next image.
                gathered_.clear();  // the text takes the place of the next image
                return;
            }
            case kLabelApplication: {
                std::array<uint8_t, 12> block;  // size 11, identifier and code
                source_.Read(block);
                const auto identifier = std::span(block).subspan(1);
                // The identifier is the 11 bytes after the size byte; only a first sub-block of 3
                // or more bytes with id 1 sets looping.
                const bool looping = std::memcmp(identifier.data(), "NETSCAPE2.0", 11) == 0 ||
                                     std::memcmp(identifier.data(), "ANIMEXTS1.0", 11) == 0;
                bool first = true;
                source_.SubBlocks([&](uint8_t, std::span<const uint8_t> sub) {
                    if (looping && first && sub.size() >= 3 && sub[0] == 1) {
                        file_.image.looping = true;
                        file_.image.repeatCount = std::min(GetLe16(&sub[1]), kMaxRepeatCount);
                    }
                    first = false;
                });
                return;
            }
            case kLabelComment: {
                TExtension extension;
                extension.lines = ReadLines(source_);
                gathered_.push_back(std::move(extension));
                return;
            }
        }
        // Any other label raises, naming the label in hex.
        throw EInvalidGraphicOperation(kGifUnknownExtension + HexByte(label));
    }

    void ReadImage() {
        // The frame count is capped before another frame is built.
        if (file_.frames.size() >= kGifMaxFrames) throw EInvalidGraphicOperation(kGifTooLarge);
        const TGIFData& data = *file_.image.data;
        GifFrameState frame;
        TGIFItem& item = *frame.item;
        // Global maps read here always hold 2^bits entries, so this does not throw while reading.
        if (!data.colorMap.empty()) item.bitsPerPixel = BitsForColorCount(data.colorMap.size());
        // Extensions gathered since the previous image belong to this frame; clearing after the
        // move leaves gathered_ surely empty.
        frame.extensions = std::move(gathered_);
        gathered_.clear();

        std::array<uint8_t, 9> descriptor;  // left, top, width, height, packed
        bool whole = source_.Read(descriptor);
        frame.left = GetLe16(&descriptor[0]);
        frame.top = GetLe16(&descriptor[2]);
        item.width = GetLe16(&descriptor[4]);
        item.height = GetLe16(&descriptor[6]);
        item.packed = descriptor[8];
        frame.interlaced = (item.packed & 0x40) != 0;
        if (item.packed & 0x80) {
            item.bitsPerPixel = (item.packed & 7) + 1;
            // `whole` collects every piece, so a cut descriptor, map or data marks the frame
            // damaged.
            whole = ReadColorMap(source_, size_t{1} << item.bitsPerPixel, item.colorMap) && whole;
            frame.localColors = true;
        } else {
            // A frame without a local map gets a copy of the global one, so its transparent index
            // can be turned into a colour.
            item.colorMap = data.colorMap;
        }
        whole = ReadLzwData(item.lzwData) && whole;

        frame.damaged = !whole;
        if (frame.damaged && !acceptDamaged_) throw EInvalidGraphicOperation(kStreamReadError);
        // A zero width or height takes the screen's.
        if (item.width == 0) item.width = file_.image.screenWidth;
        if (item.height == 0) item.height = file_.image.screenHeight;
        // Runs after the map is set, since the transparent colour is looked up in it.
        ApplyGraphicControl(frame);
        file_.frames.push_back(std::move(frame));
    }

    // The code-size byte and the sub-blocks as they stand; false when cut.
    bool ReadLzwData(std::vector<uint8_t>& lzw) {
        // -1 means the data ended before the code size.
        const int codeSize = source_.Next();
        if (codeSize < 0) return false;
        lzw.push_back(static_cast<uint8_t>(codeSize));
        // Lengths are stored with the data so the writer can rebuild sub-blocks from them.
        return source_.SubBlocks([&](uint8_t length, std::span<const uint8_t> block) {
            lzw.push_back(length);
            lzw.insert(lzw.end(), block.begin(), block.end());
        });
    }

    static void ApplyGraphicControl(GifFrameState& frame) {
        const auto& map = frame.item->colorMap;
        for (const TExtension& extension : frame.extensions) {
            if (extension.kind != GifExtensionKind::GraphicControl) continue;
            // A later control replaces the transparent colour and disposal of an earlier one,
            // while the interval keeps the largest delay, each 1/100 s tick as 10 ms: delay 5
            // gives 50.
            const bool transparent = (extension.packed & 1) != 0 && extension.transparentIndex < map.size();
            frame.transparentColor = transparent ? ToGifColor(map[extension.transparentIndex]) : kGifNoColor;
            frame.interval = std::max(frame.interval, uint32_t{extension.delay} * 10);
            frame.disposal = static_cast<uint8_t>((extension.packed & 0x1C) >> 2);
        }
    }

    // Comments after the last image belong to the whole image.
    void TakeTrailingComments() {
        auto& comments = file_.image.data->comments;
        // Only the first collection of trailing comments is kept; later ones are dropped with the
        // rest of gathered_.
        if (comments.empty()) {
            bool first = true;
            for (const TExtension& extension : gathered_) {
                if (extension.kind != GifExtensionKind::Comment) continue;
                if (!first) comments.emplace_back(kCommentSeparator);
                comments.insert(comments.end(), extension.lines.begin(), extension.lines.end());
                first = false;
            }
        }
        // Controls after the last image have no frame and are discarded.
        gathered_.clear();
    }

    ByteSource source_;
    bool acceptDamaged_;
    GifFile file_;
    std::vector<TExtension> gathered_;
};

}  // namespace

GifFile ReadGif(std::span<const uint8_t> bytes, bool acceptDamaged) {
    // The size cap is checked before any parsing.
    if (bytes.size() > kGifMaxFileSize) throw EInvalidGraphicOperation(kGifTooLarge);
    return GifReader(bytes, acceptDamaged).Read();
}

}  // namespace mv
