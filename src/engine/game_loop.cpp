#include "engine/game_loop.h"

#include <algorithm>

#include "engine/battles.h"
#include "engine/computer_players.h"
#include "engine/consistency_check.h"
#include "engine/economy.h"
#include "engine/fronts.h"
#include "engine/game_data.h"
#include "engine/game_host.h"
#include "engine/map_squares.h"
#include "engine/messages.h"
#include "engine/state_helpers.h"
#include "engine/tactics.h"
#include "support/text/field_values.h"
#include "support/text/format.h"
#include "support/text/language_file.h"

namespace mv {

void MergeKinds(TGos& g) {
    for (int j = 1; j <= StateCount; ++j) {
        auto& soldiers = g.Front[j].Soldiers;
        for (int kind = 2; kind <= KindCount; ++kind) {
            soldiers[1] += soldiers[kind];
            soldiers[kind] = 0;
        }
    }
}

namespace {

// The thanks at a game's end, and the game's site when the settings name one.
std::string ClosingNotice() {
    std::string notice = GetText(3106, "Спасибо за игру в Марволт!");
    const std::string site = TrimEC(Language ? Language->ReadString("Urls", "Site", "") : "");
    if (!site.empty())
        notice.append("\r").append(Format(GetText(3109,
                                                  "Новые версии игры, зал славы лучших игроков и турниры "
                                                  "Интернет-лиги — на сайте игры: %s"),
                                          {site}));
    return notice;
}

// One human's move in state s; false when the player leaves the game.
bool PlayHumanMove(int s, int human) {
    TGos& g = mGos[s];
    g.Autopilot = 0;
    CurrentPlayerName = g.PlayerName.utf8();
    CurrentState = static_cast<uint8_t>(s);
    CurrentHuman = static_cast<uint8_t>(human);
    MergeKinds(g);
    if (!(HumanCount == 1 && Options.SinglePlayer)) Host().ShowYourMoveScreen();
    const double start = Host().MoveClock();
    MoveInProgress = 1;
    const MoveResult result = Host().PlayHumanMove(s, human);
    MoveInProgress = 0;
    if (result == MoveResult::EndMove) {
        DistributeFront(s, s, g.FreeSoldiers);
        for (int j = 1; j <= StateCount; ++j) DistributeFront(s, j, 0);
    }
    g.TotalMoveTime += std::max(0.0, Host().MoveClock() - start);
    if (result == MoveResult::Pass) g.Autopilot = 1;
    return result != MoveResult::Leave;
}

// Every human moves each of his living states in state order; false when one leaves.
bool PlayHumanMoves() {
    for (int human = 1; human <= HumanCount; ++human) {
        for (int s = 1; s <= StateCount; ++s) {
            if (mGos[s].HumanPlayer != static_cast<uint32_t>(human) || mGos[s].Alive != 1) continue;
            // A game resumed at a later human keeps the earlier humans' moves of this
            // year, their Pass included.
            if (NextHumanToMove > human) continue;
            if (!PlayHumanMove(s, human)) return false;
        }
    }
    return true;
}

}  // namespace

void PlayWorldYear() {
    CheckGameData("Проверка после хода людей:");
    Host().ShowWaitYear(Year);
    ComputeYearPhases();
    ++Year;
}

void ComputeYearPhases() {
    ComputerTurn();
    CheckGameData("Проверка после хода компьютеров:");
    for (int s = 1; s <= StateCount; ++s) RecordHistory(s);
    for (int s = 1; s <= StateCount; ++s) mGos[s].TurnEndMark = 0;
    ComputeBattles();
    CheckGameData("Проверка после хода марволтов:");
    for (int s = 1; s <= StateCount; ++s) {
        Harvest(s);
        GrowPopulation(s);
        AdvanceSciences(s);
        PaySalaries(s);
    }
}

namespace {

bool AnyHumanAlive() {
    for (int s = 1; s <= StateCount; ++s)
        if (mGos[s].HumanPlayer != 0 && mGos[s].Alive == 1) return true;
    return false;
}

// The state that owns the whole map; 0 while there is none.
int WholeMapOwner() {
    const int owner = Map->GetSquare(TBytePoint{0, 0});
    return owner != 0 && Map->RegionSize(owner) == static_cast<int>(MapSize) * MapSize ? owner : 0;
}

}  // namespace

bool GameOverReached() { return WholeMapOwner() != 0 || !AnyHumanAlive() || Year >= kMaxYears; }

bool IsGameOver() {
    bool over = false;
    const int winner = WholeMapOwner();
    if (winner != 0) {
        over = true;
        const char* const victory = "Игра окончена.\rГосударство %s одержало сокрушительную победу над противниками!";
        Host().ShowMessage(Format(GetText(3102, victory), {mGos[winner].Name.utf8()}));
        if (mGos[winner].HumanPlayer != 0) {
            HumanWon = 1;
            // What the win screen shows; the engine writes it so every host leaves the same data.
            CurrentPlayerName = mGos[winner].PlayerName.utf8();
            BattleDefender = static_cast<uint8_t>(winner);
            Host().ShowWinScreen(winner);
            if (GameType != kLocalGame)
                Host().SendChatToAll(Format(GetText(3103, victory), {mGos[winner].PlayerName.utf8()}),
                                     MessageColour::Green);
        }
    }
    if (!AnyHumanAlive()) {
        over = true;
        Host().ShowMessage(
            GetText(3104, "Все люди погибли\rИгра окончена\rМашина снова одержала победу над человеком!"));
    }
    // Any year past the last counts, so a damaged year can never run on.
    if (Year >= kMaxYears && !over) {
        over = true;
        Host().ShowMessage(GetText(3105, "Игра затянулась.\rНичейный результат.\rСпасибо за тормозную игру!"));
    }
    if (over) {
        Host().ShowCharts();
        Host().ShowMessage(ClosingNotice());
    }
    return over;
}

void PlayGame() {
    HumanWon = 0;
    if (!AnyHumanPlayer()) Host().ShowMessage(GetText(3101, "Где люди?!!!"));
    Host().BeginGameLoop();
    while (true) {
        const bool stayed = PlayHumanMoves();
        Map->RememberOwners();
        NextHumanToMove = 1;
        MesList.Clear();
        BattleList.clear();
        if (!stayed) break;
        PlayWorldYear();
        if (IsGameOver()) break;
    }
    MesList.Clear();
    if (HumanCount == 1) Host().EnterHallOfFame();
    Host().EndGameLoop();
}

}  // namespace mv
