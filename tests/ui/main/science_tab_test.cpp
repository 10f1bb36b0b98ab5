/*
 * Checks TScienceTab, which shows and edits how a state's scientists are spread over the sciences.
 * Each test starts from state 1 with 15 scientists: 5 on the agrarian level and 10 free. Every
 * science costs 100, and the science level's value is 3. Button and spin clicks change mGos[1]
 * directly, and the tests then read the tab's labels, spins and gauges.
 */
#include "ui/main/science_tab.h"

#include <memory>

#include "../ui_test_app.h"
#include "engine/game_data.h"

namespace mv::test {
namespace {

class ScienceTabTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ResetGameData();
        // With a single state that is also the current one, mGos[1], bound to g, is the state
        // under test.
        StateCount = 1;
        CurrentState = 1;
        for (TScience& science : g.Science) {
            science.Level = 1;
            science.Value = 2;
            science.Cost = 100;
        }
        g.Science[kMilitaryTraining].Value = 100;
        g.Science[kScienceLevel].Value = 3;
        g.FreeScientists = 10;
        g.Science[kAgrarianLevel].Scientists = 5;
        // 15 is the 10 free plus the 5 on the agrarian level; the tests check that these stay in
        // step.
        g.Scientists = 15;
        page_ = std::make_unique<QWidget>();
        page_->resize(632, 429);
        // The page owns the tab as its Qt child, so resetting page_ in TearDown deletes the tab
        // before the game data is reset.
        tab_ = new TScienceTab(page_.get());
        tab_->Refresh();
    }
    void TearDown() override {
        page_.reset();
        ResetGameData();
    }
    const TScienceTab::TSciencePanel& P(int k) { return tab_->Panel(k); }

    TGos& g = mGos[1];
    std::unique_ptr<QWidget> page_;
    TScienceTab* tab_ = nullptr;  // owned by the page
};

TEST_F(ScienceTabTest, RefreshShowsEachScience) {
    EXPECT_EQ(tab_->FreeScientistsLabel->text(), "10");
    EXPECT_EQ(P(kMilitaryTraining).Value->text(), "1.00");
    EXPECT_EQ(P(kPopulationGrowth).Value->text(), "2.00");
    EXPECT_EQ(P(kPopulationGrowth).Years->text(), "99");  // nobody on it
    EXPECT_EQ(P(kAgrarianLevel).Years->text(), "7");      // 100 / 15.003 + 1
    EXPECT_EQ(P(kAgrarianLevel).Spin->AsInteger(), 5);
    // The maximum of 15 is the 5 already assigned plus the 10 free.
    EXPECT_EQ(P(kAgrarianLevel).Spin->MaxValue(), 15);
    // 15 progress for 5 scientists, and 45 for 15 in the next test: three points per scientist.
    EXPECT_EQ(P(kAgrarianLevel).Gauge->Progress(), 15);
    EXPECT_EQ(P(kAgrarianLevel).Gauge->MaxValue(), 100);
}

TEST_F(ScienceTabTest, MaxAndMinMoveScientists) {
    P(kAgrarianLevel).MaxButton->Click();
    EXPECT_EQ(g.Science[kAgrarianLevel].Scientists, 15);
    EXPECT_EQ(g.FreeScientists, 0);
    EXPECT_EQ(P(kAgrarianLevel).Spin->AsInteger(), 15);
    EXPECT_EQ(tab_->FreeScientistsLabel->text(), "0");
    EXPECT_EQ(P(kAgrarianLevel).Gauge->Progress(), 45);

    P(kAgrarianLevel).MinButton->Click();
    EXPECT_EQ(g.Science[kAgrarianLevel].Scientists, 0);
    EXPECT_EQ(g.FreeScientists, 15);
    EXPECT_EQ(P(kAgrarianLevel).Spin->AsInteger(), 0);
}

TEST_F(ScienceTabTest, SpinStepsAssignAndTakeAllOffFreesEveryone) {
    P(kPopulationGrowth).Spin->UpClick(nullptr);
    EXPECT_EQ(g.Science[kPopulationGrowth].Scientists, 1);
    EXPECT_EQ(g.FreeScientists, 9);
    // The maximum of 10 is the 1 now assigned plus the 9 still free.
    EXPECT_EQ(P(kPopulationGrowth).Spin->MaxValue(), 10);

    tab_->TakeAllOffButton->Click();
    // 15 is the 10 free plus the 5 taken off the agrarian level.
    EXPECT_EQ(g.FreeScientists, 15);
    for (int k = 0; k < kScienceCount; ++k) {
        EXPECT_EQ(g.Science[k].Scientists, 0);
        EXPECT_EQ(P(k).Spin->AsInteger(), 0);
    }
}

TEST_F(ScienceTabTest, ForOneYearAssignsTheNeeded) {
    g.FreeScientists = 40;
    tab_->Refresh();
    P(kAgrarianLevel).ForOneYear->Click();
    // At three points per scientist, 34 is the fewest that reach the cost of 100 in one year,
    // since 33 would give only 99; that leaves 45 minus 34, or 11, free.
    EXPECT_EQ(g.Science[kAgrarianLevel].Scientists, 34);
    EXPECT_EQ(g.FreeScientists, 11);
    EXPECT_EQ(P(kAgrarianLevel).Spin->AsInteger(), 34);
    EXPECT_EQ(tab_->FreeScientistsLabel->text(), "11");
}

TEST_F(ScienceTabTest, WithoutScientistsTheSpinStaysAtZero) {
    g.FreeScientists = 0;
    g.Science[kAgrarianLevel].Scientists = 0;
    tab_->Refresh();
    // With no free scientists and none assigned, Up cannot raise the spin above zero.
    P(kPopulationGrowth).Spin->UpClick(nullptr);
    EXPECT_EQ(P(kPopulationGrowth).Spin->AsInteger(), 0);
    EXPECT_EQ(g.Science[kPopulationGrowth].Scientists, 0);
    EXPECT_EQ(g.FreeScientists, 0);
}

}  // namespace
}  // namespace mv::test
