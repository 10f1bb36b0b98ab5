#include "ui/game_flags.h"

namespace mv {

bool AutoPass = false;
bool RememberPage = true;

}  // namespace mv
