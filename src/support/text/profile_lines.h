#pragma once
// The lines of a settings file as they lie on disk, with where each section and
// key is: what the settings file's readers and writers, and the build's merge of
// a new settings file with the player's, share.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mv::ini_lines {

std::string Lower(std::string_view s);
// Without the spaces, tabs and a trailing "\r" around it.
std::string_view Trim(std::string_view s);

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
// "\r") so that a write can change one of them and keep every other byte; the
// last line is empty when the file ends with a line break.
struct ParsedIni {
    bool win1251 = false;
    bool crlf = false;
    std::vector<std::string> lines;
    std::vector<Section> sections;
    std::unordered_map<std::string, std::size_t> firstSection;

    const Section* Find(std::string_view section) const;
    const Entry* Find(std::string_view section, std::string_view key) const;
    std::string ToUtf8(std::string_view raw) const;
    std::string FromUtf8(std::string_view text) const;
};

ParsedIni Parse(const std::string& content);
std::string Join(const std::vector<std::string>& lines);

}  // namespace mv::ini_lines
