#pragma once

#include "fetchnew/Minisign.h"
#include "system/SystemPaths.h"

#include <QString>

#include <optional>

namespace zentrova {

// Where the installer puts the publisher's public key.
QString updateKeyPath(const SystemPaths& paths);

// The publisher's key, read only from a regular file that root owns and no
// one else may change: a key that a user could replace would let that user
// sign what root installs.
MinisignParsed<MinisignPublicKey> loadUpdateKey(const QString& path);

struct SignatureCheck {
    bool ok = false;
    qint64 timestamp = 0; // of the trusted comment, when ok
    QString error;        // French: why the component is refused
};

// Checks a downloaded component against its ".minisig" file: the key, both
// signatures, and a timestamp newer than the last accepted one (replaying
// an older signed version is refused).
SignatureCheck checkUpdateSignature(const QString& componentPath, const QByteArray& signatureText,
                                    const MinisignPublicKey& key, std::optional<qint64> lastAccepted);

} // namespace zentrova
