#include "net/player_names.h"

#include "support/text/field_values.h"
#include "support/text/win1251.h"
#include "support/wire/league_encoding.h"

namespace mv {

static_assert(kMaxPlayerNameCharacters == kLeagueNameLength, "a league name fits the session's names");

bool IsAcceptablePlayerName(const std::string& utf8, PlayerNameRule rule) {
    const std::string bytes = Utf8ToWin1251(utf8);
    if (bytes.empty() || bytes.size() > kMaxPlayerNameCharacters) return false;
    if (Win1251ToUtf8(bytes) != utf8) return false;  // a character the records cannot hold
    for (unsigned char c : bytes)
        if (c < 0x20 || c == 0x7F) return false;
    // The league's rule forgives blanks at the ends, but the name goes into
    // its requests as it stands, so a league game takes it only trimmed.
    return rule == PlayerNameRule::Game || (IsValidName(utf8) && TrimEC(utf8) == utf8);
}

}  // namespace mv
