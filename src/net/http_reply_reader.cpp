/*
 * Parses an HTTP/1.1 reply step by step as a state machine. Take passes each incoming slice either
 * to TakeLine, which gathers status, header, chunk-size and trailer lines, or to TakeBody, which
 * copies body bytes up to what remains of the length or chunk. Each completed line goes through
 * Line to the handler for the current part, and HeadEnded picks length, chunked or close framing
 * once the headers end. Every body byte passes Append, which enforces the cap, and framing bytes
 * have a cap of their own. A failure sets Failed, after which Take ignores further input.
 */
#include "net/http_reply_reader.h"

#include <algorithm>
#include <cctype>

namespace mv {
namespace {

// Everything around the body (status line, headers, chunk sizes, trailers):
// a sound reply needs a small part of this, a hostile one cannot pad the body with it.
constexpr size_t kMaxFraming = 64 << 10;

// Strips only spaces and tabs, from both ends.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Case-insensitive ASCII comparison, used for header names and codings.
bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Digits in the given base and nothing else, at most `maxDigits` of them.
bool ParseNumber(std::string_view text, int base, size_t maxDigits, uint64_t& value) {
    // The digit bound keeps the value from overflowing: 18 decimal digits stay below 10^18 and 15
    // hexadecimal digits below 2^60, both under 2^63.
    if (text.empty() || text.size() > maxDigits) return false;
    value = 0;
    for (const char c : text) {
        // e.g. "1a" in base 16 gives 1*16 + 10 = 26; a sign, a space or a letter outside the base
        // fails.
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                          : base == 16 && std::isxdigit(static_cast<unsigned char>(c))
                              ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                              : -1;
        if (digit < 0) return false;
        value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
    }
    return true;
}

}  // namespace

HttpReplyReader::State HttpReplyReader::Take(std::string_view bytes) {
    // Loops because one slice may hold the end of the headers and the start of the body; each step
    // uses at least one byte, so the loop always advances.
    while (state_ == State::Reading && !bytes.empty()) {
        size_t used = 0;
        switch (part_) {
            case Part::LengthBody:
            case Part::ChunkData:
                used = TakeBody(bytes, left_);
                break;
            case Part::CloseBody:
                used = TakeBody(bytes, bytes.size());
                break;
            default:
                used = TakeLine(bytes);
                break;
        }
        bytes.remove_prefix(used);
    }
    return state_;
}

// e.g. a close after 10 of 100 announced body bytes leaves the reader Failed, never Done.
HttpReplyReader::State HttpReplyReader::Closed() {
    if (state_ == State::Reading) state_ = part_ == Part::CloseBody ? State::Done : State::Failed;
    return state_;
}

size_t HttpReplyReader::TakeLine(std::string_view bytes) {
    const size_t end = bytes.find('\n');
    // A line may arrive split across slices: without a newline, every byte is kept in line_ until
    // the rest comes.
    const size_t used = end == std::string_view::npos ? bytes.size() : end + 1;
    headBytes_ += used;
    // Counts raw bytes, newline and carriage return included, so a header flood fails after 64 KiB
    // even when no line has ended.
    if (headBytes_ > kMaxFraming) {
        Fail();
        return used;
    }
    line_.append(bytes.substr(0, end == std::string_view::npos ? used : end));
    if (end == std::string_view::npos) return used;
    std::string line = std::move(line_);
    line_.clear();
    // Accepts both CRLF and bare LF line ends.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    Line(line);
    return used;
}

size_t HttpReplyReader::TakeBody(std::string_view bytes, uint64_t limit) {
    // e.g. left_ 5 with 12 bytes in the slice uses 5, leaving 7 for the chunk's line end and the
    // next size line.
    const size_t used = static_cast<size_t>(std::min<uint64_t>(bytes.size(), limit));
    Append(bytes.substr(0, used));
    // A close-framed body has no count to lower, and a failed Append must not move the parts on.
    if (part_ == Part::CloseBody || state_ != State::Reading) return used;
    left_ -= used;
    if (left_ == 0) {
        if (part_ == Part::LengthBody)
            state_ = State::Done;
        else
            part_ = Part::ChunkDataEnd;
    }
    return used;
}

void HttpReplyReader::Line(std::string_view line) {
    switch (part_) {
        case Part::StatusLine:
            return StatusLine(line);
        case Part::Headers:
            return line.empty() ? HeadEnded() : Header(line);
        case Part::ChunkSize:
            return ChunkSize(line);
        case Part::ChunkDataEnd:
            // Chunk data must be followed by an empty line; anything else means the chunk size did
            // not match.
            if (!line.empty()) return Fail();
            part_ = Part::ChunkSize;
            return;
        case Part::Trailers:
            // Trailer lines are skipped, and the blank line after them completes the reply.
            if (line.empty()) state_ = State::Done;
            return;
        default:
            return Fail();
    }
}

void HttpReplyReader::StatusLine(std::string_view line) {
    // "HTTP/1.1 200 OK"
    uint64_t status = 0;
    // Requires a three-character version, then a three-digit status at offsets 9 to 11, then the
    // end or a space; e.g. "HTTP/1.1 404" passes and "HTTP/2 200" fails.
    if (line.substr(0, 5) != "HTTP/" || line.size() < 12 || line[8] != ' ' || (line.size() > 12 && line[12] != ' ') ||
        !ParseNumber(line.substr(9, 3), 10, 3, status) || status < 100)
        return Fail();
    status_ = static_cast<int>(status);
    part_ = Part::Headers;
    // Resets the header state for each reply, since a 1xx interim reply is followed by a second
    // status line and headers.
    framing_ = Framing::Close;
    lengthSeen_ = false;
    location_.clear();
}

void HttpReplyReader::Header(std::string_view line) {
    const size_t colon = line.find(':');
    if (line.front() == ' ' || line.front() == '\t') return;  // an old-style folded value: none that matters here
    if (colon == std::string_view::npos || colon == 0) return Fail();
    const std::string_view name = line.substr(0, colon);
    const std::string_view value = Trimmed(line.substr(colon + 1));
    if (SameLetters(name, "Transfer-Encoding")) {
        // Only a last coding of "chunked" frames the body; any other ends it with the close.
        const size_t comma = value.rfind(',');
        // e.g. "gzip, chunked" counts as chunked, but "chunked, gzip" does not.
        const bool chunked =
            SameLetters(Trimmed(comma == std::string_view::npos ? value : value.substr(comma + 1)), "chunked");
        framing_ = chunked ? Framing::Chunked : Framing::Close;
        lengthSeen_ = false;
    } else if (SameLetters(name, "Content-Length")) {
        uint64_t length = 0;
        // A repeated Content-Length must equal the earlier one, or the reply fails; once
        // Transfer-Encoding has reset lengthSeen_, a later length is checked only for its digits.
        if (!ParseNumber(value, 10, 18, length) || (lengthSeen_ && length != left_)) return Fail();
        if (framing_ == Framing::Chunked) return;
        lengthSeen_ = true;
        framing_ = Framing::Length;
        left_ = length;
    } else if (SameLetters(name, "Location")) {
        location_ = std::string(value);
    }
}

void HttpReplyReader::HeadEnded() {
    // Covers 100 to 199, because StatusLine rejects anything lower.
    if (status_ < 200) {
        // An interim reply ("100 Continue"): the real one follows.
        if (status_ == 101) return Fail();
        // Waits for the final status line; the interim reply's bytes still count toward the
        // framing cap.
        part_ = Part::StatusLine;
        return;
    }
    // These statuses have no body, whatever the headers say.
    if (status_ == 204 || status_ == 304) {
        state_ = State::Done;
        return;
    }
    switch (framing_) {
        case Framing::Chunked:
            part_ = Part::ChunkSize;
            return;
        case Framing::Close:
            part_ = Part::CloseBody;
            return;
        default:
            // An announced length over the cap fails before any body byte is read.
            if (static_cast<int64_t>(left_) > maxBody_) {
                overCap_ = true;
                return Fail();
            }
            part_ = Part::LengthBody;
            if (left_ == 0) state_ = State::Done;
            return;
    }
}

void HttpReplyReader::ChunkSize(std::string_view line) {
    // "1a2b" with an optional ";extension"
    uint64_t size = 0;
    // Extensions after ';' are dropped; e.g. "1A;x=y" is a 26-byte chunk, and a size of 0 leads to
    // the trailers.
    if (!ParseNumber(Trimmed(line.substr(0, line.find(';'))), 16, 15, size)) return Fail();
    if (size == 0) {
        part_ = Part::Trailers;
        return;
    }
    // Checks the whole chunk against the cap up front, counting bytes already held.
    if (body_.size() + size > static_cast<uint64_t>(maxBody_)) {
        overCap_ = true;
        return Fail();
    }
    left_ = size;
    part_ = Part::ChunkData;
}

void HttpReplyReader::Append(std::string_view bytes) {
    // This is the only cap on a close-framed body, which announces no size.
    if (body_.size() + bytes.size() > static_cast<uint64_t>(maxBody_)) {
        overCap_ = true;
        return Fail();
    }
    body_.append(bytes);
}

}  // namespace mv
