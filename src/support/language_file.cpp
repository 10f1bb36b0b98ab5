/*
 * Reads the language list from the [Languages] section of the settings file. Each entry names a
 * section that holds texts keyed by numeric id, plus file names. The global Language object serves
 * the free GetText functions, which fall back to the defaults when it is absent. SetLanguage
 * switches the section and writes it back as the new Default.
 */
#include "support/language_file.h"

#include <cstdio>
#include <cstdlib>

#include "support/app_paths.h"

namespace mv {

std::unique_ptr<TLanguageFile> Language;

namespace {
constexpr std::string_view kLanguages = "Languages";
}

// Each "|" adds one byte, so the eight spare bytes cover eight line breaks without another
// allocation.
std::string ExpandLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        if (c == '|') out += "\r\n";
        else out += c;
    }
    return out;
}

TLanguageFile::TLanguageFile(std::string fileName) : TIniFile(std::move(fileName)) { LoadLanguages(); }

void TLanguageFile::LoadLanguages() {
    titles_.clear();
    const int32_t count = ReadInteger(kLanguages, "Count", 0);
    if (count <= 0) throw ENoLanguages();
    // If Default is outside 0..Count-1, no entry below matches it, so the current section stays as
    // it was (empty on the first load) and every text falls back to its default.
    const int32_t current = ReadInteger(kLanguages, "Default", 0);
    for (int32_t i = 0; i < count; ++i) {
        std::string section = ReadString(kLanguages, std::to_string(i), "");
        titles_.push_back(ReadString(section, "Title", ""));
        if (i == current) {
            currentIndex_ = i;
            currentSection_ = section;
        }
        sections_.push_back(std::move(section));
    }
}

std::string TLanguageFile::GetText(int32_t id, std::string_view defaultText) const {
    return ExpandLineBreaks(GetTextRaw(id, defaultText));
}

std::string TLanguageFile::GetTextRaw(int32_t id, std::string_view defaultText) const {
    // No current section: every text is its default.
    if (currentSection_.empty()) return std::string(defaultText);
    // The id is the key, so id 42 reads key "42" of the current section.
    return ReadString(currentSection_, std::to_string(id), defaultText);
}

void TLanguageFile::LoadIntro(int k, std::vector<std::string>& lines) const {
    const std::string suffix = std::to_string(k);
    // -1 marks an absent key; if either key is missing, lines is left untouched.
    const int32_t first = ReadInteger(currentSection_, "FirstIDIntro" + suffix, -1);
    const int32_t count = ReadInteger(currentSection_, "CountIntro" + suffix, -1);
    if (first == -1 || count == -1) return;
    lines.clear();
    // The end is computed in 64 bits, so a first near the int32 limit plus count cannot overflow.
    for (int64_t id = first; id < int64_t{first} + count; ++id)
        lines.push_back(GetText(static_cast<int32_t>(id), "Ошибка"));
}

std::string TLanguageFile::FileKey(std::string_view key, std::string_view fallback) const {
    const std::string name = currentSection_.empty() ? std::string(fallback) : ReadString(currentSection_, key, fallback);
    return ProgramFile(name);
}

std::string TLanguageFile::GetImageFile(int k) const {
    // Block 0 reads key "Image", and block 2 reads "Image2".
    return FileKey(k == 0 ? std::string("Image") : "Image" + std::to_string(k), "");
}

std::string TLanguageFile::GetDimFile() const { return FileKey("dim.dat", ""); }

std::string TLanguageFile::GetHelpFile() const { return FileKey("help", "marvolt.hlp"); }

void TLanguageFile::SetLanguage(int32_t index) {
    // An index outside the loaded sections is ignored, and nothing is written back.
    if (index < 0 || index >= static_cast<int32_t>(sections_.size())) return;
    currentIndex_ = index;
    currentSection_ = sections_[index];
    WriteInteger(kLanguages, "Default", index);
}

void CreateLanguage() { CreateLanguage(ProgramFolder() + "/" + GetDefaultIniName()); }

void CreateLanguage(const std::string& fileName) {
    try {
        Language = std::make_unique<TLanguageFile>(fileName);
    } catch (const ENoLanguages&) {
        std::fprintf(stderr, "marvolt: %s lists no languages\n", fileName.c_str());
        std::exit(kExitNoLanguages);
    }
}

void FreeLanguage() { Language.reset(); }

std::string GetText(int32_t id, std::string_view defaultText) {
    return Language ? Language->GetText(id, defaultText) : ExpandLineBreaks(defaultText);
}

std::string GetTextRaw(int32_t id, std::string_view defaultText) {
    return Language ? Language->GetTextRaw(id, defaultText) : std::string(defaultText);
}

}  // namespace mv
