/*
 * Probes a loopback port while a real server listens on it, then after it has closed, and finally
 * with an empty host name.
 */
#include "platform/TcpProbe.h"

#include <QElapsedTimer>
#include <QTcpServer>

#include <gtest/gtest.h>

using namespace zentrova;

TEST(TcpProbe, ConnectsOnlyWhereSomethingListens)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress("127.0.0.2"), 0));
    EXPECT_TRUE(tcpPortReachable("127.0.0.2", server.serverPort(), 3000));
    // Kept before closing, as serverPort() gives 0 afterwards.
    const quint16 port = server.serverPort();
    server.close();
    EXPECT_FALSE(tcpPortReachable("127.0.0.2", port, 3000)); // refused
    EXPECT_FALSE(tcpPortReachable("", port, 3000));
}
