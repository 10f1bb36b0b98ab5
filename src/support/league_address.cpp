#include "support/league_address.h"

namespace mv {

std::string LeagueURL;

}  // namespace mv
