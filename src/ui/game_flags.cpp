#include "ui/game_flags.h"

namespace mv {

bool AutoPass = false;

}  // namespace mv
