#pragma once
// A seeded game set up headless: our tactics data, a fresh map, territories
// taken, every state played by the computer unless a test says otherwise.
// Shared by the engine tests and the benchmarks.
#include <stdexcept>
#include <string>

#include "engine/game_data.h"
#include "engine/game_loop.h"
#include "engine/map_squares.h"
#include "engine/messages.h"
#include "engine/new_game.h"
#include "engine/random.h"
#include "engine/tactics.h"
#include "support/app_paths.h"

namespace mv::testing {

inline void StartSeededGame(uint32_t seed, int side, int states, int humans) {
    ResetGameData();
    if (LoadTactics(ProgramFile("dim.dat")) != TacticsFileError::None) throw std::runtime_error("no tactics data");
    for (int i = 0; i < 22; ++i) MarvoltBaseNames[i] = "Марволт" + std::to_string(i % 11);
    RandSeed = seed;
    GameType = kLocalGame;
    DifficultyLevel = kNormal;
    MapSize = static_cast<uint8_t>(side);
    StateCount = static_cast<uint8_t>(states);
    NewMap();
    ChooseTerritories(humans);
}

inline bool OneStateOwnsTheMap() {
    const int owner = Map->GetSquare(TBytePoint{0, 0});
    return owner != 0 && Map->RegionSize(owner) == static_cast<int>(MapSize) * MapSize;
}

// One year as the game loop plays it after the humans' moves.
inline void PlayComputerYear() {
    Map->RememberOwners();
    MesList.Clear();
    BattleList.clear();
    PlayWorldYear();
}

inline bool ComputerGameOver() { return Year >= kMaxYears || OneStateOwnsTheMap(); }

}  // namespace mv::testing
