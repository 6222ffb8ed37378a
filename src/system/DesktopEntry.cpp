/*
 * Builds the text of menu files line by line: a fixed header, the type, then the keys in a set
 * order. Names, folders and icons go through addKey, which escapes them, while the Exec value
 * comes from desktopExecValue. A single value that cannot be carried gives up the whole text, so
 * the caller never receives half an entry.
 */
#include "system/DesktopEntry.h"

#include "system/DesktopExec.h"

namespace zentrova {
namespace {

// The version of the format whose rules the files follow; Debian's
// validator knows it.
constexpr const char* kHeader = "[Desktop Entry]\nVersion=1.4\n";

bool addKey(QString& text, const char* key, const QString& value)
{
    // Escaped before anything is appended, so a refused value leaves text as it was.
    const auto escaped = escapeDesktopValue(value);
    if (!escaped)
        return false;
    text += QLatin1String(key) + QLatin1Char('=') + *escaped + QLatin1Char('\n');
    return true;
}

} // namespace

std::optional<QByteArray> desktopEntryText(const DesktopEntry& entry)
{
    const auto exec = desktopExecValue(entry.program, entry.arguments);
    if (entry.name.isEmpty() || !exec)
        return std::nullopt;
    QString text = QLatin1String(kHeader) + QStringLiteral("Type=Application\n");
    if (!addKey(text, "Name", entry.name))
        return std::nullopt;
    // Not through addKey: desktopExecValue has already escaped this value, and a second pass would
    // double its backslashes.
    text += QStringLiteral("Exec=") + *exec + QLatin1Char('\n');
    if (!entry.workingFolder.isEmpty() && !addKey(text, "Path", entry.workingFolder))
        return std::nullopt;
    if (!entry.icon.isEmpty() && !addKey(text, "Icon", entry.icon))
        return std::nullopt;
    text += QStringLiteral("Terminal=false\n");
    return text.toUtf8();
}

std::optional<QByteArray> directoryEntryText(const QString& name, const QString& icon)
{
    if (name.isEmpty())
        return std::nullopt;
    QString text = QLatin1String(kHeader) + QStringLiteral("Type=Directory\n");
    if (!addKey(text, "Name", name) || (!icon.isEmpty() && !addKey(text, "Icon", icon)))
        return std::nullopt;
    return text.toUtf8();
}

} // namespace zentrova
