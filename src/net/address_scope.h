#pragma once
// How far out an address lies, for deciding whom a player may be sent to by
// others' word: a peer on the Internet must not make a player open links into
// the player's own network or computer.
#include <string>

namespace mv {

// Ordered from the innermost. Names that are not addresses (an in-process
// network's computers) count as the Internet.
enum class AddressScope { Loopback, LocalNetwork, Internet, NoPeer };

// NoPeer: an address no single peer can have (unspecified, multicast, broadcast).
AddressScope ScopeOf(const std::string& host);

// Whether a player who reached its session at `sessionHost` may be sent on to `contactHost`.
bool WithinScope(const std::string& sessionHost, const std::string& contactHost);

}  // namespace mv
