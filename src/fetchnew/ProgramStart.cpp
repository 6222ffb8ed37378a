#include "fetchnew/ProgramStart.h"

#include "platform/DocumentOpener.h"
#include "system/StartAsUser.h"

#include <QFile>

#include <cerrno>
#include <grp.h>
#include <sys/stat.h>
#include <vector>

namespace zentrova {
namespace {

// Whether the user may run the file, by its mode as the kernel will judge it
// once the program runs as them (root's own access test would say yes).
bool userMayExecute(const struct stat& st, const InvokingUser& user)
{
    if (st.st_uid == user.uid())
        return st.st_mode & S_IXUSR;
    int count = 64;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    const QByteArray name = user.name().toLocal8Bit();
    while (::getgrouplist(name.constData(), user.gid(), groups.data(), &count) < 0)
        groups.resize(size_t(count));
    groups.resize(size_t(count));
    for (const gid_t g : groups)
        if (g == st.st_gid)
            return st.st_mode & S_IXGRP;
    return st.st_mode & S_IXOTH;
}

// What keeps the file from being started, before anything is started.
OpenOutcome checkProgram(const QString& file, const InvokingUser& user)
{
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return errno == EACCES ? OpenOutcome::AccessDenied : OpenOutcome::PathNotFound;
    if (!S_ISREG(st.st_mode))
        return OpenOutcome::NotAProgram;
    if (!userMayExecute(st, user))
        return OpenOutcome::AccessDenied;
    return OpenOutcome::Opened;
}

} // namespace

QString Lancer_Exec(const QString& file, const QStringList& parameters, const InvokingUser& user)
{
    struct stat st {};
    if (file.isEmpty() || ::lstat(QFile::encodeName(file).constData(), &st) != 0)
        return {};
    OpenOutcome outcome = checkProgram(file, user);
    if (outcome == OpenOutcome::Opened && !startAsUser(user, file, parameters).started)
        outcome = OpenOutcome::StartFailed;
    if (outcome == OpenOutcome::Opened)
        return {};
    return QStringLiteral("Impossible de lancer ") + file + QLatin1Char('\r') + openFailureReason(outcome);
}

} // namespace zentrova
