#pragma once
// Which names a session admits. The game keeps a player's name in its records
// as at most 13 Windows-1251 characters and tells players apart by name
// without regard to case, so the session admits only names that survive that.
#include <string>

namespace mv {

constexpr size_t kMaxPlayerNameCharacters = 13;

// League games take only names the league itself accepts: the league's
// requests carry them, and a name it refuses could not be reported.
enum class PlayerNameRule { Game, League };

// 1..13 characters, every one of them in Windows-1251 and none a control
// character; in league games also a valid league name (IsValidName) without
// blanks at its ends.
// Admitted names are told apart by SameNameIgnoringCase, the game's own rule.
bool IsAcceptablePlayerName(const std::string& utf8, PlayerNameRule rule = PlayerNameRule::Game);

}  // namespace mv
