/*
 * Splits a settings file into raw lines and indexes its sections and keys by lower-cased name,
 * keeping the first index of each name. Lookups go through these maps, and text crosses between
 * the file's encoding and UTF-8 through ToUtf8 and FromUtf8. Join puts the lines back with "\n",
 * so Join of a Parse returns the content byte for byte.
 */
#include "support/text/profile_lines.h"

#include "support/text/win1251.h"

namespace mv::ini_lines {
namespace {

// Only one pair of matching quotes is stripped. A value that opens and closes with different
// quotes, or a lone quote, stays whole.
std::string StripQuotes(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

}  // namespace

std::string Lower(std::string_view s) {
    std::string out(s);
    // Bytes outside A-Z, all multibyte UTF-8 letters included, are left as they are, so non-ASCII
    // names match only in the same case.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

const Section* ParsedIni::Find(std::string_view section) const {
    const auto it = firstSection.find(Lower(section));
    return it == firstSection.end() ? nullptr : &sections[it->second];
}

const Entry* ParsedIni::Find(std::string_view section, std::string_view key) const {
    const Section* s = Find(section);
    if (!s) return nullptr;
    const auto it = s->firstKey.find(Lower(key));
    return it == s->firstKey.end() ? nullptr : &s->entries[it->second];
}

std::string ParsedIni::ToUtf8(std::string_view raw) const { return win1251 ? Win1251ToUtf8(raw) : ReplaceBadUtf8(raw); }

std::string ParsedIni::FromUtf8(std::string_view text) const {
    return win1251 ? Utf8ToWin1251(text) : std::string(text);
}

ParsedIni Parse(const std::string& content) {
    ParsedIni ini;
    // The encoding is chosen once, from the whole content.
    ini.win1251 = !MostlyUtf8(content);
    std::size_t start = 0;
    while (true) {
        // Splitting on every "\n" keeps a final empty line when the content ends with one, and
        // gives one empty line for empty content.
        const auto nl = content.find('\n', start);
        ini.lines.push_back(content.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    // Line endings are judged by the first line only.
    ini.crlf = !ini.lines.empty() && !ini.lines.front().empty() && ini.lines.front().back() == '\r';
    for (std::size_t i = 0; i < ini.lines.size(); ++i) {
        const std::string_view line = Trim(ini.lines[i]);
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            const auto close = line.find(']');
            // A header with no "]" takes the rest of the line as its name. Example: "[ Main ]"
            // gives "Main".
            std::string name =
                ini.ToUtf8(Trim(line.substr(1, close == std::string_view::npos ? line.npos : close - 1)));
            // Each new header closes the previous section at its own line; the last section keeps
            // end equal to the line count.
            if (!ini.sections.empty()) ini.sections.back().end = i;
            // emplace leaves an existing name alone, so the first section of a name stays the one
            // found.
            ini.firstSection.emplace(Lower(name), ini.sections.size());
            ini.sections.push_back(Section{std::move(name), i, ini.lines.size(), {}, {}});
            continue;
        }
        const auto eq = line.find('=');
        // Lines without "=" and key lines before any header are ignored.
        if (eq == std::string_view::npos || ini.sections.empty()) continue;
        Section& s = ini.sections.back();
        std::string key = ini.ToUtf8(Trim(line.substr(0, eq)));
        // Quotes are stripped after trimming, so spaces outside the quotes are dropped and spaces
        // inside them are kept.
        std::string value = ini.ToUtf8(StripQuotes(Trim(line.substr(eq + 1))));
        s.firstKey.emplace(Lower(key), s.entries.size());
        s.entries.push_back(Entry{std::move(key), std::move(value), i});
    }
    return ini;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) out += '\n';
        out += lines[i];
    }
    return out;
}

}  // namespace mv::ini_lines
