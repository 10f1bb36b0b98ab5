#include "support/wire/wire_bytes.h"

namespace mv {

// Out of line on purpose: inlined into an encoder that has just sized its
// vector, GCC 12 misreads the append as an overflow and warns at -O2.
void ByteWriter::Bytes(const uint8_t* data, size_t size) { out_.insert(out_.end(), data, data + size); }

}  // namespace mv
