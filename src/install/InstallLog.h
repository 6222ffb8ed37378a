#pragma once

#include "system/InvokingUser.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace zentrova {

// The installation log shown while the installer works, with its progress
// bar: each step of the installation adds its lines and advances the bar.
class InstallLog {
public:
    static constexpr int kMaximum = 15;

    void clear();
    void add(const QString& line);
    const QStringList& lines() const { return lines_; }

    // Position 0, step 1, range 0 to kMaximum.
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
    int step_ = 1;
};

inline constexpr const char* kInstallLogName = "log_Zentrova_install.txt";

struct LogSaveResult {
    bool written = false;
    QString error; // French, names the file and the reason
};

// Keeps the log for the user to read: "log_Zentrova_install.txt" in their
// documents folder, theirs, over an earlier one. A log of one line or none
// tells nothing and writes no file.
LogSaveResult saveInstallLog(const InstallLog& log, const InvokingUser& user);

} // namespace zentrova
