/*
 * Joins and climbs folder paths as plain text, without looking at the disk. Both public functions
 * first normalise the final "/", so "/opt" and "/opt/" give the same result.
 */
#include "install/InstallPaths.h"

namespace zentrova {

namespace {

QString withSlash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString withoutSlash(QString folder)
{
    // Stops at one character, so the root "/" is kept.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

} // namespace

QString GetParentDir(const QString& Dir)
{
    const QString folder = withoutSlash(Dir);
    const qsizetype cut = folder.lastIndexOf(QLatin1Char('/'));
    // "/opt" has its slash at 0 and a bare name gives -1; both answer "/".
    if (cut <= 0)
        return QStringLiteral("/");
    return folder.left(cut);
}

QString GetChemin(const QString& Chemin_base, const QString& Sous_chemin, bool includeslash)
{
    QString result;
    if (Sous_chemin.startsWith(QLatin1Char('/'))) {
        result = Sous_chemin;
    } else {
        result = withSlash(Chemin_base);
        QString rest = Sous_chemin;
        // "/opt/Zentrova2/" with "../x" becomes "/opt/x". Extra climbs stay at "/", and a "../"
        // further inside the path is left as it is.
        while (rest.startsWith(QLatin1String("../"))) {
            result = withSlash(GetParentDir(result));
            rest.remove(0, 3);
        }
        result += rest;
    }
    return includeslash ? withSlash(result) : withoutSlash(result);
}

} // namespace zentrova
