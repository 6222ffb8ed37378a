/*
 * Makes a private working folder under a given parent and removes it when its owner lets go of the
 * object. The path is fixed at creation, and the destructor empties the folder through a
 * descriptor before removing it. A separate text-only test tells whether one path lies below
 * another.
 */
#include "fetchnew/StagingFolder.h"

#include "system/SystemErrorText.h"
#include "system/UniqueFd.h"

#include <QDir>
#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace zentrova {

std::unique_ptr<StagingFolder> StagingFolder::create(const QString& parent, QString& error)
{
    QByteArray pattern = QFile::encodeName(QDir(parent).filePath(QStringLiteral(".fetchnew-XXXXXX")));
    // mkdtemp() replaces the six X in place, so afterwards pattern holds the real path.
    if (::mkdtemp(pattern.data()) == nullptr) {
        error = QStringLiteral("Impossible de créer un dossier de travail dans %1 : %2")
                    .arg(parent, systemErrorText(errno));
        return nullptr;
    }
    return std::unique_ptr<StagingFolder>(new StagingFolder(QFile::decodeName(pattern)));
}

StagingFolder::~StagingFolder()
{
    // Only files are made here; anything else found is left, never followed.
    const UniqueFd dir(::open(QFile::encodeName(path_).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (dir.valid()) {
        // closedir() closes the descriptor it was given, so the listing gets a duplicate and dir
        // stays open for unlinkat().
        if (DIR* listing = ::fdopendir(::dup(dir.get()))) {
            while (const dirent* entry = ::readdir(listing)) {
                const QByteArray name(entry->d_name);
                if (name != "." && name != "..")
                    ::unlinkat(dir.get(), name.constData(), 0);
            }
            ::closedir(listing);
        }
    }
    ::rmdir(QFile::encodeName(path_).constData());
}

bool isBelowFolder(const QString& path, const QString& folder)
{
    if (!path.startsWith(QLatin1Char('/')) || !folder.startsWith(QLatin1Char('/')))
        return false;
    const QString cleanFolder = QDir::cleanPath(folder);
    const QString cleanPath = QDir::cleanPath(path);
    // The added slash keeps /opt/application from passing as below /opt/app. The root already ends
    // with one.
    const QString prefix = cleanFolder.endsWith(QLatin1Char('/')) ? cleanFolder : cleanFolder + QLatin1Char('/');
    return cleanPath.startsWith(prefix) && cleanPath.size() > prefix.size();
}

} // namespace zentrova
