/*
 * Checks how the program decides that the machine is online and which IPv4 address it reports.
 * Route tables written by hand go both to the parser and, through a scratch file, to
 * MachineNetworkState, so the two must agree. Loopback ports then add the second condition, a
 * configured host that answers. The last test starts this same binary again under unshare -n,
 * where the disabled test finds only a loopback, and reads the child's output to be sure that it
 * really ran.
 */
#include "system/NetworkState.h"

#include "support/ScratchFiles.h"
#include "system/SystemCommand.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcessEnvironment>

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace zentrova {
namespace {

// Set only for the child that OfflineInItsOwnNetworkNamespace starts. Without it the disabled test
// skips itself, so asking for disabled tests by hand does not touch the flags of the machine's own
// loopback.
constexpr const char* kInsideOfflineNamespace = "ZENTROVA_TEST_OFFLINE_NAMESPACE";
const QByteArray kHeader = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

// With the default empty host, the route table alone decides the result. The limit of two seconds
// bounds the wait for a host that stays silent.
NetworkProbe probe(const QString& routeTable, const QString& host = {}, quint16 port = 0)
{
    NetworkProbe p;
    p.routeTable = routeTable;
    p.host = host;
    p.port = port;
    p.timeoutMs = 2'000;
    return p;
}

// One row in the layout of /proc/net/route, where an address is the hexadecimal form of a word in
// the machine's byte order: on a little-endian machine 000200C0 is 192.0.2.0. The gateway column
// is the same in every row, so cases differ only in interface, destination, flags and mask.
QByteArray route(const char* iface, const char* destination, const char* flags, const char* mask)
{
    return QByteArray(iface) + '\t' + destination + "\t010200C0\t" + flags + "\t0\t0\t0\t" + mask + "\t0\t0\t0\n";
}

TEST(NetworkStateTest, FindsAUsableDefaultRouteInTheKernelTable)
{
    struct Case {
        const char* what;
        QByteArray table;
        bool connected;
    };
    const QByteArray lan = route("eth0", "000200C0", "0001", "00FFFFFF");
    const Case cases[] = {
        {"through a gateway", kHeader + route("eth0", "00000000", "0003", "00000000") + lan, true},
        {"after the local network", kHeader + lan + route("wlan0", "00000000", "0003", "00000000"), true},
        {"point to point, no gateway", kHeader + route("ppp0", "00000000", "0001", "00000000"), true},
        {"no route at all", kHeader, false},
        {"an empty file", "", false},
        {"the local network only", kHeader + lan, false},
        {"a default route that is down", kHeader + route("eth0", "00000000", "0002", "00000000"), false},
        {"an unreachable default", kHeader + route("lo", "00000000", "0201", "00000000"), false},
        {"half the addresses only", kHeader + route("tun0", "00000000", "0003", "00000080"), false},
        {"a line cut short, then a default", kHeader + "eth0\t00000000\t0003\n" + route("eth1", "0", "3", "0"), true},
        {"words where numbers go", kHeader + route("eth0", "zero", "up", "none"), false},
    };
    test::Scratch scratch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(routeTableHasDefaultRoute(c.table), c.connected);
        test::writeFile(scratch.path("route"), c.table);
        EXPECT_EQ(MachineNetworkState(probe(scratch.path("route"))).isConnected(), c.connected);
    }
    // A table that cannot be read counts as no connection.
    EXPECT_FALSE(MachineNetworkState(probe(scratch.path("missing"))).isConnected());
}

// A port on the loopback that accepts connections while the socket lives,
// or, closed at once, one that refuses them.
struct LoopbackPort {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    quint16 port = 0;
    explicit LoopbackPort(bool listening)
    {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        // The address carries port 0, so the kernel picks a free port and getsockname reads back
        // which one. If either call fails, port stays 0, which the tests assert against before
        // they use it.
        if (::bind(fd, reinterpret_cast<sockaddr*>(&a), size) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) == 0)
            port = ntohs(a.sin_port);
        // The kernel completes connections from the backlog, so nobody has to call accept. Without
        // listen, the bound socket keeps the port from other programs while connections to it are
        // refused.
        if (listening)
            ::listen(fd, 4);
    }
    ~LoopbackPort() { ::close(fd); }
};

TEST(NetworkStateTest, AConfiguredHostMustAnswerAsWell)
{
    test::Scratch scratch;
    test::writeFile(scratch.path("default"), kHeader + route("eth0", "00000000", "0003", "00000000"));
    test::writeFile(scratch.path("none"), kHeader);
    // Both sockets must live until the last check, since the destructor gives the port back.
    const LoopbackPort open(true);
    const LoopbackPort closed(false);
    ASSERT_NE(open.port, 0);
    ASSERT_NE(closed.port, 0);
    const QString loopback = QStringLiteral("127.0.0.1");
    EXPECT_TRUE(MachineNetworkState(probe(scratch.path("default"), loopback, open.port)).isConnected());
    EXPECT_FALSE(MachineNetworkState(probe(scratch.path("default"), loopback, closed.port)).isConnected());
    // The host answers here, yet without a default route the state is still offline: neither
    // condition replaces the other.
    EXPECT_FALSE(MachineNetworkState(probe(scratch.path("none"), loopback, open.port)).isConnected());
}

// Whatever this machine's network, the address given is one of its own
// (a socket can be bound to it) and not the loopback.
TEST(NetworkStateTest, TheFirstAddressBelongsToThisMachine)
{
    MachineNetworkState machine;
    EXPECT_EQ(machine.tcpProtocolName(), "tcp");
    const QString address = machine.firstIPv4Address();
    if (address.isEmpty())
        GTEST_SKIP() << "no interface up besides the loopback";
    sockaddr_in a{};
    a.sin_family = AF_INET;
    ASSERT_EQ(::inet_pton(AF_INET, address.toLatin1().constData(), &a.sin_addr), 1) << address.toStdString();
    EXPECT_NE(ntohl(a.sin_addr.s_addr) >> 24, 127u);
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    // Port 0 lets the kernel choose, so the bind tests the address alone. It normally fails for an
    // address that no local interface has.
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << std::strerror(errno);
    ::close(fd);
}

// Run by the next test inside a network namespace of its own, which has
// only a loopback interface and no route (disabled in the normal run).
TEST(NetworkStateOffline, DISABLED_NotConnectedAndNoAddress)
{
    if (qEnvironmentVariableIsEmpty(kInsideOfflineNamespace))
        GTEST_SKIP() << "runs inside unshare -n only";
    // The loopback up, with its address, must still not count.
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    ifreq request{};
    std::strcpy(request.ifr_name, "lo");
    ASSERT_EQ(::ioctl(fd, SIOCGIFFLAGS, &request), 0);
    // The flags were read first, so that writing them back adds IFF_UP and keeps the others.
    request.ifr_flags |= IFF_UP;
    ASSERT_EQ(::ioctl(fd, SIOCSIFFLAGS, &request), 0);
    ::close(fd);
    const LoopbackPort open(true);

    MachineNetworkState offline;
    EXPECT_FALSE(offline.isConnected());
    // Even a host that answers does not count when the namespace has no route.
    EXPECT_FALSE(MachineNetworkState(probe("/proc/net/route", "127.0.0.1", open.port)).isConnected());
    EXPECT_EQ(offline.firstIPv4Address(), QString());
    // TCP/IP is there all the same: a single workstation needs no network.
    EXPECT_EQ(offline.tcpProtocolName(), "tcp");
}

TEST(NetworkStateTest, OfflineInItsOwnNetworkNamespace)
{
    SystemCommand inside;
    inside.program = QStringLiteral("unshare");
    // Making a network namespace takes root's rights. The filter picks the offline suite alone, so
    // the child does not start this test again.
    inside.arguments = {QStringLiteral("-n"), QCoreApplication::applicationFilePath(),
                        QStringLiteral("--gtest_also_run_disabled_tests"),
                        QStringLiteral("--gtest_filter=NetworkStateOffline.*")};
    inside.environment = QProcessEnvironment::systemEnvironment().toStringList()
                         << QString::fromLatin1(kInsideOfflineNamespace) + QStringLiteral("=1");
    inside.timeoutMs = 60'000;
    const CommandResult r = runCommand(inside);
    ASSERT_TRUE(r.succeeded()) << r.failureText().toStdString() << "\n" << r.output.toStdString();
    // A skipped test, or a filter that matches nothing, also ends with exit code 0. Only the
    // output shows that one test ran and passed.
    EXPECT_TRUE(r.output.contains("[  PASSED  ] 1 test")) << r.output.toStdString();
    EXPECT_FALSE(r.output.contains("SKIPPED")) << r.output.toStdString();
}

} // namespace
} // namespace zentrova
