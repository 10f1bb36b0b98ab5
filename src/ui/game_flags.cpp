/*
 * Both window-side game flags start off.
 */
#include "ui/game_flags.h"

namespace mv {

bool AutoPass = false;
bool RememberPage = false;

}  // namespace mv
