/*
 * Asks Qt for the folders and joins paths with "/", which Qt accepts on every platform.
 */
#include "platform/PlatformFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace zentrova {

PlatformFolders PlatformFolders::system()
{
    PlatformFolders f;
    f.localAppData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    f.documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (f.documents.isEmpty())
        f.documents = QDir::homePath();
    // applicationDirPath() needs an application object; before one exists, the current directory
    // is used.
    f.programDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return f;
}

QString joinPath(const QString& folder, const QString& name)
{
    // With no folder, a separator in front would turn a relative name into one at the root.
    if (folder.isEmpty())
        return name;
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

QString withTrailingSeparator(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace zentrova
