#include "engine/autosave.h"

#include "engine/game_data.h"
#include "engine/saved_game.h"

namespace mv {

std::optional<std::string> AutosaveFile() {
    if (DifficultyLevel == kProfessional || GameType == kNetClient) return std::nullopt;
    const std::string name = GameType == kLocalGame ? std::string("autosave") : AutosaveName();
    return SavesFolder() + name + ".mvt";
}

bool Autosave() {
    PrepareSavesFolder();
    const std::optional<std::string> file = AutosaveFile();
    return file && SaveGame(*file);
}

}  // namespace mv
