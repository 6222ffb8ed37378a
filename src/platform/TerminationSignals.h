#pragma once

#include <QObject>

class QSocketNotifier;

namespace zentrova {

// SIGTERM, SIGINT and SIGHUP, handed to the thread that made this object as
// a Qt signal, so that the program can end in order (windows closed, work rolled
// back, database detached) instead of dying wherever it stood. One at a time
// per process; the handlers in place before are put back when it goes.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

signals:
    void received(int signo);

private:
    void drain();

    QSocketNotifier* notifier_ = nullptr;
};

} // namespace zentrova
