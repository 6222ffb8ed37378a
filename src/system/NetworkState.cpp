/*
 * Answers questions about the machine's IPv4 network from live system data. The connection check
 * reads the route table file named in the probe settings, hands its text to the parser and, when a
 * host is set, finishes with a TCP connection attempt. The address and protocol queries ask the C
 * library directly and use none of those settings. Nothing is cached, so each call sees the
 * current state.
 */
#include "system/NetworkState.h"

#include "platform/TcpProbe.h"

#include <QFile>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <net/route.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zentrova {

bool routeTableHasDefaultRoute(const QByteArray& table)
{
    // Iface Destination Gateway Flags RefCnt Use Metric Mask MTU Window IRTT,
    // numbers in hexadecimal; the first line names the columns.
    const QList<QByteArray> lines = table.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].simplified().split(' ');
        // The mask is field 7, so shorter lines are skipped, including the empty one after the
        // final newline.
        if (fields.size() < 8)
            continue;
        // toUInt returns 0 when parsing fails, so without these flags an unreadable field would
        // pass for 0.0.0.0.
        bool destinationOk = false, flagsOk = false, maskOk = false;
        const uint destination = fields[1].toUInt(&destinationOk, 16);
        const uint flags = fields[3].toUInt(&flagsOk, 16);
        const uint mask = fields[7].toUInt(&maskOk, 16);
        if (destinationOk && flagsOk && maskOk && destination == 0 && mask == 0 && (flags & RTF_UP) &&
            !(flags & RTF_REJECT))
            return true;
    }
    return false;
}

bool MachineNetworkState::isConnected()
{
    QFile file(probe_.routeTable);
    if (!file.open(QIODevice::ReadOnly) || !routeTableHasDefaultRoute(file.readAll()))
        return false;
    return probe_.host.isEmpty() || tcpPortReachable(probe_.host, probe_.port, probe_.timeoutMs);
}

QString MachineNetworkState::firstIPv4Address()
{
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return {};
    QString address;
    for (const ifaddrs* a = list; a && address.isEmpty(); a = a->ifa_next) {
        // An interface without an address has a null ifa_addr, so that test must come before the
        // family is read.
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET || !(a->ifa_flags & IFF_UP) ||
            (a->ifa_flags & IFF_LOOPBACK))
            continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
        if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text))
            address = QString::fromLatin1(text);
    }
    ::freeifaddrs(list);
    return address;
}

QString MachineNetworkState::tcpProtocolName()
{
    // TCP is part of the kernel, not something installed: the question is
    // whether a TCP socket can be had. The protocols list only names it.
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (probe < 0)
        return {};
    ::close(probe);
    protoent entry{};
    protoent* found = nullptr;
    char buffer[1024];
    // A return of 0 with found still null means no entry; that case and an error both end in the
    // literal name below.
    if (::getprotobynumber_r(IPPROTO_TCP, &entry, buffer, sizeof buffer, &found) == 0 && found)
        return QString::fromLatin1(found->p_name);
    return QStringLiteral("tcp");
}

} // namespace zentrova
