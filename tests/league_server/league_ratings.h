#pragma once
// The ratings a league keeps from the games' reports: the rule that
// docs/file-formats/league-protocol.md gives a league, as the test league and
// marvolt-league follow it.
#include <map>
#include <string>
#include <vector>

namespace mv::test {

// One player's group of a "gameend" report.
struct ReportedPlayer {
    std::string name;
    int outcome = 0;  // 2 alone alive, 1 left the game, 0 otherwise
    std::vector<std::string> victims;
};

// The groups of a report's fields after the command word and the map's GUID;
// empty when they do not form whole groups.
std::vector<ReportedPlayer> ReadGameEnd(const std::vector<std::string>& groupFields);

// Each pair of reported players in which one beat the other (the sole
// survivor beats the rest, a player beats those he destroyed, one who stayed
// beats one who left) is an Elo game with K = 32 between their ratings before
// the report; a player's change is the sum over his decided pairs. Keyed by
// lower-case name; players without a rating start at 1500.
std::map<std::string, double> RatingChanges(const std::vector<ReportedPlayer>& players,
                                            const std::map<std::string, double>& ratings);

std::string LowerCase(std::string text);

}  // namespace mv::test
