// Blocks from a peer on a running game: whatever arrives, the receiver never
// crashes, and a block it drops leaves the game exactly as it was. Most inputs
// patch a good block of one kind (offset, byte pairs), which reaches the checks
// behind the length, or patch its packed form, which reaches the unpacker and
// then the dispatcher with whatever a damaged code still unpacks to; the rest
// are raw bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "../tests/engine/saved_game_fixture.h"
#include "engine/saved_game_body.h"
#include "protocol/game_state_blocks.h"
#include "protocol/message_blocks.h"
#include "protocol/message_gate.h"
#include "protocol/message_kinds.h"
#include "protocol/net_game_values.h"
#include "protocol/peer_link.h"
#include "protocol/server_handover.h"
#include "support/codecs/buffer_compression.h"

namespace {

using namespace mv;

class Link : public IPeerLink {
public:
    void SendMessage(uint32_t to, const void* data, std::size_t size) override {
        if (to == 1) ReceiveNetBlock(1, data, size);
    }
    uint32_t LocalPlayerID() const override { return 1; }
    std::vector<TPeerInfo> Players() const override { return {{1, "A", false}, {2, "B", true}, {3, "C", true}}; }
    uint32_t SessionHostID() const override { return 2; }
};

class Windows : public IProtocolWindows {
public:
    bool dropped = false;
    bool AllPlayersReady() override { return true; }
    void Log(const std::string&) override { dropped = true; }
};

// Every kind a peer sends; an input picks one by its index here.
constexpr uint32_t kKinds[] = {dx_Game_SendFull,      dx_Game_SendHalf,           dx_Game_SendClientInf,
                               dx_Connect_SendMap,    dx_Game_SendMapForWaiting,  dx_Connect_Msg,
                               dx_Game_SendInfoForWaiting, dx_Connect_Flag,       dx_Connect_TurnDelay,
                               dx_Connect_LoadGame,   dx_Connect_ServerRight,     dx_Game_EndOfTurn,
                               dx_Game_Exit,          dx_Game_CloseAll,           dx_Connect_ServerName};
constexpr int kKindCount = int(std::size(kKinds));

// As player 2, the seeds' sender, would send it. His full state names himself
// the server: one naming this peer hands it the role, which it passes on by
// packing and sending a whole state (many times a run's cost); a patch of that
// field reaches it.
std::vector<uint8_t> GoodBlock(uint32_t kind) {
    switch (kind) {
        case dx_Game_SendFull: {
            auto full = std::make_unique<TFullStateBlock>();
            CaptureFullState(2, *full);
            return EncodeFullState(*full);
        }
        case dx_Game_SendHalf: {
            auto half = std::make_unique<THalfStateBlock>();
            CaptureHalfState(2, *half);
            return EncodeHalfState(*half);
        }
        case dx_Game_SendClientInf: return EncodeClientState(CaptureClientState(2));
        case dx_Connect_SendMap:
        case dx_Game_SendMapForWaiting: return EncodeMap(CaptureMap(kind));
        case dx_Connect_Msg: return EncodeChat({0xFF, "hello"});
        case dx_Game_SendInfoForWaiting: return EncodeWaitingText("Год : 9");
        case dx_Connect_ServerName: return EncodeSimple({kind, 2});
        default: return EncodeSimple({kind, 1});
    }
}

std::vector<uint8_t> Snapshot() {
    TSavedGame game;
    CaptureSavedGame(game);
    std::vector<uint8_t> bytes = WriteSavedGameBody(game);
    for (const uint32_t v : {uint32_t{AcceptFullInf}, uint32_t{AcceptHalfInf}, ServerPlayerID, uint32_t{TurnDelay},
                             uint32_t{GameStopFlag}, uint32_t{GameType}})
        for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(v >> (8 * i)));
    return bytes;
}

// Every game-wide value a block may change; the map and the messages apart.
auto GameValues() {
    return std::tie(mGos, mMarvolt, History, StateCount, AliveCount, MapSize, Year, HumanCount, CurrentHuman,
                    NextHumanToMove, CurrentState, CurrentPlayerName, DifficultyLevel, GameType, InternetGame,
                    SavedInternetFlag, GameId, SaveCount, ScienceCostBase, BattleList, HumanWon, MoveInProgress,
                    MarvoltBaseNames, BattleAttacker, BattleDefender, AcceptFullInf, AcceptHalfInf, ServerPlayerID,
                    ServerNameAwaitedFrom, TurnDelay, GameStopFlag, ServerNotFound, NetGameRunning, NetTurnCounter, AllTurnsEnded,
                    NextTurnEndMark, AcceptedMessageKinds);
}

template <class... T>
std::tuple<T...> Copied(const std::tuple<T&...>& values) {
    return values;
}

// The game every input starts from. Building it costs many runs, so it is
// built once and copied back whole before each input: every input starts from
// the same game, and a fault found replays from its input alone.
struct StartingGame {
    decltype(Copied(GameValues())) values;
    TSquares map;
    std::vector<TMesRec> messages;
    // Per receiver (a client, the server): the game's saved bytes, a good block
    // of each kind, and each packed once here (packing a whole state costs many runs).
    std::vector<uint8_t> snapshot[2];
    std::vector<uint8_t> blocks[2][kKindCount];
    std::vector<uint8_t> packed[2][kKindCount];
};

void Restore(const StartingGame& start, bool server) {
    GameValues() = start.values;
    Map = std::make_unique<TSquares>(start.map);
    MesList.Clear();
    for (const TMesRec& message : start.messages) AddMessage(message);
    ClearMessageQueue();
    ForgetHandOver();
    GameType = server ? kNetServer : kNetClient;
    CurrentState = server ? 1 : 2;
}

const StartingGame& Start() {
    static const std::unique_ptr<const StartingGame> start = [] {
        test::MakeGameInProgress({.states = 4, .side = 50, .year = 9, .dead = 1, .humans = 2, .messages = 5});
        // No history past the year or the states, as in play: a whole state then
        // unpacks in a fraction of the time.
        for (int s = 1; s <= kMaxStates; ++s)
            for (int y = 1; y <= kMaxYears; ++y)
                if (s > StateCount || y > Year) History[s][y] = {};
        ResetNetGameValues();
        AcceptedMessageKinds = AllMessageKinds;
        auto built = std::unique_ptr<StartingGame>(
            new StartingGame{Copied(GameValues()), *Map, {MesList.begin(), MesList.end()}, {}, {}, {}});
        for (const bool server : {false, true}) {
            Restore(*built, server);
            built->snapshot[server] = Snapshot();
            for (int which = 0; which < kKindCount; ++which) {
                const std::vector<uint8_t>& block = built->blocks[server][which] = GoodBlock(kKinds[which]);
                built->packed[server][which] = CompressBuffer(block.data(), block.size());
            }
        }
        return std::unique_ptr<const StartingGame>(std::move(built));
    }();
    return *start;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    static Link link;
    static Windows windows;
    SetPeerLink(&link);
    SetProtocolWindows(&windows);
    const uint8_t mode = data[0], sender = uint8_t(1 + data[1] % 4);  // 4 is no player of the session
    const bool server = mode & 1;
    data += 2;
    size -= 2;
    const StartingGame& start = Start();
    Restore(start, server);

    std::vector<uint8_t> block;
    if (mode & 2) {
        block.assign(data, data + size);
    } else {
        const int kind = (mode >> 2) % kKindCount;
        block = mode & 0x80 ? start.packed[server][kind] : start.blocks[server][kind];
        for (; size >= 4; data += 4, size -= 4) {
            const std::size_t at = std::size_t(data[0]) | std::size_t(data[1]) << 8 | std::size_t(data[2]) << 16;
            if (at < block.size()) block[at] = data[3];
        }
        if (size > 0) block.resize(block.size() - std::min<std::size_t>(block.size(), data[0]));
    }

    windows.dropped = false;
    ReceiveNetBlock(sender, block.data(), block.size());
    if (windows.dropped && Snapshot() != start.snapshot[server]) {
        std::fprintf(stderr, "a dropped block changed the game\n");
        std::abort();
    }
    return 0;
}
