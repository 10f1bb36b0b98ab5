/*
 * Tests CheckGameData, which audits the shared game tables and reports through the installed host.
 * Negative counts only add Diagnostic warnings. A soldier total that disagrees with its parts, or
 * an open front whose commander records another front, adds a Diagnostic, then a Message with
 * kClosing, then a Stop event, and throws ProgramStopped. SetUp builds a sound three-state world
 * and each test spoils one part of it before reading back the HeadlessHost's recorded events.
 * CheckGameData takes either a fixed label or a callable that builds one; the callable ran zero
 * times on sound data and once for a mismatch.
 */
#include "engine/consistency_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_data.h"
#include "engine/game_host.h"
#include "engine/headless_host.h"
#include "engine/tactics.h"

namespace mv {
namespace {

// Tests compare the host's Message text with this string verbatim, so it must match the engine's
// text byte for byte.
const char kClosing[] =
    "Блок предупреждения ошибок закрывает программу. Просьба при повторении ошибки связаться с разработчиком";

// Three states whose books add up: state 1 has 10 free soldiers and 30 on its
// fronts, and commander 21 holding its front toward state 2.
class ConsistencyCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SetUp is called again by hand inside the looping tests, so it starts by zeroing the
        // tables rather than relying on a fresh fixture.
        ResetGameData();
        GameType = kLocalGame;
        StateCount = 3;
        KindCount = 3;
        const char* names[] = {"Альфа", "Бета", "Гамма"};
        for (int s = 1; s <= 3; ++s) mGos[s].Name.assignUtf8(names[s - 1]);
        TGos& g = mGos[1];
        g.FreeSoldiers = 10;
        g.Front[1].Soldiers[1] = 5;
        g.Front[2].Soldiers[1] = 20;
        g.Front[2].Soldiers[3] = 5;
        // This equals 10 free plus 5 + 20 + 5 on the fronts; raising it to 41 is how the mismatch
        // test breaks the books.
        g.Soldiers = 40;
        // Front 2 is open and its Marvolt names commander 21, whose own Owner and Front point back
        // at it, so the front-to-commander cross-check passes.
        g.Front[2].Border = 1;
        g.Front[2].Marvolt = 21;
        mMarvolt[21].Owner = 1;
        mMarvolt[21].Front = 2;
    }
    void TearDown() override {
        ResetGameData();
        // SetUp forced KindCount to 3; putting back the value captured at construction keeps that
        // change from leaking into other tests.
        KindCount = savedKindCount;
    }

    // Initialised when the fixture is constructed, which is before SetUp changes KindCount.
    const uint8_t savedKindCount = KindCount;

    HeadlessHost host;
    // Engine output in these tests lands in host.events while this member lives; it is declared
    // after host, so it is destroyed first.
    ScopedHost use{host};
};

TEST_F(ConsistencyCheckTest, SoundDataShowNothing) {
    int labelsBuilt = 0;
    CheckGameData([&] {
        ++labelsBuilt;
        return std::string("label");
    });
    // Sound data yields no event at all and never runs the label builder, so callers pay for
    // building a label only when there is something to report.
    EXPECT_TRUE(host.events.empty());
    EXPECT_EQ(labelsBuilt, 0);
}

TEST_F(ConsistencyCheckTest, NegativeCountsAreWarningsOnly) {
    mGos[1].Front[3].Soldiers[2] = -5;
    // Front 3's kind 2 drops to -5 while front 1 rises from 5 to 10: 10 free + 10 + 25 - 5 is
    // still 40.
    mGos[1].Front[1].Soldiers[1] = 10;  // the total still adds up
    mGos[2].Peasants = -1;
    mGos[3].FreeScientists = -2;
    CheckGameData("Проверка после хода людей:");
    // One warning per negative field, in state order, and none of them stops the program.
    EXPECT_EQ(host.Texts(HostCall::Diagnostic),
              (std::vector<std::string>{"У гос-ва Альфа количество солдат на границе с Гаммаотрицательное",
                                        "У гос-ва Бета количество крестьян отрицательное",
                                        "У гос-ва Гамма количество свободных ученых отрицательное"}));
    EXPECT_EQ(host.Count(HostCall::Stop), 0);
}

// Each fault alone: none may hide behind another that sends the check down
// its slow path anyway.
TEST_F(ConsistencyCheckTest, EachNegativeCountAloneIsFound) {
    const struct {
        void (*spoil)();
        const char* warning;
    } cases[] = {
        {[] {
             mGos[1].Front[3].Soldiers[2] = -5;
             mGos[1].Front[1].Soldiers[1] = 10;  // the total still adds up
         },
         "У гос-ва Альфа количество солдат на границе с Гаммаотрицательное"},
        {[] { mGos[2].Peasants = -1; }, "У гос-ва Бета количество крестьян отрицательное"},
        {[] { mGos[3].FreeScientists = -2; }, "У гос-ва Гамма количество свободных ученых отрицательное"},
    };
    for (const auto& c : cases) {
        // Re-running SetUp restores the sound world and clearing events discards the previous
        // case's output, so each case sees only its own single fault.
        SetUp();
        host.events.clear();
        c.spoil();
        CheckGameData("Проверка после хода людей:");
        EXPECT_EQ(host.Texts(HostCall::Diagnostic), std::vector<std::string>{c.warning});
        EXPECT_EQ(host.Count(HostCall::Stop), 0) << c.warning;
    }
}

TEST_F(ConsistencyCheckTest, FirstMismatchedTotalStopsTheProgram) {
    // The report reads "41 40 30": the recorded total, free plus front soldiers (10 + 30), and the
    // front soldiers alone.
    mGos[1].Soldiers = 41;
    mGos[2].Soldiers = 7;  // not reported: the soldier check ends at the first mismatch
    // This warning still appears after the mismatch, so the negative-count pass is not cut short
    // by the failed soldier total.
    mGos[2].Peasants = -1;
    int labelsBuilt = 0;
    EXPECT_THROW(CheckGameData([&] {
                     ++labelsBuilt;
                     return std::string("Ходит:");
                 }),
                 ProgramStopped);
    EXPECT_EQ(host.Texts(HostCall::Diagnostic),
              (std::vector<std::string>{"Ходит: Альфа количество солдат не сходится41 40 30",
                                        "У гос-ва Бета количество крестьян отрицательное"}));
    EXPECT_EQ(host.Texts(HostCall::Message), std::vector<std::string>{kClosing});
    // Stop comes last, after the diagnostics and the closing Message.
    EXPECT_EQ(host.events.back().call, HostCall::Stop);
    // The label is built exactly once, for the single mismatch line.
    EXPECT_EQ(labelsBuilt, 1);
}

TEST_F(ConsistencyCheckTest, FrontNamingACommanderWhoStandsElsewhere) {
    struct Case {
        const char* what;
        int front;  // of state 1
        uint8_t border;
        uint8_t marvolt;      // the front's commander
        uint8_t commanderAt;  // commander 41's Front
        bool broken;
    };
    // Only open fronts (Border 1) and the home front 1 are examined; a commander who lists a front
    // whose Marvolt is 0 is not flagged, because the check runs from fronts to commanders.
    const Case cases[] = {
        {"open front, commander elsewhere", 3, 1, 41, 2, true},
        {"home front, commander elsewhere", 1, 0, 41, 3, true},
        {"closed front is not examined", 3, 0, 41, 2, false},
        {"commander lists a front naming nobody", 3, 1, 0, 3, false},
        {"slot past the last one", 3, 1, 250, 0, true},
    };
    for (const Case& c : cases) {
        SetUp();
        host.events.clear();
        // Front j of a state faces state j, so front 1 is state 1's home front, examined even with
        // Border 0.
        TFront& f = mGos[1].Front[c.front];
        f.Border = c.border;
        f.Marvolt = c.marvolt;
        mMarvolt[41].Owner = 1;
        mMarvolt[41].Front = c.commanderAt;
        if (c.broken) {
            EXPECT_THROW(CheckGameData("Метка:"), ProgramStopped) << c.what;
            // The message names the state across the front, read from mGos[c.front], and ends with
            // a front number.
            const std::string expected = "Метка: У гос-ва Альфа на границе с" + mGos[c.front].Name.utf8() +
                                         " марволт стоит, а у марволта инф. о границе не хватает ! фронт номер " +
                                         std::to_string(c.commanderAt);
            EXPECT_EQ(host.Texts(HostCall::Diagnostic), std::vector<std::string>{expected}) << c.what;
        } else {
            EXPECT_NO_THROW(CheckGameData("Метка:")) << c.what;
            EXPECT_TRUE(host.events.empty()) << c.what;
        }
    }
}

TEST_F(ConsistencyCheckTest, NetworkClientIsNeverChecked) {
    // On a network client the check does nothing: a zero total and a negative count raise no event
    // and no throw.
    GameType = kNetClient;
    mGos[1].Soldiers = 0;
    mGos[1].Peasants = -1;
    EXPECT_NO_THROW(CheckGameData("x"));
    EXPECT_TRUE(host.events.empty());
}

}  // namespace
}  // namespace mv
