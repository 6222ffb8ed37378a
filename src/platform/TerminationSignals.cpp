#include "platform/TerminationSignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace zentrova {

namespace {

// The write end of the pipe, read by the signal handler: only a plain
// atomic int is safe to touch there.
std::atomic<int> writeEnd{-1};
int readEnd = -1;

// What a session, a terminal or a service manager sends to end a program.
constexpr int kHandled[] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction previous[std::size(kHandled)];

// Async-signal-safe: one byte down the pipe for the living object, if any.
void onSignal(int signo)
{
    const int fd = writeEnd.load();
    if (fd < 0)
        return;
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signo);
    // A full pipe already holds a request; losing this one changes nothing.
    [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
    errno = saved;
}

void install(int signo, struct sigaction* previous)
{
    struct sigaction action = {};
    action.sa_handler = &onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signo, &action, previous);
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    readEnd = fds[0];
    writeEnd.store(fds[1]);
    notifier_ = new QSocketNotifier(readEnd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::drain);
    for (std::size_t i = 0; i < std::size(kHandled); ++i)
        install(kHandled[i], &previous[i]);
}

TerminationSignals::~TerminationSignals()
{
    if (!notifier_)
        return;
    for (std::size_t i = 0; i < std::size(kHandled); ++i)
        sigaction(kHandled[i], &previous[i], nullptr);
    const int fd = writeEnd.exchange(-1);
    ::close(fd);
    delete notifier_;
    ::close(readEnd);
    readEnd = -1;
}

void TerminationSignals::drain()
{
    unsigned char bytes[16];
    ssize_t n;
    while ((n = ::read(readEnd, bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < n; ++i)
            emit received(bytes[i]);
    }
}

} // namespace zentrova
