#include "engine/autosave.h"

#include "engine/game_data.h"
#include "engine/saved_game.h"
#include "support/folder_lock.h"

namespace mv {

std::optional<std::string> AutosaveFile() {
    // A second copy in the same folder would overwrite the first one's autosave.
    if (DifficultyLevel == kProfessional || GameType == kNetClient || SharedFilesLeftAlone()) return std::nullopt;
    const std::string name = GameType == kLocalGame ? std::string("autosave") : AutosaveName();
    return SavesFolder() + name + ".mvt";
}

bool Autosave() {
    PrepareSavesFolder();
    const std::optional<std::string> file = AutosaveFile();
    return file && SaveGame(*file);
}

}  // namespace mv
