#pragma once
// Who held each state of a network game, and the move time it was played with,
// kept in the server's saves: when the server's program ends, its player loads
// the autosave and only the players who held the states take them back.
#include <array>
#include <cstdint>

#include "engine/game_data.h"

namespace mv {

// What a player's session secret hashes to; all zero when nobody is known.
using TSeatKey = std::array<uint8_t, 32>;

struct TNetworkSeats {
    bool Known = false;     // kept by a network game, or read from its save
    uint8_t TurnDelay = 0;  // minutes, 0..10
    OneBasedArray<TSeatKey, kMaxStates> Keys{};
};

extern TNetworkSeats NetworkSeats;

inline bool IsKnownSeatKey(const TSeatKey& key) {
    for (const uint8_t byte : key)
        if (byte != 0) return true;
    return false;
}

}  // namespace mv
