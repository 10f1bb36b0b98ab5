// Saved-game bodies from outside: anything must be refused or taken cleanly, and
// a taken body must reach the game and come back out as the same bytes.
// Raw bodies are almost always cut short, so most inputs are instead patches
// (offset, byte) on a good body, which reach every check behind the length.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "../tests/engine/saved_game_fixture.h"
#include "engine/saved_game_body.h"

namespace {

using namespace mv;

const std::vector<uint8_t>& GoodBody() {
    static const std::vector<uint8_t> body = [] {
        test::MakeGameInProgress({.states = 5, .side = 50, .year = 12, .dead = 1, .humans = 2, .messages = 6});
        auto game = std::make_unique<TSavedGame>();
        CaptureSavedGame(*game);
        return WriteSavedGameBody(*game);
    }();
    return body;
}

std::vector<uint8_t> Patched(const uint8_t* data, std::size_t size) {
    std::vector<uint8_t> body = GoodBody();
    for (; size >= 4; data += 4, size -= 4) {
        const std::size_t at = (std::size_t(data[0]) | std::size_t(data[1]) << 8 | std::size_t(data[2]) << 16);
        if (at < body.size()) body[at] = data[3];
    }
    if (size > 0) body.resize(body.size() - std::min<std::size_t>(body.size(), data[0]));
    return body;
}

void Require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

template <class T>
bool SameBytes(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Everything significant: records as they lie, the values, the owners inside
// the map, and each message's fields and text.
bool SameGame(const TSavedGame& a, const TSavedGame& b) {
    if (!SameBytes(a.Gos, b.Gos) || !SameBytes(a.Marvolts, b.Marvolts) || !SameBytes(a.History, b.History) ||
        !SameBytes(a.GameId, b.GameId) || a.SavedInternetFlag != b.SavedInternetFlag || a.AliveCount != b.AliveCount ||
        a.StateCount != b.StateCount || a.HumanCount != b.HumanCount || a.CurrentHuman != b.CurrentHuman ||
        a.MapSize != b.MapSize || !SameBytes(a.ScienceCostBase, b.ScienceCostBase) || a.Year != b.Year ||
        a.SaveCount != b.SaveCount || a.DifficultyLevel != b.DifficultyLevel || a.Messages.size() != b.Messages.size())
        return false;
    for (int x = 0; x < a.MapSize; ++x)
        for (int y = 0; y < a.MapSize; ++y) {
            const std::size_t at = std::size_t(x + 1) * kMapGridSide + std::size_t(y + 1);
            if (a.Grid[at] != b.Grid[at]) return false;
        }
    for (std::size_t i = 0; i < a.Messages.size(); ++i) {
        const TMesRec &m = a.Messages[i], &n = b.Messages[i];
        if (m.Kind != n.Kind || m.State != n.State || m.Colour != n.Colour || m.Text.str() != n.Text.str())
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::vector<uint8_t> body =
        data[0] & 1 ? std::vector<uint8_t>(data + 1, data + size) : Patched(data + 1, size - 1);
    auto game = std::make_unique<TSavedGame>();
    if (ParseSavedGameBody(body, *game) != SavedGameBodyError::None) return 0;

    (void)SavedGameChecksum(*game);
    const std::vector<uint8_t> written = WriteSavedGameBody(*game);
    auto again = std::make_unique<TSavedGame>();
    Require(ParseSavedGameBody(written, *again) == SavedGameBodyError::None, "a written body is refused");
    Require(WriteSavedGameBody(*again) == written, "a body does not come back as written");

    CommitSavedGame(*game);
    CurrentHuman = NextHumanToMove;  // the game resumes at the saved human
    auto captured = std::make_unique<TSavedGame>();
    CaptureSavedGame(*captured);
    Require(SameGame(*game, *captured), "the committed game does not save as it was read");
    return 0;
}
