// Any bytes, read as a public key file and as a signature file, must parse
// or be refused with a reason, and a parsed signature must be checked
// against a parsed key without a fault.
#include "fetchnew/Minisign.h"

#include <QTemporaryFile>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto key = zentrova::parseMinisignPublicKey(bytes);
    const auto signature = zentrova::parseMinisignSignature(bytes);
    // Either a value or a reason, never both nor neither.
    if (bool(key.value) == !key.error.isEmpty() || bool(signature.value) == !signature.error.isEmpty())
        std::abort();
    if (signature.value) {
        (void)zentrova::minisignTimestamp(signature.value->trustedComment);
        static QTemporaryFile file;
        if (!file.isOpen() && file.open()) {
            file.write("signed bytes");
            file.flush();
        }
        const zentrova::MinisignPublicKey anyKey{signature.value->keyId, {}};
        if (zentrova::verifyMinisignFile(file.fileName(), *signature.value, anyKey).isEmpty())
            std::abort(); // a zero key signs nothing
    }
    return 0;
}
