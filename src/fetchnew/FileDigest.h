#pragma once

#include <QByteArray>
#include <QString>

namespace zentrova {

// The MD5 digest of all bytes of a file, 32 lowercase hexadecimal digits. A
// file that cannot be opened or mapped (an empty one among them) gets the
// digest of the empty message.
QString fileMd5(const QString& path);

// The name of the digest file published beside a component: the name
// without its extension, when it has one, followed by ".md5"
// ("zentrova2.exe" and "zentrova2" both give "zentrova2.md5").
QString digestFileName(const QString& componentName);

// The digest a digest file holds: the 32 hexadecimal digits that open its
// first line (either case; "md5sum" output is fine), lower-cased. Anything
// else is not a digest: empty.
QString parseDigestFile(const QByteArray& bytes);

// Digest files are tiny; a larger one is refused.
constexpr qint64 kDigestFileMaxBytes = 4096;

} // namespace zentrova
