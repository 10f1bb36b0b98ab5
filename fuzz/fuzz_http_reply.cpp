// The league reply reader on any bytes, with a cap from the input: whole or in
// pieces it ends alike, takes the same body, and never holds past its cap.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "net/http_reply_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int64_t cap = data[0];  // small, so that inputs pass it often
    const size_t piece = data[1] % 16 + 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);
    using State = mv::HttpReplyReader::State;

    mv::HttpReplyReader whole(cap);
    whole.Take(bytes);
    whole.Closed();
    mv::HttpReplyReader pieces(cap);
    for (size_t at = 0; at < bytes.size() && pieces.Current() == State::Reading; at += piece)
        pieces.Take(bytes.substr(at, piece));
    pieces.Closed();

    if (whole.Current() != pieces.Current() || whole.Status() != pieces.Status() || whole.OverCap() != pieces.OverCap())
        std::abort();
    if (whole.Current() == State::Done && whole.Body() != pieces.Body()) std::abort();
    if (static_cast<int64_t>(whole.Body().size()) > cap || static_cast<int64_t>(pieces.Body().size()) > cap)
        std::abort();
    return 0;
}
