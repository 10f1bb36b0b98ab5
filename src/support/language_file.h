#pragma once
// Texts by numeric id in the current language's section of the settings file,
// with the default written at each call site; the same section names the
// language's pictures, help and tactics data files.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "support/profile_file.h"

namespace mv {

// The settings file lists no language: the program cannot show any text.
class ENoLanguages : public std::runtime_error {
public:
    ENoLanguages() : std::runtime_error("the settings file lists no languages") {}
};

constexpr int kExitNoLanguages = 7;

class TLanguageFile : public TIniFile {
public:
    // Throws ENoLanguages when [Languages] has no Count above 0.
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

private:
    std::string FileKey(std::string_view key, std::string_view fallback) const;

    std::string currentSection_;
    std::vector<std::string> titles_;
    std::vector<std::string> sections_;
    int32_t currentIndex_ = 0;
};

// The one language object of the run.
extern std::unique_ptr<TLanguageFile> Language;

// Makes Language on the program's settings file (or the given file). With no
// languages listed it prints one line on standard error and ends the program
// with exit code 7.
void CreateLanguage();
void CreateLanguage(const std::string& fileName);
void FreeLanguage();

// Every "|" becomes a line break ("\r\n").
std::string ExpandLineBreaks(std::string_view text);

// The current language's text, or the default when there is no language object
// (headless runs) or no such text.
std::string GetText(int32_t id, std::string_view defaultText);
std::string GetTextRaw(int32_t id, std::string_view defaultText);

}  // namespace mv
