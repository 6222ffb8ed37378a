/*
 * Computes a file's MD5, names the digest file that goes with a component, and extracts the digest
 * from such a file's bytes. Computed and parsed digests are both 32 lower-case hex digits, so they
 * compare as plain strings.
 */
#include "fetchnew/FileDigest.h"

#include <QCryptographicHash>
#include <QFile>

namespace zentrova {

QString fileMd5(const QString& path)
{
    QCryptographicHash hash(QCryptographicHash::Md5);
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && file.size() > 0) {
        // One pass over a read-only mapping; a file too large to map whole
        // is read in large blocks instead.
        if (const uchar* data = file.map(0, file.size())) {
            hash.addData(QByteArrayView(reinterpret_cast<const char*>(data), file.size()));
        } else {
            QByteArray block(1 << 20, Qt::Uninitialized);
            qint64 got = 0;
            while ((got = file.read(block.data(), block.size())) > 0)
                hash.addData(QByteArrayView(block.constData(), got));
            // A read error drops the blocks already hashed, so the result is the MD5 of no data
            // and not that of a partial file.
            if (got < 0)
                hash.reset();
        }
    }
    return QString::fromLatin1(hash.result().toHex());
}

QString digestFileName(const QString& componentName)
{
    // Only the last extension goes: "prog.tar.gz" gives "prog.tar.md5", and ".conf" gives
    // ".conf.md5".
    const qsizetype dot = componentName.lastIndexOf(QLatin1Char('.'));
    // A leading dot names a hidden file, not an extension.
    const QString stem = dot > 0 ? componentName.left(dot) : componentName;
    return stem + QStringLiteral(".md5");
}

QString parseDigestFile(const QByteArray& bytes)
{
    if (bytes.size() < 32 || bytes.size() > kDigestFileMaxBytes)
        return {};
    for (int i = 0; i < 32; ++i) {
        const char c = bytes.at(i);
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex)
            return {};
    }
    // The digest may be followed by a file name after a blank, but a 33rd hex digit, as in a
    // longer digest, is refused.
    if (bytes.size() > 32) {
        const char next = bytes.at(32);
        if (next != '\n' && next != '\r' && next != ' ' && next != '\t')
            return {};
    }
    return QString::fromLatin1(bytes.left(32)).toLower();
}

} // namespace zentrova
