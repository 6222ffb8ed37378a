#include "system/ProcessList.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <unistd.h>

namespace zentrova {
namespace {

constexpr qsizetype kCommLength = 15;

bool isPid(const char* name)
{
    if (!*name)
        return false;
    for (; *name; ++name) {
        if (*name < '0' || *name > '9')
            return false;
    }
    return true;
}

QByteArray commOf(const QByteArray& folder)
{
    QFile f(QString::fromLatin1(folder + "/comm"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray comm = f.readAll();
    if (comm.endsWith('\n'))
        comm.chop(1);
    return comm;
}

// What the process runs: the name part of its program's path. A program
// replaced or removed since it started is still its program.
enum class Exe { Named, Hidden, None };
Exe exeName(const QByteArray& folder, QByteArray& name)
{
    char target[4096];
    const ssize_t n = ::readlink((folder + "/exe").constData(), target, sizeof target - 1);
    if (n < 0)
        return errno == EACCES || errno == EPERM ? Exe::Hidden : Exe::None;
    QByteArray path(target, n);
    static const QByteArray deleted(" (deleted)");
    if (path.endsWith(deleted))
        path.chop(deleted.size());
    name = path.mid(path.lastIndexOf('/') + 1);
    return Exe::Named;
}

} // namespace

bool ProcessList::isRunning(const QString& fileName)
{
    const QByteArray wanted = QFile::encodeName(fileName);
    if (wanted.isEmpty() || wanted.contains('/'))
        return false;
    const std::unique_ptr<DIR, int (*)(DIR*)> proc(::opendir("/proc"), ::closedir);
    if (!proc)
        return false;
    while (const dirent* entry = ::readdir(proc.get())) {
        if (!isPid(entry->d_name))
            continue;
        const QByteArray folder = QByteArray("/proc/") + entry->d_name;
        QByteArray name;
        switch (exeName(folder, name)) {
        case Exe::Named:
            if (name == wanted)
                return true;
            break;
        case Exe::Hidden:
            // Kernel threads and ended processes have no program at all
            // (None) and are not looked at by name.
            if (commOf(folder) == wanted.left(kCommLength))
                return true;
            break;
        case Exe::None: break;
        }
    }
    return false;
}

} // namespace zentrova
