#pragma once

#include "system/InvokingUser.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>

namespace zentrova {

// The fetcher's log: the lines the window shows, and the file left in the
// user's documents at the end. Each line a step writes starts with the date
// and time it was written; the banners stand alone.
class FetchnewLog {
public:
    using Clock = std::function<QDateTime()>;

    // clock: the current time (the machine's when empty); a test pins it.
    explicit FetchnewLog(Clock clock = {}, QLocale locale = QLocale());

    // text is what follows the date and time, such as " : tentative n°1 réussie".
    void add(const QString& text);
    void addRaw(const QString& line);
    void addStartBanner();
    void addEndBanner();
    void clear() { lines_.clear(); }

    const QStringList& lines() const { return lines_; }
    // Each line is also written there as it comes (an unattended run's
    // standard output); nullptr stops it.
    void echoTo(std::FILE* stream) { echo_ = stream; }
    // For the steps' report: adds a dated line.
    std::function<void(const QString&)> writer();

    // The date and time the lines start with: the locale's short date and
    // its long time without the time zone.
    QString timestamp(const QDateTime& when) const;

private:
    Clock clock_;
    QLocale locale_;
    QStringList lines_;
    std::FILE* echo_ = nullptr;
};

// "start_" + the program's file name + ".log", or "start.log" without one.
QString logFileName(const QString& programToStart);

// Writes the log, overwriting, into the user's documents folder as that
// user's own file. Returns why it could not; empty when written.
QString saveLog(const FetchnewLog& log, const InvokingUser& user, const QString& programToStart);

} // namespace zentrova
