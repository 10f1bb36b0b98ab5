#pragma once
// One state with plain round numbers, so an economy test can work its
// expectations out by hand: 100 squares, 50 peasants, 1000 $, 300 t of grain;
// 5 people per square, 2 % growth, 3 t per field, 10 $ per t.
#include "engine/game_data.h"

namespace mv::testing {

inline TGos& ResetToOnePlainState() {
    ResetGameData();
    StateCount = 1;
    TGos& g = mGos[1];
    g.Territory = 100;
    g.Peasants = 50;
    g.Money = 1000;
    g.Grain = 300;
    g.Science[kPopulationDensity].Value = 5;
    g.Science[kPopulationGrowth].Value = 2;
    g.Science[kAgrarianLevel].Value = 3;
    g.Science[kFinancialLevel].Value = 10;
    return g;
}

}  // namespace mv::testing
