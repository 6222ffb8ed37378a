/*
 * Keeps the installation's lines and progress position, calls the changed callback after each
 * update, and writes the lines to the user's documents. Clearing the lines leaves the position
 * alone, so the two can be reset separately.
 */
#include "install/InstallLog.h"

#include "platform/PlatformFolders.h"

#include <algorithm>

namespace zentrova {

void InstallLog::clear()
{
    lines_.clear();
    notify();
}

void InstallLog::add(const QString& line)
{
    lines_ << line;
    notify();
}

void InstallLog::startProgress()
{
    position_ = 0;
    step_ = 1;
    notify();
}

void InstallLog::stepIt()
{
    // Clamped, so extra steps are harmless: at 15 of 15 another step stays at 15.
    position_ = std::min(position_ + step_, kMaximum);
    notify();
}

void InstallLog::toMaximum()
{
    position_ = kMaximum;
    notify();
}

void InstallLog::notify() const
{
    if (changed)
        changed();
}

LogSaveResult saveInstallLog(const InstallLog& log, const InvokingUser& user)
{
    // A log of one line or none is not worth a file, and a default result is returned.
    if (log.lines().size() <= 1)
        return {};
    const QString name = QString::fromLatin1(kInstallLogName);
    const QString folder = user.folderInHome(UserFolder::Documents);
    // The path stays relative to the home; without a documents folder the file goes to the home
    // itself.
    const QString relative = folder.isEmpty() ? name : joinPath(folder, name);
    const QByteArray text = (log.lines().join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    const UserFileResult result = user.files().writeFile(relative, text, 0644);
    return {result.ok, result.error};
}

} // namespace zentrova
