/*
 * Keeps the program's language texts, read from the settings file, in one global object. Loading
 * reads [Languages]: Count entries that name language sections, each with a Title, and a Default
 * that picks the current one, or another listed section that exists when the chosen one is absent.
 * Texts are read by numeric id from the current section with the caller's default, and data file
 * names come from keys of that section. CreateLanguage builds the global and ends the process when
 * the list is unusable; the free text functions also work without it, from built-in texts.
 */
#include "support/text/language_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "support/app_paths.h"
#include "support/text/format.h"

namespace mv {

// Null until CreateLanguage succeeds and again after FreeLanguage; the free functions below check
// it and fall back to their default texts.
std::unique_ptr<TLanguageFile> Language;

namespace {
constexpr std::string_view kLanguages = "Languages";
// More languages than any install lists: a damaged Count must not make startup
// read (and list) billions of empty entries.
constexpr int32_t kMaxLanguages = 64;
}  // namespace

// Each | becomes CR LF, so a|b gives a, CR LF, b; the eight spare bytes cover eight breaks without
// regrowing.
std::string ExpandLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        if (c == '|')
            out += "\r\n";
        else
            out += c;
    }
    return out;
}

std::string InBothLanguages(std::string_view russian, std::string_view english) {
    return std::string(russian) + "\n\n" + std::string(english);
}

namespace {

[[noreturn]] void ThrowNoLanguages(const TIniFile& ini) {
    const std::string& file = ini.FileName();
    // The non-throwing forms: a symlink loop must be explained like any other fault.
    std::error_code error;
    // The not-found case is tested first, so a missing file gets its own message rather than the
    // general one for an error.
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (status.type() == std::filesystem::file_type::not_found)
        throw ENoLanguages(InBothLanguages("Не найден файл настроек " + file + ". Переустановите игру.",
                                           "The settings file " + file + " is missing. Please reinstall the game."));
    if (error)
        throw ENoLanguages(InBothLanguages(
            "Не удаётся открыть файл настроек " + file + " (" + error.message() + "). Переустановите игру.",
            "The settings file " + file + " cannot be opened (" + error.message() + "). Please reinstall the game."));
    if (!std::filesystem::is_regular_file(status))
        throw ENoLanguages(InBothLanguages(
            "На месте файла настроек " + file + " лежит папка или другой не файл. Переустановите игру.",
            "The settings file " + file + " is a folder or something else, not a file. Please reinstall the game."));
    if (!std::ifstream(file)) {
        const std::string why = std::strerror(errno);
        throw ENoLanguages(
            InBothLanguages("Файл настроек " + file + " нельзя прочитать (" + why + "). Переустановите игру.",
                            "The settings file " + file + " cannot be read (" + why + "). Please reinstall the game."));
    }
    if (!ini.SectionExists(kLanguages))
        throw ENoLanguages(InBothLanguages(
            "В файле настроек " + file + " нет раздела [Languages] со списком языков. Переустановите игру.",
            "The settings file " + file +
                " has no [Languages] section listing the languages. Please reinstall the game."));
    // Reached when the section exists but Count read as 0 or less.
    throw ENoLanguages(InBothLanguages(
        "В разделе [Languages] файла настроек " + file + " нет числа языков (Count). Переустановите игру.",
        "The [Languages] section of the settings file " + file +
            " gives no number of languages (Count). Please reinstall the game."));
}

}  // namespace

// Loading runs in the constructor, so a file without a usable list throws ENoLanguages from here.
TLanguageFile::TLanguageFile(std::string fileName) : TIniFile(std::move(fileName)) { LoadLanguages(); }

void TLanguageFile::LoadLanguages() {
    // The cap bounds the loop below: a Count of 1000 reads 64 entries, and 0 or a negative count
    // stops with an error.
    const int32_t count = std::min(ReadInteger(kLanguages, "Count", 0), kMaxLanguages);
    if (count <= 0) ThrowNoLanguages(*this);
    const int32_t current = ReadInteger(kLanguages, "Default", 0);
    // Read into fresh lists: a second read replaces the first instead of adding to it.
    std::vector<std::string> titles;
    std::vector<std::string> sections;
    for (int32_t i = 0; i < count; ++i) {
        // A missing entry still takes its place, with an empty name, so list index i matches the
        // numbering of Default and SetLanguage.
        sections.push_back(ReadString(kLanguages, std::to_string(i), ""));
        titles.push_back(ReadString(sections.back(), "Title", ""));
    }
    titles_ = std::move(titles);
    sections_ = std::move(sections);
    // A Default outside the list leaves no current language: every text is its default.
    const bool listed = current >= 0 && current < count;
    // currentIndex_ is 0 when Default is outside the list, while the empty section marks that no
    // language is current.
    currentIndex_ = listed ? current : 0;
    currentSection_ = listed ? sections_[static_cast<std::size_t>(current)] : std::string();
    FallBackFromMissingSection();
}

// Without its section a language has no texts and names no data files: another
// listed language that is there speaks instead, without changing the stored choice.
void TLanguageFile::FallBackFromMissingSection() {
    // Cleared first, so it names only a section missing in the latest load.
    missingSection_.clear();
    if (currentSection_.empty() || SectionExists(currentSection_)) return;
    missingSection_ = currentSection_;
    // The first listed section that is present wins; when none is, currentSection_ keeps the
    // missing name, and MissingSectionText then reports built-in texts.
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        if (sections_[i].empty() || !SectionExists(sections_[i])) continue;
        currentIndex_ = static_cast<int32_t>(i);
        currentSection_ = sections_[i];
        return;
    }
}

std::string TLanguageFile::GetText(int32_t id, std::string_view defaultText) const {
    return ExpandLineBreaks(GetTextRaw(id, defaultText));
}

std::string TLanguageFile::GetTextRaw(int32_t id, std::string_view defaultText) const {
    // No current section: every text is its default.
    if (currentSection_.empty()) return std::string(defaultText);
    return ReadString(currentSection_, std::to_string(id), defaultText);
}

void TLanguageFile::LoadIntro(int k, std::vector<std::string>& lines) const {
    const std::string suffix = std::to_string(k);
    const int32_t first = ReadInteger(currentSection_, "FirstIDIntro" + suffix, -1);
    const int32_t count = ReadInteger(currentSection_, "CountIntro" + suffix, -1);
    // Either key absent leaves lines as they were; otherwise they are replaced, so first 500 and
    // count 3 give texts 500, 501 and 502.
    if (first == -1 || count == -1) return;
    lines.clear();
    // The bound is computed in 64 bits so that first plus count cannot overflow; a count of 0 or
    // less leaves lines empty.
    for (int64_t id = first; id < int64_t{first} + count; ++id)
        lines.push_back(GetText(static_cast<int32_t>(id), "Ошибка"));
}

std::string TLanguageFile::FileKey(std::string_view key, std::string_view fallback) const {
    const std::string name =
        currentSection_.empty() ? std::string(fallback) : ReadString(currentSection_, key, fallback);
    return ProgramFile(name);
}

std::string TLanguageFile::GetImageFile(int k) const {
    return FileKey(k == 0 ? std::string("Image") : "Image" + std::to_string(k), "");
}

std::string TLanguageFile::GetDimFile() const { return FileKey("dim.dat", ""); }

std::string TLanguageFile::GetHelpFile() const { return FileKey("help", "marvolt.hlp"); }

void TLanguageFile::SetLanguage(int32_t index) {
    // An index outside the list changes nothing; a valid one is also stored as Default, so the
    // next load starts from it.
    if (index < 0 || index >= static_cast<int32_t>(sections_.size())) return;
    currentIndex_ = index;
    currentSection_ = sections_[index];
    WriteInteger(kLanguages, "Default", index);
}

void CreateLanguage(const TellPlayer& tellPlayer) {
    CreateLanguage(ProgramFolder() + "/" + GetDefaultIniName(), tellPlayer);
}

void CreateLanguage(const std::string& fileName, const TellPlayer& tellPlayer) {
    try {
        Language = std::make_unique<TLanguageFile>(fileName);
    } catch (const ENoLanguages& e) {
        // Only ENoLanguages is handled here: the message goes to stderr and, when a callback is
        // given, to the player, then the process ends with kExitNoLanguages. Other exceptions
        // reach the caller.
        std::fprintf(stderr, "marvolt: %s\n", e.what());
        if (tellPlayer) tellPlayer(e.what());
        std::exit(kExitNoLanguages);
    }
}

std::string FileFaultText(const TLanguageFile* language, int32_t id, std::string_view russian, std::string_view english,
                          const std::vector<FormatArg>& args) {
    const std::string builtIn = InBothLanguages(russian, english);
    std::vector<FormatArg> bothParts = args;
    // The built-in text holds the Russian and English halves with the same directives, so the
    // arguments are given twice: two %s per half consume four arguments. A translated text that
    // uses only one set leaves the copy unused, which Format allows.
    bothParts.insert(bothParts.end(), args.begin(), args.end());  // surplus ones are ignored
    // Without a language the built-in text still gets its | breaks expanded, as GetText would do.
    return Format(language ? language->GetText(id, builtIn) : ExpandLineBreaks(builtIn), bothParts);
}

std::string FileFaultText(int32_t id, std::string_view russian, std::string_view english,
                          const std::vector<FormatArg>& args) {
    return FileFaultText(Language.get(), id, russian, english, args);
}

std::string MissingSectionText(const TLanguageFile& language) {
    if (language.MissingSection().empty()) return "";
    // If the current section is still missing, no listed language was found and built-in texts are
    // shown; otherwise the message names the title of the language speaking instead.
    if (!language.SectionExists(language.CurrentSection()))
        return FileFaultText(&language, 3242, "В файле настроек %s нет раздела языка [%s]. Показаны встроенные тексты.",
                             "The settings file %s has no language section [%s]. Built-in texts are shown.",
                             {language.FileName(), language.MissingSection()});
    return FileFaultText(&language, 3241, "В файле настроек %s нет раздела языка [%s]. Игра говорит на языке «%s».",
                         "The settings file %s has no language section [%s]. The game speaks %s instead.",
                         {language.FileName(), language.MissingSection(), language.Titles()[language.CurrentIndex()]});
}

void FreeLanguage() { Language.reset(); }

std::string GetText(int32_t id, std::string_view defaultText) {
    // Without a language the default text is used, with its | breaks expanded as GetText does.
    return Language ? Language->GetText(id, defaultText) : ExpandLineBreaks(defaultText);
}

std::string GetTextRaw(int32_t id, std::string_view defaultText) {
    return Language ? Language->GetTextRaw(id, defaultText) : std::string(defaultText);
}

}  // namespace mv
