#include "support/wire/league_address.h"

namespace mv {

std::string LeagueURL;

}  // namespace mv
