#pragma once
// Whom this peer takes each kind of block from, by the table of kinds: any
// player, the game's server alone, or for the server's name whoever may give
// it now. The gate asks before it lets a block through, and the dispatcher
// again before it applies one.
#include <cstdint>

namespace mv {

enum class TSenderVerdict {
    Take,    // when the gate's phase lets the kind through
    Wait,    // a newcomer's server blocks, until its host names the server
    Refuse,  // dropped in any phase
};

struct TSenderJudgement {
    TSenderVerdict verdict;
    const char* why;  // of a refusal
};

TSenderJudgement JudgeSender(uint32_t sender, uint32_t kind);

// The player whose server blocks this peer takes: the known server; or, while
// the player named to it as the server has left the session before serving,
// the one who named him, who still holds the year and hands it on; 0 when
// nobody is trusted with them.
uint32_t TrustedServer();

// Player `id`, leaving the session, is the server named to this peer, who has
// not served yet while the one who named him stays: the game goes on with him.
bool NamedServerLeavesBeforeServing(uint32_t id);

// The server has sent a block as one: a naming that led to him is settled.
void ServerSeenServing(uint32_t sender);

}  // namespace mv
