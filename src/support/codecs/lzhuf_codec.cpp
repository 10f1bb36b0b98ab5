#include "support/codecs/lzhuf_codec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>

#include "support/codecs/lzhuf_adaptive_huffman.h"
#include "support/codecs/lzhuf_position_code.h"

namespace mv {

using namespace lzhuf;

namespace {

constexpr int kNil = kRingSize;                        // an absent tree node
constexpr int kRingStart = kRingSize - kLongestMatch;  // first write position; spaces before it
constexpr size_t kStagingSize = 4096;

// The callbacks cost an indirect call each, so bytes pass through them in batches.
class ByteSource {
public:
    explicit ByteSource(const TLZH::ReadFn& read) : read_(read) {}

    // The next input byte, or -1 at the end.
    int Next() {
        if (at_ == filled_) {
            if (ended_) return -1;
            filled_ = read_(buffer_.data(), buffer_.size());
            at_ = 0;
            if (filled_ == 0) {
                ended_ = true;
                return -1;
            }
        }
        return buffer_[at_++];
    }

private:
    const TLZH::ReadFn& read_;
    std::array<uint8_t, kStagingSize> buffer_;
    size_t at_ = 0;
    size_t filled_ = 0;
    bool ended_ = false;
};

class ByteSink {
public:
    explicit ByteSink(const TLZH::WriteFn& write) : write_(write) {}

    void Put(uint8_t byte) {
        buffer_[used_++] = byte;
        if (used_ == buffer_.size()) Flush();
    }
    void Put(const uint8_t* bytes, size_t count) {
        while (count > 0) {
            const size_t n = std::min(count, buffer_.size() - used_);
            std::memcpy(buffer_.data() + used_, bytes, n);
            used_ += n;
            bytes += n;
            count -= n;
            if (used_ == buffer_.size()) Flush();
        }
    }
    void Flush() {
        if (used_ > 0) write_(buffer_.data(), used_);
        used_ = 0;
    }

private:
    const TLZH::WriteFn& write_;
    std::array<uint8_t, kStagingSize> buffer_;
    size_t used_ = 0;
};

// The ring with a binary search tree of the strings starting at each position,
// which finds the longest (then the nearest) earlier match of the string at r.
// The ring has kLongestMatch - 1 extra bytes mirroring its start, so a string
// never wraps while it is compared.
// How many of the first kLongestMatch bytes of a and b agree, knowing that the
// first `known` do; compares eight bytes at a time, so it may read up to seven
// bytes past the kLongestMatch.
int CommonPrefix(const uint8_t* a, const uint8_t* b, int known) {
    for (int i = known; i < kLongestMatch; i += 8) {
        uint64_t x, y;
        std::memcpy(&x, a + i, sizeof x);
        std::memcpy(&y, b + i, sizeof y);
        if (x != y) return std::min(i + std::countr_zero(x ^ y) / 8, kLongestMatch);
    }
    return kLongestMatch;
}

static_assert(std::endian::native == std::endian::little, "the first differing byte is the lowest");

struct MatchTree {
    // Eight bytes past the mirror are never written, for CommonPrefix's last reads.
    std::array<uint8_t, kRingSize + kLongestMatch - 1 + 8> text{};
    std::array<uint16_t, kRingSize + 1> lson{};
    std::array<uint16_t, kRingSize + 257> rson{};  // kRingSize + 1 + b: the root for first byte b
    std::array<uint16_t, kRingSize + 1> dad{};
    unsigned matchPosition = 0;  // distance - 1
    int matchLength = 0;

    void InitTree() {
        std::fill(rson.begin() + kRingSize + 1, rson.end(), kNil);
        std::fill(dad.begin(), dad.begin() + kRingSize, kNil);
    }

    void InsertNode(int r) {
        int cmp = 1;
        const uint8_t* key = &text[r];
        int p = kRingSize + 1 + key[0];
        rson[r] = lson[r] = kNil;
        matchLength = 0;
        // The prefixes shared with the nearest smaller and larger strings passed:
        // every string further down agrees with the key at least as far as the
        // shorter of the two, so the comparison starts there.
        int belowShared = 1;
        int aboveShared = 1;
        for (;;) {
            uint16_t* child = cmp >= 0 ? rson.data() : lson.data();
            if (child[p] == kNil) {
                child[p] = static_cast<uint16_t>(r);
                dad[r] = static_cast<uint16_t>(p);
                return;
            }
            p = child[p];
            const int i = CommonPrefix(key, &text[p], std::min(belowShared, aboveShared));
            cmp = i < kLongestMatch ? key[i] - text[p + i] : 0;
            (cmp > 0 ? belowShared : aboveShared) = i;
            if (i > kThreshold) {
                const unsigned position = static_cast<unsigned>((r - p) & (kRingSize - 1)) - 1;
                if (i > matchLength) {
                    matchPosition = position;
                    matchLength = i;
                    if (matchLength >= kLongestMatch) break;
                }
                if (i == matchLength && position < matchPosition) matchPosition = position;
            }
        }
        // A full-length match: r takes p's place in the tree.
        dad[r] = dad[p];
        lson[r] = lson[p];
        rson[r] = rson[p];
        dad[lson[p]] = static_cast<uint16_t>(r);
        dad[rson[p]] = static_cast<uint16_t>(r);
        ReplaceChild(p, r);
    }

    void DeleteNode(int p) {
        if (dad[p] == kNil) return;
        int q;
        if (rson[p] == kNil) {
            q = lson[p];
        } else if (lson[p] == kNil) {
            q = rson[p];
        } else {
            q = lson[p];
            if (rson[q] != kNil) {
                do {
                    q = rson[q];
                } while (rson[q] != kNil);
                rson[dad[q]] = lson[q];
                dad[lson[q]] = dad[q];
                lson[q] = lson[p];
                dad[lson[p]] = static_cast<uint16_t>(q);
            }
            rson[q] = rson[p];
            dad[rson[p]] = static_cast<uint16_t>(q);
        }
        dad[q] = dad[p];
        ReplaceChild(p, q);
    }

private:
    // Puts q where p hangs under its parent and takes p out of the tree.
    void ReplaceChild(int p, int q) {
        if (rson[dad[p]] == p) {
            rson[dad[p]] = static_cast<uint16_t>(q);
        } else {
            lson[dad[p]] = static_cast<uint16_t>(q);
        }
        dad[p] = kNil;
    }
};

class Packer {
public:
    Packer(const TLZH::WriteFn& write, const TLZH::ReadFn& read) : sink_(write), source_(read) {}

    int64_t Run();

private:
    // Appends the top `length` (1..16) bits of `code`; the 16-bit buffer keeps the
    // bits not yet written, a byte leaves as soon as it is complete.
    void PutCode(int length, unsigned code) {
        putbuf_ = static_cast<uint16_t>(putbuf_ | (code >> putlen_));
        putlen_ += length;
        if (putlen_ < 8) return;
        sink_.Put(static_cast<uint8_t>(putbuf_ >> 8));
        putlen_ -= 8;
        if (putlen_ >= 8) {
            sink_.Put(static_cast<uint8_t>(putbuf_));
            putlen_ -= 8;
            putbuf_ = static_cast<uint16_t>(code << (length - putlen_));
        } else {
            putbuf_ = static_cast<uint16_t>(putbuf_ << 8);
        }
    }

    // The symbol's path from the root, read off from its leaf upwards. A code may
    // exceed 16 bits when the frequencies grow in a Fibonacci-like way; it is then
    // written in 16-bit pieces (frequencies under 0x8000 keep it far below 64).
    void EncodeChar(int symbol) {
        uint64_t code = 0;
        int length = 0;
        int k = huffman_.prnt[symbol + kTreeSize];
        do {
            code = code >> 1 | static_cast<uint64_t>(k & 1) << 63;
            ++length;
            k = huffman_.prnt[k];
        } while (k != kRoot);
        for (; length > 16; length -= 16, code <<= 16) PutCode(16, static_cast<unsigned>(code >> 48));
        PutCode(length, static_cast<unsigned>(code >> 48));
        huffman_.Update(symbol);
    }

    void EncodePosition(unsigned position) {
        const unsigned prefix = position >> 6;
        PutCode(kPositionCode.encodeLength[prefix], static_cast<unsigned>(kPositionCode.encodeCode[prefix]) << 8);
        PutCode(6, (position & 0x3F) << 10);
    }

    void EncodeEnd() {
        if (putlen_ > 0) sink_.Put(static_cast<uint8_t>(putbuf_ >> 8));
        sink_.Flush();
    }

    AdaptiveHuffman huffman_;
    MatchTree tree_;
    ByteSink sink_;
    ByteSource source_;
    uint16_t putbuf_ = 0;
    int putlen_ = 0;
};

int64_t Packer::Run() {
    auto& text = tree_.text;
    huffman_.StartHuff();
    tree_.InitTree();
    int s = 0;
    int r = kRingStart;
    std::fill(text.begin(), text.begin() + r, ' ');
    int len = 0;
    for (int c; len < kLongestMatch && (c = source_.Next()) >= 0; ++len) text[r + len] = static_cast<uint8_t>(c);
    int64_t bytesRead = len;
    for (int i = 1; i <= kLongestMatch; ++i) tree_.InsertNode(r - i);
    tree_.InsertNode(r);
    // An empty input still goes round once and codes one symbol.
    do {
        if (tree_.matchLength > len) tree_.matchLength = len;
        if (tree_.matchLength <= kThreshold) {
            tree_.matchLength = 1;
            EncodeChar(text[r]);
        } else {
            EncodeChar(255 - kThreshold + tree_.matchLength);
            EncodePosition(tree_.matchPosition);
        }
        const int lastMatchLength = tree_.matchLength;
        int i = 0;
        for (int c; i < lastMatchLength && (c = source_.Next()) >= 0; ++i) {
            tree_.DeleteNode(s);
            text[s] = static_cast<uint8_t>(c);
            if (s < kLongestMatch - 1) text[s + kRingSize] = static_cast<uint8_t>(c);
            s = (s + 1) & (kRingSize - 1);
            r = (r + 1) & (kRingSize - 1);
            tree_.InsertNode(r);
        }
        bytesRead += i;
        for (; i < lastMatchLength; ++i) {
            tree_.DeleteNode(s);
            s = (s + 1) & (kRingSize - 1);
            r = (r + 1) & (kRingSize - 1);
            if (--len != 0) tree_.InsertNode(r);
        }
    } while (len > 0);
    EncodeEnd();
    return bytesRead;
}

class Unpacker {
public:
    Unpacker(const TLZH::WriteFn& write, const TLZH::ReadFn& read) : sink_(write), source_(read) {}

    int64_t Run(int64_t unpackedSize);

private:
    // The code's next bits, the first at the top; past the input they are zero.
    void Refill() {
        while (count_ <= 56) {
            int byte = source_.Next();
            if (byte < 0) {
                if (inputBits_ < 0) inputBits_ = taken_ + count_;
                byte = 0;
            }
            bits_ |= static_cast<uint64_t>(byte) << (56 - count_);
            count_ += 8;
        }
    }

    unsigned GetBits(int n) {
        if (count_ < n) Refill();
        const auto value = static_cast<unsigned>(bits_ >> (64 - n));
        bits_ <<= n;
        count_ -= n;
        taken_ += n;
        return value;
    }

    // A whole code never needs a bit from past its end (the coder's 16-bit
    // reader fetches at most one zero byte there), so taking one means the code
    // was cut short and the symbol just read is made up.
    bool CutShort() const { return inputBits_ >= 0 && taken_ > inputBits_; }

    int DecodeChar() {
        int c = huffman_.son[kRoot];
        while (c < kTreeSize) c = huffman_.son[c + GetBits(1)];
        c -= kTreeSize;
        huffman_.Update(c);
        return c;
    }

    unsigned DecodePosition() {
        const unsigned byte = GetBits(8);
        // The byte holds the prefix's code (3..8 bits) and the first plain bits; the rest follow.
        const int plainBitsLeft = kPositionCode.decodeLength[byte] - 2;
        const unsigned low = byte << plainBitsLeft | GetBits(plainBitsLeft);
        return static_cast<unsigned>(kPositionCode.decodePrefix[byte]) << 6 | (low & 0x3F);
    }

    void Emit(uint8_t byte) {
        sink_.Put(byte);
        ring_[r_] = byte;
        r_ = (r_ + 1) & (kRingSize - 1);
    }

    // Repeats `length` bytes from `from` in the ring at the write position; the
    // copy may overlap what it produces. The sink gets them in at most two pieces.
    void EmitCopy(int from, int length) {
        const int to = r_;
        uint8_t* const ring = ring_.data();
        const int distance = (to - from) & (kRingSize - 1);
        if (distance == 1) {
            std::memset(ring + to, ring[from], static_cast<size_t>(std::min(length, kRingSize - to)));
            std::memset(ring, ring[from], static_cast<size_t>(std::max(0, to + length - kRingSize)));
        } else if (distance != 0 && from + length <= kRingSize && to + length <= kRingSize) {
            // Pieces of at most `distance` bytes read only bytes already in place.
            for (int k = 0; k < length; k += distance)
                std::memmove(ring + to + k, ring + from + k, static_cast<size_t>(std::min(distance, length - k)));
        } else {
            for (int k = 0; k < length; ++k) ring[(to + k) & (kRingSize - 1)] = ring[(from + k) & (kRingSize - 1)];
        }
        const int first = std::min(length, kRingSize - to);
        sink_.Put(ring + to, static_cast<size_t>(first));
        sink_.Put(ring, static_cast<size_t>(length - first));
        r_ = (to + length) & (kRingSize - 1);
    }

    AdaptiveHuffman huffman_;
    std::array<uint8_t, kRingSize> ring_{};
    int r_ = kRingStart;
    ByteSink sink_;
    ByteSource source_;
    uint64_t bits_ = 0;
    int count_ = 0;           // bits in bits_
    int64_t taken_ = 0;       // bits taken from the code so far
    int64_t inputBits_ = -1;  // the code's length in bits, once its end was seen
};

int64_t Unpacker::Run(int64_t unpackedSize) {
    if (unpackedSize <= 0) return 0;
    huffman_.StartHuff();
    std::fill(ring_.begin(), ring_.begin() + kRingStart, ' ');
    int64_t count = 0;
    while (count < unpackedSize) {
        const int c = DecodeChar();
        if (CutShort()) break;
        if (c < 256) {
            Emit(static_cast<uint8_t>(c));
            ++count;
            continue;
        }
        const unsigned position = DecodePosition();
        if (CutShort()) break;
        const int from = (r_ - static_cast<int>(position) - 1) & (kRingSize - 1);
        // Never past the size given, even when a damaged code asks for more.
        const int length = static_cast<int>(std::min<int64_t>(c - 255 + kThreshold, unpackedSize - count));
        EmitCopy(from, length);
        count += length;
    }
    sink_.Flush();
    return count;
}

}  // namespace

int64_t TLZH::LZHPack(const WriteFn& write, const ReadFn& read) { return std::make_unique<Packer>(write, read)->Run(); }

int64_t TLZH::LZHUnpack(int64_t unpackedSize, const WriteFn& write, const ReadFn& read) {
    return std::make_unique<Unpacker>(write, read)->Run(unpackedSize);
}

}  // namespace mv
