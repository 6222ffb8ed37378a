/*
 * Sets the system's real-time clock through clock_settime, or only records the instants asked for;
 * both ways refuse an invalid date first.
 */
#include "system/SystemClock.h"

#include "system/SystemErrorText.h"

#include <cerrno>
#include <ctime>

namespace zentrova {
namespace {

QString refused(const QString& why) { return QStringLiteral("Impossible de régler l'horloge : ") + why; }

} // namespace

QDateTime MachineClock::now() const { return QDateTime::currentDateTimeUtc(); }

QString MachineClock::setUtc(const QDateTime& instant)
{
    if (!instant.isValid())
        return refused(QStringLiteral("heure invalide"));
    const qint64 ms = instant.toMSecsSinceEpoch();
    timespec ts{};
    ts.tv_sec = time_t(ms / 1000);
    ts.tv_nsec = long(ms % 1000) * 1'000'000;
    // Division truncates towards zero, so -1500 ms gives -1 s and -500,000,000 ns. clock_settime
    // accepts only 0 to 999,999,999 ns, so a second is borrowed: -2 s and 500,000,000 ns.
    if (ts.tv_nsec < 0) {
        ts.tv_sec -= 1;
        ts.tv_nsec += 1'000'000'000;
    }
    if (::clock_settime(CLOCK_REALTIME, &ts) != 0)
        return refused(systemErrorText(errno));
    return {};
}

QString RecordingClock::setUtc(const QDateTime& instant)
{
    if (!instant.isValid())
        return refused(QStringLiteral("heure invalide"));
    setTimes_ << instant.toUTC();
    now_ = instant.toUTC();
    return {};
}

} // namespace zentrova
