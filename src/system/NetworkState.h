#pragma once

#include <QByteArray>
#include <QString>

namespace zentrova {

// What the installer and the update fetcher ask of the network before they
// use it: whether the machine can reach beyond its own network, its own
// address for the other workstations, and whether it speaks TCP/IP.
class NetworkState {
public:
    virtual ~NetworkState() = default;
    // The machine has a way out: an IPv4 default route (and, when a host is
    // configured, that host accepts a TCP connection).
    virtual bool isConnected() = 0;
    // The IPv4 address of the first interface that is up and not the
    // loopback, in dotted form; empty when there is none.
    virtual QString firstIPv4Address() = 0;
    // The name of the TCP protocol ("tcp"); empty when this machine cannot
    // open a TCP socket at all.
    virtual QString tcpProtocolName() = 0;
};

struct NetworkProbe {
    QString routeTable = QStringLiteral("/proc/net/route");
    // When set, a connection to it must succeed as well: a default route
    // says a gateway is configured, not that it leads anywhere.
    QString host;
    quint16 port = 0;
    int timeoutMs = 5'000;
};

// The machine's own state, from the kernel.
class MachineNetworkState final : public NetworkState {
public:
    explicit MachineNetworkState(NetworkProbe probe = {}) : probe_(std::move(probe)) {}
    bool isConnected() override;
    QString firstIPv4Address() override;
    QString tcpProtocolName() override;

private:
    NetworkProbe probe_;
};

// Whether a table in the kernel's /proc/net/route format holds a default
// route (destination and mask 0.0.0.0) that is up and not a reject route.
bool routeTableHasDefaultRoute(const QByteArray& table);

} // namespace zentrova
