// The league reply reader: every framing whole, split anywhere, cut, past the
// cap or malformed. Past the cap it must fail before the rest arrives.
#include "net/http_reply_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace mv {
namespace {

using State = HttpReplyReader::State;

// Every case in the table is sized around this 16-byte cap: a body of exactly 16 bytes is Done, a
// Content-Length of 17 fails at once, and 17 bytes read until the close fail.
constexpr int64_t kCap = 16;

// What the reader reports once its input ends; overCap tells a failure caused by the cap from
// other failures, such as two Content-Length headers that differ.
struct Outcome {
    State state;
    int status = 0;
    std::string body;
    bool overCap = false;
};

// `pieceSize` bytes at a time; `closed` when the server closes after the bytes.
Outcome Read(const std::string& reply, size_t pieceSize, bool closed) {
    // Each call builds a fresh reader, so nothing carries over between cases or piece sizes.
    HttpReplyReader reader(kCap);
    // Feeding stops as soon as the reader leaves Reading, so bytes after a finished or failed
    // reply are never taken. With pieces of 7 and a 45-byte reply, pieces start at 0, 7, …, 42,
    // and substr clips the last one to 3 bytes.
    for (size_t at = 0; at < reply.size() && reader.Current() == State::Reading; at += pieceSize)
        reader.Take(std::string_view(reply).substr(at, pieceSize));
    // Closed is called even after the reader is Done or Failed, and those cases still expect their
    // state unchanged. A reply framed by the close is Done only through this call.
    if (closed) reader.Closed();
    return {reader.Current(), reader.Status(), reader.Body(), reader.OverCap()};
}

// The state, status and overCap expected for each reply must come out the same however its bytes
// are split.
TEST(HttpReplyReaderTest, EveryFramingWholeOrCutInAnyPieces) {
    const struct {
        const char* what;
        std::string reply;
        bool closed;
        State state;
        int status;
        std::string body;
        bool overCap;
    } cases[] = {
        // clang-format off
        {"length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", false, State::Done, 200, "hello", false},
        {"length, bytes after the reply ignored", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nhello", false, State::Done, 200, "he", false},
        {"length cut by the close", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhel", true, State::Failed, 200, "hel", false},
        {"length exactly the cap", "HTTP/1.1 200 OK\r\ncontent-length: 16\r\n\r\n0123456789abcdef", false, State::Done, 200, "0123456789abcdef", false},
        {"length past the cap fails before the body", "HTTP/1.1 200 OK\r\nContent-Length: 17\r\n\r\n", false, State::Failed, 200, "", true},
        {"two lengths that differ", "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab", false, State::Failed, 200, "", false},
        {"length not a number", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", false, State::Failed, 200, "", false},
        {"chunks with an extension and a trailer", "HTTP/1.1 404 Not Found\r\nTransfer-Encoding: chunked\r\n\r\n3;x=y\r\nabc\r\nA\r\n0123456789\r\n0\r\nT: 1\r\n\r\n", false, State::Done, 404, "abc0123456789", false},
        {"chunks win over a length", "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nab\r\n0\r\n\r\n", false, State::Done, 200, "ab", false},
        {"chunks win over a length that follows them", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Length: 1\r\n\r\n2\r\nab\r\n0\r\n\r\n", false, State::Done, 200, "ab", false},
        {"chunks cut by the close", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nab", true, State::Failed, 200, "ab", false},
        {"a chunk past the cap fails before its data", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n8\r\n01234567\r\n9\r\n", false, State::Failed, 200, "01234567", true},
        {"a chunk size of 2^64", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10000000000000000\r\n", false, State::Failed, 200, "", false},
        {"a chunk without its line end", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\naX\r\n", false, State::Failed, 200, "a", false},
        {"until the close", "HTTP/1.1 500 Error\r\nConnection: close\r\n\r\nbye", true, State::Done, 500, "bye", false},
        {"another coding: until the close", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\nzz", true, State::Done, 200, "zz", false},
        {"until the close, past the cap", "HTTP/1.1 200 OK\r\n\r\n0123456789abcdefX", false, State::Failed, 200, "", true},
        {"an interim reply first", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", false, State::Done, 200, "ok", false},
        {"a switch of protocols is no interim reply", "HTTP/1.1 101 Switching Protocols\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", false, State::Failed, 101, "", false},
        {"no content", "HTTP/1.1 204 No Content\r\nContent-Length: 9\r\n\r\n", false, State::Done, 204, "", false},
        {"closed inside the head", "HTTP/1.1 200 OK\r\nContent-Le", true, State::Failed, 200, "", false},
        {"not HTTP", "SSH-2.0-OpenSSH\r\n\r\n", false, State::Failed, 0, "", false},
        {"a status of two digits", "HTTP/1.1 20 OK\r\n\r\n", false, State::Failed, 0, "", false},
        {"a header without a colon", "HTTP/1.1 200 OK\r\nbroken\r\n\r\n", false, State::Failed, 200, "", false},
        {"a head without end", "HTTP/1.1 200 OK\r\nX: " + std::string(70000, 'a'), false, State::Failed, 200, "", false},
        // clang-format on
    };
    for (const auto& c : cases) {
        // Each reply is read in one piece, byte by byte, and in 7-byte pieces, so every framing
        // boundary falls inside a piece at least once.
        for (const size_t piece : {c.reply.size(), size_t{1}, size_t{7}}) {
            const Outcome got = Read(c.reply, piece, c.closed);
            EXPECT_EQ(got.state, c.state) << c.what << ", pieces of " << piece;
            EXPECT_EQ(got.status, c.status) << c.what;
            // Bodies are compared only for Done replies; the partial bodies listed for failed
            // cases are not checked.
            if (c.state == State::Done) {
                EXPECT_EQ(got.body, c.body) << c.what << ", pieces of " << piece;
            }
            EXPECT_EQ(got.overCap, c.overCap) << c.what;
        }
    }
}

// Each chunk carries one body byte inside 506 bytes of framing: 2 for "1;", 500 for the extension,
// and 4 for two CRLFs. The body limit of 1 MiB would let about a million such chunks through,
// roughly 530 MB.
TEST(HttpReplyReaderTest, EndlessTinyChunksFailWithinTheirFraming) {
    // One byte of body per chunk: the framing around the body is bounded too.
    HttpReplyReader reader(1 << 20);
    reader.Take("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
    const std::string chunk = "1;" + std::string(500, 'e') + "\r\nx\r\n";
    size_t taken = 0;
    // The 8 MiB ceiling ends the loop if the reader never fails, so such a reader fails the test
    // instead of hanging it.
    while (reader.Current() == State::Reading && taken < (8u << 20)) {
        reader.Take(chunk);
        taken += chunk.size();
    }
    EXPECT_EQ(reader.Current(), State::Failed);
    // 128 KiB is about 258 chunks of 507 bytes, far below what the body cap alone allows, so the
    // framing around the body must be limited separately.
    EXPECT_LT(taken, 128u << 10);
}

}  // namespace
}  // namespace mv
