// Writes the binary tactics data file from its readable source (data/tactics.txt):
//   make_tactics_data <source> <output>
// Source lines, "#" starting a comment:
//   kind <name>
//   tactic <skill> <morale> <battle morale> <damage share per kind...> <gain> <loss> <name>
//   damage <tactic> <percent against the opponent's previous tactic 1..n...>
// The coefficients of tactic a against previous tactic b for kind k are
// (damage[a][b] x share[a][k], gain[a], loss[a]). The file is checked with the
// loader's own rules before it is written.
#include <charconv>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/tactics.h"

namespace {

using mv::kMaxKinds;
using mv::kMaxTactics;

// Each tactic's numbers are indexed by BuildFile as 0 to 2 for the thresholds, 3 to 2+kinds for
// the shares, then gain and loss; with 2 kinds that is 7 numbers, shares at 3 and 4, gain at 5,
// loss at 6.
struct SourceTactic {
    std::vector<double> numbers;  // skill, morale, battle morale, shares..., gain, loss
    std::string name;
};

// ReadSource makes kinds come before tactics and tactics before damage rows, so each tactic's
// number count and each row's width use final counts.
struct Source {
    std::vector<std::string> kinds;
    std::vector<SourceTactic> tactics;
    std::vector<std::vector<double>> damage;  // filled by "damage" lines, row per tactic
};

class SourceError : public std::runtime_error {
public:
    SourceError(int line, const std::string& what) : std::runtime_error("line " + std::to_string(line) + ": " + what) {}
};

// The whole word must be consumed, so "1.5x" fails here, and so does an empty word.
double ParseNumber(const std::string& word, int line) {
    double value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size()) throw SourceError(line, "not a number: " + word);
    return value;
}

// Reads `count` numbers of the line.
std::vector<double> ReadNumbers(std::istringstream& in, std::size_t count, int line) {
    std::vector<double> numbers;
    std::string word;
    while (numbers.size() < count && in >> word) numbers.push_back(ParseNumber(word, line));
    if (numbers.size() < count) throw SourceError(line, "expected " + std::to_string(count) + " numbers");
    return numbers;
}

// The name is everything after the numbers, spaces included; trailing blanks and a CR from Windows
// line endings are trimmed, and an empty name is rejected.
std::string RestOfLine(std::istringstream& in, int line) {
    std::string rest;
    std::getline(in >> std::ws, rest);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) rest.pop_back();
    if (rest.empty()) throw SourceError(line, "a name is missing");
    return rest;
}

Source ReadSource(std::istream& file) {
    Source source;
    std::string text;
    for (int line = 1; std::getline(file, text); ++line) {
        // Everything from the first '#' is dropped, so no name can contain '#'.
        if (const auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
        std::istringstream in(text);
        std::string keyword;
        // Blank and comment-only lines are skipped.
        if (!(in >> keyword)) continue;
        if (keyword == "kind") {
            if (!source.tactics.empty()) throw SourceError(line, "kinds come before tactics");
            source.kinds.push_back(RestOfLine(in, line));
        } else if (keyword == "tactic") {
            if (!source.damage.empty()) throw SourceError(line, "tactics come before damage rows");
            SourceTactic tactic;
            // With 3 kinds this expects 3 + 3 + 2 = 8 numbers before the name.
            tactic.numbers = ReadNumbers(in, 3 + source.kinds.size() + 2, line);
            tactic.name = RestOfLine(in, line);
            source.tactics.push_back(std::move(tactic));
        } else if (keyword == "damage") {
            std::string row;
            in >> row;
            // Rows must be numbered 1, 2, 3… in order, so "damage 2" before "damage 1" fails; a
            // missing number leaves `row` empty and fails as not a number.
            if (ParseNumber(row, line) != static_cast<double>(source.damage.size() + 1))
                throw SourceError(line, "damage rows go in tactic order");
            // A row holds one percent per tactic, indexed by the opponent's previous tactic, and
            // words past that count are rejected below.
            source.damage.push_back(ReadNumbers(in, source.tactics.size(), line));
            std::string extra;
            if (in >> extra) throw SourceError(line, "too many numbers");
        } else {
            throw SourceError(line, "unknown line: " + keyword);
        }
    }
    return source;
}

// Rejects negatives, values above 255 and fractions, e.g. 12.5 or 256.
uint8_t ToByte(double value, const std::string& what) {
    if (value < 0 || value > 255 || value != static_cast<double>(static_cast<int>(value)))
        throw std::runtime_error(what + " must be a whole number 0..255");
    return static_cast<uint8_t>(value);
}

std::unique_ptr<mv::TTacticsFile> BuildFile(const Source& source) {
    const std::size_t kinds = source.kinds.size();
    const std::size_t tactics = source.tactics.size();
    if (kinds < 1 || kinds > kMaxKinds) throw std::runtime_error("1 to 5 kinds are needed");
    if (tactics < 1 || tactics > kMaxTactics) throw std::runtime_error("1 to 10 tactics are needed");
    if (source.damage.size() != tactics) throw std::runtime_error("one damage row per tactic is needed");

    auto file = std::make_unique<mv::TTacticsFile>();  // zeroed: unused entries stay 0
    file->KindCount = static_cast<uint8_t>(kinds);
    file->TacticCount = static_cast<uint8_t>(tactics);
    // Kind and tactic slots are filled from index 1, matching the 1-based numbering of damage
    // rows; slot 0 is not written.
    for (std::size_t k = 1; k <= kinds; ++k) file->KindNames[k].assignUtf8(source.kinds[k - 1]);
    for (std::size_t a = 1; a <= tactics; ++a) {
        const SourceTactic& from = source.tactics[a - 1];
        mv::TTactic& tactic = file->Tactics[a];
        tactic.Name.assignUtf8(from.name);
        tactic.MinSkill = ToByte(from.numbers[0], from.name + ": skill");
        tactic.MinMorale = ToByte(from.numbers[1], from.name + ": morale");
        tactic.MinBattleMorale = ToByte(from.numbers[2], from.name + ": battle morale");
        const double gain = from.numbers[3 + kinds];
        const double loss = from.numbers[4 + kinds];
        // Example: a damage percent of 120 against previous tactic b and a share of 0.5 for kind k
        // give 60; gain and loss are the same for every b and k of tactic a.
        for (std::size_t b = 1; b <= tactics; ++b)
            for (std::size_t k = 1; k <= kinds; ++k)
                file->Coef[a][b][k] = {source.damage[a - 1][b - 1] * from.numbers[2 + k], gain, loss};
    }
    return file;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_tactics_data <source> <output>\n");
        return 2;
    }
    try {
        std::ifstream in(argv[1]);
        if (!in) throw std::runtime_error("cannot read the source");
        const auto file = BuildFile(ReadSource(in));
        // The output is the raw in-memory image of the whole structure, sizeof bytes long.
        const std::string bytes(reinterpret_cast<const char*>(file.get()), sizeof *file);
        auto check = std::make_unique<mv::TTacticsFile>();
        // Parsing into a separate object applies the game loader's checks, so nothing is written
        // unless the loader would accept these bytes.
        if (mv::ParseTacticsFile(bytes, *check) != mv::TacticsFileError::None)
            throw std::runtime_error(
                "the game would refuse these tactics (counts, a tactic for everyone, coefficients)");
        // The output is opened only after the check, so a rejected source leaves any earlier
        // output file untouched.
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushing surfaces a failed write or open as an error before success is reported.
        if (!out.flush()) throw std::runtime_error("cannot write the output");
    } catch (const std::exception& e) {
        // Every failure is reported with the source path and exits with 1; a usage error exits
        // with 2.
        std::fprintf(stderr, "make_tactics_data: %s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
