/*
 * Finds a display name for the system by reading os-release files in order of preference. Each
 * file's text is split into lines, the value of the name line is unquoted, and the first file that
 * yields a non-empty name ends the search. Failures are not reported: the caller gets a fixed text
 * when no file gives a name.
 */
#include "system/OperatingSystemName.h"

#include <QFile>
#include <QStringList>

namespace zentrova {

namespace {

constexpr qint64 kOsReleaseMaxBytes = 64 * 1024;

// A shell word: single quotes keep everything, double quotes let a backslash
// escape only $ ` " and \, outside quotes a backslash escapes any character.
QString unquoted(const QString& value)
{
    QString out;
    QChar quote;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (quote == QLatin1Char('\'')) {
            if (c == quote)
                quote = QChar();
            else
                out += c;
        } else if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar next = value[i + 1];
            // Inside double quotes, \n keeps its backslash and the n is added on the next pass,
            // while \" gives a bare quote.
            if (quote == QLatin1Char('"') && !QStringLiteral("$`\"\\").contains(next)) {
                out += c;
            } else {
                out += next;
                ++i;
            }
        } else if (quote.isNull() && (c == QLatin1Char('"') || c == QLatin1Char('\''))) {
            quote = c;
        } else if (c == quote) {
            quote = QChar();
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

std::optional<QString> osReleasePrettyName(const QByteArray& text)
{
    std::optional<QString> name;
    for (const QString& raw : QString::fromUtf8(text).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (!line.startsWith(QLatin1String("PRETTY_NAME=")))
            continue;
        const QString value = unquoted(line.mid(12)).trimmed();
        // The last assignment wins, as in a shell, even when it is empty: PRETTY_NAME="A" followed
        // by PRETTY_NAME= gives nothing.
        name = value.isEmpty() ? std::nullopt : std::optional<QString>(value);
    }
    return name;
}

QString operatingSystemName(const SystemPaths& paths)
{
    for (const char* file : {"/etc/os-release", "/usr/lib/os-release"}) {
        QFile f(paths.map(QLatin1String(file)));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        if (const auto name = osReleasePrettyName(f.read(kOsReleaseMaxBytes)))
            return *name;
    }
    return QStringLiteral("OS inconnu");
}

} // namespace zentrova
