#pragma once
// Where the league's web script is reached: the server the player selected in
// the preferences, and the address a server entry missing from the settings
// file stands for.
#include <string>
#include <string_view>

namespace mv {

// The league script on this computer: a player who runs no league server here
// lists the real one in the preferences.
inline constexpr std::string_view kDefaultLeagueURL = "http://localhost/marvolt.php";

// The selected server's address; empty while no server is selected.
extern std::string LeagueURL;

}  // namespace mv
