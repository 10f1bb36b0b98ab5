/*
 * Frames packed network blocks with an 8-byte prefix. DecompressBuffer checks the prefix before
 * unpacking the rest under kLargestNetworkBlock, and turns any failure into one shown message and
 * an empty buffer.
 */
#include "support/codecs/buffer_compression.h"

#include <exception>

#include "support/codecs/compressed_container.h"
#include "support/codecs/memory_stream.h"
#include "support/little_endian.h"

namespace mv {

namespace {

constexpr size_t kPrefixSize = 8;

}  // namespace

std::vector<uint8_t> CompressBuffer(const void* data, size_t size) {
    TgMemoryStream input;
    input.AttachReadOnly({static_cast<const uint8_t*>(data), size});
    TgMemoryStream output;
    // The total size is known only once packing is done, so zeros hold the prefix's place and both
    // words are written after Detach.
    const uint8_t prefix[kPrefixSize] = {};
    output.Write(prefix, kPrefixSize);
    PackStream(input, output, TCompressMode::Good);
    std::vector<uint8_t> block = output.Detach();
    PutLe32(block.data(), kPackedBlockMark);
    // The size includes the prefix: a 100-byte container makes 108.
    PutLe32(block.data() + 4, static_cast<uint32_t>(block.size()));
    return block;
}

std::vector<uint8_t> DecompressBuffer(const void* data, size_t size, const ShowMessageFn& showMessage) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    try {
        if (size < kPrefixSize) throw ELzrw1Exception("Lzrw1 : Error reading from input stream !");
        // The size word must equal the received length exactly, so a truncated or padded block is
        // refused before anything is unpacked.
        if (GetLe32(bytes) != kPackedBlockMark || GetLe32(bytes + 4) != size)
            throw ELzrw1Exception("Lzrw1 decompression : input stream contains no valid header !");
        TgMemoryStream input;
        input.AttachReadOnly({bytes + kPrefixSize, size - kPrefixSize});
        TgMemoryStream output;
        UnpackStream(input, output, kLargestNetworkBlock);
        return output.Detach();
    } catch (const ELzrw1Exception& error) {
        if (showMessage) showMessage(std::string("ELzrw1Exception: ") + error.what());
    } catch (const std::exception&) {
        if (showMessage) showMessage("Error detected!\rCompress DecompressMessgage");
    }
    return {};
}

// Swapping with an empty vector frees the capacity, which clear would keep.
void FreeBuffer(std::vector<uint8_t>& buffer) { std::vector<uint8_t>().swap(buffer); }

}  // namespace mv
