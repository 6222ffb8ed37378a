/*
 * Extracts the ISC_PASSWORD value from the server's SYSDBA.password file. factorySysdbaPassword
 * does a bounded read and hands the text to sysdbaPasswordFromFile, which finds the line and lets
 * shellWord undo the quoting. A file that cannot be opened, is a link or exceeds the limit gives
 * an empty string.
 */
#include "install/FactorySysdbaPassword.h"

#include "system/UniqueFd.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace zentrova {

namespace {
constexpr qsizetype kMaxFileBytes = 64 * 1024;

// Reads one word up to the first unquoted space, tab or #. Adjacent quoted and bare pieces join:
// 'ab'"c\"d" e gives abc"d.
QString shellWord(const QByteArray& value)
{
    QByteArray word;
    char quote = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value.at(i);
        if (quote == '\'') {
            if (c == '\'')
                quote = 0;
            else
                word.append(c);
        } else if (quote == '"') {
            // Inside double quotes a backslash escapes only a double quote, a backslash, $ or a
            // backtick; before another character it is kept as text.
            if (c == '"')
                quote = 0;
            else if (c == '\\' && i + 1 < value.size() && QByteArray("\"\\$`").contains(value.at(i + 1)))
                word.append(value.at(++i));
            else
                word.append(c);
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '\\' && i + 1 < value.size()) {
            word.append(value.at(++i));
        } else if (c == ' ' || c == '\t' || c == '#') {
            break;
        } else {
            word.append(c);
        }
    }
    return QString::fromUtf8(word);
}
} // namespace

QString sysdbaPasswordFromFile(const QByteArray& text)
{
    QString password;
    for (const QByteArray& raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        // With several such lines the last one wins, as in a shell. The 13 is the length of the
        // prefix.
        if (line.startsWith("ISC_PASSWORD="))
            password = shellWord(line.mid(13));
    }
    return password;
}

QString factorySysdbaPassword(const SystemPaths& paths)
{
    const QByteArray path = QFile::encodeName(paths.map(QStringLiteral("/etc/firebird/3.0/SYSDBA.password")));
    const UniqueFd fd(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid())
        return {};
    QByteArray text;
    char buffer[4096];
    // Reading goes on at exactly the limit, so a file of 65536 bytes is accepted while one byte
    // more is noticed and refused below.
    while (text.size() <= kMaxFileBytes) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got <= 0)
            break;
        text.append(buffer, got);
    }
    return text.size() > kMaxFileBytes ? QString() : sysdbaPasswordFromFile(text);
}

} // namespace zentrova
