#pragma once
// A settings file with the private-profile rules: [sections] of key=value lines,
// names compared without regard to ASCII case, the first occurrence of a section
// or key wins, surrounding quotes are stripped, a missing key differs from a key
// with an empty value, and a missing file reads as empty.
//
// Every read sees the file as it is now (a parse is reused while the file is
// unchanged). Every write locks the file against other programs, re-reads it,
// changes one line, and replaces the file atomically, keeping every other byte.
// Texts are UTF-8; a file that is mostly not UTF-8 is read (and written) as
// Windows-1251. A damaged byte of a UTF-8 file reads as U+FFFD and spoils
// nothing else; the lines a write does not change keep their bytes.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mv {

class TIniFile {
public:
    explicit TIniFile(std::string fileName);
    virtual ~TIniFile() = default;

    const std::string& FileName() const { return fileName_; }

    std::optional<std::string> Lookup(std::string_view section, std::string_view key) const;
    std::string ReadString(std::string_view section, std::string_view key, std::string_view fallback) const;
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t fallback) const;
    bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;
    // Key names of a section, in file order, each once.
    std::vector<std::string> ReadSection(std::string_view section) const;
    std::vector<std::pair<std::string, std::string>> ReadSectionValues(std::string_view section) const;
    std::vector<std::string> ReadSections() const;

    // Writes return false when the file could not be written; the first such
    // failure of the run is also reported (see SetWriteFailureReporter).
    bool WriteString(std::string_view section, std::string_view key, std::string_view value);
    bool WriteInteger(std::string_view section, std::string_view key, int32_t value);
    bool WriteBool(std::string_view section, std::string_view key, bool value);
    bool DeleteKey(std::string_view section, std::string_view key);
    bool EraseSection(std::string_view section);

private:
    std::string fileName_;
};

// Runs work while holding the lock that every writer of the settings file takes
// (also in other programs); false, without running it, when the lock cannot be had.
bool WithSettingsFileLocked(const std::string& fileName, const std::function<void()>& work);

// Receives the file name of the first failed settings write (a read-only folder,
// a full disk) after it is installed. The default prints one line on standard error.
void SetWriteFailureReporter(std::function<void(const std::string&)> reporter);

}  // namespace mv
