#include "shell/OrderlyExit.h"

#include "store/FirebirdSignals.h"
#include "store/TDataModule1.h"

#include <QApplication>
#include <QWidget>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <unistd.h>

namespace zentrova {

// A thread that ends the process unless it is let go in time. It does not
// touch Qt or the database: it is there for the case where the main thread
// is stuck in one of them.
class OrderlyExit::Watchdog {
public:
    explicit Watchdog(std::chrono::milliseconds bound)
        : message_(QByteArray(program_invocation_short_name) +
                   ": the stop did not complete in time; leaving at once\n"),
          thread_([this, bound] {
              std::unique_lock lock(mutex_);
              if (released_.wait_for(lock, bound, [this] { return done_; }))
                  return;
              // Nothing that could wait on the stuck thread: no stdio, no
              // exit handlers.
              [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, message_.constData(), message_.size());
              ::_exit(kOverdueStatus);
          })
    {
    }

    ~Watchdog()
    {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        released_.notify_all();
        thread_.join();
    }

private:
    const QByteArray message_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool done_ = false;
    std::thread thread_; // last: starts once the members above exist
};

OrderlyExit::OrderlyExit(TDataModule1& dm, QObject* parent) : QObject(parent), dm_(dm)
{
    connect(&signals_, &TerminationSignals::received, this, &OrderlyExit::stop);
    // Before the login's first attach, after which the database client would
    // answer these signals with a shutdown of its own.
    keepStopSignalsFromClient();
}

OrderlyExit::~OrderlyExit() = default;

void OrderlyExit::stop()
{
    if (requested_)
        return;
    requested_ = true;
    if (deadline_.count() > 0)
        watchdog_ = std::make_unique<Watchdog>(deadline_);
    // Exiting first makes every loop return, and keeps any box that the
    // unwinding code might still raise from waiting for an answer.
    QCoreApplication::exit(0);
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows)
        w->hide();
    // Detached here rather than once main() is reached: the screens unwind
    // after this, and none of them may save anything on the way out.
    dm_.closeConnection();
}

} // namespace zentrova
