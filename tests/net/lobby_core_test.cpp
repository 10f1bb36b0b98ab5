// The lobby's rules between peers: meeting, the map reaching everyone, ready
// marks, the state draw at the start, players leaving and being dropped, the
// server role passing on, and resuming a saved game.
#include "protocol/lobby_core.h"

#include <gmock/gmock.h>

#include <map>

#include "engine/game_data.h"
#include "engine/map_squares.h"
#include "engine/new_game.h"
#include "engine/random.h"
#include "engine/tactics.h"
#include "lobby_peers.h"
#include "support/app_paths.h"
#include "support/language_file.h"
#include "support/temp_folder.h"

namespace mv::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class LobbyCoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameData();
        ASSERT_EQ(LoadTactics(ProgramFile("dim.dat")), TacticsFileError::None);
        for (int i = 0; i < 22; ++i) MarvoltBaseNames[i] = "Марволт" + std::to_string(i % 11);
        RandSeed = 2024;
    }
    void TearDown() override {
        ResetGameData();
        Map.reset();
        FreeLanguage();
    }

    // The server's new map, small so the tests stay quick.
    void MakeMap(LobbyPeer& server, int states) {
        server.lobby.MakeMap = [] {
            MapSize = 50;
            NewMap();
        };
        bus.As(server, [&] {
            server.lobby.settings.stateCount = states;
            server.lobby.CreateMap();
        });
        bus.Pump();
    }
    void ReadyAll() {
        for (const auto& peer : bus.peers) bus.As(*peer, [&] { peer->lobby.SetReady(true); });
        bus.Pump();
    }
    static std::vector<std::string> Names(const LobbyPeer& peer) {
        std::vector<std::string> names;
        for (const LobbyEntry& e : peer.lobby.Entries()) names.push_back(e.name + (e.ready ? "+" : ""));
        return names;
    }
    static std::map<uint32_t, int> StatesByOwner() {
        std::map<uint32_t, int> owners;
        for (int s = 1; s <= StateCount; ++s)
            if (mGos[s].HumanPlayer != 0) owners[mGos[s].HumanPlayer] += 1;
        return owners;
    }

    LobbyBus bus;
};

TEST_F(LobbyCoreTest, ThreePeersMeetGetTheMapMarkThemselvesReadyAndEachGetsAState) {
    LobbyPeer& anna = bus.Join("Anna");
    LobbyPeer& boris = bus.Join("Boris");
    EXPECT_EQ(anna.gameType, kNetServer);
    EXPECT_EQ(boris.gameType, kNetClient);
    EXPECT_TRUE(anna.lobby.HostCreatedSession());
    EXPECT_FALSE(boris.lobby.ReadyEnabled());  // no map yet

    MakeMap(anna, 6);
    EXPECT_TRUE(boris.lobby.ReadyEnabled());
    EXPECT_EQ(boris.lobby.ReadyColour(), ReadyLook::LightBlue);
    // A later player gets the map and the move time without asking.
    LobbyPeer& vera = bus.Join("Vera");
    EXPECT_TRUE(vera.lobby.ReadyEnabled());
    EXPECT_THAT(vera.view.events, Contains("delay 3"));
    EXPECT_THAT(boris.view.events, Contains("delay 3"));
    EXPECT_THAT(Names(vera), ElementsAre("Vera", "Anna", "Boris"));

    bus.As(anna, [&] { anna.lobby.SetReady(true); });
    bus.As(boris, [&] { boris.lobby.SetReady(true); });
    bus.Pump();
    EXPECT_THAT(Names(vera), ElementsAre("Vera", "Anna+", "Boris+"));
    bus.TickAll();
    EXPECT_EQ(anna.gamesPlayed + boris.gamesPlayed + vera.gamesPlayed, 0);  // Vera is not ready

    bus.As(vera, [&] { vera.lobby.SetReady(true); });
    bus.TickAll();
    for (LobbyPeer* peer : {&anna, &boris, &vera}) {
        EXPECT_EQ(peer->gamesPlayed, 1) << peer->name;
        // After the game: shown again, every mark cleared, the switch off, the timer on.
        EXPECT_THAT(peer->view.events, ::testing::IsSupersetOf({"hide", "show"}));
        EXPECT_THAT(Names(*peer), ::testing::Each(::testing::Not(::testing::EndsWith("+"))));
        EXPECT_FALSE(peer->lobby.ReadyOn());
        EXPECT_TRUE(peer->lobby.TimerOn());
    }
    EXPECT_EQ(StatesByOwner(), (std::map<uint32_t, int>{{anna.id, 1}, {boris.id, 1}, {vera.id, 1}}));
    for (int s = 1; s <= StateCount; ++s) {
        EXPECT_EQ(mGos[s].Alive, 1);
        if (mGos[s].HumanPlayer == boris.id) {
            EXPECT_EQ(mGos[s].PlayerName.utf8(), "Boris");
        }
    }
}

TEST_F(LobbyCoreTest, ASecondPlayerWithATakenNameLeavesAtOnce) {
    LobbyPeer& anna = bus.Join("Анна");
    LobbyPeer& twin = bus.Join("аННА");
    EXPECT_THAT(twin.view.events, Contains("close"));
    ASSERT_EQ(twin.view.messages.size(), 1u);
    EXPECT_THAT(twin.view.messages[0], HasSubstr("Игрок с таким именем"));
    EXPECT_THAT(anna.view.chat, Contains(HasSubstr("Некто пытался зайти")));
}

TEST_F(LobbyCoreTest, PlayersLeavingOrComingBeforeTheStartChangeWhoIsDrawn) {
    LobbyPeer& anna = bus.Join("Anna");
    LobbyPeer& boris = bus.Join("Boris");
    LobbyPeer& vera = bus.Join("Vera");
    MakeMap(anna, 5);
    ReadyAll();
    bus.Leave(vera);  // gone before the timer: the others start without her
    bus.TickAll();
    EXPECT_EQ(StatesByOwner(), (std::map<uint32_t, int>{{anna.id, 1}, {boris.id, 1}}));
    EXPECT_THAT(anna.view.chat, Contains(HasSubstr("<Vera>")));

    MakeMap(anna, 5);
    ReadyAll();
    LobbyPeer& gleb = bus.Join("Gleb");  // comes unready: nobody starts
    bus.TickAll();
    EXPECT_EQ(anna.gamesPlayed, 1);
    EXPECT_EQ(gleb.gamesPlayed, 0);
}

TEST_F(LobbyCoreTest, ADrawThatCannotEndStopsEveryPeerInsteadOfLooping) {
    LobbyPeer& anna = bus.Join("Anna");
    LobbyPeer& boris = bus.Join("Boris");
    LobbyPeer& vera = bus.Join("Vera");
    MakeMap(anna, 2);  // three players, two states
    ReadyAll();
    bus.TickAll();
    EXPECT_EQ(anna.gamesPlayed, 0);
    EXPECT_THAT(anna.view.messages, Contains(HasSubstr("Игроков больше")));
    EXPECT_TRUE(StatesByOwner().empty());
    EXPECT_FALSE(anna.lobby.ReadyOn());
    // Clients that started waiting are told the game is closed; the others see Anna unready.
    EXPECT_EQ(vera.stopFlag, kClosedByServer);
    EXPECT_THAT(Names(boris), Contains("Anna"));
}

TEST_F(LobbyCoreTest, DroppingAPlayerGoesByHisIdWhileTheListChanges) {
    testing::TempFolder folder;
    CreateLanguage(folder.Write("marvolt.INI", "[Languages]\nCount=1\n0=Test\n[Preferences]\nBreakPlayers=1\n"));
    LobbyPeer& anna = bus.Join("Anna");
    LobbyPeer& boris = bus.Join("Boris");
    LobbyPeer& vera = bus.Join("Vera");
    std::vector<LobbyEntry> menu;
    bus.As(anna, [&] { menu = anna.lobby.DroppablePlayers(); });
    ASSERT_EQ(menu.size(), 2u);
    EXPECT_EQ(menu[1].id, vera.id);
    bus.Leave(boris);  // the menu's first item is gone; Vera moved up
    bool dropped = false;
    bus.As(anna, [&] { dropped = anna.lobby.DropPlayer(menu[0].id); });
    EXPECT_FALSE(dropped);
    bus.As(anna, [&] { dropped = anna.lobby.DropPlayer(menu[1].id); });
    EXPECT_TRUE(dropped);
    EXPECT_THAT(anna.destroyed, ElementsAre(vera.id));
    // Only the server drops, and nobody without the setting.
    bus.As(vera, [&] { EXPECT_TRUE(vera.lobby.DroppablePlayers().empty()); });
    FreeLanguage();
    bus.As(anna, [&] { EXPECT_TRUE(anna.lobby.DroppablePlayers().empty()); });
}

TEST_F(LobbyCoreTest, AServerLeavingHandsItsRoleToTheLastPlayer) {
    LobbyPeer& anna = bus.Join("Anna");
    LobbyPeer& boris = bus.Join("Boris");
    LobbyPeer& vera = bus.Join("Vera");
    bus.As(anna, [&] { anna.lobby.Leave(); });
    EXPECT_EQ(anna.gameType, kNetClient);
    bus.Pump();  // what she sent arrives before the news that she left
    bus.Leave(anna);
    EXPECT_EQ(vera.gameType, kNetServer);
    EXPECT_EQ(boris.gameType, kNetClient);
    EXPECT_THAT(vera.view.events, ::testing::IsSupersetOf({"hide", "show"}));
    // The new server's move time reaches the others.
    EXPECT_THAT(boris.view.events, Contains("delay 3"));
}

TEST_F(LobbyCoreTest, ASavedGameResumesWithThePlayersFoundByName) {
    LobbyPeer& anna = bus.Join("Anna");
    LobbyPeer& boris = bus.Join("Boris");
    const auto saved = [](std::vector<std::string> names) {
        return [names] {
            StateCount = static_cast<uint8_t>(names.size());
            for (int s = 1; s <= StateCount; ++s) {
                mGos[s].PlayerName.assignUtf8(names[s - 1]);
                mGos[s].HumanPlayer = names[s - 1].empty() ? 0 : 999;
                mGos[s].Alive = 1;
            }
            return true;
        };
    };
    anna.lobby.LoadSavedGame = saved({"boris", "", "ANNA"});
    bool ran = false;
    bus.As(anna, [&] { ran = anna.lobby.LoadGameClick(); });
    bus.TickAll();
    EXPECT_TRUE(ran);
    EXPECT_EQ(mGos[1].HumanPlayer, boris.id);
    EXPECT_EQ(mGos[3].HumanPlayer, anna.id);
    EXPECT_EQ(boris.gamesPlayed, 1);  // told to start by the server
    EXPECT_TRUE(anna.view.messages.empty());

    // A saved game without the server's player is refused before anyone starts.
    anna.lobby.LoadSavedGame = saved({"Boris", "Gleb"});
    bus.As(anna, [&] { ran = anna.lobby.LoadGameClick(); });
    bus.TickAll();
    EXPECT_FALSE(ran);
    EXPECT_EQ(boris.gamesPlayed, 1);
    EXPECT_EQ(anna.view.messages.size(), 1u);

    // Players that differ from the saved ones: the list, then the question.
    anna.lobby.LoadSavedGame = saved({"Anna", "Gleb"});
    anna.view.confirmAnswer = false;
    bus.As(anna, [&] { ran = anna.lobby.LoadGameClick(); });
    EXPECT_FALSE(ran);
    EXPECT_EQ(anna.view.messages.size(), 3u);
    EXPECT_EQ(anna.view.messages.back().substr(0, 2), "? ");
}

}  // namespace
}  // namespace mv::test
