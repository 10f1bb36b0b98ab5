/*
 * Seats lobby players in the global state records. A new game draws free computer states at random
 * under corner and neighbour rules, loosening the rules when no state passes. A resumed game
 * matches players to saved states by the local file, then by seat key, then by name.
 * ReadSavedSeats reads the loaded game before SeatResumedPlayers clears the owners, and
 * KeepSeatKeys then stores the seating in NetworkSeats.
 */
#include "engine/lobby_rules.h"

#include <algorithm>
#include <array>

#include "engine/fronts.h"
#include "engine/game_data.h"
#include "engine/map_squares.h"
#include "engine/random.h"
#include "support/text/language_file.h"
#include "support/text/win1251.h"

namespace mv {
namespace {

// Clamps the global StateCount, so loops over mGos stay inside 1..kMaxStates.
int States() { return std::clamp<int>(StateCount, 0, kMaxStates); }

bool OwnsACorner(int s) {
    // Uses MapSize for both axes, so the four corners are those of a square map.
    const uint8_t last = static_cast<uint8_t>(MapSize - 1);
    const std::array<TBytePoint, 4> corners = {TBytePoint{0, 0}, TBytePoint{last, 0}, TBytePoint{0, last},
                                               TBytePoint{last, last}};
    return std::any_of(corners.begin(), corners.end(), [&](TBytePoint p) { return Map->GetSquare(p) == s; });
}

bool BordersAnOwnedState(int s) {
    for (int j = 1; j <= States(); ++j)
        if (j != s && mGos[j].HumanPlayer != 0 && Map->IsNeighbour(s, j)) return true;
    return false;
}

int PassingStates(StateDrawRules rules) {
    int count = 0;
    for (int s = 1; s <= States(); ++s) count += StatePassesDrawRules(s, rules) ? 1 : 0;
    return count;
}

}  // namespace

// Drops rules the map is too small for. Example: with 12 states, 4 players and both rules asked, 8
// spare states keep notCorner, but 12 is under 15, so notNeighbours goes. With 8 players instead,
// 4 spare drops notCorner, and notNeighbours stays since 12 is not under 10.
StateDrawRules EffectiveDrawRules(bool notNeighbours, bool notCorner, int stateCount, int playerCount) {
    StateDrawRules rules{notNeighbours, notCorner};
    if (stateCount - playerCount < 5) rules.notCorner = false;
    if (rules.notNeighbours && rules.notCorner && stateCount < 15) rules.notNeighbours = false;
    if (rules.notNeighbours && stateCount < 10) rules.notNeighbours = false;
    return rules;
}

bool StatePassesDrawRules(int s, StateDrawRules rules) {
    // A state that already has a human never passes. The neighbour rule looks only at human-owned
    // states, so it tightens as players are placed.
    if (mGos[s].HumanPlayer != 0) return false;
    if (rules.notCorner && OwnsACorner(s)) return false;
    return !(rules.notNeighbours && BordersAnOwnedState(s));
}

StateDrawOutcome DrawStates(const std::vector<LobbyPlayer>& players, StateDrawRules rules) {
    StateDrawOutcome outcome;
    if (static_cast<int>(players.size()) > States()) {
        outcome.result = StateDrawResult::TooManyPlayers;
        return outcome;
    }
    // Snapshot so that a draw running out of states undoes the players already placed.
    const TStateArray before = mGos;
    for (const LobbyPlayer& player : players) {
        // The neighbour rule is loosened before the corner rule, and a loosened rule stays off for
        // the remaining players; the outcome flags tell the caller which.
        if (PassingStates(rules) == 0 && rules.notNeighbours) {
            rules.notNeighbours = false;
            outcome.relaxedNeighbours = true;
        }
        if (PassingStates(rules) == 0 && rules.notCorner) {
            rules.notCorner = false;
            outcome.relaxedCorner = true;
        }
        if (PassingStates(rules) == 0) {
            mGos = before;
            outcome.result = StateDrawResult::NoFreeState;
            return outcome;
        }
        int s = 0;
        // Redraws until a passing state comes up; the check above guarantees that one exists.
        do {
            s = Random(StateCount) + 1;
        } while (!StatePassesDrawRules(s, rules));
        mGos[s].HumanPlayer = player.id;
        mGos[s].PlayerName.assignUtf8(player.name);
        mGos[s].StartPlayerName = mGos[s].PlayerName;
    }
    // Every state is set alive once seating ends, and then the fronts are recomputed.
    for (int s = 1; s <= States(); ++s) mGos[s].Alive = 1;
    CheckFronts();
    return outcome;
}

void ReleaseStatesOf(uint32_t playerId) {
    for (int s = 1; s <= States(); ++s) {
        if (mGos[s].HumanPlayer != playerId) continue;
        mGos[s].HumanPlayer = 0;
        // A dead state keeps its name.
        if (mGos[s].Alive != 0) mGos[s].PlayerName.clear();
    }
}

int CountActivePlayers() {
    int count = 0;
    for (int s = 1; s <= States(); ++s) count += mGos[s].HumanPlayer != 0 && mGos[s].Alive != 0 ? 1 : 0;
    return count;
}

bool IsPlayerInGame(std::string_view name, uint32_t id) {
    for (int s = 1; s <= States(); ++s)
        if (mGos[s].Alive != 0 && mGos[s].HumanPlayer == id && SameNameIgnoringCase(mGos[s].PlayerName.utf8(), name))
            return true;
    return false;
}

SavedSeats ReadSavedSeats() {
    SavedSeats seats;
    std::string listA;
    std::string listB;
    int numberB = 0;
    // Alive states a human held when saved go to waited and list A even without a name. Named
    // computer states go to list B. Every alive state with a name becomes an open seat, with names
    // kept in step with open.
    for (int s = 1; s <= States(); ++s) {
        if (mGos[s].Alive == 0) continue;
        const std::string name = mGos[s].PlayerName.utf8();
        if (mGos[s].HumanPlayer != 0) {
            seats.waited.push_back(s);
            listA += std::to_string(seats.waited.size()) + ". " + name + "\n\r";
        } else if (!name.empty()) {
            listB += std::to_string(++numberB) + ". " + name + "\n\r";
        }
        if (name.empty()) continue;
        seats.open.push_back(s);
        seats.names.push_back(name);
    }
    // The two lists sit under texts 3133 and 3134, each line ending in "\n\r"; list B's heading
    // appears only when it has entries.
    seats.listMessage = GetText(3133, "") + listA;
    if (!listB.empty()) seats.listMessage += GetText(3134, "") + listB;
    return seats;
}

namespace {

// The first open state without an owner that `fits`, or 0.
template <class Fits>
int FreeOpenState(const SavedSeats& seats, Fits fits) {
    // Walks open in order, so the lowest-numbered fitting state wins.
    for (const int s : seats.open)
        if (mGos[s].HumanPlayer == 0 && fits(s)) return s;
    return 0;
}

bool CarriesName(int s, const std::string& name) { return SameNameIgnoringCase(mGos[s].PlayerName.utf8(), name); }

}  // namespace

SeatMatch SeatResumedPlayers(const SavedSeats& seats, const std::vector<LobbyPlayer>& players, uint32_t localId) {
    // Clears every owner first. The passes below then fill only open states still without an
    // owner: the local player by name, the others by known seat key, and the rest by name on
    // states without a known key.
    for (int s = 1; s <= States(); ++s) mGos[s].HumanPlayer = 0;
    SeatMatch match;
    const auto seat = [&](const LobbyPlayer& player, int s) {
        mGos[s].HumanPlayer = player.id;
        match.seated.emplace_back(player.id, s);
    };
    const auto seated = [&](uint32_t id) {
        return std::any_of(match.seated.begin(), match.seated.end(), [&](const auto& p) { return p.first == id; });
    };
    // The local player loaded the game from his own file.
    for (const LobbyPlayer& player : players)
        if (player.id == localId)
            if (const int s = FreeOpenState(seats, [&](int s) { return CarriesName(s, player.name); }); s != 0) {
                seat(player, s);
                match.localHasState = true;
            }
    for (const LobbyPlayer& player : players) {
        if (player.id == localId || !IsKnownSeatKey(player.seatKey)) continue;
        const int s = FreeOpenState(seats, [&](int s) { return NetworkSeats.Keys[s] == player.seatKey; });
        if (s == 0) continue;
        seat(player, s);
        // A key match puts the player's current name on the state.
        mGos[s].PlayerName.assignUtf8(player.name);
    }
    for (const LobbyPlayer& player : players) {
        if (seated(player.id) || player.id == localId) continue;
        const int s = FreeOpenState(
            seats, [&](int s) { return !IsKnownSeatKey(NetworkSeats.Keys[s]) && CarriesName(s, player.name); });
        if (s != 0)
            seat(player, s);
        else if (std::any_of(seats.names.begin(), seats.names.end(),
                             [&](const std::string& name) { return SameNameIgnoringCase(name, player.name); }))
            match.refused.push_back(player);
    }
    // A state keeps its saved name until its player takes it, also when he came and went.
    for (std::size_t i = 0; i < seats.open.size(); ++i)
        if (mGos[seats.open[i]].HumanPlayer == 0) mGos[seats.open[i]].PlayerName.assignUtf8(seats.names[i]);
    // Saved human states that nobody took are reported as missing.
    for (const int s : seats.waited)
        if (mGos[s].HumanPlayer == 0) match.missing.push_back(s);
    return match;
}

void KeepSeatKeys(const std::vector<LobbyPlayer>& players) {
    // Copies each owned state's player seat key into NetworkSeats and marks the keys known, which
    // the key pass of SeatResumedPlayers reads.
    for (int s = 1; s <= States(); ++s) {
        if (mGos[s].HumanPlayer == 0) continue;
        for (const LobbyPlayer& player : players)
            if (player.id == mGos[s].HumanPlayer) NetworkSeats.Keys[s] = player.seatKey;
    }
    NetworkSeats.Known = true;
}

}  // namespace mv
