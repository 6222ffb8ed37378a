#include "platform/StopAtOnce.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace zentrova {

namespace {

// Only a plain atomic int is safe to touch in the handler.
std::atomic<int> writeEnd{-1};
std::atomic<StopAtOnce*> running{nullptr};

constexpr int kHandled[] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction previous[std::size(kHandled)];

// What the destructor sends the watcher: no signal has this number.
constexpr unsigned char kLetGo = 0;

void onSignal(int signo)
{
    const int fd = writeEnd.load();
    if (fd < 0)
        return;
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signo);
    [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
    errno = saved;
}

void removePath(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

} // namespace

StopAtOnce::StopAtOnce()
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return;
    readEnd_ = fds[0];
    writeEnd.store(fds[1]);
    running.store(this);
    // The handler only hands the signal over: the work, removing folders,
    // is no business of a signal handler, and the main thread may be deep
    // in a library that will not come back soon.
    watcher_ = std::thread([this] { watch(readEnd_); });
    for (std::size_t i = 0; i < std::size(kHandled); ++i) {
        struct sigaction action = {};
        action.sa_handler = &onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(kHandled[i], &action, &previous[i]);
    }
}

StopAtOnce::~StopAtOnce()
{
    if (readEnd_ < 0)
        return;
    for (std::size_t i = 0; i < std::size(kHandled); ++i)
        sigaction(kHandled[i], &previous[i], nullptr);
    const int fd = writeEnd.exchange(-1);
    [[maybe_unused]] const ssize_t n = ::write(fd, &kLetGo, 1);
    watcher_.join();
    ::close(fd);
    ::close(readEnd_);
    running.store(nullptr);
}

StopAtOnce* StopAtOnce::instance() { return running.load(); }

void StopAtOnce::removeOnStop(const QString& path)
{
    std::lock_guard lock(mutex_);
    paths_.append(path);
}

void StopAtOnce::forget(const QString& path)
{
    std::lock_guard lock(mutex_);
    paths_.removeOne(path);
}

void StopAtOnce::watch(int readEnd)
{
    unsigned char signo = kLetGo;
    ssize_t n;
    do
        n = ::read(readEnd, &signo, 1);
    while (n < 0 && errno == EINTR);
    if (n != 1 || signo == kLetGo)
        return;
    // Held to the end: nothing is named or taken back any more.
    mutex_.lock();
    for (const QString& path : std::as_const(paths_))
        removePath(path);
    const QByteArray line = QByteArray(program_invocation_short_name) + ": stopped by " + strsignal(signo) + '\n';
    [[maybe_unused]] const ssize_t w = ::write(STDERR_FILENO, line.constData(), size_t(line.size()));
    // Without exit handlers or destructors: the main thread is still at
    // work with everything they would take down.
    ::_exit(128 + signo);
}

RemovedOnStop::RemovedOnStop(QString path) : path_(std::move(path))
{
    if (StopAtOnce* stop = StopAtOnce::instance())
        stop->removeOnStop(path_);
}

RemovedOnStop::~RemovedOnStop()
{
    if (StopAtOnce* stop = StopAtOnce::instance())
        stop->forget(path_);
}

} // namespace zentrova
