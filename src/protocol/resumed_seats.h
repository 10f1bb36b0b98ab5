#pragma once
// A loaded network game waiting for its players, on its server: each player
// who comes takes his own state back, and everybody is told who is back, who
// is still missing, and who bears a saved name without having held its state.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/lobby_rules.h"

namespace mv {

// The session's players as the rules see them, in the session's order.
std::vector<LobbyPlayer> SessionPlayers();

// What a player is told who bears a saved player's name but gets no state.
std::string SeatRefusalText(const std::string& name);

class TResumedSeats {
public:
    explicit TResumedSeats(SavedSeats saved) : saved_(std::move(saved)) {}

    // Seats the session's players anew (but `leaving`, who is on his way out)
    // and tells all what changed. True when someone is missing who was not before.
    bool Reseat(uint32_t leaving = 0);
    const SeatMatch& Match() const { return match_; }
    // The missing players' names, by commas.
    std::string MissingNames() const;

private:
    SavedSeats saved_;
    SeatMatch match_;
    bool told_ = false;  // the first seating has been announced
};

}  // namespace mv
