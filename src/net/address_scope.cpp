#include "net/address_scope.h"

#include <QHostAddress>

namespace mv {

AddressScope ScopeOf(const std::string& host) {
    QHostAddress address;
    if (!address.setAddress(QString::fromStdString(host))) return AddressScope::Internet;
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);  // also unwraps ::ffff:a.b.c.d
    if (isV4) address = QHostAddress(v4);
    // 0.0.0.0 and :: reach this computer; 0/8 and the others reach no one peer.
    if (address.isNull() || address.isMulticast() || address.isBroadcast() || address == QHostAddress::AnyIPv6 ||
        (isV4 && address.isInSubnet(QHostAddress("0.0.0.0"), 8)))
        return AddressScope::NoPeer;
    if (address.isLoopback()) return AddressScope::Loopback;
    if (address.isLinkLocal() || address.isSiteLocal() || address.isUniqueLocalUnicast())
        return AddressScope::LocalNetwork;
    if (isV4) {
        const auto within = [&](const char* net, int bits) { return address.isInSubnet(QHostAddress(net), bits); };
        // Private ranges, and the shared range carriers put behind their NAT.
        if (within("10.0.0.0", 8) || within("172.16.0.0", 12) || within("192.168.0.0", 16) || within("100.64.0.0", 10))
            return AddressScope::LocalNetwork;
    }
    return AddressScope::Internet;
}

// A session found on this computer may send its players anywhere; one on the
// local network, anywhere but this computer; one on the Internet, only out to
// the Internet.
bool WithinScope(const std::string& sessionHost, const std::string& contactHost) {
    const AddressScope contact = ScopeOf(contactHost);
    return contact != AddressScope::NoPeer && contact >= ScopeOf(sessionHost);
}

}  // namespace mv
