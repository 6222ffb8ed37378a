// Any bytes must parse, answer look-ups, take a change and write back out,
// and the written text must read back with the value that was set; what
// was removed must stay removed once written and read again.
#include "platform/IniFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    zentrova::IniFile ini = zentrova::IniFile::fromBytes(bytes);
    (void)ini.value(QStringLiteral("SERVER"), QStringLiteral("PROTOCOL"));
    (void)ini.contains(QStringLiteral("DATABASE"), QStringLiteral("PATH"));
    const QString value = QStringLiteral("/var/lib/zentrova/base.fdb");
    ini.setValue(QStringLiteral("DATABASE"), QStringLiteral("PATH"), value);
    const zentrova::IniFile again = zentrova::IniFile::fromBytes(ini.toBytes());
    if (again.value(QStringLiteral("DATABASE"), QStringLiteral("PATH")) != value)
        std::abort();

    // Every section and key the parser found can be listed and removed.
    zentrova::IniFile pruned = again;
    const QStringList sections = pruned.sections();
    if (!sections.isEmpty()) {
        const QString first = sections.first();
        const QStringList keys = pruned.keys(first);
        if (!keys.isEmpty()) {
            pruned.remove(first, keys.first());
            if (zentrova::IniFile::fromBytes(pruned.toBytes()).contains(first, keys.first()))
                std::abort();
        }
        pruned.removeSection(sections.last());
        if (!zentrova::IniFile::fromBytes(pruned.toBytes()).keys(sections.last()).isEmpty())
            std::abort();
    }
    return 0;
}
