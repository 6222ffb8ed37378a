#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

namespace zentrova {

// Detached signatures in the format of the "minisign" tool (Ed25519), so a
// publisher signs updates with a standard tool and the fetcher checks them
// with libsodium.

struct MinisignPublicKey {
    std::array<unsigned char, 8> keyId{};
    std::array<unsigned char, 32> key{};
};

struct MinisignSignature {
    bool prehashed = false; // "ED": the signature covers BLAKE2b-512 of the file; "Ed": the file itself
    std::array<unsigned char, 8> keyId{};
    std::array<unsigned char, 64> signature{};
    QByteArray trustedComment;                       // without "trusted comment: "
    std::array<unsigned char, 64> globalSignature{}; // covers signature + trusted comment
};

template <typename T> struct MinisignParsed {
    std::optional<T> value;
    QString error; // French: why the text is not one
};

// A public key file: an optional "untrusted comment:" line, then the key in
// base64.
MinisignParsed<MinisignPublicKey> parseMinisignPublicKey(const QByteArray& text);
// A ".minisig" file: the untrusted comment, the signature, the trusted
// comment and its signature, one a line.
MinisignParsed<MinisignSignature> parseMinisignSignature(const QByteArray& text);

// The "timestamp:" of a trusted comment as minisign writes it
// ("timestamp:1700000000\tfile:zentrova2\thashed"), or nothing.
std::optional<qint64> minisignTimestamp(const QByteArray& trustedComment);

// Checks the file's bytes and the trusted comment against the key. Empty
// when both signatures hold; otherwise why not, in French.
QString verifyMinisignFile(const QString& path, const MinisignSignature& signature, const MinisignPublicKey& key);

// Signature files and key files are small; larger ones are refused.
constexpr qint64 kMinisignFileMaxBytes = 8192;

} // namespace zentrova
