#pragma once

#include "platform/TerminationSignals.h"

#include <QObject>

#include <chrono>
#include <memory>

namespace zentrova {

class TDataModule1;

// Ends the run in order when the session, a terminal or a service manager
// asks the process to stop (SIGTERM, SIGINT, SIGHUP), whatever window is
// open: every event loop returns, the modal ones included, the windows go,
// work still open is rolled back and the database detached before any
// unwinding code could write. The program then leaves main() with a clean
// status.
class OrderlyExit : public QObject {
    Q_OBJECT
public:
    // Status of a run that a stop could not end in time.
    static constexpr int kOverdueStatus = 3;

    explicit OrderlyExit(TDataModule1& dm, QObject* parent = nullptr);
    ~OrderlyExit() override;

    // Whether a stop was asked for; nothing new may be opened then.
    bool requested() const { return requested_; }

    // What a termination signal does, callable directly.
    void stop();

    // From a stop on, the process has this long to be done with this object
    // (main() returning, or its owner letting it go); past that it ends at
    // once with kOverdueStatus and a line on stderr, so that a database that
    // never answers its detach cannot keep a stopped program alive. None by
    // default: a test that stops a run goes on with its checks.
    void setDeadline(std::chrono::milliseconds bound) { deadline_ = bound; }

private:
    class Watchdog;

    TDataModule1& dm_;
    TerminationSignals signals_;
    bool requested_ = false;
    std::chrono::milliseconds deadline_{0};
    std::unique_ptr<Watchdog> watchdog_;
};

} // namespace zentrova
