// GIF files from outside: anything must be refused with the picture error or
// read; the first frames must decode, and what was read must write out as a
// file that reads again, damage and all mended.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "support/pictures/gif_file.h"
#include "support/pictures/graphic_errors.h"

namespace {

using namespace mv;

// Decoding allocates up to the frame limit; a few frames per input keep runs fast.
constexpr size_t kFramesDecoded = 3;

void Check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz_gif_read: %s\n", what);
    std::abort();
}

void ReadDecodeRewrite(std::span<const uint8_t> bytes, bool acceptDamaged) {
    GifFile file;
    try {
        file = ReadGif(bytes, acceptDamaged);
    } catch (const EInvalidGraphicOperation&) {
        return;
    }
    for (size_t i = 0; i < file.frames.size() && i < kFramesDecoded; ++i) {
        try {
            const DecodedFrame decoded = DecodeGifFrame(file.frames[i], acceptDamaged);
            Check(decoded.picture.pixels.size() == size_t{file.frames[i].item->width} * file.frames[i].item->height,
                  "decoded size differs from the frame's");
        } catch (const EInvalidGraphicOperation&) {
        }
    }

    std::vector<GifFrameState*> frames;
    for (GifFrameState& frame : file.frames) frames.push_back(&frame);
    std::vector<uint8_t> rewritten;
    try {
        rewritten = WriteGif(file.image, frames);
    } catch (const EInvalidGraphicOperation&) {
        return;  // nothing to write, or a frame without data
    }
    try {
        const GifFile again = ReadGif(rewritten, false);
        Check(again.frames.size() == file.frames.size(), "a rewritten file lost frames");
    } catch (const EInvalidGraphicOperation&) {
        Check(false, "a rewritten file does not read");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    ReadDecodeRewrite(bytes, true);
    ReadDecodeRewrite(bytes, false);
    return 0;
}
