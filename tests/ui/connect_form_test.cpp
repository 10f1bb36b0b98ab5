// The lobby window over an in-process session: its controls follow the
// lobby's rules, and it hides for a game and comes back without leaving its
// modal loop.
#include "ui/connect_form.h"

#include <QTimer>

#include "engine/game_data.h"
#include "engine/map_squares.h"
#include "engine/new_game.h"
#include "engine/random.h"
#include "engine/tactics.h"
#include "net/in_process_network.h"
#include "net/session_connection.h"
#include "support/app_paths.h"
#include "ui/chat.h"
#include "ui_test_app.h"

namespace mv::test {
namespace {

class ConnectFormTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ResetGameData();
        ASSERT_EQ(LoadTactics(ProgramFile("dim.dat")), TacticsFileError::None);
        for (int i = 0; i < 22; ++i) MarvoltBaseNames[i] = "Марволт" + std::to_string(i % 11);
        RandSeed = 11;
        lobby = std::make_unique<TConnect>();
        lobby->NetPlay1.SetProviderCatalog({InProcessProvider(network)});
        lobby->NetPlay1.SetProviderName("In-process");
        lobby->Lobby.MakeMap = [] {
            MapSize = 50;
            NewMap();
        };
    }
    void TearDown() override {
        lobby.reset();
        ResetGameData();
        Map.reset();
    }

    InProcessNetwork network;
    std::unique_ptr<TConnect> lobby;
};

TEST_F(ConnectFormTest, TheServerHidesForTheGameAndComesBackInTheSameModalLoop) {
    lobby->NetPlay1.OpenSession(true, "Марволт", "Анна");
    lobby->Lobby.Shown();
    EXPECT_EQ(lobby->Notebook1->currentWidget(), lobby->Server);
    EXPECT_FALSE(lobby->StartCheck->isEnabled());
    ASSERT_EQ(lobby->MvCheckListBox1->Items().Count(), 1);

    std::vector<std::string> seen;
    lobby->Lobby.RunNetworkGame = [&] {
        seen.push_back(lobby->isHidden() && lobby->InModalLoop() ? "hidden in the loop" : "wrong");
        // Handled after the game, in the lobby's own loop.
        QTimer::singleShot(0, lobby.get(), [&] {
            seen.push_back(lobby->isVisible() ? "shown again" : "still hidden");
            lobby->SpeedButton1->Click();
        });
    };
    QTimer::singleShot(0, lobby.get(), [&] {
        lobby->CreateMap->Click();
        EXPECT_TRUE(lobby->StartCheck->isEnabled());
        EXPECT_FALSE(lobby->Image1->isHidden());
        lobby->StartCheck->SetStateOn(true);  // everyone (one player) ready: the timer starts the game
    });
    lobby->ShowModal();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "hidden in the loop");
    EXPECT_EQ(seen[1], "shown again");
    EXPECT_FALSE(lobby->MvCheckListBox1->Checked(0));
    EXPECT_FALSE(lobby->StartCheck->StateOn());
    EXPECT_FALSE(lobby->NetPlay1.Opened());  // the exit button closed the session
    int owned = 0;
    for (int s = 1; s <= StateCount; ++s) owned += mGos[s].HumanPlayer != 0 ? 1 : 0;
    EXPECT_EQ(owned, 1);
}

}  // namespace
}  // namespace mv::test
