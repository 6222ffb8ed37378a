/*
 * Hands the swap to replaceFileWithCopy and deletes the download only once that call reports no
 * error, so a failed swap keeps its source file.
 */
#include "fetchnew/ComponentSwap.h"

#include "system/AtomicReplace.h"

#include <QFile>
#include <QFileInfo>

namespace zentrova {

QString swapComponent(const QString& downloaded, const QString& destination, const QString& backup, mode_t mode)
{
    const QFileInfo backupInfo(backup);
    // keepPreviousAs takes a file name alone, so a backup in another folder would lose its folder.
    if (backupInfo.absolutePath() != QFileInfo(destination).absolutePath())
        return QStringLiteral("La version précédente de %1 doit rester dans son dossier : %2").arg(destination, backup);
    ReplaceOptions options;
    options.mode = mode;
    options.keepPreviousAs = backupInfo.fileName();
    if (const QString error = replaceFileWithCopy(destination, downloaded, options); !error.isEmpty())
        return error;
    QFile::remove(downloaded);
    return {};
}

} // namespace zentrova
