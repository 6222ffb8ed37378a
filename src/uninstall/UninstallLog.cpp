/*
 * Keeps the removal log's lines and progress position, and calls changed, if set, after each
 * update so that a view can follow. saveUninstallLog writes the lines to the user's documents
 * folder.
 */
#include "uninstall/UninstallLog.h"

#include "platform/PlatformFolders.h"

#include <algorithm>

namespace zentrova {

void UninstallLog::add(const QString& line)
{
    lines_ << line;
    notify();
}

void UninstallLog::startProgress()
{
    position_ = 0;
    notify();
}

void UninstallLog::stepIt()
{
    // Held at kMaximum: a step taken at 30 stays at 30.
    position_ = std::min(position_ + 1, kMaximum);
    notify();
}

void UninstallLog::toMaximum()
{
    position_ = kMaximum;
    notify();
}

void UninstallLog::notify() const
{
    if (changed)
        changed();
}

UninstallLogSave saveUninstallLog(const UninstallLog& log, const InvokingUser& user)
{
    // With one line or none, nothing is written and a default result is returned.
    if (log.lines().size() <= 1)
        return {};
    const QString name = QString::fromLatin1(kUninstallLogName);
    const QString folder = user.folderInHome(UserFolder::Documents);
    const QString relative = folder.isEmpty() ? name : joinPath(folder, name);
    const QByteArray text = (log.lines().join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    const UserFileResult result = user.files().writeFile(relative, text, 0644);
    return {result.ok, result.error};
}

} // namespace zentrova
