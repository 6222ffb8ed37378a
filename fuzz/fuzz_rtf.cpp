// Any bytes read as an update's RTF description give a text within the
// bound asked, without a fault.
#include "fetchnew/RtfText.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (zentrova::rtfToPlainText(bytes, 4096).size() > 4096)
        std::abort();
    (void)zentrova::rtfToPlainText(bytes);
    return 0;
}
