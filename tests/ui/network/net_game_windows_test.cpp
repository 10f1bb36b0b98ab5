// What the main window asks of a running network game: the stop that ends a
// move, the time limit, the players with their ended moves, and the league
// server's heartbeat reaching the league.
#include "ui/network/net_game_windows.h"

#include <gmock/gmock.h>

#include "../ui_test_app.h"
#include "engine/game_data.h"
#include "league_test_server.h"
#include "net/league_client.h"
#include "net/lobby_league_client.h"
#include "protocol/net_game_values.h"
#include "protocol/peer_link.h"
#include "support/wire/league_address.h"
#include "support/wire/league_values.h"

namespace mv::test {
namespace {

class ThreePlayers : public IPeerLink {
public:
    void SendMessage(uint32_t, const void*, std::size_t) override {}
    uint32_t LocalPlayerID() const override { return 101; }
    std::vector<TPeerInfo> Players() const override {
        return {{101, "Анна"}, {102, "Борис", true}, {103, "Вера", true}};
    }
};

class MainNetworkTest : public UiTest {
protected:
    void TearDown() override {
        SetPeerLink(nullptr);
        ResetNetGameValues();
        ResetGameData();
    }
    TNetGameMainNetwork network;
};

TEST_F(MainNetworkTest, OnlyAClosedGameOrALostSessionEndsTheMove) {
    const bool stops[] = {false, true, false, true};  // running, closed by the server, aborted waiting, lost
    for (uint8_t flag = 0; flag < 4; ++flag) {
        GameStopFlag = flag;
        EXPECT_EQ(network.GameStopped(), stops[flag]) << int(flag);
    }
}

TEST_F(MainNetworkTest, TheLobbysMoveTimeLimitsNetworkMovesOnly) {
    TurnDelay = 4;
    GameType = kNetClient;
    EXPECT_EQ(network.TurnDelay(), 4);
    GameType = kLocalGame;  // a local game after a network one
    EXPECT_EQ(network.TurnDelay(), 0);
}

TEST_F(MainNetworkTest, PlayersInTheGameAreCheckedOnceTheirMoveHasEndedTheOthersMarkedOut) {
    ThreePlayers link;
    SetPeerLink(&link);
    StateCount = 3;
    for (int s = 1; s <= 3; ++s) {
        mGos[s].Alive = 1;
        mGos[s].HumanPlayer = static_cast<uint32_t>(100 + s);
    }
    mGos[3].Alive = 0;  // Вера's state has fallen
    mGos[1].TurnEndMark = kTurnEnded;
    TMvCheckListBox list;
    network.FillPlayerList(list);
    SetPeerLink(nullptr);
    ASSERT_EQ(list.Items().Count(), 3);
    EXPECT_EQ(list.Items()[0], "Анна");
    EXPECT_TRUE(list.Checked(0));
    EXPECT_EQ(list.Items()[1], "Борис");
    EXPECT_FALSE(list.Checked(1));
    EXPECT_EQ(list.Items()[2], "вне игры: Вера");
}

TEST_F(MainNetworkTest, TheHeartbeatTellsTheLeagueTheGamesAddressAndYear) {
    ThreePlayers link;
    SetPeerLink(&link);
    LeagueTestServer league;
    LeagueURL = league.Url();
    NetGameGUID = StrToGUID("12345678-9ABC-DEF0-1234-56789ABCDEF0");
    LocalIPAddress = "10.0.0.7";
    Year = 42;
    NetGameRunning = 1;
    network.PostGameUpdate();
    // Back in the lobby the last game's year stays behind: the league lists a waiting game.
    NetGameRunning = 0;
    network.PostGameUpdate();
    WaitForAsyncPosts();
    const std::string update = "gameupdate;" + GUIDToStr(NetGameGUID) + ";10.0.0.7;";
    EXPECT_THAT(league.Commands(), ::testing::ElementsAre(update + "42;Russian", update + "0;Russian"));
    LeagueURL.clear();
    LocalIPAddress.clear();
}

// Back on the title screen after a league game's session closed, the
// heartbeat has nothing to tell; a new session of a game announces it again.
TEST_F(MainNetworkTest, NoHeartbeatOutlivesTheGamesSession) {
    LeagueTestServer league;
    LeagueURL = league.Url();
    NetGameGUID = StrToGUID("12345678-9ABC-DEF0-1234-56789ABCDEF0");
    LocalIPAddress = "10.0.0.7";
    InternetGame = 1;
    GameType = kNetServer;
    ThreePlayers link;
    SetPeerLink(&link);
    TLobbyLeagueClient lobby;
    lobby.SessionOpened("Anna");
    lobby.SessionClosed();
    network.PostGameUpdate();
    WaitForAsyncPosts();
    const std::string game = GUIDToStr(NetGameGUID);
    EXPECT_THAT(league.Commands(), ::testing::ElementsAre("gameuserupdate;" + game + ";Anna;0", "gamedestroy;" + game));
    lobby.SessionOpened("Anna");
    network.PostGameUpdate();
    WaitForAsyncPosts();
    EXPECT_EQ(league.Commands().back(), "gameupdate;" + game + ";10.0.0.7;0;Russian");
    LeagueURL.clear();
    LocalIPAddress.clear();
}

// The last game's server keeps his role in the game hall, where no session is
// open: the heartbeat tells nothing, neither of no game nor of one being joined.
TEST_F(MainNetworkTest, TheHeartbeatIsSilentWhileNoSessionIsOpen) {
    LeagueTestServer league;
    LeagueURL = league.Url();
    LocalIPAddress = "10.0.0.7";
    InternetGame = 1;
    GameType = kNetServer;
    NetGameGUID = TGUID{};  // a LAN game was the last
    network.PostGameUpdate();
    NetGameGUID = StrToGUID("0FEDCBA9-8765-4321-0FED-CBA987654321");  // another's game, chosen to join
    network.PostGameUpdate();
    ThreePlayers link;  // with a session open the same call goes out
    SetPeerLink(&link);
    network.PostGameUpdate();
    WaitForAsyncPosts();
    EXPECT_THAT(league.Commands(),
                ::testing::ElementsAre("gameupdate;" + GUIDToStr(NetGameGUID) + ";10.0.0.7;0;Russian"));
    LeagueURL.clear();
    LocalIPAddress.clear();
}

}  // namespace
}  // namespace mv::test
