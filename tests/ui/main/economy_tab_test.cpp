/*
 * Checks the economy tab by itself over one plain state that starts with 1000 $ and 300 grain,
 * reading the state's record and the tab's labels after each slider move or button press. Each
 * order has a panel of a slider, labels and buttons, reached through Panel. Refresh sets every
 * slider maximum from the record, and a panel's button or a press on its OK area carries out the
 * order. The tab's callbacks are counted or recorded, and AskQuestion returns answer_, so a test
 * can refuse or allow an order that asks first.
 */
#include "ui/main/economy_tab.h"

#include <QTest>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "../ui_test_app.h"
#include "engine/game_data.h"
#include "engine/plain_state_fixture.h"

namespace mv::test {
namespace {

class EconomyTabTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The plain state is reset before the tab is built, so the first Refresh reads the
        // fixture's values.
        mv::testing::ResetToOnePlainState();
        CurrentState = 1;
        page_ = std::make_unique<QWidget>();
        // The page is given a size before the tab is built on it, so the tab lays out over a real
        // area and the clicks at small offsets below land on their widgets.
        page_->resize(632, 429);
        tab_ = new TEconomyTab(page_.get());
        tab_->OnNextAllowed = [this] { ++nextAllowed_; };
        tab_->OnScientistsChanged = [this] { ++scientistsChanged_; };
        // Every question is recorded before it is answered, so a test can check both that it was
        // asked and what it said.
        tab_->AskQuestion = [this](const std::string& question) {
            questions_.push_back(question);
            return answer_;
        };
        tab_->ShowMessage = [this](const std::string& text) { messages_.push_back(text); };
        tab_->Refresh();
    }
    void TearDown() override {
        page_.reset();
        ResetGameData();
    }
    QSlider* Slider(TEconomyTab::Order order) { return tab_->Panel(order).TrackBar; }
    QString Text(const char* label) { return tab_->findChild<QLabel*>(label)->text(); }
    // The click lands two pixels inside the button, which is enough to hit it whatever its size.
    void ClickMax(TEconomyTab::Order order) {
        QTest::mouseClick(tab_->Panel(order).MaxButton, Qt::LeftButton, {}, QPoint(2, 2));
    }

    // The reference is bound once, and the tests change the record through it before calling
    // Refresh.
    TGos& g = mGos[1];
    std::unique_ptr<QWidget> page_;
    TEconomyTab* tab_ = nullptr;  // owned by the page
    int nextAllowed_ = 0;
    int scientistsChanged_ = 0;
    bool answer_ = true;
    std::vector<std::string> questions_;
    std::vector<std::string> messages_;
};

TEST_F(EconomyTabTest, RefreshShowsResourcesForecastAndSliderMaxima) {
    // The labels are looked up by object name, so renaming them in the tab's layout breaks these
    // checks.
    EXPECT_EQ(Text("Label20"), "50");
    EXPECT_EQ(Text("Label22"), "500");
    EXPECT_EQ(Text("Label40"), "1000 $");
    EXPECT_EQ(Text("Label123"), "0 $");
    // The maxima follow the starting record: 300 grain can all be sold, and no scientists means
    // nothing to dismiss.
    const struct {
        TEconomyTab::Order order;
        int maximum;
    } maxima[] = {
        {TEconomyTab::kSow, 50},          {TEconomyTab::kBuy, 50},
        {TEconomyTab::kSell, 300},        {TEconomyTab::kTrainScientists, 9},
        {TEconomyTab::kTrainSoldiers, 9}, {TEconomyTab::kDismissScientists, 0},
    };
    for (const auto& m : maxima) {
        EXPECT_EQ(Slider(m.order)->maximum(), m.maximum) << m.order;
        EXPECT_EQ(tab_->Panel(m.order).MaxLabel->text().toInt(), m.maximum) << m.order;
    }
    // Next stays off while fields remain unsown.
    EXPECT_EQ(nextAllowed_, 0);  // fields are still to be sown

    g.Soldiers = 30;
    g.Peasants = 20;
    tab_->Refresh();
    // Thirty soldiers and twenty peasants change the forecast from 0 $ to -455 $.
    EXPECT_EQ(Text("Label123"), "-455 $");
    EXPECT_EQ(tab_->Panel(TEconomyTab::kBuy).TrackBar->maximum(), 50);

    // Only free people go back to the fields: the others stand on fronts or work on sciences.
    g.FreeSoldiers = 10;
    g.Scientists = 7;
    g.FreeScientists = 3;
    tab_->Refresh();
    // The dismissal maxima follow the free counts, 10 and 3, and not the totals.
    EXPECT_EQ(Slider(TEconomyTab::kDismissSoldiers)->maximum(), 10);
    EXPECT_EQ(Slider(TEconomyTab::kDismissScientists)->maximum(), 3);
}

TEST_F(EconomyTabTest, SlidersShowAmountsAndCosts) {
    // Fifty units cost 1000 $ here, which is 20 $ a unit.
    Slider(TEconomyTab::kBuy)->setValue(50);
    EXPECT_EQ(tab_->Panel(TEconomyTab::kBuy).ValueLabel->text(), "1000 $");
    Slider(TEconomyTab::kSow)->setValue(7);
    EXPECT_EQ(tab_->Panel(TEconomyTab::kSow).AmountLabel->text(), "7 кв.км");
    // Seven fields take 21 grain, three per field.
    EXPECT_EQ(tab_->Panel(TEconomyTab::kSow).ValueLabel->text(), "21");
    Slider(TEconomyTab::kTrainSoldiers)->setValue(9);
    EXPECT_EQ(tab_->Panel(TEconomyTab::kTrainSoldiers).AmountLabel->text(), "9 чел.");
    // Nine soldiers cost 900 $, 100 $ each.
    EXPECT_EQ(tab_->Panel(TEconomyTab::kTrainSoldiers).ValueLabel->text(), "900 $");
}

TEST_F(EconomyTabTest, MaxOnTheSowingPanelSowsEverythingAndAllowsNext) {
    // MAX sows all 50 fields at 3 grain each, so grain drops from 300 to 150 and the sowing
    // slider's maximum falls to 0.
    ClickMax(TEconomyTab::kSow);
    EXPECT_EQ(g.FieldsSown, 50);
    EXPECT_EQ(g.Grain, 150);
    EXPECT_EQ(Slider(TEconomyTab::kSow)->value(), 0);
    EXPECT_EQ(Slider(TEconomyTab::kSow)->maximum(), 0);
    EXPECT_GE(nextAllowed_, 1);
    EXPECT_EQ(Text("Label86"), "300");
}

TEST_F(EconomyTabTest, SowingNothingStillAllowsNext) {
    // A click with the slider at 0 still counts as sowing done and enables Next, while grain and
    // fields stay as they were.
    tab_->Panel(TEconomyTab::kSow).Button->Click();
    EXPECT_EQ(nextAllowed_, 1);
    EXPECT_EQ(g.Grain, 300);
    EXPECT_EQ(g.FieldsSown, 0);
}

TEST_F(EconomyTabTest, SellingBeforeSowingAsksFirst) {
    answer_ = false;
    // Selling 100 grain before sowing asks first, and the first answer is no, so grain and money
    // stay unchanged.
    Slider(TEconomyTab::kSell)->setValue(100);
    tab_->Panel(TEconomyTab::kSell).Button->Click();
    ASSERT_EQ(questions_.size(), 1u);
    EXPECT_EQ(g.Grain, 300);
    EXPECT_EQ(g.Money, 1000);
    answer_ = true;
    // Once allowed, 100 grain sells at 10 $ a unit: grain drops to 200 and money rises to 2000.
    tab_->Panel(TEconomyTab::kSell).Button->Click();
    EXPECT_EQ(g.Grain, 200);
    EXPECT_EQ(g.Money, 2000);
}

TEST_F(EconomyTabTest, PressingTheOkAreaGreensItAndReleasingOrders) {
    const auto& buy = tab_->Panel(TEconomyTab::kBuy);
    buy.TrackBar->setValue(10);
    // While the button is held the OK area shows the pressed colour, and the release both restores
    // the colour and carries out the order.
    QTest::mousePress(buy.StaticText, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(buy.Shape->BrushColor(), 0x008000u);
    QTest::mouseRelease(buy.StaticText, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(buy.Shape->BrushColor(), 0xBBE3F7u);
    // Ten units at 20 $ take 200 $ from the 1000 $ and add 10 grain.
    EXPECT_EQ(g.Money, 800);
    EXPECT_EQ(g.Grain, 310);
    // The purchase panel's MAX only moves its slider.
    ClickMax(TEconomyTab::kBuy);
    // The remaining 800 $ buy 40 units at 20 $, so MAX only sets the slider to 40 and spends
    // nothing.
    EXPECT_EQ(buy.TrackBar->value(), 40);
    EXPECT_EQ(g.Money, 800);
}

TEST_F(EconomyTabTest, TrainingAndDismissing) {
    // Nine scientists cost 900 $, leaving 100 $, and the change is reported once.
    ClickMax(TEconomyTab::kTrainScientists);
    EXPECT_EQ(g.Scientists, 9);
    EXPECT_EQ(g.FreeScientists, 9);
    EXPECT_EQ(g.Money, 100);
    EXPECT_EQ(scientistsChanged_, 1);

    // Too little money: a message, nothing changes.
    tab_->Panel(TEconomyTab::kTrainSoldiers).TrackBar->setMaximum(5);
    tab_->Panel(TEconomyTab::kTrainSoldiers).TrackBar->setValue(5);
    tab_->Panel(TEconomyTab::kTrainSoldiers).Button->Click();
    EXPECT_EQ(messages_.size(), 1u);
    EXPECT_EQ(g.Soldiers, 0);

    // Dismissing nobody asks nothing.
    QTest::mouseClick(tab_->Panel(TEconomyTab::kDismissSoldiers).Shape, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(questions_.empty());
    Slider(TEconomyTab::kDismissScientists)->setValue(4);
    QTest::mouseClick(tab_->Panel(TEconomyTab::kDismissScientists).Shape, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(questions_.size(), 1u);
    // The question names the four scientists, who then go back to the peasants.
    EXPECT_NE(questions_[0].find("4"), std::string::npos);
    EXPECT_EQ(g.Scientists, 5);
    EXPECT_EQ(g.Peasants, 45);
    EXPECT_EQ(scientistsChanged_, 2);
}

TEST_F(EconomyTabTest, MoreButtonTakesWhatTheMoneyPaysFor) {
    // Ten sown fields raise the training maximum to 10.
    g.FieldsSown = 10;
    tab_->Refresh();
    EXPECT_EQ(Slider(TEconomyTab::kTrainScientists)->maximum(), 10);
    // More stops at 9, the count the money covers, below the slider's maximum of 10.
    tab_->Panel(TEconomyTab::kTrainScientists).MoreButton->Click();
    EXPECT_EQ(Slider(TEconomyTab::kTrainScientists)->value(), 9);
}

}  // namespace
}  // namespace mv::test
