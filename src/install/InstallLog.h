#pragma once

#include "system/StepLog.h"

namespace zentrova {

// The installation log shown while the installer works, with its progress
// bar over the installation's steps.
class InstallLog : public StepLog {
public:
    static constexpr int kMaximum = 15;
    InstallLog() : StepLog(kMaximum) {}
};

inline constexpr const char* kInstallLogName = "log_Zentrova_install.txt";

// "log_Zentrova_install.txt" in the user's documents folder.
inline LogSaveResult saveInstallLog(const InstallLog& log, const InvokingUser& user)
{
    return saveStepLog(log, user, QString::fromLatin1(kInstallLogName));
}

} // namespace zentrova
