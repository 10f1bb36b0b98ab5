/*
 * Computes a league's rating changes from a `gameend` report. `ReadGameEnd` cuts the report's
 * fields into groups of four: a name, an outcome digit, an unused field and a comma list of
 * victims, lower-cased by `Names`. `RatingChanges` then plays an Elo game for every pair that
 * `Beat` decides one way only, using ratings taken before the report.
 */
#include "league_ratings.h"

#include <algorithm>
#include <cmath>

namespace mv::test {
namespace {

constexpr double kStartRating = 1500;
constexpr double kK = 32;

// Skips empty pieces; for example, "Anna,,Boris," yields "anna" at 0–4, nothing at 5–5 and "boris"
// at 6–11, then stops at 12.
std::vector<std::string> Names(const std::string& list) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start < list.size()) {
        const size_t end = std::min(list.find(',', start), list.size());
        if (end > start) names.push_back(LowerCase(list.substr(start, end - start)));
        start = end + 1;
    }
    return names;
}

// Not symmetric, so two players can beat each other (a victim who stayed while the other left);
// `RatingChanges` drops such pairs.
bool Beat(const ReportedPlayer& a, const ReportedPlayer& b) {
    if (a.outcome == 2 && b.outcome != 2) return true;
    if (std::find(a.victims.begin(), a.victims.end(), LowerCase(b.name)) != a.victims.end()) return true;
    return a.outcome != 1 && b.outcome == 1;
}

double RatingOf(const std::map<std::string, double>& ratings, const std::string& name) {
    const auto found = ratings.find(LowerCase(name));
    return found == ratings.end() ? kStartRating : found->second;
}

}  // namespace

std::string LowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::vector<ReportedPlayer> ReadGameEnd(const std::vector<std::string>& f) {
    std::vector<ReportedPlayer> players;
    // One malformed group, or a field count that is not a multiple of 4, empties the whole result
    // rather than dropping a part.
    if (f.size() % 4 != 0) return players;
    for (size_t i = 0; i < f.size(); i += 4) {
        if (f[i].empty() || (f[i + 1] != "0" && f[i + 1] != "1" && f[i + 1] != "2")) return {};
        players.push_back({f[i], f[i + 1][0] - '0', Names(f[i + 3])});
    }
    return players;
}

std::map<std::string, double> RatingChanges(const std::vector<ReportedPlayer>& players,
                                            const std::map<std::string, double>& ratings) {
    std::map<std::string, double> changes;
    for (const ReportedPlayer& a : players) {
        // Every reported player gets an entry, 0 when no pair of his was decided; repeated names
        // add into one entry.
        double& change = changes[LowerCase(a.name)];
        for (const ReportedPlayer& b : players) {
            const bool won = Beat(a, b);
            if (&a == &b || won == Beat(b, a)) continue;  // undecided, or decided both ways
            // The Elo expectation: with both players at 1500 it is 0.5, so a win adds
            // 32*(1-0.5)=16 and a loss takes away 16.
            const double expected =
                1 / (1 + std::pow(10.0, (RatingOf(ratings, b.name) - RatingOf(ratings, a.name)) / 400));
            change += kK * ((won ? 1.0 : 0.0) - expected);
        }
    }
    return changes;
}

}  // namespace mv::test
