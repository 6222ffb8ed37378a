/*
 * Tries a real connection and blocks the calling thread meanwhile.
 */
#include "platform/TcpProbe.h"

#include <QTcpSocket>

namespace zentrova {

bool tcpPortReachable(const QString& host, quint16 port, int timeoutMs)
{
    if (host.isEmpty())
        return false;
    QTcpSocket socket;
    socket.connectToHost(host, port);
    const bool ok = socket.waitForConnected(timeoutMs);
    // Also drops an attempt still pending after the timeout.
    socket.abort();
    return ok;
}

} // namespace zentrova
