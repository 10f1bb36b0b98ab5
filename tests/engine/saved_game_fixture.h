#pragma once
// A game in progress made by hand, with every record field and gap byte given
// a value, so that anything a save or load drops or moves shows. The tests, the
// saved-game benchmark and its fuzz target share it.
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/game_data.h"
#include "engine/map_squares.h"
#include "engine/messages.h"
#include "engine/tactics.h"

namespace mv::test {

struct GameShape {
    int states = 4;
    int side = 50;
    int year = 7;
    int dead = 1;    // the last `dead` states are destroyed and own no land
    int humans = 2;  // states 1..humans are played by humans 1..humans
    int messages = 12;
    uint32_t seed = 1;
};

// Fills every byte of a record with numbers that differ from field to field.
template <class T>
void Scribble(T& record, std::mt19937& rng) {
    auto* bytes = reinterpret_cast<uint8_t*>(&record);
    for (std::size_t i = 0; i < sizeof record; ++i) bytes[i] = uint8_t(rng());
}

// Each square goes to the nearest of the living states' scattered centres.
inline void MakeMapOf(const GameShape& shape, std::mt19937& rng) {
    const int alive = shape.states - shape.dead;
    std::vector<std::pair<int, int>> centres;
    for (int k = 0; k < alive; ++k) centres.emplace_back(int(rng() % shape.side), int(rng() % shape.side));
    Map = std::make_unique<TSquares>(uint8_t(shape.side), uint8_t(shape.side), 0, uint8_t(shape.states));
    Map->PrepareRegionsForLoad();
    for (int x = 0; x < shape.side; ++x)
        for (int y = 0; y < shape.side; ++y) {
            int best = 0, bestDist = 1 << 30;
            for (int k = 0; k < alive; ++k) {
                const int dx = centres[k].first - x, dy = centres[k].second - y;
                if (dx * dx + dy * dy < bestDist) best = k, bestDist = dx * dx + dy * dy;
            }
            Map->SetSquare(BytePoint(uint8_t(x), uint8_t(y)), uint8_t(best + 1));
        }
    Map->Update();
    Map->RememberOwners();
}

inline void MakeState(int s, const GameShape& shape, std::mt19937& rng) {
    TGos& g = mGos[s];
    Scribble(g, rng);  // gaps and the unused fronts keep these bytes
    const bool alive = s <= shape.states - shape.dead;
    g.HumanPlayer = s <= shape.humans ? uint32_t(s) : 0;
    g.Name.assignUtf8("Страна " + std::to_string(s));
    g.PlayerName.assignUtf8(g.HumanPlayer ? "Игрок " + std::to_string(s) : "");
    g.StartPlayerName.length %= 14;  // a record name never claims more than its 13 characters
    g.Alive = alive;
    g.Territory = Map->RegionSize(s);
    g.TotalMoveTime = 0.25 * s;
    g.HumanVictimCount = s == 1 && shape.dead > 0 ? 1 : 0;
    g.HumanVictims[1] = uint8_t(shape.states);
    g.Personality = 1 + s % 3;
    g.MarvoltCount = 0;
    for (TScience& science : g.Science) {
        science.Value = float(rng() % 1000) / 8.0f;
        science.Increment = float(rng() % 100) / 16.0f;
        science.Scientists = int32_t(rng() % 40);
    }
    // Amounts a game can hold: none below zero.
    g.Money = int32_t(rng() % 1000000);
    g.Grain = int32_t(rng() % 100000);
    g.Scientists = int32_t(rng() % 5000);
    int32_t onFronts = 0;
    for (int j = 1; j <= shape.states; ++j) {
        TFront& front = g.Front[j];
        front.Border = j != s && alive;
        front.Marvolt = 0;
        for (int k = 1; k <= kMaxKinds; ++k) front.Soldiers[k] = k <= KindCount && alive ? int32_t(rng() % 500) : 0;
        for (int k = 1; k <= KindCount; ++k) onFronts += front.Soldiers[k];
    }
    g.FreeSoldiers = int32_t(rng() % 300);
    g.Soldiers = g.FreeSoldiers + onFronts;
    g.Peasants = int32_t(rng() % 100000);
    g.FreeScientists = int32_t(rng() % 50);
}

// Commanders of the living states: slot s + 20 k, some on fronts, some resting.
inline void MakeCommanders(const GameShape& shape, std::mt19937& rng) {
    for (int c = 1; c <= kMarvoltSlots; ++c) {
        TMarvolt& m = mMarvolt[c];
        Scribble(m, rng);
        m.Name.length %= 14;
        m.Index = uint8_t(c);
        m.Owner = m.Front = 0;
        m.Mode = kModeRest;
        const int s = (c - 1) % kMaxStates + 1;
        if (c == kTempDefender || s > shape.states - shape.dead || (c - 1) / kMaxStates >= 4) continue;
        m.Owner = uint8_t(s);
        m.Mode = uint8_t(rng() % 4);
        const int front = int(rng() % shape.states) + 1;
        if (m.Mode != kModeRest && mGos[s].Front[front].Marvolt == 0 && (front == s || mGos[s].Front[front].Border)) {
            m.Front = uint8_t(front);
            mGos[s].Front[front].Marvolt = uint8_t(c);
        }
        ++mGos[s].MarvoltCount;
    }
}

// Sets the running game to one made by hand; the same shape gives the same bytes.
inline void MakeGameInProgress(const GameShape& shape) {
    ResetGameData();
    std::mt19937 rng(shape.seed);
    KindCount = 3;
    StateCount = uint8_t(shape.states);
    AliveCount = uint8_t(shape.states - shape.dead);
    MapSize = uint8_t(shape.side);
    Year = uint8_t(shape.year);
    HumanCount = uint8_t(shape.humans);
    CurrentHuman = NextHumanToMove = 1;
    CurrentState = 1;
    DifficultyLevel = kNormal;
    GameType = kLocalGame;
    SaveCount = 3;
    ScienceCostBase = 20.5f;
    Scribble(GameId, rng);
    MakeMapOf(shape, rng);
    for (int s = 1; s <= kMaxStates; ++s) {
        if (s <= shape.states)
            MakeState(s, shape, rng);
        else
            Scribble(mGos[s], rng);  // stale records of an earlier, larger game
    }
    MakeCommanders(shape, rng);
    // Counts a year can record: in the years played so far, and in the years to
    // come, as an earlier game on a map of this side left them.
    Scribble(History, rng);
    for (int s = 1; s <= kMaxStates; ++s)
        for (int y = 1; y <= kMaxYears; ++y) {
            THistoryRec& r = History[s][y];
            r.GrainHarvested &= 0x7FFFFFFF;
            r.Peasants &= 0x7FFFFFFF;
            r.Territory %= shape.side * shape.side + 1;
        }
    BattleList = "Страна 1 - Страна 2\nStrana 3 - Страна 1\n";
    for (int i = 0; i < shape.messages; ++i)
        AddMessage(uint8_t(1 + i % 2), uint8_t(1 + i % (shape.states - shape.dead)), rng(),
                   "Сообщение " + std::to_string(i) + "~" + std::to_string(rng() % 1000));
}

}  // namespace mv::test
