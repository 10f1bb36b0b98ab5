// The program's own language file: every language section holds the same texts,
// so a player who switches language never meets a blank or foreign caption.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/text/profile_file.h"

namespace mv {
namespace {

const std::string kLanguageFile = MARVOLT_SOURCE_DIR "/data/marvolt.INI";

std::vector<std::string> LanguageSections(const TIniFile& file) {
    std::vector<std::string> sections;
    const int count = file.ReadInteger("Languages", "Count", 0);
    for (int i = 0; i < count; ++i) sections.push_back(file.ReadString("Languages", std::to_string(i), ""));
    return sections;
}

std::map<std::string, std::string> Values(const TIniFile& file, const std::string& section) {
    std::map<std::string, std::string> values;
    for (auto& [key, value] : file.ReadSectionValues(section)) values.emplace(key, value);
    return values;
}

// The directives our Format understands, in order: a text used as a format
// must ask for the same arguments in every language.
std::vector<std::string> Placeholders(const std::string& text) {
    static const std::regex directive("%(%|\\.[0-9]+f|[0-9]*[sduxf])");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), directive); it != std::sregex_iterator(); ++it)
        found.push_back(it->str());
    return found;
}

// Ids of the scrolling help's lines, where blank lines are meant.
std::set<std::string> IntroLineIds(const std::map<std::string, std::string>& values) {
    std::set<std::string> ids;
    for (int k = 0; k <= 3; ++k) {
        const auto first = values.find("FirstIDIntro" + std::to_string(k));
        const auto count = values.find("CountIntro" + std::to_string(k));
        if (first == values.end() || count == values.end()) continue;
        const int start = std::stoi(first->second);
        for (int id = start; id < start + std::stoi(count->second); ++id) ids.insert(std::to_string(id));
    }
    return ids;
}

TEST(LanguageSections, EveryLanguageHoldsTheSameTextsWithTheSamePlaceholders) {
    const TIniFile file(kLanguageFile);
    const std::vector<std::string> sections = LanguageSections(file);
    ASSERT_GE(sections.size(), 2u);
    const auto reference = Values(file, sections[0]);
    const std::set<std::string> introLines = IntroLineIds(reference);
    for (std::size_t i = 1; i < sections.size(); ++i) {
        const auto other = Values(file, sections[i]);
        // Both ways: a text added to either language only is caught.
        for (const auto& [from, to, fromName, toName] : {std::tuple{&reference, &other, sections[0], sections[i]},
                                                         std::tuple{&other, &reference, sections[i], sections[0]}}) {
            for (const auto& [key, text] : *from) {
                const auto match = to->find(key);
                if (match == to->end()) {
                    ADD_FAILURE() << key << " is in [" << fromName << "] but not in [" << toName << "]";
                    continue;
                }
                if (text.empty() != match->second.empty())
                    ADD_FAILURE() << key << " is empty in one of [" << fromName << "] and [" << toName << "]";
                if (text.empty() && !introLines.count(key))
                    ADD_FAILURE() << key << " is empty in [" << fromName << "] outside the scrolling help";
                EXPECT_EQ(Placeholders(text), Placeholders(match->second))
                    << key << " in [" << fromName << "] and [" << toName << "]";
            }
        }
        EXPECT_EQ(IntroLineIds(other), introLines) << "the scrolling help blocks of [" << sections[i] << "]";
    }
}

// Every text id the program's source asks for by number, in a call such as
// GetText(3122, ...) or a window's Text(7004, ...); an id with an offset added
// is a base, not a text.
std::set<std::string> IdsAskedForInTheSource() {
    static const std::regex call("\\b\\w*Text\\w*\\(\\s*([0-9]{3,5})\\b(?!\\s*\\+)");
    std::set<std::string> ids;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(MARVOLT_SOURCE_DIR "/src")) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".cpp" && extension != ".h") continue;
        std::ifstream in(entry.path());
        const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (auto it = std::sregex_iterator(source.begin(), source.end(), call); it != std::sregex_iterator(); ++it)
            ids.insert((*it)[1].str());
    }
    return ids;
}

TEST(LanguageSections, EveryTextTheProgramAsksForIsInEveryLanguage) {
    const TIniFile file(kLanguageFile);
    const std::set<std::string> asked = IdsAskedForInTheSource();
    ASSERT_GT(asked.size(), 100u) << "the source scan finds the program's texts";
    for (const std::string& section : LanguageSections(file)) {
        const auto values = Values(file, section);
        for (const std::string& id : asked)
            EXPECT_TRUE(values.count(id)) << id << " is missing from [" << section << "]";
    }
}

// A key given twice is read once (the first wins): two texts were meant to
// share an id, and one of them never shows.
TEST(LanguageSections, NoKeyIsGivenTwiceInASection) {
    std::ifstream in(kLanguageFile);
    ASSERT_TRUE(in) << kLanguageFile;
    std::string line, section;
    std::set<std::string> seen;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            section = line;
            seen.clear();
        } else if (const auto eq = line.find('='); eq != std::string::npos) {
            EXPECT_TRUE(seen.insert(line.substr(0, eq)).second) << section << " " << line.substr(0, eq) << " twice";
        }
    }
}

}  // namespace
}  // namespace mv
