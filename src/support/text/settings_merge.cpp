#include "support/text/settings_merge.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

#include "support/atomic_file.h"
#include "support/text/profile_file.h"
#include "support/text/profile_lines.h"

namespace mv {
namespace {

using ini_lines::ParsedIni;

struct PlayerKey {
    const char* section;
    const char* key;
};

// The keys in the build's own sections that the player sets: the program writes
// the first, the README tells the player to write the second.
constexpr PlayerKey kPlayerKeys[] = {{"Languages", "Default"}, {"Music", "SoundFont"}};

// A line of the old file in the new file's encoding: the same bytes when both agree.
std::string Recoded(const ParsedIni& from, const ParsedIni& to, const std::string& raw) {
    return from.win1251 == to.win1251 ? raw : to.FromUtf8(from.ToUtf8(raw));
}

void KeepPlayerKeys(const ParsedIni& old, const ParsedIni& fresh, std::vector<std::string>& out) {
    std::vector<std::pair<std::size_t, std::string>> inserts;
    for (const PlayerKey& k : kPlayerKeys) {
        const auto* kept = old.Find(k.section, k.key);
        const auto* section = fresh.Find(k.section);
        if (!kept || !section) continue;  // a section the new file lacks is kept whole anyway
        std::string line = Recoded(old, fresh, old.lines[kept->line]);
        if (const auto* entry = fresh.Find(k.section, k.key))
            out[entry->line] = std::move(line);
        else
            inserts.emplace_back(section->entries.empty() ? section->header + 1 : section->entries.back().line + 1,
                                 std::move(line));
    }
    // From the last place up, so that each insert leaves the others' places alone.
    std::sort(inserts.begin(), inserts.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& [at, line] : inserts) out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

void KeepPlayerSections(const ParsedIni& old, const ParsedIni& fresh, std::vector<std::string>& out) {
    bool appended = false;
    for (const auto& section : old.sections) {
        if (fresh.Find(section.name)) continue;
        if (!appended) {
            // One blank line between the new file's part and the player's; the
            // final line break comes back below.
            if (out.back().empty()) out.pop_back();
            if (!out.empty() && !ini_lines::Trim(out.back()).empty()) out.push_back(fresh.crlf ? "\r" : "");
            appended = true;
        }
        std::size_t end = section.end;
        if (end == old.lines.size() && old.lines.back().empty()) --end;
        for (std::size_t i = section.header; i < end; ++i) out.push_back(Recoded(old, fresh, old.lines[i]));
    }
    if (appended) out.push_back(std::string());
}

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream data;
    data << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return data.str();
}

}  // namespace

MergedSettings MergeSettings(const std::optional<std::string>& old, const std::string& fresh) {
    if (!old) return {fresh, false};
    if (old->find('\0') != std::string::npos) return {fresh, true};
    const ParsedIni oldIni = ini_lines::Parse(*old);
    const ParsedIni freshIni = ini_lines::Parse(fresh);
    std::vector<std::string> out = freshIni.lines;
    KeepPlayerKeys(oldIni, freshIni, out);
    KeepPlayerSections(oldIni, freshIni, out);
    return {ini_lines::Join(out), false};
}

SettingsUpdate UpdateSettingsFile(const std::string& fresh, const std::string& target) {
    const auto freshContent = ReadFile(fresh);
    if (!freshContent) throw std::runtime_error("cannot read " + fresh);
    SettingsUpdate update = SettingsUpdate::Copied;
    std::error_code writeError;
    const bool locked = WithSettingsFileLocked(target, [&] {
        std::error_code statError;
        const bool exists = std::filesystem::exists(target, statError);
        const auto old = exists ? ReadFile(target) : std::nullopt;
        const MergedSettings merged = MergeSettings(old, *freshContent);
        if (exists) update = old && !merged.oldDamaged ? SettingsUpdate::Merged : SettingsUpdate::ReplacedDamaged;
        if (!old || *old != merged.content) writeError = TryWriteFileAtomically(target, merged.content);
    });
    if (!locked) throw std::runtime_error("cannot lock " + target);
    if (writeError) throw std::runtime_error("cannot write " + target + ": " + writeError.message());
    return update;
}

}  // namespace mv
