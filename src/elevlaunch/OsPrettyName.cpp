/*
 * Finds the system's display name for osPrettyName: the first os-release file that opens is
 * scanned for a non-empty PRETTY_NAME, and a fixed text is returned when none is found.
 */
#include "elevlaunch/OsPrettyName.h"

#include "system/SystemPaths.h"

#include <QFile>

namespace zentrova {
namespace {

// A value as os-release writes it: bare, or quoted with backslashes before
// the characters a shell would take.
QString unquoted(QString value)
{
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
        value.back() == value.front()) {
        const bool doubleQuoted = value.front() == QLatin1Char('"');
        value = value.mid(1, value.size() - 2);
        if (doubleQuoted) {
            QString plain;
            for (qsizetype i = 0; i < value.size(); ++i) {
                // Skips the backslash and keeps what follows, so a\$b gives a$b; a backslash at
                // the very end has nothing to escape and stays.
                if (value[i] == QLatin1Char('\\') && i + 1 < value.size())
                    ++i;
                plain += value[i];
            }
            value = plain;
        }
    }
    return value;
}

} // namespace

QString osPrettyName(const SystemPaths& paths)
{
    for (const char* file : {"/etc/os-release", "/usr/lib/os-release"}) {
        QFile f(paths.map(QString::fromLatin1(file)));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> lines = f.readAll().split('\n');
        for (const QByteArray& line : lines) {
            if (line.startsWith("PRETTY_NAME=")) {
                const QString name = unquoted(QString::fromUtf8(line.mid(12)).trimmed());
                if (!name.isEmpty())
                    return name;
            }
        }
        // The second path replaces only a file that cannot be opened, not one that opens without a
        // usable name.
        break;
    }
    return QStringLiteral("OS inconnu");
}

} // namespace zentrova
