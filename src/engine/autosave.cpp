#include "engine/autosave.h"

#include <utility>

#include "engine/game_data.h"
#include "engine/game_host.h"
#include "engine/saved_game.h"
#include "support/folder_lock.h"

namespace mv {

std::optional<std::string> AutosaveFile() {
    // A second copy in the same folder would overwrite the first one's autosave.
    if (DifficultyLevel == kProfessional || GameType == kNetClient || SharedFilesLeftAlone()) return std::nullopt;
    const std::string name = GameType == kLocalGame ? std::string("autosave") : AutosaveName();
    return SavesFolder() + name + ".mvt";
}

namespace {

// An autosave that fails does so again every year: the player hears of it once,
// and again only after one has worked.
bool autosaveFaultTold = false;

}  // namespace

bool Autosave() {
    PrepareSavesFolder();
    const std::optional<std::string> file = AutosaveFile();
    if (!file) return false;
    const std::error_code fault = WriteSavedGame(*file);
    if (fault && !std::exchange(autosaveFaultTold, true)) Host().ShowMessage(SaveFaultText(*file, fault));
    if (!fault) autosaveFaultTold = false;
    return !fault;
}

}  // namespace mv
