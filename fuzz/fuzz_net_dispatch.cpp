// Blocks from a peer on a running game: whatever arrives, the receiver never
// crashes, and a block it drops leaves the game exactly as it was. Most inputs
// patch a good block of one kind (offset, byte pairs), which reaches the checks
// behind the length, or patch its packed form, which reaches the unpacker and
// then the dispatcher with whatever a damaged code still unpacks to; the rest
// are raw bytes. The sender byte also sets the scene: the gate's phase (a
// block of another phase is held back), a good end-of-move mark behind the
// block (held back behind it, or a second mark), the lobby's set afterwards
// (what was held back is let through), a newcomer still waiting for the
// server's name, and a named server gone before serving, whose namer stands in.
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
#include "protocol/server_naming.h"
#include "support/codecs/buffer_compression.h"

namespace {

using namespace mv;

class Link : public IPeerLink {
public:
    bool thirdGone = false;  // player 3 has left the session

    void SendMessage(uint32_t to, const void* data, std::size_t size) override {
        if (to == 1) ReceiveNetBlock(1, data, size);
    }
    uint32_t LocalPlayerID() const override { return 1; }
    std::vector<TPeerInfo> Players() const override {
        std::vector<TPeerInfo> players{{1, "A", false}, {2, "B", true}};
        if (!thirdGone) players.push_back({3, "C", true});
        return players;
    }
    uint32_t SessionHostID() const override { return 2; }
};

class Windows : public IProtocolWindows {
public:
    bool dropped = false;
    bool AllPlayersReady() override { return true; }
    void Log(const std::string&) override { dropped = true; }
};

// Every kind a peer sends; an input picks one by its index here.
constexpr uint32_t kKinds[] = {dx_Game_SendFull,
                               dx_Game_SendHalf,
                               dx_Game_SendClientInf,
                               dx_Connect_SendMap,
                               dx_Game_SendMapForWaiting,
                               dx_Connect_Msg,
                               dx_Game_SendInfoForWaiting,
                               dx_Connect_Flag,
                               dx_Connect_TurnDelay,
                               dx_Connect_LoadGame,
                               dx_Connect_ServerRight,
                               dx_Game_EndOfTurn,
                               dx_Game_Exit,
                               dx_Game_CloseAll,
                               dx_Connect_ServerName};
constexpr int kKindCount = int(std::size(kKinds));
// Past the kinds: a full state handing this peer the server's role.
constexpr int kHandOver = kKindCount;
constexpr int kBlockCount = kKindCount + 1;

// As player 2, the seeds' sender, would send it. His full state names himself
// the server; the hand-over names this peer, which a client takes up at the
// top of its turn inside the game loop, and outside it passes on by packing
// and sending a whole state (many times a run's cost).
std::vector<uint8_t> GoodBlock(int which) {
    if (which == kHandOver) {
        auto full = std::make_unique<TFullStateBlock>();
        CaptureFullState(1, *full);
        return EncodeFullState(*full);
    }
    const uint32_t kind = kKinds[which];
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
        case dx_Game_SendClientInf:
            return EncodeClientState(CaptureClientState(2));
        case dx_Connect_SendMap:
        case dx_Game_SendMapForWaiting:
            return EncodeMap(CaptureMap(kind));
        case dx_Connect_Msg:
            return EncodeChat({0xFF, "hello"});
        case dx_Game_SendInfoForWaiting:
            return EncodeWaitingText("Год : 9");
        case dx_Connect_ServerName:
            return EncodeSimple({kind, 2});
        default:
            return EncodeSimple({kind, 1});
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
                    ServerNameAwaitedFrom, ServerNaming, TurnDelay, GameStopFlag, ServerNotFound, NetGameRunning,
                    NetTurnCounter, AllTurnsEnded, NextTurnEndMark, AcceptedMessageKinds);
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
    std::vector<uint8_t> blocks[2][kBlockCount];
    std::vector<uint8_t> packed[2][kBlockCount];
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
    ServerPlayerID = server ? 1 : 2;  // the seeds' sender serves a client
}

const StartingGame& Start() {
    static const std::unique_ptr<const StartingGame> start = [] {
        test::MakeGameInProgress({.states = 4, .side = 50, .year = 9, .dead = 1, .humans = 3, .messages = 5});
        // Players 1 to 3 each own a living state, so a role handed on has an heir.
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
            for (int which = 0; which < kBlockCount; ++which) {
                const std::vector<uint8_t>& block = built->blocks[server][which] = GoodBlock(which);
                built->packed[server][which] = CompressBuffer(block.data(), block.size());
            }
        }
        return std::unique_ptr<const StartingGame>(std::move(built));
    }();
    return *start;
}

// The scene, from the sender byte's upper bits.
struct Scene {
    TMessageKindSet phase;
    bool markBehind, lobbyAfter, newcomer, namedServerGone;
};

Scene SetScene(uint8_t bits) {
    static constexpr TMessageKindSet kPhases[] = {AllMessageKinds, TurnStartMessageKinds, OwnTurnMessageKinds,
                                                  AllMessageKinds};
    const Scene scene{kPhases[bits & 3], (bits & 4) != 0, (bits & 8) != 0, (bits & 16) != 0, (bits & 32) != 0};
    // A turn's sets are installed only inside the game loop.
    NetGameRunning = (bits & 3) == 1 || (bits & 3) == 2 ? 1 : 0;
    AcceptedMessageKinds = scene.phase;
    if (scene.newcomer) AwaitServerName();
    if (scene.namedServerGone && GameType == kNetClient) {
        ServerPlayerID = 3;
        ServerNaming = {3, 2};
    }
    return scene;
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
    const uint8_t sceneBits = data[1] >> 2;
    data += 2;
    size -= 2;
    const StartingGame& start = Start();
    link.thirdGone = false;
    Restore(start, server);

    std::vector<uint8_t> block;
    if (mode & 2) {
        block.assign(data, data + size);
    } else {
        const int which = (mode >> 2) % kBlockCount;
        block = mode & 0x80 ? start.packed[server][which] : start.blocks[server][which];
        for (; size >= 4; data += 4, size -= 4) {
            const std::size_t at = std::size_t(data[0]) | std::size_t(data[1]) << 8 | std::size_t(data[2]) << 16;
            if (at < block.size()) block[at] = data[3];
        }
        if (size > 0) block.resize(block.size() - std::min<std::size_t>(block.size(), data[0]));
    }

    // The plain scene is the starting game's, whose snapshot a dropped block must leave as it was.
    const bool plainScene = sceneBits == 0;
    const Scene scene = SetScene(sceneBits);
    link.thirdGone = scene.namedServerGone;
    windows.dropped = false;
    ReceiveNetBlock(sender, block.data(), block.size());
    if (plainScene && windows.dropped && Snapshot() != start.snapshot[server]) {
        std::fprintf(stderr, "a dropped block changed the game\n");
        std::abort();
    }
    if (scene.markBehind) {
        const std::vector<uint8_t> mark = EncodeSimple({dx_Game_EndOfTurn, 1});
        ReceiveNetBlock(sender, mark.data(), mark.size());
    }
    if (scene.lobbyAfter) {
        NetGameRunning = 0;
        SetAcceptedMessages(AllMessageKinds);
    }
    // In the lobby's set only a newcomer's server blocks wait.
    const bool lobbySet = scene.phase == AllMessageKinds || scene.lobbyAfter;
    if (!MessageQueue.Empty() && lobbySet && !scene.newcomer) {
        std::fprintf(stderr, "a block was held back in the lobby\n");
        std::abort();
    }
    return 0;
}
