#pragma once

#include <QString>
#include <QStringList>

#include <mutex>
#include <thread>

namespace zentrova {

// For a program that works straight through without an event loop to come
// back to (the command-line tool): SIGTERM, SIGINT and SIGHUP end it within
// moments, wherever it stands, with the shell's status for a signal (128 +
// its number), after removing the files and folders it named as its own.
// The run is left as a kill would leave it otherwise, so nothing it names
// may be needed by anyone else. One at a time per process; the handlers in
// place before are put back when it goes.
class StopAtOnce {
public:
    StopAtOnce();
    ~StopAtOnce();
    StopAtOnce(const StopAtOnce&) = delete;
    StopAtOnce& operator=(const StopAtOnce&) = delete;

    // A file or folder (removed with what it holds) that goes if a signal
    // ends the run; forget() takes it back once it is no longer temporary.
    void removeOnStop(const QString& path);
    void forget(const QString& path);

    // The object of the running program, or null.
    static StopAtOnce* instance();

private:
    void watch(int readEnd);

    std::mutex mutex_;
    QStringList paths_;
    int readEnd_ = -1;
    std::thread watcher_;
};

// removeOnStop() of the running program's object, when there is one, for as
// long as this lives.
class RemovedOnStop {
public:
    explicit RemovedOnStop(QString path);
    ~RemovedOnStop();
    RemovedOnStop(const RemovedOnStop&) = delete;
    RemovedOnStop& operator=(const RemovedOnStop&) = delete;

private:
    QString path_;
};

} // namespace zentrova
