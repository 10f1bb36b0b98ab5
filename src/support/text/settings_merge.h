#pragma once
// The settings file beside the program holds both the build's data (texts,
// icons, music list, language list) and what the player set. A new build brings
// a new file; merging keeps the player's part of the old one:
// - the old file's sections that the new file does not have are kept whole (the
//   preferences, the network addresses, the league servers, the help window's
//   size, the windows' places and the lists' columns);
// - in the new file's own sections only the keys the player sets keep their old
//   line: [Languages] Default (the language chosen) and [Music] SoundFont;
// - everything else comes from the new file, so a text it changes or a key it
//   drops is changed or gone.
// Kept lines keep their bytes; only an old file in the other encoding (UTF-8 or
// Windows-1251) has them re-encoded to the new file's, so they read the same.
#include <optional>
#include <string>

namespace mv {

struct MergedSettings {
    std::string content;
    // The old file is not text (it holds NUL bytes): nothing of it is kept.
    bool oldDamaged = false;
};

// old: the file beside the program, none on the first build.
MergedSettings MergeSettings(const std::optional<std::string>& old, const std::string& fresh);

enum class SettingsUpdate { Copied, Merged, ReplacedDamaged };

// Brings the new file `fresh` in as `target`, under the settings writers' lock;
// a target that cannot be read counts as damaged. The target is written only
// when its content changes. Throws std::runtime_error when fresh cannot be read
// or target cannot be written.
SettingsUpdate UpdateSettingsFile(const std::string& fresh, const std::string& target);

}  // namespace mv
