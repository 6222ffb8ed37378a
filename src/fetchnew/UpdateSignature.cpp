/*
 * Loads the publisher's key from disk and decides whether a downloaded component is accepted under
 * it. The key file is opened once, and its type, owner, mode and size are checked before its text
 * is parsed. The parsed key then goes to the signature check, whose result carries the timestamp
 * to compare with the next update. Refusals come back as French text in the result.
 */
#include "fetchnew/UpdateSignature.h"

#include "system/SystemErrorText.h"
#include "system/UniqueFd.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zentrova {

QString updateKeyPath(const SystemPaths& paths) { return paths.updateSigningKey(); }

MinisignParsed<MinisignPublicKey> loadUpdateKey(const QString& path)
{
    const auto refuse = [&](const QString& why) {
        return MinisignParsed<MinisignPublicKey>{std::nullopt,
                                                 QStringLiteral("Clé de l'éditeur %1 refusée : %2").arg(path, why)};
    };
    // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link. The checks
    // and the read below share this descriptor, so they concern one file even if the path is
    // replaced meanwhile.
    const UniqueFd fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid())
        return refuse(errno == ENOENT ? QStringLiteral("fichier absent, aucune mise à jour ne peut être vérifiée")
                                      : systemErrorText(errno));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return refuse(systemErrorText(errno));
    if (!S_ISREG(st.st_mode))
        return refuse(QStringLiteral("ce n'est pas un fichier ordinaire"));
    if (st.st_uid != 0)
        return refuse(QStringLiteral("le fichier n'appartient pas à root"));
    // Group write passes only for group 0: mode 0664 is accepted with gid 0 and refused with gid
    // 100, while 0666 is refused for both.
    if ((st.st_mode & S_IWOTH) || ((st.st_mode & S_IWGRP) && st.st_gid != 0))
        return refuse(QStringLiteral("d'autres comptes peuvent le modifier"));
    if (st.st_size > kMinisignFileMaxBytes)
        return refuse(QStringLiteral("fichier trop grand"));
    QByteArray text(qsizetype(st.st_size), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < text.size()) {
        const ssize_t got = ::read(fd.get(), text.data() + done, size_t(text.size() - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += got;
    }
    // The buffer starts uninitialised: after a read error or early end of file, only the bytes
    // really read may reach the parser.
    text.truncate(done);
    auto parsed = parseMinisignPublicKey(text);
    if (!parsed.value)
        return refuse(parsed.error);
    return parsed;
}

// The new date must be strictly greater: with 1000 last accepted, 1000 is refused and 1001 passes.
// Without a last date, that comparison is skipped.
SignatureCheck checkUpdateSignature(const QString& componentPath, const QByteArray& signatureText,
                                    const MinisignPublicKey& key, std::optional<qint64> lastAccepted)
{
    const auto parsed = parseMinisignSignature(signatureText);
    if (!parsed.value)
        return {false, 0, parsed.error};
    const auto timestamp = minisignTimestamp(parsed.value->trustedComment);
    if (!timestamp)
        return {false, 0, QStringLiteral("la signature ne porte pas de date (timestamp)")};
    if (const QString why = verifyMinisignFile(componentPath, *parsed.value, key); !why.isEmpty())
        return {false, 0, why};
    // Checked after the signature, so that the date compared is the
    // publisher's and not one an attacker wrote.
    if (lastAccepted && *timestamp <= *lastAccepted)
        return {false, 0,
                QStringLiteral("signature du %1 plus ancienne que celle de la version installée (%2)")
                    .arg(*timestamp)
                    .arg(*lastAccepted)};
    return {true, *timestamp, {}};
}

} // namespace zentrova
