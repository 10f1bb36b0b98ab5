/*
 * Runs the economy and commanders tabs inside the main window. It checks that sowing enables Next,
 * that training scientists marks the science tab stale until it is opened, and that the status
 * line's money is rewritten as soon as each order is carried out.
 */
#include <QSlider>

#include "main_form_fixture.h"
#include "ui/main/commanders_tab.h"
#include "ui/main/economy_tab.h"
#include "widgets/status_bar.h"

namespace mv::test {
namespace {

using MainEconomyTabsTest = MainFormTest;

TEST_F(MainEconomyTabsTest, SowingAllowsNextAndTrainingMakesTheScienceTabStale) {
    main_->FormActivate();
    // Next starts disabled because the human has not sown yet.
    ASSERT_FALSE(main_->NextButton->isEnabled());
    main_->Pages->setCurrentIndex(kSciencePage);
    // Opening the science page works it out again and clears the stale flag.
    EXPECT_EQ(ScienceTabStale, 0);

    main_->Pages->setCurrentIndex(kEconomyPage);
    EXPECT_EQ(main_->EconomyTab->findChild<QLabel*>("Label40")->text().toStdString(),
              std::to_string(mGos[human_].Money) + " $");
    main_->EconomyTab->Panel(TEconomyTab::kSow).Button->Click();
    EXPECT_TRUE(main_->NextButton->isEnabled());

    mGos[human_].Money = 100000;
    // The economy tab is refreshed after the money changes, so its slider maxima reflect the new
    // amount.
    main_->EconomyInfo->Click();
    const int freeBefore = mGos[human_].FreeScientists;
    main_->EconomyTab->Panel(TEconomyTab::kTrainScientists).TrackBar->setValue(1);
    main_->EconomyTab->Panel(TEconomyTab::kTrainScientists).Button->Click();
    // Training a scientist marks the science tab stale, and it shows one more free scientist once
    // it is opened.
    EXPECT_EQ(ScienceTabStale, 1);
    main_->Pages->setCurrentIndex(kSciencePage);
    EXPECT_EQ(ScienceTabStale, 0);
    EXPECT_EQ(main_->ScienceTab->FreeScientistsLabel->text().toInt(), freeBefore + 1);
}

// The status line's money follows every order at once, not at the clock's next tick.
TEST_F(MainEconomyTabsTest, TheStatusMoneyFollowsEveryOrderAtOnce) {
    main_->FormActivate();
    main_->Pages->setCurrentIndex(kEconomyPage);
    mGos[human_].Money = 100000;
    mGos[human_].Grain = 5000;
    main_->EconomyInfo->Click();
    // Only the sale before sowing asks a question; the fixture answers no once its answers run
    // out, so a second question would refuse.
    answers_ = {true};  // yes, sell before sowing
    auto statusMoney = [&] { return main_->StatusLine->Panel(kStatusMoney).Text.toStdString(); };
    for (const TEconomyTab::Order order :
         {TEconomyTab::kSell, TEconomyTab::kTrainScientists, TEconomyTab::kTrainSoldiers, TEconomyTab::kBuy}) {
        const int32_t before = mGos[human_].Money;
        // Every order gets the same amount, 20, and each one must change the money.
        main_->EconomyTab->Panel(order).TrackBar->setValue(20);
        main_->EconomyTab->Panel(order).Button->Click();
        EXPECT_NE(mGos[human_].Money, before) << "order " << order;
        EXPECT_EQ(statusMoney(), std::to_string(mGos[human_].Money) + " $") << "order " << order;
    }
    const int32_t before = mGos[human_].Money;
    // The purchase goes through the main window's own commanders tab, so its status update takes
    // the same route a player's click does.
    main_->CommandersTab->BuyButton->Click();
    EXPECT_LT(mGos[human_].Money, before) << "a commander is bought";
    EXPECT_EQ(statusMoney(), std::to_string(mGos[human_].Money) + " $") << "after buying a commander";
}

}  // namespace
}  // namespace mv::test
