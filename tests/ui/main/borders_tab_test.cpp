/*
 * Drives the borders tab and the commanders tab together over a seeded game, the way a player
 * would use them. Buying on the commanders tab fires OnBought, which refills the borders tab's
 * commander list, so Buy reads the new commander as the last id in that list. Orders then go
 * through the borders tab's menu handler, which moves soldiers between the home reserve and a
 * front and shows or hides the front slider. Questions and messages go to stubs, so a test sets
 * answer_ before any order that asks. A small table also checks MapStyleOf.
 */
#include "ui/main/borders_tab.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <memory>

#include "../../engine/game_fixture.h"
#include "../ui_test_app.h"
#include "engine/commander_orders.h"
#include "engine/game_data.h"
#include "engine/map_squares.h"
#include "engine/state_helpers.h"
#include "ui/main/commanders_tab.h"

namespace mv {
namespace {

// The borders and commanders tabs on bare pages over a seeded game; the human
// moves with 40 free soldiers and money for any commander.
class CommanderTabsTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Each tab gets its own bare page, which owns it, so resetting the page in TearDown
        // destroys the tab with it.
        bordersPageOwner_ = std::make_unique<QWidget>();
        commandersPageOwner_ = std::make_unique<QWidget>();
        bordersPage_ = bordersPageOwner_.get();
        // The commanders tab reads the buyer's chosen name from this field, so the tests can type
        // a name before Buy.
        editName_ = new QLineEdit(commandersPageOwner_.get());
        editName_->setObjectName("EditName");
        bordersTab_ = new TBordersTab(bordersPage_);
        commandersTab_ = new TCommandersTab(commandersPageOwner_.get(), editName_);
        // The human's state is found only after the game is seeded, because the seeded game
        // decides which state the human plays.
        mv::testing::StartSeededGame(11, 50, 4, 1);
        for (int s = 1; s <= StateCount; ++s)
            if (mGos[s].HumanPlayer == 1) CurrentState = static_cast<uint8_t>(s);
        // The loop keeps the last neighbour it finds, and the attack order later targets it.
        for (int s = 1; s <= StateCount; ++s)
            if (s != CurrentState && Map->IsNeighbour(CurrentState, s)) neighbour_ = s;
        TGos& g = mGos[CurrentState];
        // Soldiers and free soldiers are both 40, so an attack's half share is 20 and the numbers
        // below can be checked exactly.
        g.Soldiers = 40;
        g.FreeSoldiers = 40;
        // The money is far above any commander's price, so only the money test runs into the
        // refusal.
        g.Money = 100000000;
        g.NeighbourCount = 9;
        // answer_ starts false, so a question is refused until a test allows it.
        bordersTab_->AskQuestion = [this](const std::string&) { return answer_; };
        commandersTab_->ShowMessage = [this](const std::string& text) { messages_.push_back(text); };
        // Refilling the borders list here is the only route by which a purchase reaches
        // MarvoltIds, and Buy depends on it.
        commandersTab_->OnBought = [this] {
            ++bought_;
            bordersTab_->FillMarvoltList();
        };
        // The move is prepared last, after the state's soldiers and money are set, so the tab
        // starts from these values.
        bordersTab_->PrepareMove();
    }
    void TearDown() override {
        // The pages are freed before the game data is reset, so no tab outlives the records it
        // shows.
        commandersPageOwner_.reset();
        bordersPageOwner_.reset();
        ResetGameData();
    }

    TGos& g() { return mGos[CurrentState]; }
    // Returns 0 when the list is still empty, so a refused purchase gives 0 and not a stale id.
    int Buy() {
        commandersTab_->BuyButtonClick();
        return bordersTab_->MarvoltIds.empty() ? 0 : bordersTab_->MarvoltIds.back();
    }

    // Made once the application exists.
    std::unique_ptr<QWidget> bordersPageOwner_ = nullptr;
    std::unique_ptr<QWidget> commandersPageOwner_ = nullptr;
    QWidget* bordersPage_ = nullptr;
    QLineEdit* editName_ = nullptr;
    TBordersTab* bordersTab_ = nullptr;
    TCommandersTab* commandersTab_ = nullptr;
    int neighbour_ = 0;
    bool answer_ = false;
    int bought_ = 0;
    std::vector<std::string> messages_;
};

TEST_F(CommanderTabsTest, WithoutCommandersOneEmptyRowAndNoMenu) {
    EXPECT_TRUE(bordersTab_->MarvoltIds.empty());
    // With no commander the grid still holds two rows, yet the order menu built next stays empty.
    EXPECT_EQ(bordersTab_->dgrMarvolts->RowCount(), 2);
    bordersTab_->mnuMvtOrderPopup();
    EXPECT_TRUE(bordersTab_->mnuMvtOrder->isEmpty());
    bordersTab_->Refresh();
    // Refresh keeps the front slider hidden while no commander holds a front.
    EXPECT_FALSE(bordersTab_->FrontSlider->isVisibleTo(bordersPage_));
}

TEST_F(CommanderTabsTest, AttackOrderTakesHalfTheFreeSoldiersAndRestHidesTheSlider) {
    const int c = Buy();
    ASSERT_NE(c, 0);
    // A newly bought commander starts in training mode, which is why the menu marks its second
    // entry bold.
    EXPECT_EQ(mMarvolt[c].Mode, kModeTrain);
    bordersTab_->dgrMarvolts->SetRow(1);
    bordersTab_->mnuMvtOrderPopup();
    // rest, train, defend, a separator, the neighbours, a separator, dismiss
    int neighbours = 0;
    for (int s = 1; s <= StateCount; ++s)
        if (s != CurrentState && mGos[s].Alive && Map->IsNeighbour(CurrentState, s)) ++neighbours;
    // The expected count is three orders, a separator, one entry per live neighbour, a separator
    // and dismissal.
    EXPECT_EQ(bordersTab_->mnuMvtOrder->actions().size(), 3 + 1 + neighbours + 1 + 1);
    EXPECT_FALSE(bordersTab_->mnuMvtOrder->actions()[0]->font().bold());
    EXPECT_TRUE(bordersTab_->mnuMvtOrder->actions()[1]->font().bold());  // he trains

    // The attack order takes half of the 40 free soldiers, so 20 go to the front and 20 stay home.
    bordersTab_->MenuOnClick(kOrderAttackBase + neighbour_);
    EXPECT_EQ(mMarvolt[c].Front, neighbour_);
    EXPECT_EQ(SoldiersAt(CurrentState, neighbour_), 20);
    EXPECT_EQ(g().FreeSoldiers, 20) << "the defender keeps a reserve at home";
    EXPECT_TRUE(bordersTab_->FrontSlider->isVisibleTo(bordersPage_));
    EXPECT_EQ(bordersTab_->OnFrontLabel->text(), "20");

    // Setting the slider to 15 sends 5 of the 20 back, leaving 15 on the front and 25 free.
    bordersTab_->FrontSlider->setValue(15);  // the player moves the slider
    EXPECT_EQ(SoldiersAt(CurrentState, neighbour_), 15);
    EXPECT_EQ(g().FreeSoldiers, 25);
    EXPECT_EQ(bordersTab_->FreeSoldiersLabel->Caption(), "25");

    // Rest returns all 15 from the front, so the free soldiers come back to the full 40.
    bordersTab_->MenuOnClick(kOrderRest);
    EXPECT_EQ(g().FreeSoldiers, 40);  // his front's soldiers came home
    EXPECT_FALSE(bordersTab_->FrontSlider->isVisibleTo(bordersPage_));
}

TEST_F(CommanderTabsTest, DismissalAsksFirst) {
    const int c = Buy();
    bordersTab_->dgrMarvolts->SetRow(1);
    // The first dismissal is refused by the stub, so the commander keeps his owner.
    bordersTab_->MenuOnClick(kOrderDismiss);
    EXPECT_EQ(mMarvolt[c].Owner, CurrentState);
    answer_ = true;
    bordersTab_->MenuOnClick(kOrderDismiss);
    EXPECT_EQ(mMarvolt[c].Owner, 0);
    EXPECT_EQ(g().MarvoltCount, 0);
    EXPECT_TRUE(bordersTab_->MarvoltIds.empty());
}

TEST_F(CommanderTabsTest, PurchaseNamesTheCommanderAndRefusesWhatTheRulesForbid) {
    // The name field's default text is not taken as a name, so the commander keeps his slot's own
    // name.
    editName_->setText("По умолчанию");
    const int kept = Buy();
    const std::string slotName = mMarvolt[kept].Name.utf8();
    EXPECT_NE(slotName, "По умолчанию");
    editName_->setText("Добрыня");
    // The age slider's value goes into the bought commander's record along with the typed name.
    commandersTab_->AgeSlider->setValue(40);
    const int named = Buy();
    EXPECT_EQ(mMarvolt[named].Name.utf8(), "Добрыня");
    EXPECT_EQ(mMarvolt[named].Age, 40);
    EXPECT_EQ(bought_, 2);
    EXPECT_TRUE(messages_.empty());

    // With no money the price turns red on Refresh, and the purchase that follows only shows a
    // message, so the count stays at 2.
    g().Money = 0;
    commandersTab_->Refresh();
    EXPECT_EQ(commandersTab_->Price->styleSheet(), "color: #ff0000");
    Buy();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], "У Вас недостаточно денег для покупки");
    EXPECT_EQ(g().MarvoltCount, 2);
}

TEST_F(CommanderTabsTest, SharedComputerHidesTheChoiceAfterAPurchase) {
    // With two humans sharing one computer, a purchase puts the skill slider back to 1 and its
    // label follows.
    HumanCount = 2;
    commandersTab_->SkillSlider->setValue(30);
    Buy();
    EXPECT_EQ(commandersTab_->SkillSlider->value(), 1);
    EXPECT_EQ(commandersTab_->SkillValue->text(), "1");
}

// The table pins each pair of checks to its style number, so a swapped argument shows up.
TEST(MapStyleOfTest, ChecksToStyles) {
    EXPECT_EQ(MapStyleOf(true, false), 1);
    EXPECT_EQ(MapStyleOf(false, false), 2);
    EXPECT_EQ(MapStyleOf(false, true), 3);
    EXPECT_EQ(MapStyleOf(true, true), 4);
}

}  // namespace
}  // namespace mv
