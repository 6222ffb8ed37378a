/*
 * Keeps a program's log lines and bar position in memory, and calls the changed callback, when one
 * is set, after each change.
 */
#include "system/StepLog.h"

#include "platform/PlatformFolders.h"

#include <algorithm>

namespace zentrova {

void StepLog::clear()
{
    lines_.clear();
    notify();
}

void StepLog::add(const QString& line)
{
    lines_ << line;
    notify();
}

void StepLog::startProgress()
{
    position_ = 0;
    notify();
}

void StepLog::stepIt()
{
    // Steps past the end leave the bar full: with maximum_ 3, a fourth call keeps position_ at 3.
    position_ = std::min(position_ + 1, maximum_);
    notify();
}

void StepLog::toMaximum()
{
    position_ = maximum_;
    notify();
}

void StepLog::notify() const
{
    if (changed)
        changed();
}

LogSaveResult saveStepLog(const StepLog& log, const InvokingUser& user, const QString& fileName)
{
    if (log.lines().size() <= 1)
        return {};
    const QString folder = user.folderInHome(UserFolder::Documents);
    // Without a documents folder, the file name alone is the relative path.
    const QString relative = folder.isEmpty() ? fileName : joinPath(folder, fileName);
    const QByteArray text = (log.lines().join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    const UserFileResult result = user.files().writeFile(relative, text, 0644);
    return {result.ok, result.error};
}

} // namespace zentrova
