#pragma once

#include "fetchnew/BuildDate.h"
#include "system/SystemClock.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace zentrova {

struct ClockSyncOptions {
    SystemClock* clock = nullptr; // required
    // A time before this is refused (the clock is left as it is).
    QDateTime notBefore = programBuildDate();
    // Who already keeps the system's time ("chronyd"…), empty when no one:
    // the clock is then left to it. Empty function: no one is asked.
    std::function<QString()> timeKeeper;
    int connectTimeoutMs = 10'000;
    int readTimeoutMs = 2'500;
};

// Who keeps this machine's time: systemd's NTP synchronisation when
// timedatectl says the clock is synchronised, else a running chronyd, ntpd
// or systemd-timesyncd; empty when none.
QString systemTimeKeeper();

// Sets the clock from an RFC 868 time server, each step in the log. False,
// with a message, when the port or the server name is wrong or the server
// gives no answer. A setting skipped (the system keeps its time, the server
// answered 0) or refused (a time before the program's build, the clock
// would not be set) is logged as such and is not a failure: the update
// goes on with the clock as it was.
bool Synchro_Horloge(const QString& server, const QString& port, const ClockSyncOptions& options,
                     const std::function<void(const QString&)>& log);

// "Tester" of the time group: the same, then "Succès" when it went well.
bool ButtoncheckRTCClick(const QString& server, const QString& port, const ClockSyncOptions& options,
                         const std::function<void(const QString&)>& log);

} // namespace zentrova
