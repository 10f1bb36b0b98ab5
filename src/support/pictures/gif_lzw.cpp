/*
 * Encodes and decodes GIF LZW image data. On decoding, CodeReader pulls variable-width codes, low
 * bits first, out of length-prefixed sub-blocks. GifDecodeLZW rebuilds each code's string from the
 * prefix and suffix tables, stacks it backwards, and feeds it to RasterWriter, which places the
 * pixels in plain or interlaced row order. On encoding, GifEncodeLZW extends a string for as long
 * as StringTable knows it, then hands the code to CodeWriter, which packs the bits into 255-byte
 * sub-blocks. Both sides start one bit above the root size and widen the codes as the table grows,
 * up to 12 bits.
 */
#include "support/pictures/gif_lzw.h"

#include <algorithm>
#include <array>
#include <memory>

#include "support/pictures/graphic_errors.h"

namespace mv {
namespace {

// Twelve bits give 4096 codes, so the tables and the widening both stop at 4096 entries.
constexpr int kMaxCodeBits = 12;
constexpr int kTableSize = 1 << kMaxCodeBits;
// The coder starts afresh before the decoder's table could fill up.
constexpr int kEncoderRestart = kTableSize - 2;

// Codes LSB first across the sub-blocks; a cut sub-block or a zero length ends
// the data.
class CodeReader {
public:
    // The progress function is held by reference, so the caller's function must outlive the
    // reader.
    CodeReader(std::span<const uint8_t> subBlocks, const std::function<void(int)>& progress)
        : data_(subBlocks), progress_(progress) {}

    // The next code of `width` bits, or -1 when the data ends first.
    int Read(int width) {
        // Bytes are added above the pending bits until enough are there. For example, with bytes
        // 0x8C then 0x2D and a width of 3, the first code is 0x8C & 7 = 4, which leaves 17 in 5
        // bits, and the next 3-bit code is 1.
        while (bitCount_ < width)
            if (!NextByte()) return -1;
        const int code = static_cast<int>(bits_ & ((1u << width) - 1));
        bits_ >>= width;
        bitCount_ -= width;
        return code;
    }

private:
    // At the start of each sub-block, the length byte is read and progress is reported as the
    // share of the data consumed; a zero length or the end of the span stops reading.
    bool NextByte() {
        if (blockLeft_ == 0) {
            if (position_ >= data_.size() || data_[position_] == 0) return false;
            if (progress_) progress_(static_cast<int>(position_ * 100 / data_.size()));
            blockLeft_ = data_[position_++];
        }
        // A length byte that promises more than remains ends the data here.
        if (position_ >= data_.size()) return false;
        bits_ |= static_cast<uint32_t>(data_[position_++]) << bitCount_;
        bitCount_ += 8;
        --blockLeft_;
        return true;
    }

    std::span<const uint8_t> data_;
    const std::function<void(int)>& progress_;
    size_t position_ = 0;
    int blockLeft_ = 0;
    // Pending bits, oldest in the low end; at most 19 are held, since the width never exceeds 12.
    uint32_t bits_ = 0;
    int bitCount_ = 0;
};

// Puts pixels left to right, rows in order or in the four interlace passes;
// pixels after the last row are dropped.
class RasterWriter {
public:
    // A zero or negative size marks the writer done at once, so the decoder returns before reading
    // anything.
    explicit RasterWriter(const LzwRaster& raster) : raster_(raster), done_(raster.width <= 0 || raster.height <= 0) {}

    bool Done() const { return done_; }

    void Put(int value) {
        if (done_) return;
        raster_.pixels[static_cast<size_t>(row_) * raster_.width + x_] = static_cast<uint8_t>(value);
        if (++x_ < raster_.width) return;
        x_ = 0;
        if (!raster_.interlaced) {
            done_ = ++row_ == raster_.height;
            return;
        }
        // In interlaced order, each pass steps down by its stride. When the next row passes the
        // bottom, the following pass starts, and passes whose start also lies past the bottom are
        // skipped. For a height of 3 the rows come out as 0, 2, 1.
        static constexpr std::array<int, 4> kStart{0, 4, 2, 1};
        static constexpr std::array<int, 4> kStep{8, 8, 4, 2};
        row_ += kStep[pass_];
        while (row_ >= raster_.height) {
            if (++pass_ == 4) {
                done_ = true;
                return;
            }
            row_ = kStart[pass_];
        }
    }

private:
    const LzwRaster& raster_;
    bool done_;
    int x_ = 0;
    int row_ = 0;
    int pass_ = 0;
};

// About 24 KB, so the decoder allocates the tables on the heap.
struct DecoderTables {
    std::array<uint16_t, kTableSize> prefix{};
    std::array<uint16_t, kTableSize> suffix{};
    std::array<uint16_t, kTableSize + 2> stack{};  // a whole chain, a repeated first colour and the root
};

}  // namespace

bool GifDecodeLZW(std::span<const uint8_t> coded, const LzwRaster& raster, bool acceptDamaged,
                  const std::function<void(int percent)>& progress) {
    RasterWriter out(raster);
    // An empty raster returns false without touching the data.
    if (out.Done()) return false;
    bool damaged = false;
    // Throws unless damaged data is accepted; otherwise it records the damage and decoding carries
    // on or stops at the caller's break.
    const auto fault = [&](const char* text) {
        if (!acceptDamaged) throw EInvalidGraphicOperation(text);
        damaged = true;
    };
    if (coded.empty()) {
        fault(kGifDataCorrupt);
        return damaged;
    }
    int codeSize = coded[0];
    if (codeSize < 2 || codeSize > 9) {
        fault(kGifCodeSizeRange);
        codeSize = std::clamp(codeSize, 2, 9);
    }
    // For a code size of 8: clear is 256, end is 257, the first new code is 258 and the codes
    // start 9 bits wide.
    const int clear = 1 << codeSize;
    const int end = clear + 1;
    // Root codes are masked to the picture's depth; with 4 bits per pixel the mask is 15.
    const int mask = (1 << std::clamp(raster.bitsPerPixel, 1, 8)) - 1;

    CodeReader reader(coded.subspan(1), progress);
    auto tables = std::make_unique<DecoderTables>();
    int width = codeSize + 1;
    int free = clear + 2;
    // Once 4096 codes exist, no more are added until a clear.
    bool full = false;
    int previous = -1;  // none yet after a clear
    int firstColor = 0;
    while (!out.Done()) {
        int code = reader.Read(width);
        // End of data or an end code stops decoding; a short picture is caught after the loop.
        if (code < 0 || code == end) break;
        if (code == clear) {
            width = codeSize + 1;
            free = clear + 2;
            full = false;
            previous = -1;
            continue;
        }
        // The first code after a clear emits just its root.
        if (previous < 0) {
            if (code > end) {  // a string before any was made
                fault(kGifDataCorrupt);
                break;
            }
            out.Put(code & mask);
            previous = firstColor = code;
            continue;
        }

        // The code as read becomes the next previous, because the chain walk below overwrites it.
        const int read = code;
        int depth = 0;
        if (code >= free) {  // the string being made: the previous one and its own first colour
            tables->stack[depth++] = static_cast<uint16_t>(firstColor);
            code = previous;
        }
        // A step limit stops a chain that loops. With at most 4096 suffixes, the first colour and
        // the root, the stack fits.
        int steps = 0;
        // Codes above end are strings: their suffixes are pushed last to first until the chain
        // reaches a root.
        for (; code > end; code = tables->prefix[code]) {
            if (++steps > kTableSize) break;
            tables->stack[depth++] = tables->suffix[code];
        }
        if (steps > kTableSize) {
            fault(kGifDataCorrupt);
            break;
        }
        // The chain's root is the string's first pixel, and the next entry uses it as its suffix.
        firstColor = code;
        tables->stack[depth++] = static_cast<uint16_t>(code);
        while (depth > 0) out.Put(tables->stack[--depth] & mask);

        // The new entry is the previous string plus this string's first pixel. When free reaches
        // 2^width the width grows, so with a code size of 2, free goes from 6 to 8 and the codes
        // widen from 3 to 4 bits.
        if (!full) {
            tables->prefix[free] = static_cast<uint16_t>(previous);
            tables->suffix[free] = static_cast<uint16_t>(firstColor);
            if (++free == 1 << width) {
                if (width < kMaxCodeBits)
                    ++width;
                else
                    full = true;
            }
        }
        previous = read;
    }
    if (!out.Done() && !damaged) fault(kGifDataCorrupt);  // the codes ended before the picture
    // Reached only when no fault threw.
    if (progress) progress(100);
    return damaged;
}

namespace {

// Packs codes LSB first into sub-blocks of up to 255 bytes.
class CodeWriter {
public:
    explicit CodeWriter(std::vector<uint8_t>& out) : out_(out) {}

    // Adds the code above the pending bits and sends out every full byte, leaving fewer than 8
    // bits pending.
    void Write(int code, int width) {
        bits_ |= static_cast<uint32_t>(code) << bitCount_;
        bitCount_ += width;
        for (; bitCount_ >= 8; bitCount_ -= 8, bits_ >>= 8) PutByte(static_cast<uint8_t>(bits_));
    }

    // The last partial byte is padded with zero bits; no zero-length terminator is written.
    void Finish() {
        if (bitCount_ > 0) PutByte(static_cast<uint8_t>(bits_));
        bits_ = 0;
        bitCount_ = 0;
        FlushBlock();
    }

private:
    // A sub-block is written as soon as it holds 255 bytes.
    void PutByte(uint8_t byte) {
        block_[blockLength_++] = byte;
        if (blockLength_ == block_.size()) FlushBlock();
    }

    void FlushBlock() {
        if (blockLength_ == 0) return;
        out_.push_back(static_cast<uint8_t>(blockLength_));
        out_.insert(out_.end(), block_.begin(), block_.begin() + blockLength_);
        blockLength_ = 0;
    }

    std::vector<uint8_t>& out_;
    std::array<uint8_t, 255> block_{};
    size_t blockLength_ = 0;
    uint32_t bits_ = 0;
    int bitCount_ = 0;
};

// The strings made so far, as (prefix code, pixel) -> code, in open addressing.
class StringTable {
public:
    // Must run before use: zero is a real key (prefix 0, pixel 0), so empty slots are marked with
    // -1.
    void Reset() { keys_.fill(kEmpty); }

    int Find(int prefix, int pixel) const {
        // Pixels fit in 8 bits and prefixes in 12, so keys are unique; prefix 258 with pixel 3
        // gives 66051.
        const int key = prefix << 8 | pixel;
        for (size_t slot = SlotOf(key); keys_[slot] != kEmpty; slot = (slot + 1) % kSlots)
            if (keys_[slot] == key) return codes_[slot];
        return -1;
    }

    void Add(int prefix, int pixel, int code) {
        const int key = prefix << 8 | pixel;
        size_t slot = SlotOf(key);
        while (keys_[slot] != kEmpty) slot = (slot + 1) % kSlots;
        keys_[slot] = key;
        codes_[slot] = static_cast<uint16_t>(code);
    }

private:
    static constexpr size_t kSlots = 8191;  // twice the codes, so probes stay short
    static constexpr int kEmpty = -1;
    // The multiplier spreads nearby keys over the slots before the modulo.
    static size_t SlotOf(int key) { return static_cast<size_t>(key) * 2654435761u % kSlots; }

    std::array<int, kSlots> keys_;
    std::array<uint16_t, kSlots> codes_;
};

}  // namespace

std::vector<uint8_t> GifEncodeLZW(std::span<const uint8_t> pixels, int bitsPerPixel) {
    // Every pixel must fit the stated depth, or nothing is coded.
    if (bitsPerPixel < 1 || bitsPerPixel > 8) throw EInvalidGraphicOperation(kGifEncodingError);
    for (const uint8_t pixel : pixels)
        if (pixel >> bitsPerPixel != 0) throw EInvalidGraphicOperation(kGifEncodingError);

    // GIF roots take at least 2 bits, so 1-bit pixels use clear 4, end 5 and 3-bit codes.
    const int rootBits = std::max(bitsPerPixel, 2);
    const int clear = 1 << rootBits;
    const int end = clear + 1;
    std::vector<uint8_t> out{static_cast<uint8_t>(rootBits)};
    CodeWriter writer(out);
    auto table = std::make_unique<StringTable>();
    table->Reset();
    int width = rootBits + 1;
    int free = clear + 2;
    // The decoder widens its codes one string later than the coder makes
    // them, so the width follows the code about to be made.
    const auto emit = [&](int code) {
        writer.Write(code, width);
        // With 2 root bits, the Add that makes free 8 follows the emit of code k. Code k+1 still
        // goes out in 3 bits and only then widens to 4, matching the decoder, which makes that
        // entry on reading code k+1.
        if (free >= 1 << width && width < kMaxCodeBits) ++width;
    };

    writer.Write(clear, width);
    // Empty input yields just a clear code and an end code.
    if (!pixels.empty()) {
        int prefix = pixels[0];
        for (size_t i = 1; i < pixels.size(); ++i) {
            const int pixel = pixels[i];
            const int code = table->Find(prefix, pixel);
            if (code >= 0) {
                prefix = code;
                continue;
            }
            emit(prefix);
            // At 4094 codes, a clear is sent instead of a new entry. The clear is written at the
            // current width, and only then do the table and width reset.
            if (free < kEncoderRestart) {
                table->Add(prefix, pixel, free++);
            } else {
                writer.Write(clear, width);
                table->Reset();
                width = rootBits + 1;
                free = clear + 2;
            }
            prefix = pixel;
        }
        emit(prefix);
    }
    // The end code uses the width that the final emit may have just raised.
    writer.Write(end, width);
    writer.Finish();
    return out;
}

}  // namespace mv
