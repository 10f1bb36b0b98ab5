// Whatever the data, both codecs give it back unchanged. LZRW1 takes the whole
// input, across its 32 KB blocks; LZHUF takes the first 12 KB, three times its
// 4 KB ring: its match tree is slow under coverage, and on whole inputs a short
// run tried only a few a second.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "support/codecs/lzhuf_codec.h"
#include "support/codecs/lzrw1_codec.h"

namespace {

constexpr size_t kLzhufInput = 12 * 1024;

void CheckLzrw1(const uint8_t* data, size_t size) {
    mv::TLZR coder;
    size_t at = 0;
    do {
        const std::vector<uint8_t> piece(data + at, data + std::min(size, at + mv::kLzrBlockSize));
        std::vector<uint8_t> block(piece.size() + mv::kLzrOutputSlack);
        block.resize(coder.Compression(piece.data(), piece.size(), block.data()));
        std::vector<uint8_t> out(mv::kLzrBlockSize);
        const auto restored = coder.Decompression(block.data(), block.size(), out.data());
        if (!restored || *restored != piece.size() || !std::equal(piece.begin(), piece.end(), out.begin()))
            std::abort();
        at += piece.size();
    } while (at < size);
}

void CheckLzhuf(const uint8_t* data, size_t size) {
    std::vector<uint8_t> code;
    size_t at = 0;
    mv::TLZH coder;
    coder.LZHPack([&](const uint8_t* b, size_t n) { code.insert(code.end(), b, b + n); },
                  [&](uint8_t* b, size_t n) {
                      n = std::min(n, size - at);
                      std::copy_n(data + at, n, b);
                      at += n;
                      return n;
                  });
    std::vector<uint8_t> out;
    at = 0;
    coder.LZHUnpack(
        static_cast<int64_t>(size), [&](const uint8_t* b, size_t n) { out.insert(out.end(), b, b + n); },
        [&](uint8_t* b, size_t n) {
            n = std::min(n, code.size() - at);
            std::copy_n(code.data() + at, n, b);
            at += n;
            return n;
        });
    if (out.size() != size || !std::equal(out.begin(), out.end(), data)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckLzrw1(data, size);
    CheckLzhuf(data, std::min(size, kLzhufInput));
    return 0;
}
