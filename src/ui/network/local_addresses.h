#pragma once
// This computer's IPv4 addresses as the game hall offers them: taken from
// the network interfaces (resolving the own host name gives 127.0.1.1 on
// Debian, which no other computer can reach).
#include <string>
#include <vector>

namespace mv {

std::vector<std::string> LocalIPv4Addresses();

// "127.0.0.1" first, then the others in their order, each once. Nothing when
// the computer has no address at all.
std::vector<std::string> HallAddressList(const std::vector<std::string>& found);

}  // namespace mv
