/*
 * Frames and encodes league messages and checks names. EncodeMsg XORs each byte with a keystream
 * and writes it as hex; RequestBody wraps that between "msg=" and "msgend". HasFrame and
 * FramedText find the same markers in a reply. IsValidName limits name characters to a small ASCII
 * set.
 */
#include "support/wire/league_encoding.h"

#include <cstdint>

#include "support/text/field_values.h"

namespace mv {
namespace {

constexpr uint32_t kKeyStart = 0xB3;
constexpr uint32_t kKeyMultiplier = 0x1B4C7;
constexpr uint32_t kKeyIncrement = 0xC2B1;
constexpr std::string_view kFrameStart = "msg=";
constexpr std::string_view kFrameEnd = "msgend";

// ';', the request field separator, is not in the set, and neither is any byte at 0x80 or above.
bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("=+- _[]").find(c) != std::string_view::npos;
}

}  // namespace

// The key restarts for each text, so the same text always encodes the same way; each input byte
// becomes two lowercase hex digits, so 3 bytes give 6 characters.
std::string EncodeMsg(std::string_view text) {
    constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() * 2);
    uint32_t key = kKeyStart;
    for (const char c : text) {
        // Stepped before its first use; unsigned arithmetic wraps as the keystream wants.
        key = (key * kKeyMultiplier + kKeyIncrement) & 0xFF;
        // The cast to uint8_t keeps a negative char from sign-extending before the XOR.
        const uint32_t b = static_cast<uint8_t>(c) ^ key;
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

std::string RequestBody(std::string_view text) {
    return std::string(kFrameStart) + EncodeMsg(text) + std::string(kFrameEnd);
}

std::string_view FramedText(std::string_view reply) {
    if (!HasFrame(reply)) return {};
    const size_t first = reply.find(kFrameStart) + kFrameStart.size();
    // The text runs from the first "msg=" to the first "msgend": "xmsg=abcmsgend" gives "abc".
    return reply.substr(first, reply.find(kFrameEnd) - first);
}

bool HasFrame(std::string_view reply) {
    const size_t start = reply.find(kFrameStart);
    const size_t end = reply.find(kFrameEnd);
    // "msgend" must not start before "msg=" ends, so "msgendmsg=" holds no frame.
    return start != std::string_view::npos && end != std::string_view::npos && end >= start + kFrameStart.size();
}

bool IsValidName(std::string_view s) {
    const std::string trimmed = TrimEC(s);
    if (trimmed.empty()) return false;
    for (const char c : trimmed)
        if (!IsNameChar(c)) return false;
    return true;
}

// The limit applies to the trimmed length.
bool IsValidName(std::string_view s, size_t maxLength) { return IsValidName(s) && TrimEC(s).size() <= maxLength; }

}  // namespace mv
