#pragma once

#include "system/InvokingUser.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace zentrova {

// The log of the removal shown on the second page, with its progress bar.
class UninstallLog {
public:
    static constexpr int kMaximum = 30;

    void add(const QString& line);
    const QStringList& lines() const { return lines_; }

    void startProgress();
    void stepIt();
    void toMaximum();
    int position() const { return position_; }

    // Called after every change, for a page that shows the log.
    std::function<void()> changed;

private:
    void notify() const;

    QStringList lines_;
    int position_ = 0;
};

inline constexpr const char* kUninstallLogName = "log.txt";

struct UninstallLogSave {
    bool written = false;
    QString error; // French, names the file and the reason
};

// "log.txt" in the user's documents folder, theirs, over an earlier one;
// a log of one line or none is not written.
UninstallLogSave saveUninstallLog(const UninstallLog& log, const InvokingUser& user);

} // namespace zentrova
