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
#include <unordered_map>

#include "support/atomic_file.h"
#include "support/folder_lock.h"
#include "support/text/text_parse.h"
#include "support/text/win1251.h"

namespace mv {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

struct Entry {
    std::string key;    // as written, UTF-8
    std::string value;  // quotes stripped, UTF-8
    std::size_t line;
};

struct Section {
    std::string name;
    std::size_t header;  // line of "[name]"
    std::size_t end;     // first line after the section
    std::vector<Entry> entries;
    std::unordered_map<std::string, std::size_t> firstKey;  // lower-case key -> entry
};

// One parse of the file. Lines are kept raw (in the file's encoding, with any
// "\r") so that a write can change one of them and keep every other byte.
struct ParsedIni {
    bool win1251 = false;
    bool crlf = false;
    std::vector<std::string> lines;
    std::vector<Section> sections;
    std::unordered_map<std::string, std::size_t> firstSection;

    const Section* Find(std::string_view section) const {
        const auto it = firstSection.find(Lower(section));
        return it == firstSection.end() ? nullptr : &sections[it->second];
    }
    const Entry* Find(std::string_view section, std::string_view key) const {
        const Section* s = Find(section);
        if (!s) return nullptr;
        const auto it = s->firstKey.find(Lower(key));
        return it == s->firstKey.end() ? nullptr : &s->entries[it->second];
    }
    std::string ToUtf8(std::string_view raw) const { return win1251 ? Win1251ToUtf8(raw) : ReplaceBadUtf8(raw); }
    std::string FromUtf8(std::string_view text) const { return win1251 ? Utf8ToWin1251(text) : std::string(text); }
};

std::string StripQuotes(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

ParsedIni Parse(const std::string& content) {
    ParsedIni ini;
    ini.win1251 = !MostlyUtf8(content);
    std::size_t start = 0;
    while (true) {
        const auto nl = content.find('\n', start);
        ini.lines.push_back(content.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    ini.crlf = !ini.lines.empty() && !ini.lines.front().empty() && ini.lines.front().back() == '\r';
    for (std::size_t i = 0; i < ini.lines.size(); ++i) {
        const std::string_view line = Trim(ini.lines[i]);
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            const auto close = line.find(']');
            std::string name =
                ini.ToUtf8(Trim(line.substr(1, close == std::string_view::npos ? line.npos : close - 1)));
            if (!ini.sections.empty()) ini.sections.back().end = i;
            ini.firstSection.emplace(Lower(name), ini.sections.size());
            ini.sections.push_back(Section{std::move(name), i, ini.lines.size(), {}, {}});
            continue;
        }
        const auto eq = line.find('=');
        if (eq == std::string_view::npos || ini.sections.empty()) continue;
        Section& s = ini.sections.back();
        std::string key = ini.ToUtf8(Trim(line.substr(0, eq)));
        std::string value = ini.ToUtf8(StripQuotes(Trim(line.substr(eq + 1))));
        s.firstKey.emplace(Lower(key), s.entries.size());
        s.entries.push_back(Entry{std::move(key), std::move(value), i});
    }
    return ini;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream data;
    data << in.rdbuf();
    return data.str();
}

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
    if (::stat(path.c_str(), &st) != 0) return {};
    return Stamp{true, st.st_ino, st.st_size, st.st_mtim};
}

// Parses are shared by every reader of a file and redone when the file changes.
std::shared_ptr<const ParsedIni> Current(const std::string& path) {
    static std::mutex mutex;
    static std::map<std::string, std::pair<Stamp, std::shared_ptr<const ParsedIni>>> cache;
    const Stamp stamp = StampOf(path);
    std::lock_guard lock(mutex);
    auto& slot = cache[path];
    if (!slot.second || !(slot.first == stamp)) {
        const auto content = stamp.exists ? ReadWholeFile(path) : std::nullopt;
        slot = {stamp, std::make_shared<const ParsedIni>(Parse(content.value_or(std::string())))};
    }
    return slot.second;
}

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
    if (!FailureReported().exchange(true)) Reporter()(path);
}

std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) out += '\n';
        out += lines[i];
    }
    return out;
}

// Runs one edit of the file's lines under an exclusive lock held by every writing
// program, on a fresh read of the file; the edit returns false when nothing changes.
bool Edit(const std::string& path, const std::function<bool(ParsedIni&)>& edit) {
    if (SharedFilesLeftAlone()) return false;  // another copy of the game owns the file
    const std::string lockName = path + ".lock";
    const int lockFd = ::open(lockName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lockFd < 0 || ::flock(lockFd, LOCK_EX) != 0) {
        if (lockFd >= 0) ::close(lockFd);
        ReportFailure(path);
        return false;
    }
    ParsedIni ini = Parse(ReadWholeFile(path).value_or(std::string()));
    bool ok = true;
    if (edit(ini)) ok = WriteFileAtomically(path, Join(ini.lines));
    ::flock(lockFd, LOCK_UN);
    ::close(lockFd);
    if (!ok) ReportFailure(path);
    return ok;
}

std::string NewLine(const ParsedIni& ini, std::string text) { return ini.crlf ? text + "\r" : text; }

// A file that does not end with a line break gets one before new lines are added.
std::size_t AppendPoint(ParsedIni& ini) {
    if (!ini.lines.back().empty()) ini.lines.push_back(std::string());
    return ini.lines.size() - 1;
}

}  // namespace

TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName)) {}

std::optional<std::string> TIniFile::Lookup(std::string_view section, std::string_view key) const {
    const auto ini = Current(fileName_);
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
        const std::string rawValue = ini.FromUtf8(value);
        if (const Entry* e = ini.Find(section, key)) {
            std::string& line = ini.lines[e->line];
            std::string updated = line.substr(0, line.find('=') + 1) + rawValue;
            if (!line.empty() && line.back() == '\r') updated += '\r';
            if (updated == line) return false;
            line = std::move(updated);
            return true;
        }
        const std::string entry = NewLine(ini, ini.FromUtf8(key) + "=" + rawValue);
        if (const Section* s = ini.Find(section)) {
            std::size_t at = s->end;
            while (at > s->header + 1 && Trim(ini.lines[at - 1]).empty()) --at;
            if (at == ini.lines.size()) at = AppendPoint(ini);
            ini.lines.insert(ini.lines.begin() + static_cast<std::ptrdiff_t>(at), entry);
            return true;
        }
        const std::size_t at = AppendPoint(ini);
        const std::string name = ini.FromUtf8(section);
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
        ini.lines.erase(ini.lines.begin() + static_cast<std::ptrdiff_t>(e->line));
        return true;
    });
}

bool TIniFile::EraseSection(std::string_view section) {
    return Edit(fileName_, [&](ParsedIni& ini) {
        const Section* s = ini.Find(section);
        if (!s) return false;
        std::size_t end = s->end;
        if (end == ini.lines.size() && ini.lines.back().empty()) --end;  // keep the final line break
        ini.lines.erase(ini.lines.begin() + static_cast<std::ptrdiff_t>(s->header),
                        ini.lines.begin() + static_cast<std::ptrdiff_t>(end));
        return true;
    });
}

void SetWriteFailureReporter(std::function<void(const std::string&)> reporter) {
    Reporter() = std::move(reporter);
    FailureReported() = false;
}

}  // namespace mv
