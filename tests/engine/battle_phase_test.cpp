/*
 * Exercises ComputeBattles, the yearly battle phase, on small worlds built by the BattleWorld
 * fixture. Each test places armies with Station(state, front, army), commanders with
 * Commander(slot, state, front, mode, speed) and kill rates with SetTactic, and runs the phase
 * once. It then reads the map, the state records in mGos, the commander records in mMarvolt,
 * BattleList and the lines each side received through LinesOf. A front numbered as its own state
 * holds that state's reserve at home, which fights when no commander holds the attacked front.
 * Speed sets the acting order, so a faster commander moves before a slower one in the same year.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "battle_fixture.h"
#include "engine/battles.h"

namespace mv::test {
namespace {

// Commander 1 of Альфа (state 1) attacks Бета (state 2); both armies are set by each test.
class BattlePhase : public BattleWorld {
protected:
    void SetUp() override {
        BattleWorld::SetUp();
        MakeHuman(1, "Иван");
        // Six soldiers kill six a move: every fight below is over in one round.
        SetTactic(1, {0, 0, 0}, {100, 100, 100}, {0, 0, 0});
        // Commander 1 attacks at speed 50; tests that need someone to act before or after him give
        // their commanders a higher or lower speed.
        Commander(1, 1, 2, kModeAttack, 50);
    }

    // These read state s's attitude toward another state; the expected values assume trust starts
    // at 100 and grudge at 0.
    static uint8_t Trust(int s, int toward) { return mGos[s].Attitude[toward].Trust; }
    static uint8_t Grudge(int s, int toward) { return mGos[s].Attitude[toward].Grudge; }
};

TEST_F(BattlePhase, VictoryOverTheReserveTakesLandAndTheReserveGoesHome) {
    Station(1, 2, {2, 2, 2});  // ConquestSize(50, 6) = 5
    Station(2, 1, {0, 3, 0});  // no commander here: the reserve comes instead
    Station(2, 2, {1, 0, 0});
    ComputeBattles();

    // Five squares pass from Бета to Альфа: 30 - 5 = 25 and 30 + 5 = 35, and Бета's Territory
    // follows the map.
    EXPECT_EQ(Map->RegionSize(2), 25);
    EXPECT_EQ(Map->RegionSize(1), 35);
    EXPECT_EQ(mGos[2].Territory, 25);
    EXPECT_EQ(ArmyAt(2, 1), (Army{0, 3, 0}));
    EXPECT_EQ(ArmyAt(2, 2), (Army{0, 0, 0}));
    EXPECT_EQ(mGos[2].Soldiers, 3);
    EXPECT_EQ(mGos[2].Front[1].Marvolt, 0);
    EXPECT_EQ(mMarvolt[kTempDefender].Owner, 0);
    // -3 for the fight, -3 for the defeat, -35 for losing 5 of 30 squares (30 / 6 = 5).
    EXPECT_EQ(Trust(2, 1), 100 - 3 - 3 - 35);
    EXPECT_EQ(Trust(1, 2), 95);
    EXPECT_EQ(Grudge(2, 1), 2);
    EXPECT_EQ(mGos[2].TimesAttacked, 1);
    EXPECT_EQ(mMarvolt[1].Morale, 90);
    EXPECT_EQ(mMarvolt[1].Age, 31);
    EXPECT_EQ(BattleCaptured, 0);
    EXPECT_EQ(BattleList, "Альфа - Бета\n");

    // Lines in order: the header, the fight's text lines, and a round line whose tail after '~'
    // holds both armies' three kinds and morale. The summary comes last: sides, commanders, scores
    // 1 and 0, attacker soldiers 6 before and 6 after, defender 1 and 0, one round, 5 squares
    // taken, and '~0' for this side's first fight.
    const std::vector<std::string> expected{
        "BATTLE",
        "alarm",
        "Альфа attacks Бета~Альфа~Бета",
        "led by M1",
        "from the people",
        "defended by Народ",
        "fight",
        "\nАльфа: Пехота: 2, Лучники: 2, Конница: 2, /m100%\nБета: Пехота: 1, Лучники: 0, Конница: "
        "0, /m100%\n"
        "~2~2~2~100~1~0~0~100",
        "move Альфа",
        "",
        "",
        "Бета beaten",
        "Альфа took 5",
        "",
        "Альфа;M1;Бета;Народ;1;0;6;6;1;0;1;5~0"};
    EXPECT_EQ(LinesOf(1), expected);
    EXPECT_TRUE(LinesOf(2).empty());  // a computer side gets no lines
    // The Battles progress bar ends full, with kMarvoltSlots as both position and maximum.
    EXPECT_EQ(host.Progress(ProgressBar::Battles).position, kMarvoltSlots);
    EXPECT_EQ(host.Progress(ProgressBar::Battles).maximum, kMarvoltSlots);
}

TEST_F(BattlePhase, BeatingTheFrontsOwnCommanderLeadsToTheReserveInTheSameTurn) {
    MakeHuman(2, "Пётр");
    Station(1, 2, {2, 2, 2});
    Station(2, 1, {1, 0, 0});
    Station(2, 2, {2, 0, 0});
    TMarvolt& z = Commander(2, 2, 1, kModeTrain, 10);  // slower: he would train later this year
    ComputeBattles();

    EXPECT_EQ(z.Front, 0);
    EXPECT_EQ(z.Mode, kModeRest);
    EXPECT_EQ(z.Skill, 0);  // struck out of the acting order
    EXPECT_EQ(z.Age, 30);
    EXPECT_EQ(z.Morale, 95);
    // Two won fights leave the attacker at 85 morale, against 90 after the single fight of the
    // first test.
    EXPECT_EQ(mMarvolt[1].Morale, 100 - 5 - 10);
    // Two entries: the fight with the front's commander, then the reserve's fight in the same
    // phase.
    EXPECT_EQ(BattleList, "Альфа - Бета\nАльфа - Бета\n");
    EXPECT_EQ(Grudge(2, 1), 0);  // the own commander's defeat takes the 2 back
    EXPECT_EQ(Trust(2, 1), 100 - 3 - 3 - 3 - 35);
    EXPECT_EQ(Map->RegionSize(2), 25);
    EXPECT_EQ(mGos[2].Soldiers, 0);
    // Each human side numbers the summaries of its own fights from 0.
    for (const int s : {1, 2}) {
        const std::vector<std::string> lines = LinesOf(s);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "BATTLE"), 2);
        // Both copies read the same text, so the attacker also sees the meeting named from Бета's
        // side.
        EXPECT_EQ(lines[3], "Бета meets Альфа");
        // The reserve fight is the second summary, '~1'. The first fight, with M2, has no land
        // field before its '~0' because no land changed hands.
        EXPECT_EQ(lines.back(), "Альфа;M1;Бета;Народ;1;0;6;6;2;0;1;5~1");
        EXPECT_NE(std::find(lines.begin(), lines.end(), "Альфа;M1;Бета;M2;1;0;6;6;1;0;1~0"), lines.end());
    }
}

TEST_F(BattlePhase, SummaryNumbersCountEachAddresseesOwnFights) {
    // Бета (human) is attacked first by Гамма's faster commander, then by Альфа.
    MakeHuman(2, "Пётр");
    Commander(3, 3, 2, kModeAttack, 90);
    Station(3, 2, {0, 1, 0});
    Station(1, 2, {0, 1, 0});
    Station(2, 1, {5, 5, 5});
    Station(2, 3, {5, 5, 5});
    // Both of Бета's fronts have a defender, so each attacker meets a commander rather than the
    // reserve.
    Commander(2, 2, 1, kModeDefend, 5);
    Commander(22, 2, 3, kModeDefend, 5);
    ComputeBattles();
    // A summary is the only line here with exactly one '~'; its tail is the fight's number for
    // that addressee.
    auto summaries = [](int s) {
        std::vector<std::string> tails;
        for (const std::string& line : LinesOf(s))
            if (std::count(line.begin(), line.end(), '~') == 1) tails.push_back(line.substr(line.find('~')));
        return tails;
    };
    // Бета numbers its two fights 0 and 1 in acting order, while Альфа's single fight is again 0.
    EXPECT_EQ(summaries(2), (std::vector<std::string>{"~0", "~1"}));
    EXPECT_EQ(summaries(1), (std::vector<std::string>{"~0"}));
}

TEST_F(BattlePhase, AFasterDefendingCommanderPreparesAndHalvesTheDamage) {
    SetTactic(1, {0, 0, 0}, {40, 40, 40}, {0, 0, 0});  // 6 soldiers: 2.4 kills, 1.2 when prepared
    Station(1, 2, {2, 2, 2});
    Station(2, 1, {30, 0, 0});
    Commander(2, 2, 1, kModeDefend, 80);
    ComputeBattles();
    const std::vector<std::string> lines = LinesOf(1);
    // The defender at speed 80 acts before the attacker at 50 and prepares. A loss of 1 infantry
    // appears; the unprepared loss of 2, from 2.4 kills, does not.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "prepared"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "lost:Пехота: 1, Лучники: 0, Конница: 0, "), lines.end());
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "lost:Пехота: 2, Лучники: 0, Конница: 0, "), lines.end());
    // The phase uses up preparation: every front's flag reads 0 afterwards.
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(mGos[2].Front[j].PreparedDefence, 0);
}

TEST_F(BattlePhase, DestroyingAStateEndsItAndShowsItsPlayerTheLoss) {
    // Runs the same destruction as a local game and as a network server. SetUp at the top and
    // TearDown at the bottom rebuild the world for each pass, and host.events is cleared so counts
    // do not carry over.
    for (const uint8_t gameType : {kLocalGame, kNetServer}) {
        SetUp();
        GameType = gameType;
        Options.GivePopOnDestroy = true;
        UseMap({"1111122", "1111111", "3333333"});  // Бета has two squares
        CheckFronts();
        MakeHuman(2, "Пётр");
        // With GivePopOnDestroy the conqueror gains the victim's peasants: 100 + 40 = 140.
        mGos[1].Peasants = 100;
        mGos[2].Peasants = 40;
        Station(1, 2, {2, 2, 2});
        Station(2, 2, {1, 0, 0});
        ComputeBattles();

        EXPECT_EQ(Map->RegionSize(2), 0);
        EXPECT_EQ(mGos[2].Alive, 0);
        EXPECT_EQ(mGos[1].Destroyed, 1);
        EXPECT_EQ(mGos[1].DestroyedByPlayer, 1);
        EXPECT_EQ(mGos[1].HumanVictimCount, 1);
        EXPECT_EQ(mGos[1].HumanVictims[1], 2);
        EXPECT_EQ(mGos[1].Peasants, 140);
        EXPECT_EQ(BattleList, "Альфа - Бета\nБета destroyed\nПётр out\n");
        EXPECT_EQ(Trust(3, 1), 33);  // every living state fears the conqueror
        EXPECT_EQ(Trust(1, 1), 33);
        EXPECT_EQ(Trust(2, 1), 0);
        const bool local = gameType == kLocalGame;
        // A local game shows the lose screen and makes the beaten player current. A network server
        // sends a chat line instead and leaves CurrentPlayerName empty.
        EXPECT_EQ(host.Count(HostCall::LoseScreen), local ? 1 : 0);
        EXPECT_EQ(host.Texts(HostCall::Chat),
                  local ? std::vector<std::string>{} : std::vector<std::string>{"Пётр out"});
        EXPECT_EQ(CurrentPlayerName, local ? "Пётр" : "");
        // The front is gone with the land: the commander rests and his soldiers come home.
        EXPECT_EQ(mMarvolt[1].Front, 0);
        // The 6 are the 2 + 2 + 2 that stood on the vanished front 2.
        EXPECT_EQ(mGos[1].FreeSoldiers, 6);
        TearDown();
        host.events.clear();
    }
}

TEST_F(BattlePhase, AnAttackWithoutSoldiersChangesNothing) {
    Station(2, 1, {3, 0, 0});
    Station(2, 2, {4, 0, 0});
    // Copies the whole state array so memcmp can show that no byte changed when Альфа's commander
    // attacks front 2 with no soldiers there.
    const TStateArray before = mGos;
    ComputeBattles();
    EXPECT_EQ(std::memcmp(&before, &mGos, sizeof before), 0);
    EXPECT_EQ(MesList.Count(), 0u);
    EXPECT_TRUE(BattleList.empty());
    EXPECT_EQ(mMarvolt[1].Morale, 100);
}

TEST_F(BattlePhase, TwentyRoundsEndInADrawAndTenSkillPoints) {
    SetTactic(1, {0, 0, 0}, {0, 0, 0}, {0, 0, 0});  // one kill a move
    Station(1, 2, {30, 0, 0});
    Station(2, 1, {30, 0, 0});
    Commander(2, 2, 1, kModeDefend, 5);
    ComputeBattles();
    // Each side loses one soldier in each of the 20 rounds before the draw: 30 - 20 = 10 on both
    // sides.
    EXPECT_EQ(ArmyAt(1, 2), (Army{10, 0, 0}));
    EXPECT_EQ(ArmyAt(2, 1), (Army{10, 0, 0}));
    EXPECT_EQ(mMarvolt[1].Skill, 10);
    EXPECT_EQ(mMarvolt[2].Skill, 10);
    EXPECT_EQ(LinesOf(1, kNoticeMessage), std::vector<std::string>{"M1+10u5"});
    const std::vector<std::string> lines = LinesOf(1);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "draw Альфа Бета"), lines.end());
    // Scores split 0.5 each, armies go from 30 to 10 on both sides over 20 rounds, and there is no
    // land field, so Бета keeps all 30 squares.
    EXPECT_EQ(lines.back(), "Альфа;M1;Бета;M2;0.5;0.5;30;10;30;10;20~0");
    EXPECT_EQ(Map->RegionSize(2), 30);
}

TEST_F(BattlePhase, ASideWithoutAUsableTacticStandsStill) {
    SetTactic(1, {50, 0, 0}, {0, 0, 0}, {0, 0, 0});  // one kill a move, for the skilled only
    Station(1, 2, {3, 0, 0});
    Station(2, 1, {3, 0, 0});
    // Only this defender has the skill for the single tactic, so only his side kills one soldier a
    // round and the attacker's 3 fall in three rounds.
    Commander(2, 2, 1, kModeDefend, 5).Skill = 60;
    ComputeBattles();
    EXPECT_EQ(ArmyAt(1, 2), (Army{0, 0, 0}));  // the defender won in three rounds
    EXPECT_EQ(ArmyAt(2, 1), (Army{3, 0, 0}));
    EXPECT_EQ(host.Count(HostCall::Message), 3);
    EXPECT_EQ(Trust(1, 2), 96);
}

TEST_F(BattlePhase, CommandersAgeTrainRestAndDefend) {
    struct Case {
        uint8_t mode, skill, morale, mark;
        uint8_t modeAfter, skillAfter, moraleAfter;
    };
    // Training adds the mark (4) to skill and stops at 100. Once skill is full, morale 80 sends
    // him to rest while morale 100 keeps him training. Resting lifts morale to 100 from both 95
    // and 97, yet only 97 switches to training, so the switch turns on the morale before the gain.
    // A defender's morale falls and stops at 0.
    const Case cases[] = {
        {kModeTrain, 50, 80, 4, kModeTrain, 54, 80},    {kModeTrain, 98, 80, 4, kModeRest, 100, 80},
        {kModeTrain, 98, 100, 4, kModeTrain, 100, 100}, {kModeRest, 50, 95, 4, kModeRest, 50, 100},
        {kModeRest, 50, 97, 4, kModeTrain, 50, 100},    {kModeRest, 100, 97, 4, kModeRest, 100, 100},
        {kModeDefend, 50, 2, 4, kModeDefend, 50, 0},
    };
    for (const Case& c : cases) {
        // Commander is called again for slot 21 in each pass, with front 0 and speed 10, so only
        // the fields set below differ between cases.
        TMarvolt& m = Commander(21, 1, 0, c.mode, 10);
        m.Skill = c.skill;
        m.Morale = c.morale;
        m.Mark = c.mark;
        ComputeBattles();
        EXPECT_EQ(m.Mode, c.modeAfter) << int(c.mode) << " " << int(c.skill) << " " << int(c.morale);
        EXPECT_EQ(m.Skill, c.skillAfter) << int(c.mode) << " " << int(c.skill) << " " << int(c.morale);
        EXPECT_EQ(m.Morale, c.moraleAfter) << int(c.mode) << " " << int(c.skill) << " " << int(c.morale);
        // Every mode ages the commander by one year, from 30 to 31.
        EXPECT_EQ(m.Age, 31);
    }
}

TEST_F(BattlePhase, TheDeadLeaveInActingOrderEqualSpeedsBySlot) {
    // Commander 1 is taken off the attack, so all three only rest and reach age 91.
    mMarvolt[1].Mode = kModeRest;
    for (const int slot : {41, 1, 21}) {
        TMarvolt& m = slot == 1 ? mMarvolt[1] : Commander(slot, 1, 0, kModeRest, 60);
        m.Speed = slot == 21 ? 90 : 60;
        m.Age = 91;
    }
    ComputeBattles();
    // Slot 21, at speed 90, dies first. Slots 1 and 41 share speed 60 and follow in slot order.
    EXPECT_EQ(LinesOf(1, kNoticeMessage), (std::vector<std::string>{"died M21", "died M1", "died M41"}));
    EXPECT_EQ(mGos[1].MarvoltCount, 0);
    for (const int slot : {1, 21, 41}) EXPECT_EQ(mMarvolt[slot].Owner, 0);
}

TEST_F(BattlePhase, WithDeadAfterMoveTheDeadHoldTheirFrontsUntilThePhaseEnds) {
    Options.DeadAfterMove = true;
    Station(1, 2, {2, 2, 2});
    Station(2, 1, {1, 0, 0});
    Station(2, 2, {1, 0, 0});
    TMarvolt& z = Commander(2, 2, 1, kModeDefend, 80);  // acts first and is past his years
    z.Age = 95;
    TMarvolt& late = Commander(21, 1, 3, kModeAttack, 70);  // past his years: does not attack
    late.Age = 95;
    Station(1, 3, {1, 0, 0});
    ComputeBattles();
    EXPECT_EQ(BattleList, "Альфа - Бета\nАльфа - Бета\n");  // z still held the front
    // late never attacks, so Гамма records no attack, yet he too is gone by the end of the phase.
    EXPECT_EQ(mGos[3].TimesAttacked, 0);
    EXPECT_EQ(z.Owner, 0);
    EXPECT_EQ(late.Owner, 0);
    EXPECT_EQ(LinesOf(2, kNoticeMessage), std::vector<std::string>{"died M2"});
    EXPECT_EQ(LinesOf(1, kNoticeMessage), std::vector<std::string>{"fell M21"});
    // Альфа keeps only slot 1 and Бета has none.
    EXPECT_EQ(mGos[1].MarvoltCount, 1);
    EXPECT_EQ(mGos[2].MarvoltCount, 0);
}

TEST_F(BattlePhase, GrudgeStopsAt255) {
    Station(1, 2, {0, 0, 1});
    Station(2, 1, {50, 0, 0});
    // 254 plus the 2 the attack adds would pass 255. A single cavalryman against 50 still counts
    // as an attack, and the grudge stops at 255 rather than wrapping.
    mGos[2].Attitude[1].Grudge = 254;
    ComputeBattles();
    EXPECT_EQ(Grudge(2, 1), 255);
}

}  // namespace
}  // namespace mv::test
