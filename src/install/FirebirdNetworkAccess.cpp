/*
 * Opens the Firebird server to the network by emptying RemoteBindAddress in firebird.conf and
 * restarting the service. withRemoteBindAddressEmpty edits text in memory and tells whether it
 * changed; openFirebirdToNetwork reads the file, ends with success if nothing changed, and
 * otherwise writes the new text before the restart. Since changed is set by the edit, it can be
 * true in a result whose write or restart failed; ok tells whether the whole sequence succeeded.
 */
#include "install/FirebirdNetworkAccess.h"

#include "system/AtomicReplace.h"
#include "system/FirebirdSetup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/stat.h>

namespace zentrova {

namespace {
// A firebird.conf is some tens of kilobytes; anything far larger is no
// configuration of the server.
constexpr qint64 kMaxConfBytes = 4 * 1024 * 1024;
} // namespace

QString firebirdConfPath(const SystemPaths& paths)
{
    return paths.map(QStringLiteral("/etc/firebird/3.0/firebird.conf"));
}

QByteArray withRemoteBindAddressEmpty(const QByteArray& conf, bool& changed)
{
    // Only blanks may come before the name, so a line commented out with # does not count as
    // active. The capture is what follows the equals sign.
    static const QRegularExpression active(QStringLiteral("^\\s*RemoteBindAddress\\s*=(.*)$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QByteArray emptied = "RemoteBindAddress =";
    // Splitting an empty text gives one empty element, which would leave a blank line before the
    // added setting. Likewise, a final newline yields an empty last element, removed below so that
    // an added line directly follows the last real one.
    QList<QByteArray> lines = conf.isEmpty() ? QList<QByteArray>{} : conf.split('\n');
    const bool endsWithNewline = conf.endsWith('\n');
    if (endsWithNewline)
        lines.removeLast();
    changed = false;
    bool found = false;
    for (QByteArray& line : lines) {
        const QString text = QString::fromUtf8(line);
        const QRegularExpressionMatch m = active.match(text.endsWith(QLatin1Char('\r')) ? text.chopped(1) : text);
        if (!m.hasMatch())
            continue;
        found = true;
        // A line that is already empty is left untouched. "RemoteBindAddress = localhost" becomes
        // "RemoteBindAddress =" and marks the text as changed.
        if (!m.captured(1).trimmed().isEmpty()) {
            line = emptied;
            changed = true;
        }
    }
    if (!found) {
        lines.append(emptied);
        changed = true;
    }
    QByteArray out = lines.join('\n');
    // A missing final newline stays missing when lines were only edited, but an added line gets
    // one. An empty text thus becomes the single setting line with its newline.
    if (endsWithNewline || !found)
        out.append('\n');
    return out;
}

NetworkAccessResult openFirebirdToNetwork(const SystemPaths& paths, ServiceManager& services, const LogLine& log,
                                          const QDateTime& now)
{
    NetworkAccessResult result;
    const QString path = firebirdConfPath(paths);
    const QFileInfo info(path);
    // A link is refused even when it leads to a regular file, with the same message as a missing
    // file.
    if (info.isSymLink() || !info.isFile()) {
        result.error = path + QStringLiteral(" : fichier de configuration de Firebird introuvable");
        return result;
    }
    QFile file(path);
    if (info.size() > kMaxConfBytes || !file.open(QIODevice::ReadOnly)) {
        result.error = path + QStringLiteral(" : lecture impossible");
        return result;
    }
    const QByteArray before = file.readAll();
    file.close();
    const QByteArray after = withRemoteBindAddressEmpty(before, result.changed);
    if (!result.changed) {
        result.ok = true;
        return result;
    }

    struct stat st {};
    // The new file takes over the permission bits of the old one; 0644 serves only if they cannot
    // be read.
    const mode_t mode = ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    const QString copyName =
        info.fileName() + QLatin1Char('.') + now.toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral(".bak");
    if (const QString why = replaceFileWithBytes(path, after, {mode, copyName}); !why.isEmpty()) {
        result.error = why;
        return result;
    }
    result.previousCopy = info.dir().filePath(copyName);
    log(QStringLiteral("Firebird accepte les connexions du réseau : ") + path +
        QStringLiteral(" modifié, copie de l'ancien fichier : ") + result.previousCopy);

    // The new address setting takes effect when the server starts. If the stop fails no start is
    // tried, and the rewritten file and its copy stay in place.
    if (!Stop_IBServer(services) || !Start_IBServer(services, debianFirebirdFolder())) {
        result.error = QStringLiteral("Firebird est installé mais le service refuse de démarrer");
        return result;
    }
    log(QStringLiteral("Service Firebird redémarré"));
    result.ok = true;
    return result;
}

} // namespace zentrova
