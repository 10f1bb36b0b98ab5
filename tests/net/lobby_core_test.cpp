// The lobby's rules between peers: meeting, the map reaching everyone, ready
// marks, the state draw at the start, players leaving and being dropped, the
// server role passing on, resuming a saved game, and what a league game's
// lobby tells the league.
#include "protocol/lobby_core.h"

#include <gmock/gmock.h>

#include <array>
#include <map>

#include "engine/game_data.h"
#include "engine/map_squares.h"
#include "engine/network_seats.h"
#include "engine/new_game.h"
#include "engine/random.h"
#include "engine/tactics.h"
#include "league_test_server.h"
#include "lobby_peers.h"
#include "net/league_client.h"
#include "net/lobby_league_client.h"
#include "net_test_support.h"
#include "protocol/game_state_blocks.h"
#include "protocol/message_blocks.h"
#include "protocol/protocol_senders.h"
#include "support/app_paths.h"
#include "support/temp_folder.h"
#include "support/text/language_file.h"
#include "support/wire/league_address.h"
#include "support/wire/league_commands.h"
#include "support/wire/league_values.h"

namespace mv::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::UnorderedElementsAre;
using ::testing::UnorderedElementsAreArray;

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

// The server's first state can reach a client, and be applied there, before
// the client's own timer starts its game: the client must not forget it, or
// it waits for it for ever. A block from an earlier game must start no turn.
TEST_F(LobbyCoreTest, AClientStartsWithTheServersFirstStateEvenWhenItCameFirstButNotWithAnOldOne) {
    LobbyPeer& anna = bus.Join("Anna");
    LobbyPeer& boris = bus.Join("Boris");
    std::function<void()> whileAnnaPlays;
    anna.lobby.RunNetworkGame = [&] {
        ++anna.gamesPlayed;
        for (int s = 1; s <= StateCount; ++s)
            if (mGos[s].HumanPlayer == anna.id) CurrentState = static_cast<uint8_t>(s);
        SendFull(0);
        if (whileAnnaPlays) whileAnnaPlays();
    };
    std::vector<int> stateAtStart;  // what Boris's loop finds when it begins
    boris.lobby.RunNetworkGame = [&] {
        ++boris.gamesPlayed;
        stateAtStart.push_back(AcceptFullInf);
    };

    // Anna is ready last and starts at once; her state reaches Boris before his timer.
    MakeMap(anna, 4);
    bus.As(boris, [&] { boris.lobby.SetReady(true); });
    bus.Pump();
    const auto borisStartsMeanwhile = [&] {
        bus.Pump();
        bus.As(boris, [&] { boris.lobby.TimerTick(); });
    };
    whileAnnaPlays = borisStartsMeanwhile;
    bus.As(anna, [&] {
        anna.lobby.SetReady(true);
        anna.lobby.TimerTick();
    });
    // Boris starts first; Anna's block comes after his game is over, and the
    // next game must not start from it.
    whileAnnaPlays = nullptr;
    for (int round = 0; round < 2; ++round) {
        MakeMap(anna, 4);
        ReadyAll();
        bus.As(boris, [&] { boris.lobby.TimerTick(); });
        bus.As(anna, [&] { anna.lobby.TimerTick(); });
        bus.Pump();
    }
    // Resuming (the game as it stands): the start notice and the first state
    // both reach Boris before his timer.
    anna.lobby.LoadSavedGame = [] { return true; };
    bus.As(anna, [&] { anna.lobby.LoadGameClick(); });
    bus.Pump();
    bus.As(boris, [&] { boris.lobby.SetReady(true); });
    bus.Pump();
    whileAnnaPlays = borisStartsMeanwhile;
    bus.As(anna, [&] {
        anna.lobby.SetReady(true);
        anna.lobby.TimerTick();
    });
    EXPECT_THAT(stateAtStart, ElementsAre(1, 0, 0, 1));
    EXPECT_EQ(anna.gamesPlayed, 4);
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
    bus.Leave(anna);  // what she sent arrives before the news that she left
    bus.Pump();
    EXPECT_EQ(vera.gameType, kNetServer);
    EXPECT_EQ(boris.gameType, kNetClient);
    EXPECT_EQ(boris.serverPlayer, vera.id);  // Anna named her on leaving
    EXPECT_THAT(boris.view.logs, IsEmpty());
    EXPECT_THAT(vera.view.events, ::testing::IsSupersetOf({"hide", "show"}));
    // The new server's move time reaches the others.
    EXPECT_THAT(boris.view.events, Contains("delay 3"));
}

// Vera sends what only the lobby's server sends. The others know Anna serves
// from the moment they came, so none of it reaches a lobby, and the game plays.
TEST_F(LobbyCoreTest, AnotherPlayersServerBlocksChangeNobodysLobby) {
    LobbyPeer& anna = bus.Join("Anna");
    LobbyPeer& boris = bus.Join("Boris");
    MakeMap(anna, 6);
    LobbyPeer& vera = bus.Join("Vera");  // the move time reaches everyone as she comes
    bus.As(vera, [&] {
        for (const TSimpleBlock forged : {TSimpleBlock{dx_Connect_TurnDelay, 9}, TSimpleBlock{dx_Connect_LoadGame, 1},
                                          TSimpleBlock{dx_Connect_ServerRight, 1}, TSimpleBlock{dx_Game_CloseAll, 1}}) {
            const std::vector<uint8_t> block = EncodeSimple(forged);
            PeerLink().SendMessage(0, block.data(), block.size());
        }
    });
    bus.Pump();
    EXPECT_EQ(anna.gameType, kNetServer);
    EXPECT_EQ(boris.gameType, kNetClient);
    EXPECT_EQ(boris.turnDelay, 3);
    EXPECT_EQ(boris.stopFlag, kGameRunning);
    EXPECT_THAT(boris.view.events, Not(Contains("delay 9")));
    for (LobbyPeer* peer : {&anna, &boris}) EXPECT_EQ(peer->view.logs.size(), 4u) << peer->name;
    ReadyAll();
    bus.TickAll();
    for (LobbyPeer* peer : {&anna, &boris, &vera}) EXPECT_EQ(peer->gamesPlayed, 1) << peer->name;
}

// A game can leave the server's role with a player who is not the session's
// host (the host's state fell, and the role stays where it went). A newcomer
// takes the new map and the move time from that server and plays the next game.
TEST_F(LobbyCoreTest, ANewcomerPlaysWhenTheServerIsNotTheSessionsHost) {
    LobbyPeer& anna = bus.Join("Anna");
    LobbyPeer& boris = bus.Join("Boris");
    MakeMap(anna, 6);
    ReadyAll();
    bus.TickAll();
    bus.As(anna, [&] {
        // As a hand-over in the game leaves it: she names him to newcomers.
        GameType = kNetClient;
        ServerPlayerID = boris.id;
        const std::vector<uint8_t> right = EncodeSimple({dx_Connect_ServerRight, 1});
        PeerLink().SendMessage(boris.id, right.data(), right.size());
    });
    bus.Pump();
    ASSERT_EQ(boris.gameType, kNetServer);
    ASSERT_EQ(bus.hostId, anna.id);
    MakeMap(boris, 6);

    LobbyPeer& gleb = bus.Join("Gleb");
    EXPECT_TRUE(gleb.lobby.ReadyEnabled());
    EXPECT_THAT(gleb.view.events, Contains("delay 3"));
    EXPECT_THAT(gleb.view.logs, IsEmpty());
    ReadyAll();
    bus.TickAll();
    EXPECT_EQ(gleb.gamesPlayed, 1);
    for (LobbyPeer* peer : {&anna, &boris}) EXPECT_EQ(peer->gamesPlayed, 2) << peer->name;
}

TEST_F(LobbyCoreTest, ANewcomerDuringAGameSeesAtOnceItsYearAndMap) {
    LobbyPeer& anna = bus.Join("Anna");
    bus.Join("Boris");
    MakeMap(anna, 6);
    bus.As(anna, [&] { NetGameRunning = 1; });
    Year = 7;
    LobbyPeer& gleb = bus.Join("Gleb");
    bus.Pump();
    EXPECT_THAT(gleb.view.events, Contains(HasSubstr("waiting Год : 7")));
    EXPECT_THAT(gleb.view.logs, IsEmpty());
}

// The saved game of Anna (server), Boris and Vera, as its server's autosave
// keeps it: each state with the seat key of the program that played it.
struct SavedPlayer {
    std::string name;
    std::array<uint8_t, 32> key{};
};
std::function<bool()> SavedGame(std::vector<SavedPlayer> players, uint8_t turnDelay = 5) {
    return [players, turnDelay] {
        StateCount = static_cast<uint8_t>(players.size());
        NetworkSeats = TNetworkSeats{true, turnDelay, {}};
        for (int s = 1; s <= StateCount; ++s) {
            mGos[s].PlayerName.assignUtf8(players[s - 1].name);
            mGos[s].Name.assignUtf8("State" + std::to_string(s));
            mGos[s].HumanPlayer = players[s - 1].name.empty() ? 0 : 999;
            mGos[s].Alive = 1;
            NetworkSeats.Keys[s] = players[s - 1].key;
        }
        return true;
    };
}

std::array<uint8_t, 32> ProgramKey(uint8_t program) { return {1, program}; }

// After the server's crash its player loads the autosave while some players
// are back and others are not: each takes his own state as he comes, the
// host sees who is missing, and the game starts once all are back and ready.
TEST_F(LobbyCoreTest, ALoadedGameWaitsForItsPlayersWhetherTheyCameBeforeOrAfterTheLoad) {
    LobbyPeer& anna = bus.Join("Anna", 1);
    LobbyPeer& boris = bus.Join("Boris", 2);
    MakeMap(anna, 4);
    anna.lobby.LoadSavedGame =
        SavedGame({{"Boris", ProgramKey(2)}, {"", {}}, {"Anna", ProgramKey(9)}, {"Vera", ProgramKey(3)}});
    bool loaded = false;
    bus.As(anna, [&] { loaded = anna.lobby.LoadGameClick(); });
    bus.Pump();
    EXPECT_TRUE(loaded);
    EXPECT_EQ(anna.gamesPlayed + boris.gamesPlayed, 0);
    EXPECT_EQ(mGos[1].HumanPlayer, boris.id);
    EXPECT_EQ(mGos[3].HumanPlayer, anna.id);  // a program started anew: by the name in its own file
    EXPECT_THAT(anna.lobby.MissingPlayers(), ElementsAre("Vera"));
    EXPECT_EQ(anna.lobby.Entries()[1].state, "State1");
    EXPECT_THAT(boris.view.chat, Contains(HasSubstr("Ждем игроков: Vera")));
    // The clock the game was played with.
    EXPECT_EQ(anna.lobby.settings.turnDelay, 5);
    EXPECT_THAT(boris.view.events, Contains("delay 5"));

    // Without Vera the host is asked first; he waits.
    anna.view.confirmAnswer = false;
    ReadyAll();
    bus.TickAll();
    EXPECT_FALSE(anna.lobby.ReadyOn());
    EXPECT_THAT(anna.view.messages, Contains(HasSubstr("Нет игроков: Vera")));
    EXPECT_EQ(anna.gamesPlayed + boris.gamesPlayed, 0);

    LobbyPeer& vera = bus.Join("Vera", 3);
    EXPECT_EQ(mGos[4].HumanPlayer, vera.id);
    EXPECT_THAT(anna.lobby.MissingPlayers(), IsEmpty());
    EXPECT_THAT(vera.view.chat, Contains(HasSubstr("Все игроки сохраненной игры вернулись")));
    EXPECT_TRUE(vera.lobby.ReadyEnabled());

    // Someone missing again after the host's switch: it goes off.
    bus.As(anna, [&] { anna.lobby.SetReady(true); });
    bus.Leave(vera);
    bus.Pump();
    EXPECT_FALSE(anna.lobby.ReadyOn());
    EXPECT_THAT(anna.lobby.MissingPlayers(), ElementsAre("Vera"));

    LobbyPeer& veraAgain = bus.Join("Vera", 3);
    ReadyAll();
    bus.TickAll();
    for (LobbyPeer* peer : {&anna, &boris, &veraAgain}) EXPECT_EQ(peer->gamesPlayed, 1) << peer->name;
    EXPECT_EQ(StatesByOwner(), (std::map<uint32_t, int>{{anna.id, 1}, {boris.id, 1}, {veraAgain.id, 1}}));
    EXPECT_EQ(mGos[4].HumanPlayer, veraAgain.id);
}

// A stranger who takes a saved player's name first gets no state and is told
// why; the player himself, from the program he played in, takes it back under
// whatever name he has now. Players still missing at the host's word leave
// their states to the computer.
TEST_F(LobbyCoreTest, AStrangerUnderASavedNameGetsNoState) {
    LobbyPeer& anna = bus.Join("Anna", 1);
    MakeMap(anna, 3);
    anna.lobby.LoadSavedGame = SavedGame({{"Anna", ProgramKey(1)}, {"Boris", ProgramKey(2)}, {"Vera", ProgramKey(3)}});
    bus.As(anna, [&] { anna.lobby.LoadGameClick(); });
    LobbyPeer& stranger = bus.Join("boris", 7);
    EXPECT_EQ(mGos[2].HumanPlayer, 0u);
    EXPECT_THAT(stranger.view.chat, Contains(HasSubstr(SeatRefusalText("boris"))));
    EXPECT_THAT(anna.lobby.MissingPlayers(), ElementsAre("Boris", "Vera"));

    LobbyPeer& boris = bus.Join("Borya", 2);
    EXPECT_EQ(mGos[2].HumanPlayer, boris.id);
    EXPECT_EQ(mGos[2].PlayerName.utf8(), "Borya");
    EXPECT_THAT(anna.lobby.MissingPlayers(), ElementsAre("Vera"));

    // The stranger only watches: though he is ready too, he starts no game
    // waiting for a state. Boris starts when told to, while the server's game runs.
    anna.lobby.RunNetworkGame = [&] {
        ++anna.gamesPlayed;
        bus.Pump();
        bus.As(boris, [&] { boris.lobby.TimerTick(); });
    };
    anna.view.confirmAnswer = true;
    for (LobbyPeer* peer : {&stranger, &boris, &anna}) bus.As(*peer, [&] { peer->lobby.SetReady(true); });
    bus.TickAll();
    EXPECT_EQ(anna.gamesPlayed, 1);
    EXPECT_EQ(boris.gamesPlayed, 1);
    EXPECT_EQ(stranger.gamesPlayed, 0);
    EXPECT_EQ(StatesByOwner(), (std::map<uint32_t, int>{{anna.id, 1}, {boris.id, 1}}));
    EXPECT_EQ(mGos[3].PlayerName.utf8(), "Vera");  // the computer's, ready for her at a later resume

    // A saved game without the server's player is refused before anyone starts.
    anna.lobby.LoadSavedGame = SavedGame({{"Boris", ProgramKey(2)}, {"Gleb", {}}});
    bool loaded = true;
    bus.As(anna, [&] { loaded = anna.lobby.LoadGameClick(); });
    bus.TickAll();
    EXPECT_FALSE(loaded);
    EXPECT_EQ(boris.gamesPlayed, 1);
    EXPECT_THAT(anna.view.messages.back(), HasSubstr("В сохраненной игре нет вашей страны"));
}

class LobbyLeagueTest : public LobbyCoreTest {
protected:
    void SetUp() override {
        LobbyCoreTest::SetUp();
        InternetGame = 1;
        LeagueURL = league_->Url();
        NetGameGUID = StrToGUID("0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3");
        LocalIPAddress = "10.0.0.5";
        bus.league = &hooks;
    }
    void TearDown() override {
        WaitForAsyncPosts();
        LeagueURL.clear();
        LocalIPAddress.clear();
        NetGameGUID = {};
        LobbyCoreTest::TearDown();
    }
    // The requests since the last call, once every background one has arrived.
    std::vector<std::string> Sent() {
        WaitForAsyncPosts();
        std::vector<std::string> all = league.Commands();
        std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(seen_), all.end());
        seen_ = all.size();
        return fresh;
    }
    static std::string Update(int year) {
        return "gameupdate;0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3;10.0.0.5;" + std::to_string(year) + ";Russian";
    }
    static std::string Of(const std::string& command, const std::string& rest = "") {
        return command + ";0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3" + rest;
    }

    // Made once the application exists: its thread runs an event loop.
    std::unique_ptr<LeagueTestServer> league_ = (NetTestApp(), std::make_unique<LeagueTestServer>());
    LeagueTestServer& league = *league_;
    TLobbyLeagueClient hooks;
    size_t seen_ = 0;
};

TEST_F(LobbyLeagueTest, ALeagueGameFromMeetingToClosing) {
    LobbyPeer& anna = bus.Join("Anna");
    LobbyPeer& boris = bus.Join("Boris");
    // Every peer names itself; only the server announces the game, with no year yet.
    EXPECT_THAT(Sent(),
                UnorderedElementsAre(Of("gameuserupdate", ";Anna;0"), Update(0), Of("gameuserupdate", ";Boris;0")));

    // A newcomer under a taken name leaves at once: the name stays with the league.
    LobbyPeer& twin = bus.Join("ANNA");
    bus.Leave(twin);
    EXPECT_THAT(Sent(), IsEmpty());

    // After a game the server reports it, asking again while the league fails to take it.
    MakeMap(anna, 4);
    league.Script("gameend", LeagueFault::EmptyAnswer, 1);
    ReadyAll();
    bus.TickAll();
    ASSERT_EQ(anna.gamesPlayed, 1);
    const std::vector<std::string> afterGame = Sent();
    ASSERT_EQ(afterGame.size(), 3u);
    EXPECT_THAT(afterGame[0], ::testing::MatchesRegex("gameend;[0-9A-F-]{36};(Anna|Boris);0;0;;(Anna|Boris);0;0;"));
    EXPECT_EQ(afterGame[1], afterGame[0]);
    EXPECT_EQ(afterGame[2], Update(0));  // the lobby shows again
    EXPECT_THAT(anna.view.messages, ElementsAre("? Ошибка соединения с Internet сервером. Повторить?"));
    EXPECT_THAT(boris.view.messages, IsEmpty());

    // A game its server closed is not reported.
    anna.lobby.RunNetworkGame = [] { GameStopFlag = kClosedByServer; };
    ReadyAll();
    bus.TickAll();
    EXPECT_THAT(Sent(), ElementsAre(Update(0)));

    // A player leaving is struck off; the server's closed session ends the game in the league.
    bus.Leave(boris);
    EXPECT_THAT(Sent(), ElementsAre(Of("gameuserdelete", ";Boris")));
    bus.As(anna, [&] { anna.lobby.SessionClosed(); });
    EXPECT_THAT(Sent(), ElementsAre(Of("gamedestroy")));
}

// The player leaves as the league fails to take the report: he is not asked
// to send it again, and his lobby neither starts games nor announces its game.
TEST_F(LobbyLeagueTest, LeavingDuringTheReportEndsItAndTheLobbyForGood) {
    LobbyPeer& anna = bus.Join("Anna");
    MakeMap(anna, 4);
    Sent();
    league.Script("gameend", LeagueFault::EmptyAnswer, 1);
    hooks.Waits().OnWaiting = [&](bool waiting) {
        if (!waiting) anna.lobby.Leave();
    };
    ReadyAll();
    bus.TickAll();
    hooks.Waits().OnWaiting = nullptr;
    ASSERT_EQ(anna.gamesPlayed, 1);
    EXPECT_THAT(Sent(), ElementsAre(::testing::StartsWith("gameend;")));
    EXPECT_THAT(anna.view.messages, IsEmpty());
    EXPECT_FALSE(anna.lobby.TimerOn());
}

TEST_F(LobbyLeagueTest, TheNewServerAnnouncesTheGameWithTheYearOfARunningGame) {
    LobbyPeer& anna = bus.Join("Anna");
    LobbyPeer& boris = bus.Join("Boris");
    LobbyPeer& vera = bus.Join("Vera");
    Sent();
    bus.As(anna, [&] {
        anna.lobby.Leave();
        anna.lobby.SessionClosed();  // a client by now: the game goes on without her
    });
    bus.Pump();
    // Once for the role, once more for the lobby shown again.
    EXPECT_THAT(Sent(), ElementsAre(Update(0), Update(0)));
    bus.Leave(anna);
    Sent();

    EXPECT_EQ(vera.gameType, kNetServer);

    // Inside a running game the role carries the year, and the lobby stays hidden.
    Year = 57;
    bus.As(boris, [&] {
        NetGameRunning = 1;
        boris.lobby.BecomeServer();
    });
    EXPECT_THAT(Sent(), ElementsAre(Update(57)));
}

// The server's process dies: it hands nothing on, its game is over, and the
// session's host strikes the game off the league, once. A client leaving, or
// a server that handed its role on, leaves the game listed.
TEST_F(LobbyLeagueTest, TheSessionsHostEndsTheGameOfAServerThatDied) {
    const struct {
        const char* what;
        bool serverKnown;       // a game has run: the clients know its server
        bool handedOn;          // the server passed its role to Boris before it went
        bool borisHostsBefore;  // Boris hosted the session already
        bool destroyed;
    } cases[] = {
        {"died after a game", true, false, false, true},
        {"died after a game, Boris hosting already", true, false, true, true},
        {"died before any game: Boris takes the session over", false, false, false, true},
        {"left before any game, role handed on", false, true, false, false},
        {"left after a game, role handed on", true, true, false, false},
    };
    for (const auto& c : cases) {
        LobbyBus bus;
        bus.league = &hooks;
        LobbyPeer& anna = bus.Join("Anna");
        LobbyPeer& boris = bus.Join("Boris");
        LobbyPeer& vera = bus.Join("Vera");
        TLobbyLeagueClient borisLeague, veraLeague;
        bool borisHosts = c.borisHostsBefore;
        borisLeague.HostsSession = [&] { return borisHosts; };
        veraLeague.HostsSession = [] { return false; };
        for (TLobbyLeagueClient* client : {&borisLeague, &veraLeague})
            client->SettleTime = std::chrono::milliseconds(0);
        boris.lobby.League = &borisLeague;
        vera.lobby.League = &veraLeague;
        if (c.serverKnown)
            for (LobbyPeer* client : {&boris, &vera}) client->serverPlayer = anna.id;
        if (c.handedOn) boris.gameType = kNetServer;
        Sent();

        bus.Leave(anna);
        borisHosts = true;  // the session hands itself over after the departure
        bus.As(boris, [] { QCoreApplication::processEvents(); });
        bus.As(vera, [] { QCoreApplication::processEvents(); });
        std::vector<std::string> expected = {Of("gameuserdelete", ";Anna"), Of("gameuserdelete", ";Anna")};
        if (c.destroyed) expected.push_back(Of("gamedestroy"));
        EXPECT_THAT(Sent(), UnorderedElementsAreArray(expected)) << c.what;

        bus.Leave(vera);
        bus.As(boris, [] { QCoreApplication::processEvents(); });
        EXPECT_THAT(Sent(), ElementsAre(Of("gameuserdelete", ";Vera"))) << c.what;
        boris.lobby.League = nullptr;
    }
}

TEST_F(LobbyLeagueTest, TheDropMenuOnlyOffersWhomTheLeagueLetsGo) {
    testing::TempFolder folder;
    CreateLanguage(folder.Write("marvolt.INI", "[Languages]\nCount=1\n0=Test\n[Preferences]\nBreakPlayers=1\n"));
    league.AddGame({"Big war", NetGameGUID, "10.0.0.5", 0, "Russian", {"Anna", "Boris"}});
    LobbyPeer& anna = bus.Join("Anna");
    bus.Join("Boris");
    bus.Join("Vera");
    Sent();  // her arrival is in the league before it strikes her off: it lets Boris go only
    QueryServer(LeagueURL, GameUserDeleteRequest(NetGameGUID, "Vera"));
    Sent();
    const auto menu = [&] {
        std::vector<std::string> names;
        bus.As(anna, [&] {
            for (const LobbyEntry& e : anna.lobby.DroppablePlayers()) names.push_back(e.name);
        });
        return names;
    };
    EXPECT_THAT(menu(), ElementsAre("Boris"));
    EXPECT_THAT(Sent(), ElementsAre(Of("canbreakplayer", ";boris"), Of("canbreakplayer", ";vera")));
    // A league that fails is asked no more for that menu, and again for the next.
    league.Script("canbreakplayer", LeagueFault::EmptyAnswer, 1);
    EXPECT_THAT(menu(), IsEmpty());
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_THAT(menu(), ElementsAre("Boris"));
    EXPECT_EQ(Sent().size(), 2u);
    // Outside a league game the league is not asked.
    InternetGame = 0;
    EXPECT_THAT(menu(), ElementsAre("Boris", "Vera"));
    EXPECT_THAT(Sent(), IsEmpty());
}

}  // namespace
}  // namespace mv::test
