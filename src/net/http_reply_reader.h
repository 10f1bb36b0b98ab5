#pragma once
// Reads an HTTP/1.1 reply as its bytes come off the connection: the status,
// then the body however it is framed (a length, chunks, or until the close).
// It keeps at most the cap of the body and fails as soon as the reply passes
// it, so that the caller can stop reading from the network at once.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mv {

class HttpReplyReader {
public:
    enum class State { Reading, Done, Failed };

    explicit HttpReplyReader(int64_t maxBody) : maxBody_(maxBody) {}

    // The next bytes of the connection. Bytes after the end of the reply are ignored.
    State Take(std::string_view bytes);
    // The connection has ended: only a body framed by the close is whole.
    State Closed();

    State Current() const { return state_; }
    // Past the cap, as opposed to malformed.
    bool OverCap() const { return overCap_; }
    int Status() const { return status_; }
    // The Location header's value, for a redirect.
    const std::string& Location() const { return location_; }
    std::string& Body() { return body_; }

private:
    enum class Part { StatusLine, Headers, LengthBody, ChunkSize, ChunkData, ChunkDataEnd, Trailers, CloseBody };
    enum class Framing { Length, Chunked, Close };

    // Each returns how many bytes it used; zero means it waits for more.
    size_t TakeLine(std::string_view bytes);
    size_t TakeBody(std::string_view bytes, uint64_t limit);
    void Line(std::string_view line);
    void StatusLine(std::string_view line);
    void Header(std::string_view line);
    void HeadEnded();
    void ChunkSize(std::string_view line);
    void Append(std::string_view bytes);
    void Fail() { state_ = State::Failed; }

    int64_t maxBody_;
    State state_ = State::Reading;
    Part part_ = Part::StatusLine;
    Framing framing_ = Framing::Close;
    bool overCap_ = false;
    bool lengthSeen_ = false;
    int status_ = 0;
    uint64_t left_ = 0;  // of the body or of the current chunk
    size_t headBytes_ = 0;
    std::string line_;
    std::string location_;
    std::string body_;
};

}  // namespace mv
