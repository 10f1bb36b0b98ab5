#pragma once
// How a league request travels: scrambled by the program's keystream into
// hexadecimal, framed as "msg=" ... "msgend"; answers come back in the same
// frame, in plain text.
#include <string>
#include <string_view>

namespace mv {

// Each byte of the (Windows-1251) text XORed with the next keystream byte, as
// two lower-case hexadecimal digits.
std::string EncodeMsg(std::string_view text);

// The form body of a request: "msg=" + EncodeMsg(text) + "msgend".
std::string RequestBody(std::string_view text);

// The text between the first "msg=" and the first "msgend" of a reply; empty
// when either is missing, they come in the other order or nothing lies between.
std::string_view FramedText(std::string_view reply);
// Whether the reply holds the frame, an empty one included: a league's script
// wrote it. A web server's own page (a wrong address's 404 or 400) holds none.
bool HasFrame(std::string_view reply);

// What a league name or password may hold: after trimming, at least one of
// a-z, A-Z, 0-9, "=", "+", "-", blank, "_", "[", "]" and nothing else. Nothing
// else ever reaches a request, so no name can carry a field separator.
bool IsValidName(std::string_view s);

// One length for each field, the same wherever it is typed, checked or sent:
// a player's name as the session and the saved game keep it.
inline constexpr size_t kLeagueNameLength = 13;
inline constexpr size_t kLeaguePasswordLength = 15;
inline constexpr size_t kLeagueGameNameLength = 24;
// IsValidName, and at most `maxLength` characters once trimmed.
bool IsValidName(std::string_view s, size_t maxLength);

}  // namespace mv
