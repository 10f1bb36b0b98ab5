/*
 * Gathers this computer's IPv4 addresses from its network interfaces and orders them for the game
 * hall's address list, with loopback first.
 */
#include "ui/network/local_addresses.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <algorithm>

namespace mv {

std::vector<std::string> LocalIPv4Addresses() {
    std::vector<std::string> addresses;
    for (const QHostAddress& address : QNetworkInterface::allAddresses())
        if (address.protocol() == QAbstractSocket::IPv4Protocol) addresses.push_back(address.toString().toStdString());
    return addresses;
}

std::vector<std::string> HallAddressList(const std::vector<std::string>& found) {
    if (found.empty()) return {};
    std::vector<std::string> list{"127.0.0.1"};
    for (const std::string& address : found)
        if (std::find(list.begin(), list.end(), address) == list.end()) list.push_back(address);
    return list;
}

}  // namespace mv
