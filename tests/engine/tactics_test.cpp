/*
 * Checks how the tactics loader turns a binary tactics file and the loaded language into the
 * global tables `KindCount`, `TacticCount`, `TacticCoef`, `Tactics`, `KindNames` and
 * `TacticTexts`. Each test builds a file image from a `TTacticsFile` in memory, writes it into a
 * temporary folder and calls `LoadTactics` or `EnsureTactics` with the `HeadlessHost` installed,
 * so that messages are counted rather than shown. The numbers come from the file, while every name
 * and text comes from the language, keyed by id. Later tests load the program's own data file and
 * language and check the texts and the rules that battles rely on.
 */
#include "engine/tactics.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <set>

#include "engine/headless_host.h"
#include "support/app_paths.h"
#include "support/temp_folder.h"
#include "support/text/language_file.h"

namespace mv {
namespace {

using testing::TempFolder;

// The opening every message must carry when no language gives text 3107; the missing-file test
// loads no language, so each of its five messages starts with this.
constexpr char kDefault3107[] = "У вас испорчен файл загрузки DIM.DAT";

// Three kinds, two tactics; a few known numbers and names of its own.
std::unique_ptr<TTacticsFile> SmallFile() {
    // Fields not set below are expected to load back as zeros, as the check on
    // `TacticCoef[1][2][3]` requires.
    auto file = std::make_unique<TTacticsFile>();
    file->KindCount = 3;
    file->TacticCount = 2;
    // Indexed as tactic 2 against tactic 1, kind 3, matching the order the refusal messages print.
    file->Coef[2][1][3] = {1.5, 2.0, 0.25};
    file->Tactics[2].MinSkill = 40;
    file->Tactics[2].MinBattleMorale = 7;
    // The file carries names and texts of its own, but the loaded tables must show the language's
    // words, or empty ones, and never these.
    file->Tactics[2].Name.assignUtf8("из файла");
    file->KindNames[1].assignUtf8("из файла");
    file->Texts[1][2].assignUtf8("из файла");
    return file;
}

// The file image is the struct's memory as it lies, `sizeof TTacticsFile` bytes including any
// padding, which the loader reads back as one record.
std::string Bytes(const TTacticsFile& file) { return std::string(reinterpret_cast<const char*>(&file), sizeof file); }

// 7051 and 7101 are missing on purpose; 7211 is tactic 1 against previous tactic 2.
const char* const kLanguage =
    "[Languages]\nCount=1\nDefault=0\n0=Test\n[Test]\n"
    "3107=Файл тактик плох\n"
    "7050=Копейщики с длинными пиками\n7052=Лучники\n"
    "7100=Стена|щитов\n"
    "7201=один против одного\n7202=два против одного\n7211=один против двух\n7212=два против двух\n";

// Each test gets a fresh temporary folder and a headless host that records messages instead of
// showing them.
class TacticsTest : public ::testing::Test {
protected:
    // Freeing the language after each test means the next test starts with none, and tests that
    // never load one rely on that.
    void TearDown() override { FreeLanguage(); }

    // Every call rewrites the same `dim.dat` and returns its full path, so a test can swap a good
    // file for a bad one between loads.
    std::string Write(const std::string& bytes) { return dir_.Write("dim.dat", bytes); }
    void UseLanguage() { CreateLanguage(dir_.Write("test.INI", kLanguage)); }

    TempFolder dir_;
    HeadlessHost host_;
    // Declared after `host_`, so the host is installed only once it exists and is removed before
    // it is destroyed.
    ScopedHost useHost_{host_};
};

// The ids follow 7049+kind for kind names, 7099+tactic for tactic names and
// 7200+10*(previous-1)+played for texts; for example, 7211 gives played 1 and previous 2, which
// lands in `TacticTexts[1][2]`.
TEST_F(TacticsTest, LoadsTheNumbersAndTakesTheWordsFromTheLanguage) {
    UseLanguage();
    ASSERT_EQ(LoadTactics(Write(Bytes(*SmallFile()))), TacticsFileError::None);
    EXPECT_EQ(host_.Count(HostCall::Message), 0);

    EXPECT_EQ(KindCount, 3);
    EXPECT_EQ(TacticCount, 2);
    EXPECT_EQ(TacticCoef[2][1][3], (TCoefTriple{1.5, 2.0, 0.25}));
    EXPECT_EQ(TacticCoef[1][2][3], (TCoefTriple{0, 0, 0}));
    EXPECT_EQ(Tactics[2].MinSkill, 40);
    EXPECT_EQ(Tactics[2].MinBattleMorale, 7);

    EXPECT_EQ(KindNames[1].utf8(), "Копейщики ");  // cut to 10 letters, not bytes
    EXPECT_EQ(KindNames[2].utf8(), "");            // no text: empty, whatever the file held
    EXPECT_EQ(KindNames[3].utf8(), "Лучники");
    // A `|` in the language text is stored as CR LF.
    EXPECT_EQ(Tactics[1].Name.utf8(), "Стена\r\nщитов");
    EXPECT_EQ(Tactics[2].Name.utf8(), "");
    EXPECT_EQ(TacticTexts[2][1].utf8(), "два против одного");  // [played][opponent's previous]
    EXPECT_EQ(TacticTexts[1][2].utf8(), "один против двух");
    EXPECT_EQ(TacticTexts[2][2].utf8(), "два против двух");
}

// Tactic 1's name (7100) is cut to 40 characters and the text for 1 against 1 (7201) to 255; plain
// ASCII keeps letters and bytes equal here.
TEST_F(TacticsTest, LongTextsAreCutToTheirFields) {
    const std::string longText(300, 'x');
    CreateLanguage(
        dir_.Write("test.INI", "[Languages]\nCount=1\n0=T\n[T]\n7100=" + longText + "\n7201=" + longText + "\n"));
    ASSERT_EQ(LoadTactics(Write(Bytes(*SmallFile()))), TacticsFileError::None);
    EXPECT_EQ(Tactics[1].Name.str(), longText.substr(0, 40));
    EXPECT_EQ(TacticTexts[1][1].str(), longText.substr(0, 255));
}

// 100 trailing 0xFF bytes after one full record are ignored rather than refused.
TEST_F(TacticsTest, OnlyTheFirstRecordIsRead) {
    ASSERT_EQ(LoadTactics(Write(Bytes(*SmallFile()) + std::string(100, '\xFF'))), TacticsFileError::None);
    EXPECT_EQ(TacticCount, 2);
}

// Each spoiled file differs from a good one in several places, so any partial take of it would
// show; after the refusal, the tables must still hold the good file's values and exactly one
// message must have been shown.
TEST_F(TacticsTest, ARefusedFileKeepsTheTablesAndShowsTheMessage) {
    const auto good = SmallFile();
    struct Case {
        const char* what;
        void (*spoil)(TTacticsFile&);
        TacticsFileError error;
        // With the empty default, `find` returns 0, so a case without its own text passes the
        // check on what was told.
        const char* told = "";  // a part of the line that says what is wrong
    };
    const Case cases[] = {
        // clang-format off
        {"no kinds", [](TTacticsFile& f) { f.KindCount = 0; }, TacticsFileError::BadCount},
        {"two kinds", [](TTacticsFile& f) { f.KindCount = 2; }, TacticsFileError::BadCount},
        {"six kinds", [](TTacticsFile& f) { f.KindCount = 6; }, TacticsFileError::BadCount},
        {"no tactics", [](TTacticsFile& f) { f.TacticCount = 0; }, TacticsFileError::BadCount},
        {"eleven tactics", [](TTacticsFile& f) { f.TacticCount = 11; }, TacticsFileError::BadCount},
        {"no tactic for everyone", [](TTacticsFile& f) { f.Tactics[1].MinMorale = 1; }, TacticsFileError::NoTacticForAll},
        {"not a number", [](TTacticsFile& f) { f.Coef[1][1][1][kDamageFactor] = std::nan(""); }, TacticsFileError::CoefOutOfRange, "тактика 1 против тактики 1, род войск 1, урон = nan,"},
        {"infinite, unused", [](TTacticsFile& f) { f.Coef[10][10][5][kDamageFactor] = HUGE_VAL; }, TacticsFileError::CoefOutOfRange, "тактика 10 против тактики 10, род войск 5, урон = inf,"},
        {"negative gain", [](TTacticsFile& f) { f.Coef[2][2][1][kOwnMoraleGain] = -0.5; }, TacticsFileError::CoefOutOfRange, "рост своего боевого духа = -0.5, а допустимо от 0 до 100."},
        {"negative loss", [](TTacticsFile& f) { f.Coef[1][2][2][kEnemyMoraleLoss] = -1; }, TacticsFileError::CoefOutOfRange, "потеря боевого духа врага = -1,"},
        {"negative damage", [](TTacticsFile& f) { f.Coef[2][1][3][kDamageFactor] = -1; }, TacticsFileError::CoefOutOfRange, "тактика 2 против тактики 1, род войск 3, урон = -1,"},
        // Values every check took once, and no battle could use.
        {"damage 1e300", [](TTacticsFile& f) { f.Coef[2][1][3][kDamageFactor] = 1e300; }, TacticsFileError::CoefOutOfRange, "урон = 1e+300, а допустимо от 0 до 1000."},
        {"damage just above its maximum", [](TTacticsFile& f) { f.Coef[1][2][1][kDamageFactor] = std::nextafter(kMaxDamageFactor, 2e3); }, TacticsFileError::CoefOutOfRange, "тактика 1 против тактики 2, род войск 1, урон ="},
        {"gain 101", [](TTacticsFile& f) { f.Coef[1][1][2][kOwnMoraleGain] = 101; }, TacticsFileError::CoefOutOfRange, "рост своего боевого духа = 101,"},
        {"counts", [](TTacticsFile& f) { f.KindCount = 7; }, TacticsFileError::BadCount, "родов войск 7 и тактик 1, а нужно от 3 до 5 и от 1 до 10."},
        // clang-format on
    };
    UseLanguage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reloading the good file before each case makes every refusal start from the same tables,
        // whatever the previous case left.
        ASSERT_EQ(LoadTactics(Write(Bytes(*good))), TacticsFileError::None);
        auto bad = std::make_unique<TTacticsFile>(*good);
        bad->TacticCount = 1;  // a change a wrongly taken file would leave behind
        bad->Tactics[2].MinSkill = 99;
        c.spoil(*bad);
        // Clearing the recorded events lets the next count see only the message from this load.
        host_.events.clear();

        EXPECT_EQ(LoadTactics(Write(Bytes(*bad))), c.error);
        ASSERT_EQ(host_.Count(HostCall::Message), 1);
        const std::string told = host_.Texts(HostCall::Message)[0];
        // `rfind` at position 0 is a starts-with test: the language's 3107 text, CR LF, then the
        // phrase naming the file's full path.
        EXPECT_EQ(told.rfind("Файл тактик плох\r\nВ файле " + dir_.File("dim.dat") + " ", 0), 0u) << told;
        EXPECT_NE(told.find(c.told), std::string::npos) << told;
        EXPECT_EQ(TacticCount, 2);
        EXPECT_EQ(KindCount, 3);
        EXPECT_EQ(Tactics[2].MinSkill, 40);
        // Compared byte for byte, so the whole coefficient table, unused cells included, must
        // equal the good file's.
        EXPECT_EQ(std::memcmp(&TacticCoef, &good->Coef, sizeof TacticCoef), 0);
        EXPECT_EQ(TacticTexts[2][2].utf8(), "два против двух");  // the words still follow the language
    }
}

// No language is loaded here, so every message begins with the built-in 3107 text; the five
// messages come, in order, from the short file, the empty file, the absent file, the nameless call
// and the pipe.
TEST_F(TacticsTest, MissingShortOrUnnamedFilesAreRefused) {
    ASSERT_EQ(LoadTactics(Write(Bytes(*SmallFile()))), TacticsFileError::None);
    const std::string shortFile = Bytes(*SmallFile()).substr(0, kTacticsFileSize - 1);
    EXPECT_EQ(LoadTactics(Write(shortFile)), TacticsFileError::Short);
    EXPECT_EQ(LoadTactics(Write("")), TacticsFileError::Short);
    EXPECT_EQ(LoadTactics(dir_.File("absent.dat")), TacticsFileError::Unreadable);
    // Without an argument, the file name comes from the language; with none loaded there is no
    // name, and the file is refused as unreadable.
    EXPECT_EQ(LoadTactics(), TacticsFileError::Unreadable);  // no language names no file
    // A named pipe with no writer would block a plain open for reading; the loader must refuse it
    // at once instead.
    ASSERT_EQ(::mkfifo(dir_.File("pipe.dat").c_str(), 0644), 0);
    EXPECT_EQ(LoadTactics(dir_.File("pipe.dat")), TacticsFileError::Unreadable) << "read without waiting for a writer";
    const std::vector<std::string> told = host_.Texts(HostCall::Message);
    ASSERT_EQ(told.size(), 5u);
    for (const std::string& text : told) EXPECT_EQ(text.rfind(std::string(kDefault3107) + "\r\n", 0), 0u) << text;
    EXPECT_NE(told[0].find("короче 38104 байт"), std::string::npos) << told[0];
    EXPECT_NE(told[2].find("Файл " + dir_.File("absent.dat") + " не найден"), std::string::npos) << told[2];
    // None of the refused loads touched the tables from the first, good load.
    EXPECT_EQ(TacticCount, 2);
}

// No game can start without a good load; the file put back is taken at the next try.
TEST_F(TacticsTest, EnsureTacticsTriesTheLanguagesFileAgain) {
    // With both counts at zero, the tactics must read as not loaded, as the next check requires.
    KindCount = 0;
    TacticCount = 0;
    // The language maps the key `dim.dat` to the temporary file, which is the name `EnsureTactics`
    // tries.
    CreateLanguage(dir_.Write("test.INI", "[Languages]\nCount=1\n0=T\n[T]\ndim.dat=" + dir_.File("dim.dat") + "\n"));
    EXPECT_FALSE(TacticsLoaded());
    EXPECT_FALSE(EnsureTactics()) << "no file yet";
    EXPECT_EQ(host_.Count(HostCall::Message), 1);
    Write(Bytes(*SmallFile()));
    EXPECT_TRUE(EnsureTactics());
    EXPECT_TRUE(TacticsLoaded());
    // The file is now empty, yet `EnsureTactics` must neither read it nor show a message, because
    // a good load has already happened.
    Write("");
    EXPECT_TRUE(EnsureTactics()) << "a good load is kept, the file is not read again";
    EXPECT_EQ(host_.Count(HostCall::Message), 1);
}

// Our own data file, as the build writes it, with the shipped language file.
TEST_F(TacticsTest, OurDataFileLoadsWithAllItsTexts) {
    CreateLanguage(ProgramFolder() + "/marvolt.INI");
    ASSERT_EQ(LoadTactics(), TacticsFileError::None);
    EXPECT_EQ(host_.Count(HostCall::Message), 0);
    ASSERT_EQ(KindCount, 3);
    ASSERT_EQ(TacticCount, 10);

    // Present and not cut: the stored text is the whole language text.
    auto expectWhole = [](int id, const auto& field) {
        const std::string text = GetText(id, "");
        EXPECT_FALSE(text.empty()) << id;
        EXPECT_EQ(field.utf8(), text) << id;
    };
    // For each kind, tactic and pair, the stored text must equal the language text by the same id,
    // so nothing in the shipped file was cut to its field's length.
    for (int k = 1; k <= KindCount; ++k) expectWhole(7049 + k, KindNames[k]);
    for (int t = 1; t <= TacticCount; ++t) expectWhole(7099 + t, Tactics[t].Name);
    for (int b = 1; b <= TacticCount; ++b)
        for (int a = 1; a <= TacticCount; ++a) {
            expectWhole(7200 + 10 * (b - 1) + a, TacticTexts[a][b]);
            // Each shipped tactic text must contain a line break.
            EXPECT_NE(GetText(7200 + 10 * (b - 1) + a, "").find("\r\n"), std::string::npos);
        }
    EXPECT_NE(GetText(3107, "").find("dim.dat"), std::string::npos);
}

// What the battles and the computer players rely on in our numbers.
TEST_F(TacticsTest, OurDataServesTheRules) {
    // Loaded by path with no language, so only the numbers are checked.
    ASSERT_EQ(LoadTactics(ProgramFolder() + "/dim.dat"), TacticsFileError::None);
    // Tactic 1 must demand nothing, so that every army has at least one tactic.
    EXPECT_EQ(Tactics[1].MinSkill + Tactics[1].MinMorale + Tactics[1].MinBattleMorale, 0);
    for (int t : {6, 7}) EXPECT_LE(Tactics[t].MinSkill, 10) << t;

    // A skilled commander with an even army: his best reply must depend on the opponent's last tactic.
    std::set<int> bestReplies;
    // For each previous tactic `u` of the opponent, this picks the tactic `t` with the largest
    // damage factor summed over kinds; the `>=` gives ties to the later `t`. At least 5 different
    // best replies among the 10 opponents' tactics are required.
    for (int u = 1; u <= TacticCount; ++u) {
        int best = 0;
        double bestDamage = 0;
        for (int t = 1; t <= TacticCount; ++t) {
            double damage = 0;
            for (int k = 1; k <= KindCount; ++k) damage += TacticCoef[t][u][k][kDamageFactor];
            if (damage >= bestDamage) best = t, bestDamage = damage;
        }
        bestReplies.insert(best);
    }
    EXPECT_GE(bestReplies.size(), 5u);
}

}  // namespace
}  // namespace mv
