/*
 * Builds the league's request texts as ';'-separated fields, with a command word first. Builders
 * whose fields come from players pass through Checked, which turns the request into an empty
 * string when any of those fields fails IsValidName. The answer functions map the league's reply
 * texts to text numbers, sharing PlayerRefusal for the player checks.
 */
#include "support/wire/league_commands.h"

#include "support/wire/league_encoding.h"

namespace mv {
namespace {

// The text number returned for an empty answer by every answer function.
constexpr int kNoConnection = 3150;

// Separators go only between fields, so an empty field in the middle still keeps its place: {"a",
// "", "b"} gives "a;;b".
std::string Join(std::initializer_list<std::string_view> fields) {
    std::string text;
    for (const std::string_view field : fields) {
        if (!text.empty()) text += ';';
        text += field;
    }
    return text;
}

// The request, or nothing when one of its names would not be the league's.
std::string Checked(std::string text, std::initializer_list<std::string_view> names) {
    // A single failing name empties the whole request.
    for (const std::string_view name : names)
        if (!IsValidName(name)) return {};
    return text;
}

// The same for the fields a player types, each within its length.
std::string Checked(std::string text, std::initializer_list<std::pair<std::string_view, size_t>> fields) {
    // Each field's length is measured after IsValidName trims it, so surrounding blanks do not
    // count toward the limit.
    for (const auto& [field, length] : fields)
        if (!IsValidName(field, length)) return {};
    return text;
}

// Empty means no answer; the two named refusals have their own texts, and any other text counts as
// accepted (0).
int PlayerRefusal(std::string_view answer) {
    if (answer.empty()) return kNoConnection;
    if (answer == "error_player") return 3159;
    if (answer == "error_password") return 3160;
    return 0;
}

}  // namespace

// A GUID is produced by GUIDToStr, so requests built only from it need no check.
std::string GameUserListRequest(const TGUID& game) { return "gameuserlist;" + GUIDToStr(game); }

std::string PlayerNewRequest(std::string_view name, std::string_view password) {
    return Checked(Join({"playernew", name, password}), {{name, kLeagueNameLength}, {password, kLeaguePasswordLength}});
}

std::string PlayerCheckRequest(std::string_view name, std::string_view password) {
    return Checked(Join({"playercheck", name, password}),
                   {{name, kLeagueNameLength}, {password, kLeaguePasswordLength}});
}

std::string GameCreateRequest(std::string_view gameName, const TGUID& game, std::string_view localAddress,
                              std::string_view name, std::string_view password, std::string_view language) {
    // Only gameName, name and password are checked; localAddress and language go in as given.
    return Checked(Join({"gamecreate", gameName, GUIDToStr(game), localAddress, name, password, language}),
                   {{gameName, kLeagueGameNameLength}, {name, kLeagueNameLength}, {password, kLeaguePasswordLength}});
}

std::string GameUpdateRequest(const TGUID& game, std::string_view localAddress, int year, std::string_view language) {
    // Nothing is checked here: the fields come from the GUID, an address, a number and a language.
    return Join({"gameupdate", GUIDToStr(game), localAddress, std::to_string(year), language});
}

std::string GameUserUpdateRequest(const TGUID& game, std::string_view name) {
    // The last field is always "0"; the name is checked for its characters but not for its length.
    return Checked(Join({"gameuserupdate", GUIDToStr(game), name, "0"}), {name});
}

std::string GameUserDeleteRequest(const TGUID& game, std::string_view name) {
    return Checked(Join({"gameuserdelete", GUIDToStr(game), name}), {name});
}

std::string GameDestroyRequest(const TGUID& game) { return "gamedestroy;" + GUIDToStr(game); }

// The caller passes the name already lower-cased.
std::string CanBreakPlayerRequest(const TGUID& game, std::string_view lowerCaseName) {
    return Checked(Join({"canbreakplayer", GUIDToStr(game), lowerCaseName}), {lowerCaseName});
}

int GameListAnswerText(std::string_view answer) {
    if (answer.empty()) return kNoConnection;
    // Any non-empty answer other than "error version" counts as accepted.
    return answer == "error version" ? 3151 : 0;
}

int PlayerNewAnswerText(std::string_view answer) {
    if (answer.empty()) return kNoConnection;
    // This never returns 0: any non-empty answer other than "error" gets 3158.
    return answer == "error" ? 3157 : 3158;
}

int PlayerCheckAnswerText(std::string_view answer) { return PlayerRefusal(answer); }

// "error_game" is tested first; an empty answer falls through to PlayerRefusal and gives 3150.
int GameCreateAnswerText(std::string_view answer) { return answer == "error_game" ? 3161 : PlayerRefusal(answer); }

}  // namespace mv
