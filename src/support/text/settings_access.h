#pragma once
// Reads and writes on a settings object that may be absent: a missing object
// gives the defaults and ignores writes, so optional settings storage needs no
// checks at every call.
#include <cstdint>
#include <string>
#include <string_view>

#include "support/text/profile_file.h"

namespace mv {

std::string IniReadString(const TIniFile* ini, std::string_view section, std::string_view key,
                          std::string_view fallback);
int32_t IniReadInteger(const TIniFile* ini, std::string_view section, std::string_view key, int32_t fallback);
// A value that begins and ends with the same quote gets one more pair of double
// quotes, because reading strips one pair: what is read is what was written.
void IniWriteString(TIniFile* ini, std::string_view section, std::string_view key, std::string_view value);
void IniWriteInteger(TIniFile* ini, std::string_view section, std::string_view key, int32_t value);
void IniEraseSection(TIniFile* ini, std::string_view section);

}  // namespace mv
