#pragma once
// A small world for battles: three states on a map of their own, one plain
// tactic whose numbers each test sets, and short marker texts so that every
// battle line can be compared exactly.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/fronts.h"
#include "engine/game_data.h"
#include "engine/game_host.h"
#include "engine/headless_host.h"
#include "engine/map_squares.h"
#include "engine/messages.h"
#include "engine/tactics.h"
#include "map_fixtures.h"
#include "support/temp_folder.h"
#include "support/text/language_file.h"

namespace mv::test {

inline const char* const kBattleTexts =
    "[Languages]\nCount=1\nDefault=0\n0=Test\n[Test]\nTitle=Test\n"
    "3218=%s+%d%s\n3231=u1\n3232=u2\n3233=u5\n3219=died %s\n3227=fell %s\n"
    "3300=%s attacks %s\n3301=%s meets %s\n3302=front first\n3303=reserve next\n3304=led by %s\n"
    "3305=BATTLE\n3306=alarm\n3307=defended by %s\n3308=prepared\n3309=from the "
    "people\n3310=Народ\n"
    "3311=fight\n3312=move %s\n3313=draw %s %s\n3314=no tactic\n3315=%s "
    "beaten\n3316=lost:\n3317=/m\n"
    "3318=%s took %d\n3319=%s destroyed\n3320=%s out\n"
    "3322=%s;%s;%s;%s;%s;%s;%d;%d;%d;%d;%d\n3323=%s;%s;%s;%s;%s;%s;%d;%d;%d;%d;%d;%d\n";

using Army = std::array<int32_t, 3>;

class BattleWorld : public ::testing::Test {
protected:
    HeadlessHost host;
    ScopedHost scopedHost{host};
    mv::testing::TempFolder dir;

    void SetUp() override {
        ResetGameData();
        MesList.Clear();
        CreateLanguage(dir.Write("m.INI", kBattleTexts));
        GameType = kLocalGame;
        Options = GameOptions{};
        KindCount = 3;
        TacticCount = 1;
        Tactics = {};
        TacticCoef = {};
        TacticTexts = {};
        const char* kinds[] = {"Пехота", "Лучники", "Конница"};
        for (int k = 1; k <= 3; ++k) KindNames[k].assignUtf8(kinds[k - 1]);
        SetTactic(1, {0, 0, 0}, {0, 0, 0}, {0, 0, 0});
        // Regions 1 and 2 of 30 squares side by side, region 3 below both.
        UseMap({"1111122222", "1111122222", "1111122222", "1111122222", "1111122222", "1111122222", "3333333333"});
        const char* names[] = {"Альфа", "Бета", "Гамма"};
        for (int s = 1; s <= 3; ++s) {
            TGos& g = mGos[s];
            g.Name.assignUtf8(names[s - 1]);
            g.Alive = 1;
            g.Science[kMilitaryTraining].Value = 100;
            for (int j = 1; j <= 3; ++j) g.Attitude[j].Trust = 100;
        }
        // Every slot as a new game leaves it: free, rested, speed 1.
        for (int c = 1; c <= kMarvoltSlots; ++c) {
            TMarvolt& m = mMarvolt[c];
            m.Index = static_cast<uint8_t>(c);
            m.Mode = kModeRest;
            m.Speed = 1;
            m.Morale = 100;
            m.Lifespan = 60;
        }
        CheckFronts();
    }

    void TearDown() override {
        FreeLanguage();
        Map.reset();
        ResetGameData();
        MesList.Clear();
        Options = GameOptions{};
    }

    void UseMap(const std::vector<std::string>& rows) {
        StateCount = 3;
        Map = std::make_unique<TSquares>(MakeMap(rows, 3));
    }

    // Tactic t against any previous tactic: per kind damage, own morale gain, enemy morale loss.
    static void SetTactic(int t, Army minima, std::array<double, 3> damage, std::array<double, 3> gain,
                          std::array<double, 3> loss = {0, 0, 0}) {
        Tactics[t].MinSkill = static_cast<uint8_t>(minima[0]);
        Tactics[t].MinMorale = static_cast<uint8_t>(minima[1]);
        Tactics[t].MinBattleMorale = static_cast<uint8_t>(minima[2]);
        for (int u = 1; u <= 10; ++u)
            for (int k = 1; k <= 3; ++k) TacticCoef[t][u][k] = {damage[k - 1], gain[k - 1], loss[k - 1]};
    }
    // Puts soldiers on state s's front toward j, keeping the state's total right.
    static void Station(int s, int j, Army army) {
        for (int k = 1; k <= 3; ++k) {
            mGos[s].Soldiers += army[k - 1] - mGos[s].Front[j].Soldiers[k];
            mGos[s].Front[j].Soldiers[k] = army[k - 1];
        }
    }

    static Army ArmyAt(int s, int j) {
        const auto& f = mGos[s].Front[j].Soldiers;
        return {f[1], f[2], f[3]};
    }

    // A commander of state `owner` holding its front toward `front` (0 = none).
    static TMarvolt& Commander(int slot, int owner, int front, uint8_t mode, int speed) {
        TMarvolt& m = mMarvolt[slot];
        m.Index = static_cast<uint8_t>(slot);
        m.Name.assignUtf8(std::string("M").append(std::to_string(slot)));
        m.Owner = static_cast<uint8_t>(owner);
        m.Front = static_cast<uint8_t>(front);
        m.Mode = mode;
        m.Speed = static_cast<uint8_t>(speed);
        m.Morale = 100;
        m.Age = 30;
        m.Lifespan = 90;
        m.Mark = 3;
        if (front != 0) mGos[owner].Front[front].Marvolt = static_cast<uint8_t>(slot);
        ++mGos[owner].MarvoltCount;
        return m;
    }

    static void MakeHuman(int s, const char* player) {
        mGos[s].HumanPlayer = static_cast<uint32_t>(s);
        mGos[s].PlayerName.assignUtf8(player);
    }

    // The battle lines addressed to state s, in order.
    static std::vector<std::string> LinesOf(int s, uint8_t kind = kBattleMessage) {
        std::vector<std::string> lines;
        for (const TMesRec& r : MesList)
            if (r.Kind == kind && r.State == s) lines.push_back(r.Text.utf8());
        return lines;
    }
};

}  // namespace mv::test
