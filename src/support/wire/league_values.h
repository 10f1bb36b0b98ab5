#pragma once
// What the league knows of the game this computer plays in: chosen in the
// game hall, read by the lobby, the main window and the end report.
#include <string>

#include "support/guid.h"

namespace mv {

extern std::string LocalIPAddress;  // this computer's address, as the league lists it
extern std::string HostIPAddress;   // where the game's host is joined
extern std::string NetGameName;     // the league game's name, also the session's
extern TGUID NetGameGUID;
extern std::string LeaguePlayerName;  // UTF-8, passed the league's name check
// As typed in the hall, only until its request is sent: never stored, shown or logged.
extern std::string LeaguePassword;

// Overwrites a secret's characters before letting go of them, so that no copy
// lingers in freed memory.
void WipeSecret(std::string& secret);

}  // namespace mv
