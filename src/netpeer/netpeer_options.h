#pragma once
// The test peer's command line:
//   marvolt-netpeer --host PORT --states N --map SIZE --players P --seed S [--years Y]
//                   [--leave-at YEAR] [--close-at YEAR] [--crash-at YEAR] [--fall-at YEAR]
//   marvolt-netpeer --host PORT --players P --resume FILE [--name NAME] (a saved network game,
//                   loaded once P players are in; it starts when all its players are back)
//   marvolt-netpeer --join 127.0.0.1:PORT --name NAME [--leave-at YEAR] [--crash-at YEAR] [--stall-at YEAR]
//                   [--late-start 1] [--hostile phase|server|state|values|lobby|flood|all]
//                   [--hostile fill --target NAME] [--rejoin 1] [--claim 1]
// Either may be hostile (a host with --hostile values forges as the server).
// Either plays a league game with --league URL --game GUID --address IP
// [--report-retries N] [--leave-in-report 1] (the host then needs --name too).
// Either may take [--slow-end 1].
// PORT 0 on the host picks a free port and prints it first ("port N").
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "netpeer/netpeer_hostile.h"
#include "support/guid.h"

namespace mv {

struct NetPeerOptions {
    bool host = false;
    uint16_t port = 0;
    std::string address;  // the host to join
    std::string name = "host";
    int states = 0, mapSize = 0, players = 0, years = 0;
    uint32_t seed = 0;
    int leaveAt = 0;       // the year whose move this peer leaves the game in
    int closeAt = 0;       // the server closes the game for everybody instead
    int crashAt = 0;       // the process ends at once, as if it had crashed
    int stallAt = 0;       // the process stands still for a while in its own move, as if stopped
    int crashNamedAt = 0;  // it ends so, named the server in this year, before it sends anything as one
    int fallAt = 0;        // the server's own state is conquered while this year is computed
    std::string resume;    // a saved network game the host goes on with, its players found by name
    // A joiner starts its game only once the server's first state and end of
    // move are in, as a slow client's lobby would.
    bool lateStart = false;
    // When its server's process has gone, the joiner reads another host's
    // HOST:PORT from standard input and joins the game resumed there.
    bool rejoin = false;
    // A joiner that only wants a state: it ends once it is told it gets none,
    // or once it gets one.
    bool claim = false;
    // A test-only player that also sends blocks meant to harm the others' game.
    std::optional<HostileKind> hostile;
    std::string target;  // the one player a "fill" member sends to, and only it
    // A league game: the league's address, the game's GUID, the address the league lists for this peer.
    std::string leagueURL;
    TGUID game{};
    std::string leagueAddress;
    int reportRetries = 0;  // how often the player agrees to send the end report again
    // The player leaves the session as soon as the game's report waits for the league,
    // handing the lobby's server role on, as the lobby's exit button does.
    bool leaveInReport = false;
    // The game's last screens stay until the game's server has left the session
    // (at most 20 s), as a slow reader's would.
    bool slowEnd = false;
};

// nullopt with `error` set when the line is not one of the two forms.
std::optional<NetPeerOptions> ParseNetPeerOptions(const std::vector<std::string>& args, std::string& error);

}  // namespace mv
