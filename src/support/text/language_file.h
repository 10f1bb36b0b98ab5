#pragma once
// Texts by numeric id in the current language's section of the settings file,
// with the default written at each call site; the same section names the
// language's pictures, help and tactics data files.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "support/text/format.h"
#include "support/text/profile_file.h"

namespace mv {

// Texts about faults of the settings file itself, which may leave no language
// to pick from: the Russian text, a blank line, the English one.
std::string InBothLanguages(std::string_view russian, std::string_view english);

// The settings file lists no language: the program cannot show any text. The
// message names the file and what is missing from it, in both languages.
class ENoLanguages : public std::runtime_error {
public:
    explicit ENoLanguages(const std::string& message) : std::runtime_error(message) {}
};

constexpr int kExitNoLanguages = 7;

class TLanguageFile : public TIniFile {
public:
    // Throws ENoLanguages when [Languages] has no Count above 0. When the
    // current language's section is missing, another listed language whose
    // section is there becomes current (see MissingSection).
    explicit TLanguageFile(std::string fileName);

    void LoadLanguages();

    std::string GetText(int32_t id, std::string_view defaultText) const;
    std::string GetTextRaw(int32_t id, std::string_view defaultText) const;
    // The texts of intro block k; the list stays as it was when the block is not listed.
    void LoadIntro(int k, std::vector<std::string>& lines) const;
    std::string GetImageFile(int k) const;
    std::string GetDimFile() const;
    std::string GetHelpFile() const;
    void SetLanguage(int32_t index);

    const std::string& CurrentSection() const { return currentSection_; }
    int32_t CurrentIndex() const { return currentIndex_; }
    const std::vector<std::string>& Titles() const { return titles_; }
    const std::vector<std::string>& Sections() const { return sections_; }
    // The section of the chosen language when the file lacks it, else empty.
    const std::string& MissingSection() const { return missingSection_; }

private:
    std::string FileKey(std::string_view key, std::string_view fallback) const;
    void FallBackFromMissingSection();

    std::string currentSection_;
    std::vector<std::string> titles_;
    std::vector<std::string> sections_;
    int32_t currentIndex_ = 0;
    std::string missingSection_;
};

// The one language object of the run.
extern std::unique_ptr<TLanguageFile> Language;

// Makes Language on the program's settings file (or the given file). With no
// languages listed it prints one line on standard error, hands the same text to
// `tellPlayer` when given, and ends the program with exit code 7.
using TellPlayer = std::function<void(const std::string& text)>;
void CreateLanguage(const TellPlayer& tellPlayer = {});
void CreateLanguage(const std::string& fileName, const TellPlayer& tellPlayer = {});

// A message about a damaged or missing file of the program: the language's text
// `id` formatted with `args`, or, when the language lacks it, the built-in text
// in both languages, each part formatted with the same `args`.
std::string FileFaultText(int32_t id, std::string_view russian, std::string_view english,
                          const std::vector<FormatArg>& args);
std::string FileFaultText(const TLanguageFile* language, int32_t id, std::string_view russian, std::string_view english,
                          const std::vector<FormatArg>& args);

// The text that tells the player the current language's section is missing and
// which language speaks instead; empty when nothing is missing.
std::string MissingSectionText(const TLanguageFile& language);
void FreeLanguage();

// Every "|" becomes a line break ("\r\n").
std::string ExpandLineBreaks(std::string_view text);

// The current language's text, or the default when there is no language object
// (headless runs) or no such text.
std::string GetText(int32_t id, std::string_view defaultText);
std::string GetTextRaw(int32_t id, std::string_view defaultText);

}  // namespace mv
