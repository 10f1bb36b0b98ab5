#pragma once
// Every request the program sends to the league, as its text before
// encoding, and what the answers of the hall's commands mean. Texts are
// UTF-8. A request whose name, password or game name fails IsValidName is
// empty, and an empty request is never sent: a peer's name cannot add fields.
#include <string>
#include <string_view>

#include "support/guid.h"

namespace mv {

// The list version this program understands.
inline constexpr std::string_view kGameListRequest = "gamelist;4.5f";

std::string GameUserListRequest(const TGUID& game);
std::string PlayerNewRequest(std::string_view name, std::string_view password);
std::string PlayerCheckRequest(std::string_view name, std::string_view password);
std::string GameCreateRequest(std::string_view gameName, const TGUID& game, std::string_view localAddress,
                              std::string_view name, std::string_view password, std::string_view language);
std::string GameUpdateRequest(const TGUID& game, std::string_view localAddress, int year, std::string_view language);
std::string GameUserUpdateRequest(const TGUID& game, std::string_view name);
std::string GameUserDeleteRequest(const TGUID& game, std::string_view name);
std::string GameDestroyRequest(const TGUID& game);
std::string CanBreakPlayerRequest(const TGUID& game, std::string_view lowerCaseName);

// The text a hall command's answer shows, or 0 when the league accepted it.
// An empty answer (no league, no frame) is always 3150.
int GameListAnswerText(std::string_view answer);     // 3151 for another list version
int PlayerNewAnswerText(std::string_view answer);    // 3157 taken; 3158, registered, otherwise
int PlayerCheckAnswerText(std::string_view answer);  // 3159 no such player, 3160 wrong password
int GameCreateAnswerText(std::string_view answer);   // as the check, and 3161 for a taken game name

}  // namespace mv
