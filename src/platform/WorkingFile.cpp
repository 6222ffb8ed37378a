#include "platform/WorkingFile.h"

#include <QFile>

#include <csignal>

#include <sys/stat.h>

namespace zentrova {

namespace {

// What failed writing may have left: our own regular file only, never a
// device or the target of a link that stood under the name.
void removeIfRegular(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode))
        QFile::remove(path);
}

} // namespace

QString writeWorkingFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate, QFile::ReadOwner | QFile::WriteOwner))
        return QStringLiteral("Impossible de créer le fichier %1 : %2").arg(path, f.errorString());
    // A short write, then the buffer's flush, then close(2), which is where
    // some file systems say the data did not fit.
    bool ok = f.write(bytes) == bytes.size() && f.flush();
    QString why = f.error() != QFileDevice::NoError ? f.errorString() : QStringLiteral("écriture incomplète");
    f.close();
    if (ok && f.error() != QFileDevice::NoError) {
        ok = false;
        why = f.errorString();
    }
    if (ok)
        return {};
    removeIfRegular(path);
    return QStringLiteral("Impossible d'écrire le fichier %1 : %2").arg(path, why);
}

void failWritesPastTheFileSizeLimit() { std::signal(SIGXFSZ, SIG_IGN); }

} // namespace zentrova
