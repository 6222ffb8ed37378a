#pragma once

#include "system/InvokingUser.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace zentrova {

// The log a program that changes the machine shows while it works, with its
// progress bar: each step adds its lines and moves the bar one place on, up
// to the end of its range.
class StepLog {
public:
    explicit StepLog(int maximum) : maximum_(maximum) {}

    void clear();
    void add(const QString& line);
    const QStringList& lines() const { return lines_; }

    // The bar back at 0; then one place per step, or straight to the end.
    void startProgress();
    void stepIt();
    void toMaximum();
    int position() const { return position_; }
    int maximum() const { return maximum_; }

    // Called after every change, for a page that shows the log.
    std::function<void()> changed;

private:
    void notify() const;

    QStringList lines_;
    int maximum_;
    int position_ = 0;
};

struct LogSaveResult {
    bool written = false;
    QString error; // French, names the file and the reason
};

// Keeps the log for the user to read: fileName in their documents folder,
// theirs, over an earlier one. A log of one line or none tells nothing and
// writes no file.
LogSaveResult saveStepLog(const StepLog& log, const InvokingUser& user, const QString& fileName);

} // namespace zentrova
