/*
 * Tests the headless host used in place of a real game interface. ScopedHost installs a host for
 * the length of a scope and puts the previous one back, so scopes can nest. A HeadlessHost records
 * each call by HostCall kind and turns StopProgram into a ProgramStopped exception. Its scripted
 * move and territory answers are used in order, and a default answer follows once they run out.
 */
#include "engine/headless_host.h"

#include <gtest/gtest.h>

#include "engine/game_data.h"
#include "engine/game_host.h"

namespace mv {
namespace {

TEST(GameHost, ScopedHostInstallsAndRestores) {
    // The host in force before the test is kept so the end can check that both scopes restored it.
    IGameUi* const before = &Host();
    HeadlessHost outer;
    {
        ScopedHost useOuter(outer);
        HeadlessHost inner;
        {
            ScopedHost useInner(inner);
            Host().ShowMessage("inner");
        }
        Host().ShowMessage("outer");
        // Messages reach only the innermost installed host, so the inner host saw "inner" and
        // nothing else.
        EXPECT_EQ(inner.Texts(HostCall::Message), std::vector<std::string>{"inner"});
    }
    EXPECT_EQ(outer.Texts(HostCall::Message), std::vector<std::string>{"outer"});
    EXPECT_EQ(&Host(), before);
}

TEST(HeadlessHost, StopBecomesAnException) {
    HeadlessHost host;
    ScopedHost use(host);
    EXPECT_THROW(Host().StopProgram(), ProgramStopped);
    EXPECT_EQ(host.Count(HostCall::Stop), 1);
}

TEST(HeadlessHost, ScriptedMovesThenTheDefault) {
    HeadlessHost host;
    host.moveAnswers = {MoveResult::Pass, MoveResult::Leave};
    int ordersGiven = 0;
    host.giveOrders = [&](int state, int human) {
        EXPECT_EQ(state, 5);
        EXPECT_EQ(human, 1);
        ++ordersGiven;
    };
    EXPECT_EQ(host.PlayHumanMove(5, 1), MoveResult::Pass);
    EXPECT_EQ(host.PlayHumanMove(5, 1), MoveResult::Leave);
    // Once the two scripted answers are used up the default EndMove comes back, yet giveOrders
    // still ran for all three moves.
    EXPECT_EQ(host.PlayHumanMove(5, 1), MoveResult::EndMove);
    EXPECT_EQ(ordersGiven, 3);
    EXPECT_EQ(host.Count(HostCall::HumanMove), 3);
}

TEST(HeadlessHost, TerritoryAnswersThenTheFirstFreeState) {
    ResetGameData();
    StateCount = 4;
    mGos[1].Alive = 1;
    mGos[2].Alive = 1;
    HeadlessHost host;
    host.territoryAnswers.push_back({true, 0, {}});
    // The one scripted answer, a rejection, is consumed by this first call.
    EXPECT_TRUE(host.ChooseTerritory(1, 3).rejected);
    const TerritoryChoice fallback = host.ChooseTerritory(2, 3);
    EXPECT_FALSE(fallback.rejected);
    // With states 1 and 2 marked alive, the fallback takes 3, the lowest state up to StateCount
    // that is not alive.
    EXPECT_EQ(fallback.state, 3);
    EXPECT_EQ(fallback.playerName, "Ошибка");  // the proposed name without a language file
    mGos[3].Alive = mGos[4].Alive = 1;
    EXPECT_TRUE(host.ChooseTerritory(3, 1).rejected);  // nothing left to take
    // Reset again so the globals set here do not reach other tests.
    ResetGameData();
}

}  // namespace
}  // namespace mv
