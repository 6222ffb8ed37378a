/*
 * Tests the Internet check through its three inputs: the network state, a wait callback and a log
 * callback. The callbacks record instead of sleeping, so the tests take no real waiting time, and
 * the exact log lines and waits are compared. The network is in turn a route table in a scratch
 * file, an empty network namespace and the machine's own.
 */
#include "fetchnew/InternetCheck.h"

#include "support/QtPrinters.h"
#include "support/ScratchFiles.h"
#include "system/SystemCommand.h"

#include <QFile>

#include <gtest/gtest.h>

namespace zentrova {
namespace {

const QByteArray kNoRoute = "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\tMTU\tWindow\tIRTT\n"
                            "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
// Adds a row whose destination and mask are both zero, which is what makes a default route. It is
// built from kNoRoute, which therefore has to stay defined above it.
const QByteArray kDefaultRoute = kNoRoute + "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";

// Builds the log expected from a run: two lines per attempt and one closing line. With 2 failures
// and a success the loop runs to 3, giving 7 lines; 3 failures and no success also give 7.
QStringList attemptLines(int failures, bool success)
{
    QStringList lines;
    for (int n = 1; n <= failures + (success ? 1 : 0); ++n) {
        lines << QStringLiteral(" : Début de vérification de la connexion à internet tentative n°%1").arg(n);
        lines << (n <= failures ? QStringLiteral(" : tentative n°%1 échec").arg(n)
                                : QStringLiteral(" : tentative n°%1 réussie").arg(n));
    }
    lines << QStringLiteral(" : Fin de vérification de la connexion à internet");
    return lines;
}

// The kernel's route table read from a file that the waits change: the way
// out appears after some failed looks, or never.
TEST(InternetCheck, LooksThreeTimesTwelveSecondsApart)
{
    struct Case {
        int routeAfterWaits; // -1: never
        int failures;
        bool connected;
    };
    for (const Case c : {Case{0, 0, true}, Case{2, 2, true}, Case{-1, 3, false}}) {
        SCOPED_TRACE(c.routeAfterWaits);
        test::Scratch scratch;
        const QString table = scratch.path("route");
        test::writeFile(table, c.routeAfterWaits == 0 ? kDefaultRoute : kNoRoute);
        NetworkProbe probe;
        probe.routeTable = table;
        MachineNetworkState network(probe);
        QList<int> waits;
        QStringList log;
        const bool connected = Verif_Connexion_Internet(
            network,
            [&](int ms) {
                waits << ms;
                // The wait itself changes the table, so the next look must read the file again to
                // see the route. With 2, the route appears during the second wait and the third
                // look succeeds. Neither 0 nor -1 can match here, because the list already holds
                // at least one wait.
                if (waits.size() == c.routeAfterWaits)
                    test::writeFile(table, kDefaultRoute);
            },
            [&](const QString& line) { log << line; });
        EXPECT_EQ(connected, c.connected);
        EXPECT_EQ(log, attemptLines(c.failures, c.connected));
        // One wait follows each failure, the last included: three failures give three waits of
        // 12000 ms.
        EXPECT_EQ(waits, QList<int>(c.failures, 12'000));
    }
}

// A new network namespace has no route out, so this exercises the kernel's real table. Creating
// one takes privileges. The probe prints its waits instead of sleeping, which is why 20 seconds
// are enough for 36 seconds of requested waits.
TEST(InternetCheck, OfflineInANetworkNamespaceOfItsOwn)
{
    SystemCommand probe;
    probe.program = QStringLiteral("unshare");
    probe.arguments = {QStringLiteral("-n"), QStringLiteral(ZENTROVA_INTERNET_PROBE)};
    probe.timeoutMs = 20'000;
    const CommandResult r = runCommand(probe);
    ASSERT_TRUE(r.succeeded()) << r.failureText().toStdString();
    QStringList expected;
    for (const QString& line : attemptLines(3, false))
        expected << QStringLiteral("log") + line;
    // Each position counts the lines inserted before it: the waits belong after the failures at 1,
    // 4 and 7, so they land at 2, 5 and 8.
    expected.insert(2, QStringLiteral("sleep 12000"));
    expected.insert(5, QStringLiteral("sleep 12000"));
    expected.insert(8, QStringLiteral("sleep 12000"));
    expected << QStringLiteral("connected 0");
    EXPECT_EQ(QString::fromUtf8(r.output).split('\n', Qt::SkipEmptyParts), expected);
}

TEST(InternetCheck, OnlineHereAtTheFirstLook)
{
    QFile routes(QStringLiteral("/proc/net/route"));
    ASSERT_TRUE(routes.open(QIODevice::ReadOnly));
    // The result depends on the machine, so one without a default route skips the test instead of
    // failing it.
    if (!routeTableHasDefaultRoute(routes.readAll()))
        GTEST_SKIP() << "this machine has no default route";
    MachineNetworkState network;
    QList<int> waits;
    QStringList log;
    EXPECT_TRUE(Verif_Connexion_Internet(
        network, [&](int ms) { waits << ms; }, [&](const QString& l) { log << l; }));
    EXPECT_EQ(log, attemptLines(0, true));
    EXPECT_TRUE(waits.isEmpty());
}

} // namespace
} // namespace zentrova
