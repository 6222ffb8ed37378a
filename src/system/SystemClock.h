#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace zentrova {

// The machine's clock, which the update fetcher sets from a time server.
class SystemClock {
public:
    virtual ~SystemClock() = default;
    virtual QDateTime now() const = 0;
    // Sets the clock to the instant given (any time spec; the clock keeps
    // UTC and the time zone stays as it is). Returns why it could not;
    // empty when the clock now shows that instant.
    virtual QString setUtc(const QDateTime& instant) = 0;
};

// The real clock: needs root (CAP_SYS_TIME).
class MachineClock final : public SystemClock {
public:
    QDateTime now() const override;
    QString setUtc(const QDateTime& instant) override;
};

// A clock that is never set: it keeps the instants it was asked for and
// shows the last one (or the one it started with). For a run on a scratch
// system root, and for tests, which never change the machine's clock.
class RecordingClock final : public SystemClock {
public:
    explicit RecordingClock(QDateTime start = QDateTime::currentDateTimeUtc()) : now_(std::move(start)) {}
    QDateTime now() const override { return now_; }
    QString setUtc(const QDateTime& instant) override;
    const QList<QDateTime>& setTimes() const { return setTimes_; }

private:
    QDateTime now_;
    QList<QDateTime> setTimes_;
};

} // namespace zentrova
