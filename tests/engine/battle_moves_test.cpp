/*
 * Tests the single steps a battle is built from, on BattleWorld's three-state world. They cover
 * how kills are shared among the kinds, what one tactic move does to soldiers and morale, and when
 * a wiped-out front loses its commander. Further tests cover the choice of tactic, the status
 * line, the conquest size and experience. A last test loads the shipped language file and formats
 * every battle text with the arguments battles pass. Case loops that need a fresh world call SetUp
 * and TearDown themselves.
 */
#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "engine/battle_common.h"
#include "engine/battles.h"
#include "support/numeric.h"
#include "support/text/format.h"

namespace mv::test {
namespace {

using BattleMoves = BattleWorld;

// The rule as written: one soldier at a time, kind after kind, skipping empty kinds.
Army KillOneByOne(Army army, int64_t kills) {
    Army killed{};
    // Callers keep kills below the army's total, since with every kind empty the loop would not
    // end; {2, 0, 1} with two kills gives {1, 0, 1}.
    for (int k = 0; kills > 0; k = (k + 1) % 3) {
        if (army[k] == 0) continue;
        --army[k];
        ++killed[k];
        --kills;
    }
    return killed;
}

TEST_F(BattleMoves, KillsFallKindAfterKindLikeOneAtATime) {
    // Every army of 0 to 5 per kind, 216 in all, is checked with each kill count below its total.
    for (int32_t n1 = 0; n1 <= 5; ++n1)
        for (int32_t n2 = 0; n2 <= 5; ++n2)
            for (int32_t n3 = 0; n3 <= 5; ++n3)
                for (int64_t kills = 0; kills < n1 + n2 + n3; ++kills) {
                    TFront front{};
                    front.Soldiers[1] = n1;
                    front.Soldiers[2] = n2;
                    front.Soldiers[3] = n3;
                    const auto killed = KillsByKind(front, kills);
                    EXPECT_EQ((Army{killed[1], killed[2], killed[3]}), KillOneByOne({n1, n2, n3}, kills))
                        << n1 << " " << n2 << " " << n3 << " kills " << kills;
                }
}

TEST_F(BattleMoves, OneMoveKillsAndMovesMoraleExactly) {
    struct Case {
        const char* what;
        bool prepared;
        std::array<double, 3> gain, loss;
        Army defenderLeft;
        uint8_t attackerMorale, defenderMorale;
        const char* lossLine;
    };
    const Case cases[] = {
        // clang-format off
        // damage (10 x 10 + 20 x 5 + 30 x 20) x 110 / 100 = 880, kills Round(8.8) = 9
        {"plain", false, {1, 1, 1}, {0.5, 0.5, 0.5}, {1, 0, 7}, 51, 76, "lost:Пехота: 4, Лучники: 2, Конница: 3, "},
        // a prepared front halves the damage: 4 kills
        {"prepared", true, {1, 1, 1}, {0.5, 0.5, 0.5}, {3, 1, 9}, 51, 78, "lost:Пехота: 2, Лучники: 1, Конница: 1, "},
        // (80 x 8 - 44) / 8 = 74.5 rounds to even
        {"tie", false, {0, 0, 0}, {0.6, 0.7, 0.8}, {1, 0, 7}, 50, 74, nullptr},
        {"bounded", false, {-100, -100, -100}, {-100, -100, -100}, {1, 0, 7}, 0, 100, nullptr},
        // clang-format on
    };
    for (const Case& c : cases) {
        SetUp();
        MakeHuman(1, "Иван");
        // Damage per soldier is 10, 5 and 20 by kind, and training 110 scales it by 110 / 100.
        SetTactic(1, {0, 0, 0}, {10, 5, 20}, c.gain, c.loss);
        mGos[1].Science[kMilitaryTraining].Value = 110;
        Station(1, 2, {10, 20, 30});
        Station(2, 1, {5, 2, 10});
        // Preparation halves the 880 damage to 440, so Round(4.4) = 4 kills fall 2, 1, 1 on the
        // defenders' 5, 2, 10.
        mGos[2].Front[1].PreparedDefence = c.prepared;
        mGos[1].BattleMorale = 50;
        mGos[2].BattleMorale = 80;
        BattleAttacker = 1;
        BattleDefender = 2;
        const TacticOutcome outcome = ApplyTactic(1, 2, 1, 1);
        EXPECT_FALSE(outcome.Over) << c.what;
        // Nine kills shared one at a time over 5, 2, 10 take 4, 2, 3: the empty second kind is
        // skipped in the last round.
        EXPECT_EQ(ArmyAt(2, 1), c.defenderLeft) << c.what;
        EXPECT_EQ(mGos[2].Soldiers, c.defenderLeft[0] + c.defenderLeft[1] + c.defenderLeft[2]) << c.what;
        EXPECT_EQ(mGos[1].BattleMorale, c.attackerMorale) << c.what;
        EXPECT_EQ(mGos[2].BattleMorale, c.defenderMorale) << c.what;
        // The loss line goes to state 1, made human above, and lists each kind's dead in kind
        // order after the fixture's "lost:" text.
        if (c.lossLine) {
            EXPECT_EQ(LinesOf(1), std::vector<std::string>{c.lossLine}) << c.what;
        }
        TearDown();
    }
}

TEST_F(BattleMoves, WipingOutAnArmyRelievesItsOwnCommanderButNotOneFromThePeople) {
    // Slot 5 is an ordinary commander. kTempDefender is set up by hand instead of through
    // Commander, so MarvoltCount stays untouched.
    for (const int defender : {5, kTempDefender}) {
        SetUp();
        SetTactic(1, {0, 0, 0}, {100, 100, 100}, {0, 0, 0});
        Station(1, 2, {1, 1, 1});
        Station(2, 1, {1, 1, 0});
        Station(2, 2, {4, 0, 0});
        if (defender == kTempDefender) {
            mMarvolt[kTempDefender].Owner = 2;
            mMarvolt[kTempDefender].Front = 1;
            mGos[2].Front[1].Marvolt = kTempDefender;
        } else {
            Commander(defender, 2, 1, kModeDefend, 40);
        }
        const TacticOutcome outcome = ApplyTactic(1, 2, 1, 1);
        EXPECT_TRUE(outcome.Over);
        EXPECT_EQ(outcome.Relieved, defender != kTempDefender);
        EXPECT_EQ(ArmyAt(2, 1), (Army{0, 0, 0}));
        // Only front 1 is emptied; the 4 soldiers on the front toward state 2 remain in the
        // state's total.
        EXPECT_EQ(mGos[2].Soldiers, 4);
        if (defender != kTempDefender) {
            EXPECT_EQ(mGos[2].Front[1].Marvolt, 0);
            EXPECT_EQ(mMarvolt[defender].Front, 0);
            EXPECT_EQ(mMarvolt[defender].Mode, kModeRest);
        } else {
            EXPECT_EQ(mGos[2].Front[1].Marvolt, kTempDefender);
        }
        TearDown();
    }
}

TEST_F(BattleMoves, TacticChoiceFollowsMinimaScoresTiesAndTheOutnumberedRule) {
    TacticCount = 7;
    SetTactic(1, {0, 0, 0}, {1, 0, 0}, {0, 0, 0});    // score 10 + 1 + 1 + 1 = 13
    SetTactic(2, {50, 0, 0}, {2, 0, 0}, {0, 0, 0});   // 23, for the skilled
    SetTactic(3, {0, 0, 0}, {1, 0, 0}, {0, 0, 0});    // 13: a tie goes to the later
    SetTactic(6, {0, 0, 0}, {0.5, 0, 0}, {0, 0, 0});  // 8, x 1000 when outnumbered
    SetTactic(7, {0, 0, 90}, {9, 0, 0}, {0, 0, 0});   // wants battle morale 90
    // Outnumbered means the 10 soldiers are fewer than the enemy / 1.5: against 15 the limit is
    // 10, so not; against 16 it is about 10.67, so yes.
    Station(1, 2, {10, 0, 0});
    Commander(1, 1, 2, kModeAttack, 50);
    struct Case {
        uint8_t skill;
        int32_t enemy;
        uint8_t battleMorale;
        int expected;
    };
    const Case cases[] = {
        {40, 15, 50, 3},  // 10 is not below 15 / 1.5
        {60, 15, 50, 2},
        {60, 16, 50, 6},  // outnumbered
        {60, 16, 90, 7},
    };
    for (const Case& c : cases) {
        mMarvolt[1].Skill = c.skill;
        mGos[1].BattleMorale = c.battleMorale;
        Station(2, 1, {c.enemy, 0, 0});
        EXPECT_EQ(ChooseTactic(1, 2, 1, 1), c.expected) << int(c.skill) << " " << c.enemy;
    }
    // While some tactic qualifies, the choice tells the host nothing.
    EXPECT_EQ(host.Count(HostCall::Message), 0);
    // A minimum skill above any commander's leaves no tactic, so ChooseTactic returns 0 and tells
    // the host once.
    for (int t = 1; t <= 7; ++t) Tactics[t].MinSkill = 200;
    EXPECT_EQ(ChooseTactic(1, 2, 1, 1), 0);
    EXPECT_EQ(host.Texts(HostCall::Message), std::vector<std::string>{"no tactic"});
}

TEST_F(BattleMoves, StatusLineCarriesBothArmiesAndTheChartFields) {
    Station(1, 2, {10, 20, 30});
    Station(2, 1, {5, 0, 7});
    mGos[1].BattleMorale = 51;
    mGos[2].BattleMorale = 100;
    // The shown part gives one line per side with the kinds' names and "/m" before the morale; the
    // '~' tail repeats both armies and morales in the order ParseBattleLine reads them.
    EXPECT_EQ(BattleStatusLine(1, 2),
              "\nАльфа: Пехота: 10, Лучники: 20, Конница: 30, /m51%\n"
              "Бета: Пехота: 5, Лучники: 0, Конница: 7, /m100%\n"
              "~10~20~30~51~5~0~7~100");
}

TEST_F(BattleMoves, ConquestSizeIsTheSinglePrecisionSum) {
    EXPECT_EQ(ConquestSize(50, 100), 97);
    EXPECT_EQ(ConquestSize(50, 6), 5);  // 5.99..., truncated
    EXPECT_EQ(ConquestSize(77, 0), 0);
    EXPECT_EQ(ConquestSize(77, -3), 0);
    // The sum stops growing long before huge armies are counted out: same result as every step.
    for (const int speed : {1, 50, 100}) {
        for (const int32_t n : {1, 1000, 20000, 60000}) {
            // Mirrors the sum: the step starts at speed / 166 + 0.7 (about 1.0012 for speed 50)
            // and shrinks by 0.05% each soldier, rounded to float after every operation.
            float step = static_cast<float>(static_cast<Extended>(speed) / 166 + 0.7L);
            float sum = 0;
            for (int32_t i = 0; i < n; ++i) {
                step = static_cast<float>(static_cast<Extended>(step) * 0.9995L);
                sum = static_cast<float>(static_cast<Extended>(sum) + step);
            }
            EXPECT_EQ(ConquestSize(speed, n), static_cast<int32_t>(sum)) << speed << " " << n;
        }
    }
}

TEST_F(BattleMoves, ExperienceIsHalfTheRoundsUpToFullSkill) {
    struct Case {
        int slot;
        uint8_t skill;
        int rounds;
        uint8_t skillAfter;
        const char* message;  // nullptr: none
    };
    const Case cases[] = {
        {1, 0, 1, 0, nullptr},
        {1, 0, 2, 1, "M1+1u1"},
        {1, 0, 9, 4, "M1+4u2"},
        {1, 0, 20, 10, "M1+10u5"},
        {1, 95, 20, 100, "M1+10u5"},
        {1, 100, 20, 100, nullptr},
        {kTempDefender, 0, 20, 0, nullptr},
    };
    for (const Case& c : cases) {
        // Clearing messages each case compares only this case's notice.
        MesList.Clear();
        Commander(c.slot, 1, 0, kModeRest, 10).Skill = c.skill;
        // The gain is half the rounds truncated, capped at skill 100: 9 rounds give 4. The notice
        // still shows the full 10 when the cap cuts 95 + 10 to 100. The unit word follows the
        // count: 1 takes text 3231, 4 takes 3232 and 10 takes 3233.
        GainExperience(c.slot, c.rounds);
        EXPECT_EQ(mMarvolt[c.slot].Skill, c.skillAfter) << c.rounds;
        const std::vector<std::string> expected =
            c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{};
        EXPECT_EQ(LinesOf(1, kNoticeMessage), expected) << c.rounds;
    }
}

// Our own texts fill every directive with the arguments the battles pass.
TEST(BattleTexts, OurLanguageFileFormatsEveryBattleText) {
    // Reads the language file shipped in the source tree, not the fixture's marker texts.
    CreateLanguage(std::string(MARVOLT_SOURCE_DIR) + "/data/marvolt.INI");
    const std::string name = "Альфа";
    const std::vector<FormatArg> summary{
        name,       name,       name,       name,       std::string("1"), std::string("0"),
        int64_t{6}, int64_t{6}, int64_t{1}, int64_t{0}, int64_t{1}};
    std::vector<FormatArg> captured = summary;
    captured.emplace_back(int64_t{5});
    const std::pair<int, std::vector<FormatArg>> uses[] = {{3218, {name, int64_t{2}, std::string("ы")}},
                                                           {3219, {name}},
                                                           {3227, {name}},
                                                           {3300, {name, name}},
                                                           {3301, {name, name}},
                                                           {3304, {name}},
                                                           {3307, {name}},
                                                           {3312, {name}},
                                                           {3313, {name, name}},
                                                           {3315, {name}},
                                                           {3318, {name, int64_t{5}}},
                                                           {3319, {name}},
                                                           {3320, {name}},
                                                           {3322, summary},
                                                           {3323, captured}};
    for (const auto& [id, args] : uses) {
        const std::string text = Format(GetText(id, ""), args);
        EXPECT_NE(text.find(name), std::string::npos) << id << ": " << text;
        // No '%' left means every directive was filled. A '~' would start the tail fields that
        // ParseBattleLine cuts off the shown text.
        EXPECT_EQ(text.find('%'), std::string::npos) << id << ": " << text;
        EXPECT_EQ(text.find('~'), std::string::npos) << id << ": " << text;
    }
    // The loss header must be exactly this, its trailing space included.
    EXPECT_EQ(GetText(3316, ""), "Потери: ");
    EXPECT_FALSE(GetText(3305, "").empty());
    FreeLanguage();
}

}  // namespace
}  // namespace mv::test
