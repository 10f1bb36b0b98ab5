#include "netpeer/netpeer_game.h"

#include "engine/battles.h"
#include "engine/fronts.h"
#include "engine/game_data.h"
#include "engine/lobby_rules.h"
#include "engine/map_squares.h"
#include "engine/messages.h"
#include "engine/new_game.h"
#include "engine/random.h"
#include "engine/saved_game.h"
#include "engine/year_hash.h"
#include "protocol/net_game_values.h"

namespace mv {

namespace {

// A server's game with nothing of the last one left, and its own base names.
void ResetHostedGame() {
    ResetGameData();
    for (int i = 0; i < 22; ++i) MarvoltBaseNames[i] = "Марволт " + std::to_string(i + 1);
    SetNetRole(NetRole::Server);
}

std::vector<LobbyPlayer> LobbyPlayers(const std::vector<TPeerInfo>& players) {
    std::vector<LobbyPlayer> lobbyPlayers;
    for (const TPeerInfo& player : players) lobbyPlayers.push_back({player.ID, player.Name, player.SeatKey});
    return lobbyPlayers;
}

}  // namespace

void StartHostedGame(const NetPeerOptions& o, const std::vector<TPeerInfo>& players) {
    ResetHostedGame();
    RandSeed = o.seed;
    DifficultyLevel = kNormal;
    MapSize = static_cast<uint8_t>(o.mapSize);
    StateCount = static_cast<uint8_t>(o.states);
    NewMap();
    DrawStates(LobbyPlayers(players), StateDrawRules{});
    if (o.years > 0) Year = static_cast<uint8_t>(kMaxYears - o.years);
}

std::optional<TResumedSeats> ResumeHostedGame(const std::string& file, std::string& error) {
    ResetHostedGame();
    if (LoadGameFile(file) != LoadResult::Loaded) {
        error = "the saved game " + file + " cannot be loaded";
        return std::nullopt;
    }
    TResumedSeats seats(ReadSavedSeats());
    seats.Reseat();
    if (!seats.Match().localHasState) {
        error = "the host has no state in " + file;
        return std::nullopt;
    }
    if (NetworkSeats.Known) TurnDelay = NetworkSeats.TurnDelay;
    return seats;
}

bool ConquerState(int s) {
    while (mGos[s].Alive == 1) {
        bool took = false;
        for (int a = 1; a <= StateCount && mGos[s].Alive == 1; ++a) {
            if (a == s || mGos[a].Alive != 1 || !Map->IsNeighbour(a, s)) continue;
            const int before = Map->RegionSize(s);
            BattleAttacker = static_cast<uint8_t>(a);
            BattleDefender = static_cast<uint8_t>(s);
            TakeLand(a, s, before);
            BattleCaptured = 0;
            CheckFronts();
            took = took || Map->RegionSize(s) < before;
        }
        if (!took) return false;
    }
    return true;
}

std::string FinalLine() { return YearHashLine(); }

std::string RoleLine() {
    const char* const state = CurrentState == 0 ? "none" : mGos[CurrentState].Alive == 1 ? "alive" : "fallen";
    return std::string(GameType == kNetServer ? "server " : "client ") + state;
}

}  // namespace mv
