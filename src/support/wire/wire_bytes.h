#pragma once
// Little-endian fields written to and read from bytes that travel between
// peers. The reader checks every length against what is left, so a short or
// lying input gives EWireFormatError, never a read past its end.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "support/guid.h"
#include "support/little_endian.h"
#include "support/text/win1251.h"

namespace mv {

class EWireFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ByteWriter {
public:
    explicit ByteWriter(std::vector<uint8_t>& out) : out_(out) {}

    void U8(uint8_t v) { out_.push_back(v); }
    void U16(uint16_t v) {
        uint8_t b[2];
        PutLe16(b, v);
        Bytes(b, sizeof b);
    }
    void U32(uint32_t v) {
        uint8_t b[4];
        PutLe32(b, v);
        Bytes(b, sizeof b);
    }
    void Bytes(const uint8_t* data, size_t size);
    void Guid(const TGUID& g) {
        U32(g.Data1);
        U16(g.Data2);
        U16(g.Data3);
        Bytes(g.Data4, sizeof g.Data4);
    }
    // A text with a 16-bit (or 8-bit) byte count in front; the caller keeps it within the count's range.
    void Text16(std::string_view text) {
        U16(static_cast<uint16_t>(text.size()));
        Bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }
    void Text8(std::string_view text) {
        U8(static_cast<uint8_t>(text.size()));
        Bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }

private:
    std::vector<uint8_t>& out_;
};

class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : at_(data), left_(size) {}

    uint8_t U8() { return *Take(1); }
    uint16_t U16() { return GetLe16(Take(2)); }
    uint32_t U32() { return GetLe32(Take(4)); }
    const uint8_t* Bytes(size_t size) { return Take(size); }
    TGUID Guid() {
        TGUID g{};
        g.Data1 = U32();
        g.Data2 = U16();
        g.Data3 = U16();
        const uint8_t* p = Take(sizeof g.Data4);
        for (size_t i = 0; i < sizeof g.Data4; ++i) g.Data4[i] = p[i];
        return g;
    }
    // A counted UTF-8 text of at most maxBytes bytes; `what` names it in the error.
    std::string Text16(size_t maxBytes, const char* what) { return CheckedText(U16(), maxBytes, what); }
    std::string Text8(size_t maxBytes, const char* what) { return CheckedText(U8(), maxBytes, what); }

    size_t Left() const { return left_; }
    // Whatever is left, as the open-ended last field of a body.
    std::vector<uint8_t> Rest() {
        std::vector<uint8_t> rest(at_, at_ + left_);
        Take(left_);
        return rest;
    }
    void ExpectEnd(const char* what) const {
        if (left_ != 0) throw EWireFormatError(std::string(what) + ": unexpected bytes after the last field");
    }

private:
    const uint8_t* Take(size_t size) {
        if (size > left_) throw EWireFormatError("field runs past the end of its data");
        const uint8_t* p = at_;
        at_ += size;
        left_ -= size;
        return p;
    }
    std::string CheckedText(size_t size, size_t maxBytes, const char* what) {
        if (size > maxBytes) throw EWireFormatError(std::string(what) + " is too long");
        const uint8_t* p = Take(size);
        std::string text(reinterpret_cast<const char*>(p), size);
        if (!IsValidUtf8(text)) throw EWireFormatError(std::string(what) + " is not UTF-8");
        return text;
    }

    const uint8_t* at_;
    size_t left_;
};

}  // namespace mv
