/*
 * Tests the yearly economy steps RecordHistory, Harvest, GrowPopulation, AdvanceSciences and
 * PaySalaries on three states in year 5, each with the sciences of a new game. SetUp loads a
 * generated language file in which each text from 3201 to 3217 is its own id followed by one %d
 * per number, so every notice reads as the id plus the numbers the engine filled in. Messages()
 * converts MesList into comparable records of state, colour and text. The small-game test records
 * history for every state and then runs Harvest, GrowPopulation, AdvanceSciences and PaySalaries
 * in that order for each state. A last test checks that the shipped language file has the same
 * directives.
 */
#include "engine/economy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_data.h"
#include "engine/messages.h"
#include "engine/tactics.h"
#include "support/temp_folder.h"
#include "support/text/language_file.h"

namespace mv {
namespace {

// How many numbers each economy text takes.
int NumbersIn(int id) {
    // The harvest text takes two numbers, the tons and their value, as in "3203 100 1000".
    if (id == 3203) return 2;
    // These three texts take no number.
    return id == 3201 || id == 3212 || id == 3216 ? 0 : 1;
}

// Each economy text is its id, followed by its numbers.
std::string MarkerTexts() {
    // One language, named Test, which is also the default.
    std::string texts = "[Languages]\nCount=1\nDefault=0\n0=Test\n[Test]\n";
    for (int id = 3201; id <= 3217; ++id) {
        // For example, id 3203 becomes "3203=3203 %d %d".
        texts += std::to_string(id) + "=" + std::to_string(id);
        for (int i = 0; i < NumbersIn(id); ++i) texts += " %d";
        texts += "\n";
    }
    return texts;
}

struct Message {
    int state;
    uint32_t colour;
    std::string text;
    friend bool operator==(const Message&, const Message&) = default;
    // Lets gtest print a mismatching message readably, with the colour in hex.
    friend void PrintTo(const Message& m, std::ostream* os) {
        *os << "{" << m.state << ", 0x" << std::hex << m.colour << std::dec << ", \"" << m.text << "\"}";
    }
};

std::vector<Message> Messages() {
    std::vector<Message> out;
    for (const TMesRec& m : MesList) {
        // The check sits inside the conversion, so every test that reads messages also requires
        // all of them to be plain notices.
        EXPECT_EQ(m.Kind, kNoticeMessage);
        out.push_back({m.State, m.Colour, m.Text.utf8()});
    }
    return out;
}

constexpr uint32_t kRed = MessageColour::Red, kBlue = MessageColour::Blue, kGreen = MessageColour::Green,
                   kNavy = MessageColour::Navy, kOlive = MessageColour::Olive;

class Economy : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGame();
        // The texts are written into a temporary folder; TearDown frees the language again.
        CreateLanguage(folder_.Write("texts.INI", MarkerTexts()));
    }
    // Three states with the sciences of a new game, in year 5.
    static void ResetGame() {
        ResetGameData();
        MesList.Clear();
        StateCount = 3;
        KindCount = 3;
        Year = 5;
        // Feeds the cost of the next level once a science gains one.
        ScienceCostBase = 20;
        for (int s = 1; s <= StateCount; ++s) StartingSciences(mGos[s]);
    }
    void TearDown() override {
        FreeLanguage();
        MesList.Clear();
    }

    // The sciences of a new state: value and growth per level, cost 100.
    static void StartingSciences(TGos& g) {
        const float values[kScienceCount][2] = {{1.0f, 0.07f}, {3.0f, 0.2f},    {1.0f, 0.05f},
                                                {10.0f, 0.5f}, {100.0f, 10.0f}, {1.0f, 0.1f}};
        for (int k = 0; k < kScienceCount; ++k) {
            g.Science[k] = TScience{};
            g.Science[k].Value = values[k][0];
            g.Science[k].Increment = values[k][1];
            g.Science[k].Cost = 100;
        }
    }

    testing::TempFolder folder_;
};

TEST_F(Economy, HistoryKeepsTheRecordWidthsAndZeroesFallenStates) {
    // RecordHistory stores into narrower fields: level 300 is kept as 44 and 70000 scientists as
    // 4464 (300 - 256 and 70000 - 65536), while 65536 soldiers become 0 and peasants keep all 32
    // bits.
    TGos& g = mGos[1];
    g.Alive = 1;
    g.Science[kAgrarianLevel].Level = 300;
    g.Territory = 4321;
    g.Peasants = 2000000000;
    g.Scientists = 70000;
    g.Soldiers = 65536;
    History[2][Year].GrainHarvested = 77;
    History[2][Year].Peasants = 5;
    // State 2 copies state 1 so that Alive is the only difference; its counts and levels are
    // zeroed, but the GrainHarvested already in its record survives.
    mGos[2] = g;
    mGos[2].Alive = 0;

    RecordHistory(1);
    RecordHistory(2);
    const THistoryRec& h = History[1][Year];
    EXPECT_EQ(h.ScienceLevels[kAgrarianLevel], 300 - 256);
    EXPECT_EQ(h.Territory, 4321);
    EXPECT_EQ(h.Peasants, 2000000000u);
    EXPECT_EQ(h.Scientists, 70000 - 65536);
    EXPECT_EQ(h.Soldiers, 0);
    // Only the current year's record is written.
    EXPECT_EQ(History[1][Year - 1].Territory, 0);

    const THistoryRec& fallen = History[2][Year];
    EXPECT_EQ(fallen.ScienceLevels[kAgrarianLevel], 0);
    EXPECT_EQ(fallen.Territory + fallen.Peasants + fallen.Scientists + fallen.Soldiers, 0u);
    EXPECT_EQ(fallen.GrainHarvested, 77u);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(Economy, HarvestGrowsTwiceTheSownFieldsTimesTheAgrarianValue) {
    const struct {
        uint16_t territory, sown;
        int32_t grain;
        float perField, price;
        uint32_t harvested;
        int32_t grainAfter;
        const char* text;
    } cases[] = {
        // clang-format off
        {100, 50, 7, 1.0f, 10.0f, 100, 107, "3203 100 1000"},
        {40, 50, 0, 1.0f, 10.0f, 80, 80, "3203 80 800"},    // land lost in battle, crop with it
        {100, 20, 0, 1.15f, 10.5f, 44, 44, "3203 44 462"},  // 20 x 1.15f lies just under 23
        {100, 0, 3, 1.0f, 10.0f, 0, 3, "3203 0 0"},
        {65535, 65535, 2147400000, 2.0f, 10.0f, 262140, 2147483647, "3203 262140 2621400"},  // the store saturates
        // clang-format on
    };
    // The crop is 2 x floor(min(sown, territory) x perField), for example floor(20 x 1.15f) = 22,
    // giving 44. It is valued at the financial price (44 x 10.5 = 462), added to the store with
    // saturation at the int32 limit, recorded in History, and the sown fields are reset to 0.
    for (const auto& c : cases) {
        MesList.Clear();
        TGos& g = mGos[1];
        g.Territory = c.territory;
        g.FieldsSown = c.sown;
        g.Grain = c.grain;
        g.Science[kAgrarianLevel].Value = c.perField;
        g.Science[kFinancialLevel].Value = c.price;
        Harvest(1);
        EXPECT_EQ(g.Grain, c.grainAfter) << c.text;
        EXPECT_EQ(g.FieldsSown, 0);
        EXPECT_EQ(History[1][Year].GrainHarvested, c.harvested);
        EXPECT_EQ(Messages(), (std::vector<Message>{{1, kGreen, c.text}}));
    }

    // Without a language file the built-in text speaks.
    FreeLanguage();
    MesList.Clear();
    // Chained assignment: 3 squares, all 3 sown, give 6 tons, worth 60 $ at the starting price of
    // 10.
    mGos[2].Territory = mGos[2].FieldsSown = 3;
    Harvest(2);
    EXPECT_EQ(Messages(), (std::vector<Message>{{2, kGreen, "Ваши крестьяне вырастили 6 тонн зерна, на сумму 60 $"}}));
}

TEST_F(Economy, PopulationGrowsTowardWhatTheLandFeeds) {
    const struct {
        uint16_t territory;
        float density, growth;
        int32_t peasants, scientists, soldiers;
        int32_t peasantsAfter;
        Message message;
    } cases[] = {
        // clang-format off
        {100, 1.0f, 3.0f, 85, 5, 5, 89, {1, kBlue, "3202 4"}},     // Round(3.85) = 4
        {100, 1.0f, 3.0f, 88, 5, 5, 90, {1, kRed, "3201"}},        // fills up to 100 exactly
        {100, 1.0f, 3.0f, 86, 5, 5, 90, {1, kBlue, "3202 4"}},     // growing exactly to the cap is growth
        {100, 1.0f, 3.0f, 120, 5, 5, 120, {1, kRed, "3201"}},      // above the cap: no shrinking
        {1000, 1.0f, 3.0f, 50, 0, 0, 52, {1, kBlue, "3202 2"}},    // 2.5: ties go to even
        {1000, 1.0f, 3.0f, 150, 0, 0, 156, {1, kBlue, "3202 6"}},  // 5.5
        {1000, 1.0f, 3.0f, 250, 0, 0, 258, {1, kBlue, "3202 8"}},  // 8.5
        // 1000 x 1.084f lies just under 1084: one more person does not fit.
        {1000, 1.084f, 0.0f, 1083, 0, 0, 1084, {1, kRed, "3201"}},
        {0, 1.0f, 3.0f, 0, 0, 0, 0, {1, kRed, "3201"}},  // a fallen state
        {60000, 40000.0f, 3.0f, 2147483000, 0, 0, 2147483647, {1, kBlue, "3202 64424491"}},  // saturates
        // clang-format on
    };
    // Growth is population x growth / 100 + 1, where population counts scientists and soldiers
    // too, rounded half to even: 95 x 3 / 100 + 1 = 3.85 gives 4. Peasants are capped by territory
    // x density. Blue 3202 reports growth; red 3201 reports reaching or exceeding the cap, as when
    // 88 + 5 + 5 plus 4 would pass 100. The saturating case adds 64424491 and stops at the int32
    // limit.
    for (const auto& c : cases) {
        MesList.Clear();
        TGos& g = mGos[1];
        g.Territory = c.territory;
        g.Science[kPopulationDensity].Value = c.density;
        g.Science[kPopulationGrowth].Value = c.growth;
        g.Peasants = c.peasants;
        g.Scientists = c.scientists;
        g.Soldiers = c.soldiers;
        GrowPopulation(1);
        EXPECT_EQ(g.Peasants, c.peasantsAfter) << c.territory << " " << c.peasants;
        EXPECT_EQ(Messages(), std::vector<Message>{c.message}) << c.territory << " " << c.peasants;
    }
}

TEST_F(Economy, ScienceGainsAtMostOneLevelAYear) {
    const struct {
        int science;
        int32_t scientists, progress, cost;
        float base, pointsPerScientist;
        int32_t level, progressAfter, costAfter;
    } cases[] = {
        {0, 100, 0, 100, 20.0f, 1.0f, 1, 0, 137},     // Round(136.67)
        {2, 10, 87, 100, 20.0f, 1.3f, 0, 99, 100},    // 10 x 1.3f lies just under 13
        {1, 10, 250, 100, 20.0f, 1.0f, 1, 160, 137},  // the rest counts toward the next level
        {3, 1, 100, 101, 3.0f, 1.0f, 1, 0, 106},      // 106.5: ties go to even
        {4, 0, 99, 99, 3.0f, 1.0f, 1, 0, 104},        // 104.5
        {1, 0, 433, 433, 86.6f, 1.0f, 1, 0, 592},
    };
    // Points are scientists times the points each scientist earns, added to Progress; at least
    // Cost gains one level, keeps the remainder and rounds a new cost half to even. In the third
    // case 250 + 10 = 260 leaves 160, which already exceeds the new 137 but still yields only one
    // level this year.
    for (const auto& c : cases) {
        MesList.Clear();
        TGos& g = mGos[1];
        StartingSciences(g);
        ScienceCostBase = c.base;
        g.Science[kScienceLevel].Value = c.pointsPerScientist;
        TScience& science = g.Science[c.science];
        science.Scientists = c.scientists;
        science.Progress = c.progress;
        science.Cost = c.cost;
        AdvanceSciences(1);
        EXPECT_EQ(science.Level, c.level) << c.science << " " << c.progress;
        EXPECT_EQ(science.Progress, c.progressAfter) << c.science << " " << c.progress;
        EXPECT_EQ(science.Cost, c.costAfter) << c.science << " " << c.progress;
        const std::vector<Message> expected =
            c.level ? std::vector<Message>{{1, kNavy, std::to_string(3204 + c.science) + " 1"}}
                    : std::vector<Message>{};
        EXPECT_EQ(Messages(), expected);
    }
}

TEST_F(Economy, ScienceValuesAreSumsInExtendedPrecisionStoredAsSingles) {
    // Single-precision sums would give 1.0840001f and 1.1299999f.
    TGos& g = mGos[1];
    // Progress equal to Cost makes every science gain a level with no scientists at all: six
    // notices.
    for (TScience& science : g.Science) science.Progress = science.Cost;
    g.Science[kAgrarianLevel].Level = 1;
    g.Science[kAgrarianLevel].Value = 1.06f;
    AdvanceSciences(1);
    EXPECT_EQ(g.Science[kPopulationDensity].Value, 1.084f);
    EXPECT_EQ(g.Science[kAgrarianLevel].Value, 1.13f);
    EXPECT_EQ(g.Science[kScienceLevel].Value, 1.12f);
    EXPECT_EQ(g.Science[kMilitaryTraining].Value, 112.0f);
    EXPECT_EQ(g.Science[kAgrarianLevel].Level, 2);
    EXPECT_EQ(Messages().size(), 6u);
}

TEST_F(Economy, SalariesArePaidFromMoneyThenFromGrainAboveTheSeed) {
    // Scientists all work on the first science; soldiers stand on the front toward
    // state 2, held by a commander. Without land the seed is one ton.
    const struct {
        int32_t scientists, soldiers, money, grain;
        uint16_t territory;
        float price;
        int32_t moneyAfter, grainAfter, scientistsAfter, soldiersAfter;
        std::vector<Message> messages;
    } cases[] = {
        // clang-format off
        {1, 1, 10, 0, 0, 10.0f, 8, 0, 1, 1, {{1, kOlive, "3210 1"}, {1, kOlive, "3214 1"}}},
        {100, 0, 1000, 101, 0, 10.0f, 416, 1, 100, 0, {{1, kOlive, "3211 1000"}, {1, kOlive, "3210 1584"}}},
        {100, 0, 1584, 101, 0, 10.0f, 0, 101, 100, 0, {{1, kOlive, "3210 1584"}}},  // money just enough: no grain sold
        // 50 fields keep 50 x 1.06f + 1 tons, just under 54.
        {100, 0, 0, 300, 50, 10.0f, 886, 53, 100, 0, {{1, kOlive, "3211 2470"}, {1, kOlive, "3210 1584"}}},
        // The scientists' sale leaves the soldiers nothing to sell.
        {100, 30, 0, 201, 0, 10.0f, 0, 1, 100, 27, {{1, kOlive, "3211 2000"}, {1, kOlive, "3210 1584"}, {1, kRed, "3217 3"}}},
        {100, 0, 0, 1, 0, 10.0f, 0, 1, 0, 0, {{1, kRed, "3212"}}},
        {100, 0, 792, 1, 0, 10.0f, 0, 1, 49, 0, {{1, kRed, "3213 51"}}},  // half paid
        // Extended precision decides: 1 - 11/33 and 1 - 108/120 fall on either side.
        {9, 0, 11, 1, 0, 10.0f, 0, 1, 3, 0, {{1, kRed, "3213 6"}}},
        {20, 0, 108, 1, 0, 10.0f, 0, 1, 17, 0, {{1, kRed, "3213 3"}}},
        {0, 30, 100, 1, 0, 10.0f, 0, 1, 0, 6, {{1, kRed, "3217 24"}}},
        // A large army's pay passes 32 bits, and so would the grain sold for it.
        {0, 200000, 2000000000, 1, 0, 10.0f, 0, 1, 0, 114869, {{1, kRed, "3217 85131"}}},
        {0, 200000, 0, 2000000000, 0, 10.0f, 0, 1, 0, 123340, {{1, kOlive, "3215 2147483647"}, {1, kRed, "3217 76660"}}},
        // clang-format on
    };
    // Money pays salaries first; if it falls short, grain above the seed is sold at the financial
    // price. In the second case 100 tons sell for 1000, the 2000 $ pays 1584 for 100 scientists
    // and 416 are left. A group that cannot be paid in full loses people: 792 of 1584 keeps 49 of
    // 100. Scientists are paid before soldiers, so in the fifth case the soldiers find no grain
    // left to sell.
    for (const auto& c : cases) {
        ResetGame();
        TGos& g = mGos[1];
        // All scientists work on science 0 and all soldiers stand on front 2's kind 1 under
        // commander 2, so the checks below can see where survivors end up.
        g.Scientists = g.Science[0].Scientists = c.scientists;
        g.Soldiers = c.soldiers;
        g.Front[2].Soldiers[1] = c.soldiers;
        g.Front[2].Marvolt = 2;
        g.Money = c.money;
        g.Grain = c.grain;
        g.Territory = c.territory;
        g.Peasants = 100;
        g.Science[kAgrarianLevel].Value = 1.06f;
        g.Science[kFinancialLevel].Value = c.price;
        PaySalaries(1);
        const std::string label = std::to_string(c.scientists) + "/" + std::to_string(c.soldiers);
        EXPECT_EQ(g.Money, c.moneyAfter) << label;
        EXPECT_EQ(g.Grain, c.grainAfter) << label;
        EXPECT_EQ(g.Scientists, c.scientistsAfter) << label;
        EXPECT_EQ(g.Soldiers, c.soldiersAfter) << label;
        EXPECT_EQ(Messages(), c.messages) << label;

        // An unpaid group always shrinks; whoever stays is unassigned, and
        // commanders keep their fronts.
        const bool scientistsUnpaid = c.scientistsAfter != c.scientists;
        EXPECT_EQ(g.FreeScientists, scientistsUnpaid ? c.scientistsAfter : 0) << label;
        EXPECT_EQ(g.Science[0].Scientists, scientistsUnpaid ? 0 : c.scientists) << label;
        const bool soldiersUnpaid = c.soldiersAfter != c.soldiers;
        EXPECT_EQ(g.FreeSoldiers, soldiersUnpaid ? c.soldiersAfter : 0) << label;
        EXPECT_EQ(g.Front[2].Soldiers[1], soldiersUnpaid ? 0 : c.soldiers) << label;
        EXPECT_EQ(g.Front[2].Marvolt, 2) << label;
    }
}

TEST_F(Economy, AYearOfASmallGame) {
    TGos& rich = mGos[1];  // a farming state with a small army on its front toward state 2
    rich.Alive = 1;
    rich.HumanPlayer = 1;
    rich.Territory = 300;
    rich.FieldsSown = 100;
    rich.Peasants = 150;
    rich.Scientists = 20;
    rich.Science[kAgrarianLevel].Scientists = 10;
    rich.Science[kAgrarianLevel].Progress = 95;
    rich.Science[kScienceLevel].Scientists = 10;
    rich.Soldiers = 30;
    rich.FreeSoldiers = 10;
    rich.Front[2].Soldiers[1] = 20;
    rich.Money = 500;
    rich.Grain = 50;
    TGos& poor = mGos[2];  // crowded and broke
    poor.Alive = 1;
    poor.Territory = 10;
    poor.Peasants = 10;
    poor.Scientists = poor.Science[kPopulationDensity].Scientists = 9;
    poor.Money = 11;
    poor.Grain = 5;
    History[3][Year].Territory = 7;  // state 3 has fallen; its record is stale

    // History is recorded before the steps, so the records below show start-of-year counts such as
    // 150 peasants.
    for (int s = 1; s <= StateCount; ++s) RecordHistory(s);
    for (int s = 1; s <= StateCount; ++s) {
        Harvest(s);
        GrowPopulation(s);
        AdvanceSciences(s);
        PaySalaries(s);
    }

    EXPECT_EQ(Messages(), (std::vector<Message>{
                              {1, kGreen, "3203 200 2000"},
                              {1, kBlue, "3202 7"},
                              {1, kNavy, "3206 1"},
                              {1, kOlive, "3210 120"},
                              {1, kOlive, "3215 830"},  // 83 tons above the seed of 167
                              {1, kOlive, "3214 455"},
                              {2, kGreen, "3203 0 0"},
                              {2, kRed, "3201"},
                              {2, kRed, "3213 6"},
                              {3, kGreen, "3203 0 0"},
                              {3, kRed, "3201"},
                          }));
    EXPECT_EQ(rich.Grain, 167);
    EXPECT_EQ(rich.Money, 755);
    EXPECT_EQ(rich.Peasants, 157);
    EXPECT_EQ(rich.FieldsSown, 0);
    EXPECT_EQ(rich.Science[kAgrarianLevel].Level, 1);
    EXPECT_EQ(rich.Science[kAgrarianLevel].Progress, 5);
    EXPECT_EQ(rich.Science[kAgrarianLevel].Cost, 137);
    EXPECT_EQ(rich.Science[kAgrarianLevel].Value, 1.06f);
    EXPECT_EQ(rich.Science[kScienceLevel].Progress, 10);
    EXPECT_EQ(rich.Front[2].Soldiers[1], 20);
    EXPECT_EQ(poor.Money, 0);
    EXPECT_EQ(poor.Grain, 5);
    EXPECT_EQ(poor.Peasants, 10);
    EXPECT_EQ(poor.Scientists, 3);
    EXPECT_EQ(poor.FreeScientists, 3);
    EXPECT_EQ(poor.Science[kPopulationDensity].Progress, 9);

    const THistoryRec& h1 = History[1][Year];
    EXPECT_EQ(h1.GrainHarvested, 200u);
    EXPECT_EQ(h1.Peasants, 150u);
    EXPECT_EQ(h1.Territory, 300);
    EXPECT_EQ(h1.Scientists, 20);
    EXPECT_EQ(h1.Soldiers, 30);
    EXPECT_EQ(History[2][Year].Scientists, 9);
    // RecordHistory zeroed the fallen state's stale record.
    EXPECT_EQ(History[3][Year].Territory, 0);
}

TEST(EconomyTexts, TheShippedLanguageFileHasEveryTextWithItsNumbers) {
    // Every text from 3201 to 3217 must exist, contain only %d directives, and have exactly as
    // many as NumbersIn expects.
    CreateLanguage(MARVOLT_SOURCE_DIR "/data/marvolt.INI");
    for (int id = 3201; id <= 3217; ++id) {
        const std::string text = GetText(id, "");
        EXPECT_FALSE(text.empty()) << id;
        std::size_t directives = 0;
        for (std::size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 1)) {
            EXPECT_EQ(text.compare(at, 2, "%d"), 0) << id << ": " << text;
            ++directives;
        }
        EXPECT_EQ(directives, std::size_t(NumbersIn(id))) << id << ": " << text;
    }
    FreeLanguage();
}

}  // namespace
}  // namespace mv
