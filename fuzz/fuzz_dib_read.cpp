// Bitmaps from outside, packed or behind the file header: anything must be
// refused with a picture error or read; what was read must decode to exactly
// its size and write out as bytes that read back to the same picture.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "support/codecs/memory_stream.h"
#include "support/pictures/dib_image.h"
#include "support/pictures/graphic_errors.h"

namespace {

using namespace mv;

void Check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz_dib_read: %s\n", what);
    std::abort();
}

std::optional<DibImage> Read(const uint8_t* data, size_t size, bool withFileHeader) {
    TgMemoryStream stream;
    stream.AttachReadOnly({data, size});
    try {
        if (withFileHeader) return ReadDibFileImage(stream);
        return ReadPackedDib(stream);
    } catch (const EInvalidGraphic&) {
    } catch (const EInvalidGraphicOperation&) {
    }
    return std::nullopt;
}

void CheckImage(const DibImage& image) {
    if (image.Empty()) return;
    const DibImage plain = Decompressed(image);
    Check(plain.bits.size() == plain.Size(), "decoded bits differ from the picture's size");
    if (!image.compressed) Check(image.bits.size() == image.Size(), "plain bits differ from the picture's size");
    TgMemoryStream out;
    WritePackedDib(image, out);
    const std::vector<uint8_t> written = out.Detach();
    const std::optional<DibImage> back = Read(written.data(), written.size(), false);
    Check(back.has_value(), "a written picture does not read back");
    Check(back->bits == image.bits && back->width == image.width && back->height == image.height &&
              back->bitCount == image.bitCount && back->pixelFormat == image.pixelFormat,
          "a written picture reads back different");
    Check(back->colors == image.colors || image.ColorCount() == 0, "the colour table changed on the way");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const bool withFileHeader : {false, true}) {
        const std::optional<DibImage> image = Read(data, size, withFileHeader);
        if (image) CheckImage(*image);
    }
    return 0;
}
