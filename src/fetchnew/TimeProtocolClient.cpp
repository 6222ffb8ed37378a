/*
 * Asks a time server for its 32-bit count of seconds and turns that into a date. askTimeServer()
 * gets a non-blocking socket from connectTo(), then collects four bytes; both steps wait through
 * waitFor(), which keeps them within their time bounds. The conversion is separate and needs no
 * network.
 */
#include "fetchnew/TimeProtocolClient.h"

#include "system/SystemErrorText.h"
#include "system/UniqueFd.h"

#include <QElapsedTimer>

#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zentrova {
namespace {

// Waits for events on fd within what is left of the bound; false at the bound.
bool waitFor(int fd, short events, const QElapsedTimer& since, int boundMs, int& error)
{
    // The time left is worked out afresh on each turn, so a signal that interrupts poll() does not
    // extend the wait.
    for (;;) {
        const qint64 left = boundMs - since.elapsed();
        if (left <= 0)
            return false;
        pollfd p{fd, events, 0};
        const int ready = ::poll(&p, 1, int(left));
        // A hang-up or a socket error also counts as ready; the caller learns the real outcome
        // from SO_ERROR or read().
        if (ready > 0)
            return true;
        // True with error set means that the wait itself failed, so callers must look at error
        // before using the socket.
        if (ready < 0 && errno != EINTR) {
            error = errno;
            return true;
        }
    }
}

// A connected socket, or none with the reason.
UniqueFd connectTo(const TimeQuery& query, QString& reason)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const QByteArray host = query.host.trimmed().toUtf8();
    const QByteArray port = QByteArray::number(query.port);
    const int resolved = ::getaddrinfo(host.constData(), port.constData(), &hints, &found);
    if (resolved != 0) {
        reason = QStringLiteral("nom d'hôte inconnu : ") + QString::fromLocal8Bit(::gai_strerror(resolved));
        return UniqueFd();
    }
    reason = QStringLiteral("connexion impossible");
    UniqueFd connected;
    // Addresses are tried in the order given until one connects. Each gets the full connection
    // timeout, so three silent ones at 10 s take about 30 s. The reason kept is that of the last
    // failure.
    for (const addrinfo* a = found; a && connected.get() < 0; a = a->ai_next) {
        UniqueFd fd(::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol));
        if (fd.get() < 0) {
            reason = systemErrorText(errno);
            continue;
        }
        int error = 0;
        if (::connect(fd.get(), a->ai_addr, a->ai_addrlen) != 0) {
            // A non-blocking connect normally reports EINPROGRESS; any other error is final for
            // this address.
            if (errno != EINPROGRESS) {
                reason = systemErrorText(errno);
                continue;
            }
            QElapsedTimer since;
            since.start();
            if (!waitFor(fd.get(), POLLOUT, since, query.connectTimeoutMs, error)) {
                reason = QStringLiteral("pas de connexion après %1 ms").arg(query.connectTimeoutMs);
                continue;
            }
            socklen_t size = sizeof error;
            // Being writable only means the attempt is over. SO_ERROR tells whether it succeeded.
            if (error == 0 && ::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &error, &size) != 0)
                error = errno;
        }
        if (error != 0) {
            reason = systemErrorText(error);
            continue;
        }
        connected = std::move(fd);
    }
    ::freeaddrinfo(found);
    return connected;
}

} // namespace

TimeAnswer askTimeServer(const TimeQuery& query)
{
    TimeAnswer answer;
    const UniqueFd fd = connectTo(query, answer.error);
    if (fd.get() < 0)
        return answer;
    QElapsedTimer roundTrip;
    roundTrip.start();
    unsigned char bytes[4];
    size_t got = 0;
    // TCP may deliver the four bytes in pieces, so reading goes on until all are there. One timer
    // covers the whole loop, and a slow trickle cannot prolong it.
    while (got < sizeof bytes) {
        int error = 0;
        if (!waitFor(fd.get(), POLLIN, roundTrip, query.readTimeoutMs, error)) {
            answer.error = QStringLiteral("pas de réponse après %1 ms").arg(query.readTimeoutMs);
            return answer;
        }
        const ssize_t n = error ? -1 : ::read(fd.get(), bytes + got, sizeof bytes - got);
        if (n < 0 && !error && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n < 0) {
            answer.error = systemErrorText(error ? error : errno);
            return answer;
        }
        if (n == 0) {
            answer.error = QStringLiteral("connexion fermée par le serveur avant la fin de sa réponse");
            return answer;
        }
        got += size_t(n);
    }
    answer.roundTripMs = roundTrip.elapsed();
    // Most significant byte first: 83 AA 7E 80 in hex gives 2208988800, which is 1970-01-01 00:00
    // UTC.
    answer.seconds = quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8 | quint32(bytes[3]);
    answer.ok = true;
    // connectTo() leaves its default reason behind even when it succeeds.
    answer.error.clear();
    return answer;
}

QDateTime timeFromAnswer(quint32 seconds, qint64 roundTripMs)
{
    static const QDateTime era0(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC);
    static const QDateTime era1 = era0.addSecs(qint64(1) << 32);
    // 2208988800 is above 2^31 and counts from 1900, while 0 counts from 2036. The dates covered
    // therefore start in January 1968.
    const QDateTime& era = seconds < (quint32(1) << 31) ? era1 : era0;
    // Integer division: a round trip of 1900 ms adds nothing, one of 3000 ms adds one second.
    return era.addSecs(qint64(seconds) + roundTripMs / 2 / 1000);
}

} // namespace zentrova
