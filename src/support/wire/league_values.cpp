#include "support/wire/league_values.h"

namespace mv {

std::string LocalIPAddress;
std::string HostIPAddress;
std::string NetGameName;
TGUID NetGameGUID{};
std::string LeaguePlayerName;
std::string LeaguePassword;

void WipeSecret(std::string& secret) {
    // Volatile writes are not optimised away as stores to memory about to be freed.
    volatile char* chars = secret.data();
    for (size_t i = 0; i < secret.size(); ++i) chars[i] = '\0';
    secret.clear();
    secret.shrink_to_fit();
}

}  // namespace mv
