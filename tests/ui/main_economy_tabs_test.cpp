/*
 * Walks the main form's economy tab. Sowing enables BitBtn1, and training a scientist sets
 * ScienceTabStale. The next switch to the science page clears that flag and shows one more free
 * scientist.
 */
#include <QSlider>

#include "main_form_fixture.h"

namespace mv::test {
namespace {

using MainEconomyTabsTest = MainFormTest;

TEST_F(MainEconomyTabsTest, SowingAllowsNextAndTrainingMakesTheScienceTabStale) {
    main_->FormActivate();
    // BitBtn1 starts disabled until something is sown.
    ASSERT_FALSE(main_->BitBtn1->isEnabled());
    main_->PageControl1->setCurrentIndex(kSciencePage);
    EXPECT_EQ(ScienceTabStale, 0);

    main_->PageControl1->setCurrentIndex(kEconomyPage);
    EXPECT_EQ(main_->EconomyTab->findChild<QLabel*>("Label40")->text().toStdString(),
              std::to_string(mGos[human_].Money) + " $");
    main_->EconomyTab->Panel(TEconomyTab::kSow).Button->Click();
    EXPECT_TRUE(main_->BitBtn1->isEnabled());

    // Money is raised and EconomyInfo clicked before training one scientist with the track bar set
    // to 1.
    mGos[human_].Money = 100000;
    main_->EconomyInfo->Click();
    const int freeBefore = mGos[human_].FreeScientists;
    main_->EconomyTab->Panel(TEconomyTab::kTrainScientists).TrackBar->setValue(1);
    main_->EconomyTab->Panel(TEconomyTab::kTrainScientists).Button->Click();
    EXPECT_EQ(ScienceTabStale, 1);
    main_->PageControl1->setCurrentIndex(kSciencePage);
    EXPECT_EQ(ScienceTabStale, 0);
    EXPECT_EQ(main_->ScienceTab->Label84->text().toInt(), freeBefore + 1);
}

}  // namespace
}  // namespace mv::test
