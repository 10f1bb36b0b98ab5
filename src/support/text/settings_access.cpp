/*
 * Wrappers over TIniFile that accept a null object: a null pointer reads as the fallback and makes
 * writes and erases do nothing. The results of the writes are dropped.
 */
#include "support/text/settings_access.h"

namespace mv {

std::string IniReadString(const TIniFile* ini, std::string_view section, std::string_view key,
                          std::string_view fallback) {
    return ini ? ini->ReadString(section, key, fallback) : std::string(fallback);
}

int32_t IniReadInteger(const TIniFile* ini, std::string_view section, std::string_view key, int32_t fallback) {
    return ini ? ini->ReadInteger(section, key, fallback) : fallback;
}

void IniWriteString(TIniFile* ini, std::string_view section, std::string_view key, std::string_view value) {
    if (!ini) return;
    // Example: 'x' in single quotes is written wrapped in double quotes, and reading strips those
    // back to 'x'. A value without matching quotes is written as it is.
    const bool quoted =
        value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
    const std::string text(value);
    ini->WriteString(section, key, quoted ? "\"" + text + "\"" : text);
}

void IniWriteInteger(TIniFile* ini, std::string_view section, std::string_view key, int32_t value) {
    if (ini) ini->WriteInteger(section, key, value);
}

void IniEraseSection(TIniFile* ini, std::string_view section) {
    if (ini) ini->EraseSection(section);
}

}  // namespace mv
