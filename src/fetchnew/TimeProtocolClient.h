#pragma once

#include <QDateTime>
#include <QString>

namespace zentrova {

// What a time server (RFC 868, over TCP) answered.
struct TimeAnswer {
    bool ok = false;
    quint32 seconds = 0;    // as sent: seconds since 1900-01-01 00:00 UTC, modulo 2^32
    qint64 roundTripMs = 0; // from the connection to the answer
    QString error;          // French: why there is no answer
};

struct TimeQuery {
    QString host;
    quint16 port = 37;
    int connectTimeoutMs = 10'000;
    int readTimeoutMs = 2'500; // for the whole four bytes
};

// Connects, reads the one 32-bit big-endian value, disconnects.
TimeAnswer askTimeServer(const TimeQuery& query);

// The instant an answer stands for, half the round trip (in whole seconds)
// added for the way back. The value wraps on 2036-02-07 06:28:16 UTC: a
// value below 2^31 counts from there, as the protocol's next era.
QDateTime timeFromAnswer(quint32 seconds, qint64 roundTripMs);

} // namespace zentrova
