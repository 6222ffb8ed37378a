#pragma once

#include "platform/TerminationSignals.h"

#include <QObject>

namespace zentrova {

class TDataModule1;

// Ends the run in order when the session or a service manager asks the
// process to stop (SIGTERM, SIGINT), whatever window is open: every event
// loop returns, the modal ones included, the windows go, work still open is
// rolled back and the database detached. The program then leaves main()
// with a clean status.
class OrderlyExit : public QObject {
    Q_OBJECT
public:
    explicit OrderlyExit(TDataModule1& dm, QObject* parent = nullptr);

    // Whether a stop was asked for; nothing new may be opened then.
    bool requested() const { return requested_; }

    // What a termination signal does, callable directly.
    void stop();

private:
    TDataModule1& dm_;
    TerminationSignals signals_;
    bool requested_ = false;
};

} // namespace zentrova
