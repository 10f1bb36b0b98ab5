/*
 * Gives storage to every record array and game-wide value the header declares, fixes the colour
 * table for the twenty states, and supplies the reset that zeroes them all. The reset also clears
 * state kept in other files, the message list, both battle sides, the map and the network seats,
 * so one call starts a game from nothing.
 */
#include "engine/game_data.h"

#include <cstring>

#include "engine/map_squares.h"
#include "engine/messages.h"
#include "engine/network_seats.h"

namespace mv {

TStateArray mGos;
TMarvoltArray mMarvolt;
THistory History;

uint8_t StateCount;
uint8_t AliveCount;
uint8_t MapSize;
uint8_t Year;
uint8_t HumanCount;
uint8_t CurrentHuman;
uint8_t NextHumanToMove;
uint8_t CurrentState;
std::string CurrentPlayerName;
uint8_t DifficultyLevel;
uint8_t GameType;
uint8_t InternetGame;
uint8_t SavedInternetFlag;
TGUID GameId;
uint16_t SaveCount;
float ScienceCostBase;
std::string BattleList;
uint8_t HumanWon;
uint8_t MoveInProgress;
std::array<std::string, 22> MarvoltBaseNames;

namespace {
// Packs red into the low byte, green into the next and blue into the third, the 0x00BBGGRR layout
// the header names; for example, Rgb(255, 128, 64) gives 0x004080FF.
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }
}  // namespace

// One colour per possible state, indexed 1..20 like mGos.
const OneBasedArray<uint32_t, kMaxStates> StateColors = {{
    Rgb(255, 0, 0),     Rgb(0, 0, 128),     Rgb(0, 128, 0),     Rgb(0, 0, 0),       Rgb(0, 128, 128),
    Rgb(0, 255, 255),   Rgb(128, 0, 128),   Rgb(255, 255, 0),   Rgb(128, 128, 0),   Rgb(128, 128, 128),
    Rgb(0, 128, 255),   Rgb(255, 128, 255), Rgb(128, 255, 128), Rgb(128, 128, 255), Rgb(255, 128, 64),
    Rgb(128, 128, 192), Rgb(225, 225, 225), Rgb(255, 128, 128), Rgb(255, 255, 200), Rgb(64, 0, 128),
}};

void ResetGameData() {
    // The three record arrays are zeroed byte by byte, padding gaps included, before the scalars
    // and strings are cleared one by one.
    std::memset(&mGos, 0, sizeof mGos);
    std::memset(&mMarvolt, 0, sizeof mMarvolt);
    std::memset(&History, 0, sizeof History);
    StateCount = AliveCount = MapSize = Year = HumanCount = 0;
    CurrentHuman = NextHumanToMove = CurrentState = 0;
    CurrentPlayerName.clear();
    DifficultyLevel = GameType = InternetGame = SavedInternetFlag = 0;
    GameId = TGUID{};
    SaveCount = 0;
    ScienceCostBase = 0;
    BattleList.clear();
    HumanWon = MoveInProgress = 0;
    MarvoltBaseNames.fill(std::string());
    MesList.Clear();
    BattleAttacker = BattleDefender = 0;
    Map.reset();
    NetworkSeats = TNetworkSeats{};
}

}  // namespace mv
