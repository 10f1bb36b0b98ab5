// Any bytes as a container in stream mode: unpacked exactly to the declared
// size, or refused with ELzrw1Exception.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "support/codecs/compressed_container.h"
#include "support/codecs/memory_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    mv::TgMemoryStream input;
    input.AttachReadOnly({data, size});
    mv::TgMemoryStream output;
    mv::Tlzrw1 unpacker;
    unpacker.UseStream = true;
    unpacker.InputStream = &input;
    unpacker.OutputStream = &output;
    // Small enough that the fuzzer spends its time on the code, not on huge outputs.
    unpacker.MaxUnpackedSize = 1 << 20;
    try {
        const int64_t written = unpacker.Decompress();
        if (size < 8 || written != static_cast<int64_t>(output.Memory().size())) std::abort();
        const int64_t declared = data[4] | data[5] << 8 | data[6] << 16 | static_cast<int64_t>(data[7]) << 24;
        if (written != declared) std::abort();
    } catch (const mv::ELzrw1Exception&) {
    }
    return 0;
}
