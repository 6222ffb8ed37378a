#pragma once

#include <QString>

namespace zentrova {

// Whether a TCP connection to host:port can be established within
// timeoutMs; the connection is closed at once. Name resolution failures
// count as unreachable.
bool tcpPortReachable(const QString& host, quint16 port, int timeoutMs);

} // namespace zentrova
