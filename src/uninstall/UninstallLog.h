#pragma once

#include "system/StepLog.h"

namespace zentrova {

// The log of the removal shown on the second page, with its progress bar.
class UninstallLog : public StepLog {
public:
    static constexpr int kMaximum = 30;
    UninstallLog() : StepLog(kMaximum) {}
};

inline constexpr const char* kUninstallLogName = "log.txt";

// "log.txt" in the user's documents folder.
inline LogSaveResult saveUninstallLog(const UninstallLog& log, const InvokingUser& user)
{
    return saveStepLog(log, user, QString::fromLatin1(kUninstallLogName));
}

} // namespace zentrova
