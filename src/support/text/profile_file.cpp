/*
 * Reads and edits a settings file through a cache of parses kept per path. Every read takes the
 * current parse, which is rebuilt when the file's inode, size or modification time changes. Every
 * edit bypasses the cache: it takes the cross-program lock, parses a fresh read, lets a callback
 * change the raw lines, and writes them back atomically only when the callback reports a change.
 * Failed writes go to a replaceable reporter, at most once until a new reporter is installed.
 */
#include "support/text/profile_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>

#include "support/atomic_file.h"
#include "support/folder_lock.h"
#include "support/text/profile_lines.h"
#include "support/text/text_parse.h"

namespace mv {
namespace {

using ini_lines::Entry;
using ini_lines::Join;
using ini_lines::Lower;
using ini_lines::Parse;
using ini_lines::ParsedIni;
using ini_lines::Section;
using ini_lines::Trim;

// Gives nullopt only when the file cannot be opened; an empty file gives an empty string. Binary
// mode keeps every "\r" byte.
std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream data;
    data << in.rdbuf();
    return data.str();
}

// Tells a changed file from an unchanged one: a file replaced by another gets a new inode, and an
// edit in place changes size or time. Two stamps of a missing file compare equal, so a missing
// file is parsed once and not again until it appears.
struct Stamp {
    bool exists = false;
    ino_t inode = 0;
    off_t size = 0;
    timespec mtime{};
    bool operator==(const Stamp& o) const {
        return exists == o.exists && inode == o.inode && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec;
    }
};

Stamp StampOf(const std::string& path) {
    struct stat st {};
    // Any stat failure, a missing file included, gives the default stamp with exists false.
    if (::stat(path.c_str(), &st) != 0) return {};
    return Stamp{true, st.st_ino, st.st_size, st.st_mtim};
}

// Parses are shared by every reader of a file and redone when the file changes.
std::shared_ptr<const ParsedIni> Current(const std::string& path) {
    static std::mutex mutex;
    static std::map<std::string, std::pair<Stamp, std::shared_ptr<const ParsedIni>>> cache;
    // The stat runs before the lock is taken, so the lock is held only for the compare and any
    // re-read.
    const Stamp stamp = StampOf(path);
    std::lock_guard lock(mutex);
    auto& slot = cache[path];
    // A new slot has no parse yet, so the first read of a path always parses. A missing file
    // parses as empty content: one empty line and no sections.
    if (!slot.second || !(slot.first == stamp)) {
        const auto content = stamp.exists ? ReadWholeFile(path) : std::nullopt;
        slot = {stamp, std::make_shared<const ParsedIni>(Parse(content.value_or(std::string())))};
    }
    // Each caller keeps its own reference to the parse, so a later re-read can replace the slot
    // while an older parse is still in use.
    return slot.second;
}

// A function-local static, so the reporter exists before the first write whatever the order of
// static initialisation.
std::function<void(const std::string&)>& Reporter() {
    static std::function<void(const std::string&)> reporter = [](const std::string& file) {
        std::fprintf(stderr, "marvolt: cannot write the settings file %s\n", file.c_str());
    };
    return reporter;
}

std::atomic<bool>& FailureReported() {
    static std::atomic<bool> reported{false};
    return reported;
}

void ReportFailure(const std::string& path) {
    // exchange lets only the first failing call report, even when two threads fail at once.
    if (!FailureReported().exchange(true)) Reporter()(path);
}

// Runs one edit of the file's lines under the writers' lock, on a fresh read of
// the file; the edit returns false when nothing changes.
bool Edit(const std::string& path, const std::function<bool(ParsedIni&)>& edit) {
    // In that case no edit runs, the write returns false, and nothing is reported.
    if (SharedFilesLeftAlone()) return false;  // another copy of the game owns the file
    bool ok = true;
    const bool locked = WithSettingsFileLocked(path, [&] {
        // The edit works on a read made under the lock, not on the cached parse, so changes
        // another program made since the last read are kept.
        ParsedIni ini = Parse(ReadWholeFile(path).value_or(std::string()));
        // An edit that changes nothing writes nothing and still counts as success.
        if (edit(ini)) ok = WriteFileAtomically(path, Join(ini.lines));
    });
    // Both a lock that could not be had and a failed write count as failures.
    if (!locked || !ok) ReportFailure(path);
    return locked && ok;
}

// New lines follow the file's ending style as judged from its first line; the "\n" between lines
// comes from Join.
std::string NewLine(const ParsedIni& ini, std::string text) { return ini.crlf ? text + "\r" : text; }

// A file that does not end with a line break gets one before new lines are added.
std::size_t AppendPoint(ParsedIni& ini) {
    // lines is never empty, because Parse always yields at least one line. Example: ["a=1"]
    // becomes ["a=1", ""] and 1 is returned; inserting "k=v" there gives "a=1\nk=v\n".
    if (!ini.lines.back().empty()) ini.lines.push_back(std::string());
    return ini.lines.size() - 1;
}

}  // namespace

TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName)) {}

std::optional<std::string> TIniFile::Lookup(std::string_view section, std::string_view key) const {
    const auto ini = Current(fileName_);
    // A key written with an empty value gives an empty string, not nullopt.
    const Entry* e = ini->Find(section, key);
    return e ? std::optional<std::string>(e->value) : std::nullopt;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key, std::string_view fallback) const {
    return Lookup(section, key).value_or(std::string(fallback));
}

int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key, int32_t fallback) const {
    const auto value = Lookup(section, key);
    return value ? StrToIntDef(*value, fallback) : fallback;
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
    // Any nonzero integer reads as true; the bool fallback passes through as 1 or 0.
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

bool TIniFile::SectionExists(std::string_view section) const { return Current(fileName_)->Find(section) != nullptr; }

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const {
    return Lookup(section, key).has_value();
}

std::vector<std::string> TIniFile::ReadSection(std::string_view section) const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : ReadSectionValues(section)) keys.push_back(key);
    return keys;
}

std::vector<std::pair<std::string, std::string>> TIniFile::ReadSectionValues(std::string_view section) const {
    const auto ini = Current(fileName_);
    std::vector<std::pair<std::string, std::string>> values;
    if (const Section* s = ini->Find(section)) {
        for (std::size_t i = 0; i < s->entries.size(); ++i) {
            const Entry& e = s->entries[i];
            // An entry is kept only if it is the one firstKey points to, so a key written twice is
            // listed once, at its first place. at cannot throw, because Parse adds every entry's
            // lowered key to firstKey.
            if (s->firstKey.at(Lower(e.key)) == i) values.emplace_back(e.key, e.value);
        }
    }
    return values;
}

std::vector<std::string> TIniFile::ReadSections() const {
    const auto ini = Current(fileName_);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < ini->sections.size(); ++i)
        if (ini->firstSection.at(Lower(ini->sections[i].name)) == i) names.push_back(ini->sections[i].name);
    return names;
}

bool TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    return Edit(fileName_, [&](ParsedIni& ini) {
        // Converted to the file's encoding once, for both the update path and the new-line path.
        const std::string rawValue = ini.FromUtf8(value);
        if (const Entry* e = ini.Find(section, key)) {
            std::string& line = ini.lines[e->line];
            // Only the text after the first "=" is replaced, so the key's spelling and the spacing
            // before "=" stay as written. Example: "Name = old" set to new becomes "Name =new".
            std::string updated = line.substr(0, line.find('=') + 1) + rawValue;
            if (!line.empty() && line.back() == '\r') updated += '\r';
            if (updated == line) return false;
            line = std::move(updated);
            return true;
        }
        const std::string entry = NewLine(ini, ini.FromUtf8(key) + "=" + rawValue);
        if (const Section* s = ini.Find(section)) {
            // The new key goes after the section's last non-blank line, so blank lines before the
            // next section stay after it; it never goes above the header.
            std::size_t at = s->end;
            while (at > s->header + 1 && Trim(ini.lines[at - 1]).empty()) --at;
            // at reaches the end only when the file's last line has text. AppendPoint then adds
            // the final line break, so the entry lands on its own line.
            if (at == ini.lines.size()) at = AppendPoint(ini);
            ini.lines.insert(ini.lines.begin() + static_cast<std::ptrdiff_t>(at), entry);
            return true;
        }
        const std::size_t at = AppendPoint(ini);
        const std::string name = ini.FromUtf8(section);
        // Example: an empty file is the single line "", AppendPoint returns 0, and the lines
        // become "[S]", "k=v", "", which Join writes as "[S]\nk=v\n".
        ini.lines.insert(ini.lines.begin() + static_cast<std::ptrdiff_t>(at), {NewLine(ini, "[" + name + "]"), entry});
        return true;
    });
}

bool TIniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
    return WriteString(section, key, std::to_string(value));
}

bool TIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    return WriteString(section, key, value ? "1" : "0");
}

bool TIniFile::DeleteKey(std::string_view section, std::string_view key) {
    return Edit(fileName_, [&](ParsedIni& ini) {
        const Entry* e = ini.Find(section, key);
        if (!e) return false;
        // Only the first occurrence's line is removed, so a later duplicate of the key becomes the
        // one read.
        ini.lines.erase(ini.lines.begin() + static_cast<std::ptrdiff_t>(e->line));
        return true;
    });
}

bool TIniFile::EraseSection(std::string_view section) {
    return Edit(fileName_, [&](ParsedIni& ini) {
        const Section* s = ini.Find(section);
        if (!s) return false;
        std::size_t end = s->end;
        // Example: lines "[A]", "x=1", "" with A last give end 3, lowered to 2, which leaves just
        // "".
        if (end == ini.lines.size() && ini.lines.back().empty()) --end;  // keep the final line break
        ini.lines.erase(ini.lines.begin() + static_cast<std::ptrdiff_t>(s->header),
                        ini.lines.begin() + static_cast<std::ptrdiff_t>(end));
        return true;
    });
}

bool WithSettingsFileLocked(const std::string& fileName, const std::function<void()>& work) {
    // The lock lives in a separate file beside the settings file, because a replaced settings file
    // would carry a new inode, and a lock on the old one would not bind later writers. flock
    // blocks until other holders release it.
    const std::string lockName = fileName + ".lock";
    const int lockFd = ::open(lockName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lockFd < 0 || ::flock(lockFd, LOCK_EX) != 0) {
        if (lockFd >= 0) ::close(lockFd);
        return false;
    }
    work();
    ::flock(lockFd, LOCK_UN);
    ::close(lockFd);
    return true;
}

void SetWriteFailureReporter(std::function<void(const std::string&)> reporter) {
    Reporter() = std::move(reporter);
    // Installing a reporter re-arms it, so the next failure is reported even if an earlier one
    // already was.
    FailureReported() = false;
}

}  // namespace mv
