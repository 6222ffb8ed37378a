/*
 * Reads minisign public keys and signatures from text and checks files against them with
 * libsodium. Both parsers split the text into lines, decode base64 of an exact size and copy byte
 * ranges into fixed arrays, or return an error text without a value. verifyMinisignFile takes the
 * parsed results and checks the key id, the file's signature and then the trusted comment's.
 * minisignTimestamp checks no signature, so its result means something only for a comment that has
 * been verified.
 */
#include "fetchnew/Minisign.h"

#include <QFile>
#include <QList>

#include <sodium.h>

#include <cstring>

namespace zentrova {
namespace {

constexpr QByteArrayView kUntrusted = "untrusted comment:";
// The final space belongs to the prefix, because its length decides where the comment's own text
// starts.
constexpr QByteArrayView kTrusted = "trusted comment: ";

bool sodiumReady()
{
    // sodium_init gives 0 the first time, 1 when already done and -1 on failure.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The lines of a small text file, without their line ends; a final line
// end does not make an empty last line.
QList<QByteArray> linesOf(const QByteArray& text)
{
    // "a\r\nb\r\n" gives "a" and "b". Only one empty last piece is dropped, so an extra blank line
    // at the end still counts as a line.
    QList<QByteArray> lines = text.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return lines;
}

// Without the abort flag Qt would skip characters that are not base64. The exact size is what lets
// the callers copy at fixed offsets.
std::optional<QByteArray> strictBase64(const QByteArray& text, qsizetype expectedSize)
{
    const auto decoded = QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::Base64Encoding |
                                                                            QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != expectedSize)
        return std::nullopt;
    return decoded.decoded;
}

// Has no bounds check: from must hold at least offset + N bytes.
template <std::size_t N> void copyTo(std::array<unsigned char, N>& to, const QByteArray& from, qsizetype offset)
{
    std::memcpy(to.data(), from.constData() + offset, N);
}

} // namespace

MinisignParsed<MinisignPublicKey> parseMinisignPublicKey(const QByteArray& text)
{
    if (text.size() > kMinisignFileMaxBytes)
        return {std::nullopt, QStringLiteral("fichier de clé trop grand")};
    QList<QByteArray> lines = linesOf(text);
    if (!lines.isEmpty() && lines.first().startsWith(kUntrusted))
        lines.removeFirst();
    if (lines.isEmpty())
        return {std::nullopt, QStringLiteral("aucune clé dans le fichier")};
    // 42 bytes: the algorithm in 0 to 1, the key id in 2 to 9 and the key in 10 to 41.
    const auto raw = strictBase64(lines.first(), 2 + 8 + 32);
    if (!raw || !raw->startsWith("Ed"))
        return {std::nullopt, QStringLiteral("clé publique illisible")};
    MinisignPublicKey key;
    copyTo(key.keyId, *raw, 2);
    copyTo(key.key, *raw, 10);
    return {key, {}};
}

MinisignParsed<MinisignSignature> parseMinisignSignature(const QByteArray& text)
{
    if (text.size() > kMinisignFileMaxBytes)
        return {std::nullopt, QStringLiteral("fichier de signature trop grand")};
    const QList<QByteArray> lines = linesOf(text);
    if (lines.size() != 4 || !lines[0].startsWith(kUntrusted) || !lines[2].startsWith(kTrusted))
        return {std::nullopt, QStringLiteral("fichier de signature mal formé")};
    // 74 bytes: the algorithm in 0 to 1, the key id in 2 to 9 and the signature in 10 to 73.
    const auto raw = strictBase64(lines[1], 2 + 8 + 64);
    const auto global = strictBase64(lines[3], 64);
    if (!raw || !global)
        return {std::nullopt, QStringLiteral("signature illisible")};
    MinisignSignature signature;
    // The comparison is case-sensitive, and the second letter alone tells the two forms apart.
    if (raw->startsWith("ED"))
        signature.prehashed = true;
    else if (!raw->startsWith("Ed"))
        return {std::nullopt, QStringLiteral("algorithme de signature inconnu")};
    copyTo(signature.keyId, *raw, 2);
    copyTo(signature.signature, *raw, 10);
    signature.trustedComment = lines[2].mid(kTrusted.size());
    copyTo(signature.globalSignature, *global, 0);
    return {signature, {}};
}

std::optional<qint64> minisignTimestamp(const QByteArray& trustedComment)
{
    for (const QByteArray& field : trustedComment.split('\t')) {
        if (!field.startsWith("timestamp:"))
            continue;
        const QByteArray digits = field.mid(10);
        bool ok = false;
        const qint64 value = digits.toLongLong(&ok);
        // toLongLong accepts a leading plus sign, which is refused here.
        if (ok && value >= 0 && !digits.startsWith('+'))
            return value;
        // The first timestamp field decides; after a malformed one, later fields are not tried.
        return std::nullopt;
    }
    return std::nullopt;
}

QString verifyMinisignFile(const QString& path, const MinisignSignature& signature, const MinisignPublicKey& key)
{
    if (!sodiumReady())
        return QStringLiteral("bibliothèque de signature indisponible");
    // The id is only a label that gives a clearer message; the proof lies in the signature checks
    // below.
    if (signature.keyId != key.keyId)
        return QStringLiteral("signé par une autre clé que celle de l'éditeur");

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("lecture impossible de ") + path;
    int verified = -1;
    if (signature.prehashed) {
        crypto_generichash_state state;
        std::array<unsigned char, crypto_generichash_BYTES_MAX> digest{};
        crypto_generichash_init(&state, nullptr, 0, digest.size());
        // Hashing in blocks of 1 MiB keeps memory use the same for a file of any size; only the
        // got bytes just read are hashed.
        QByteArray block(1 << 20, Qt::Uninitialized);
        qint64 got = 0;
        while ((got = file.read(block.data(), block.size())) > 0)
            crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(block.constData()), quint64(got));
        // A read error also ends the loop, and must be caught before a digest of only part of the
        // file is compared.
        if (got < 0)
            return QStringLiteral("lecture impossible de ") + path;
        crypto_generichash_final(&state, digest.data(), digest.size());
        verified =
            crypto_sign_verify_detached(signature.signature.data(), digest.data(), digest.size(), key.key.data());
    } else {
        // The legacy form signs the whole file at once.
        const qint64 size = file.size();
        // When mapping fails the file is read into memory instead. The mapping belongs to file,
        // which stays open until the check is done.
        const uchar* data = size > 0 ? file.map(0, size) : nullptr;
        const QByteArray whole = size > 0 && !data ? file.readAll() : QByteArray();
        const auto* bytes = data ? data : reinterpret_cast<const unsigned char*>(whole.constData());
        verified = crypto_sign_verify_detached(signature.signature.data(), bytes, quint64(data ? size : whole.size()),
                                               key.key.data());
    }
    if (verified != 0)
        return QStringLiteral("la signature ne correspond pas au fichier");

    // The second signature covers the 64 signature bytes followed by the comment, so a comment
    // taken from another signature does not pass.
    QByteArray global(reinterpret_cast<const char*>(signature.signature.data()), 64);
    global.append(signature.trustedComment);
    if (crypto_sign_verify_detached(signature.globalSignature.data(),
                                    reinterpret_cast<const unsigned char*>(global.constData()), quint64(global.size()),
                                    key.key.data()) != 0)
        return QStringLiteral("le commentaire de confiance n'est pas signé par l'éditeur");
    return {};
}

} // namespace zentrova
