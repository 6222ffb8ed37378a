/*
 * Turns a program and its arguments into an Exec value and back. Writing doubles percents, quotes
 * each argument that needs it, joins them with blanks and escapes the whole line; parsing undoes
 * these steps from the outside in. The two directions share the character tests, so a change to
 * one of them changes both what is quoted and what is accepted. Text that breaks a rule yields an
 * empty optional rather than a repaired value.
 */
#include "system/DesktopExec.h"

namespace zentrova {
namespace {

const QChar kBackslash = QLatin1Char('\\');
const QChar kQuote = QLatin1Char('"');
const QChar kPercent = QLatin1Char('%');

bool isControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; }

// The control characters that have an escape of their own in a value; escapeDesktopValue refuses
// the others.
bool isCarriedControl(QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\t') || c == QLatin1Char('\r'); }

// The characters that oblige an argument to be quoted.
bool isReserved(QChar c)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    return reserved.contains(c);
}

// Inside double quotes these four take a backslash before them.
bool takesBackslashInQuotes(QChar c)
{
    return c == kQuote || c == QLatin1Char('`') || c == QLatin1Char('$') || c == kBackslash;
}

// Percents are doubled whether or not the argument ends up quoted, because the parser expands them
// after removing the quotes. For example, 50% stays bare as 50%%, while a $5 becomes "a \$5" with
// its quotes.
QString quoteArgument(const QString& argument)
{
    QString text;
    // An empty argument needs its pair of quotes, or it would vanish among the separating blanks.
    bool mustQuote = argument.isEmpty();
    for (const QChar c : argument) {
        if (isControl(c) || isReserved(c))
            mustQuote = true;
        if (c == kPercent)
            text += kPercent;
        text += c;
    }
    if (!mustQuote)
        return text;
    QString quoted(kQuote);
    for (const QChar c : text) {
        if (takesBackslashInQuotes(c))
            quoted += kBackslash;
        quoted += c;
    }
    quoted += kQuote;
    return quoted;
}

// Undoes the value's own escapes.
std::optional<QString> unescapeValue(const QString& value)
{
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (isControl(c))
            return std::nullopt;
        if (c != kBackslash) {
            text += c;
            continue;
        }
        // A backslash at the very end escapes nothing, so the value is malformed.
        if (++i == value.size())
            return std::nullopt;
        switch (value.at(i).unicode()) {
        case '\\': text += kBackslash; break;
        case 's': text += QLatin1Char(' '); break;
        case 'n': text += QLatin1Char('\n'); break;
        case 't': text += QLatin1Char('\t'); break;
        case 'r': text += QLatin1Char('\r'); break;
        default: return std::nullopt;
        }
    }
    return text;
}

// Runs on one argument already stripped of its quotes: 100%% gives 100%, while %f or a lone % at
// the end gives an empty optional.
std::optional<QString> expandFieldCodes(const QString& argument)
{
    QString text;
    for (qsizetype i = 0; i < argument.size(); ++i) {
        if (argument.at(i) != kPercent) {
            text += argument.at(i);
            continue;
        }
        if (++i == argument.size() || argument.at(i) != kPercent)
            return std::nullopt;
        text += kPercent;
    }
    return text;
}

} // namespace

std::optional<QString> escapeDesktopValue(const QString& text)
{
    QString value;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isControl(c) && !isCarriedControl(c))
            return std::nullopt;
        switch (c.unicode()) {
        case '\\': value += QStringLiteral("\\\\"); break;
        case '\n': value += QStringLiteral("\\n"); break;
        case '\t': value += QStringLiteral("\\t"); break;
        case '\r': value += QStringLiteral("\\r"); break;
        case ' ':
            // Readers drop the blanks around a value.
            if (i == 0 || i == text.size() - 1)
                value += QStringLiteral("\\s");
            else
                value += c;
            break;
        default: value += c;
        }
    }
    return value;
}

// The escapes go on last, over the joined line, so they also cover the backslashes added by
// quoting: the argument a\b is quoted as "a\\b" and stands in the value as "a\\\\b".
std::optional<QString> desktopExecValue(const QString& program, const QStringList& arguments)
{
    if (program.isEmpty())
        return std::nullopt;
    QStringList quoted;
    for (const QString& argument : QStringList(program) + arguments)
        quoted << quoteArgument(argument);
    return escapeDesktopValue(quoted.join(QLatin1Char(' ')));
}

std::optional<QStringList> parseDesktopExecValue(const QString& value)
{
    const auto line = unescapeValue(value);
    if (!line)
        return std::nullopt;
    QStringList argv;
    qsizetype i = 0;
    const qsizetype n = line->size();
    while (true) {
        // Only blanks separate arguments; a tab outside quotes is a reserved character and is
        // refused below.
        while (i < n && line->at(i) == QLatin1Char(' '))
            ++i;
        if (i == n)
            break;
        QString argument;
        if (line->at(i) == kQuote) {
            // The index starts just past the opening quote and stops on the closing one; reaching
            // the end first means the quote was never closed.
            for (++i;; ++i) {
                if (i == n)
                    return std::nullopt;
                QChar c = line->at(i);
                if (c == kQuote)
                    break;
                if (c == kBackslash) {
                    if (++i == n || !takesBackslashInQuotes(line->at(i)))
                        return std::nullopt;
                    c = line->at(i);
                }
                argument += c;
            }
            // A quote closes the whole argument.
            if (++i < n && line->at(i) != QLatin1Char(' '))
                return std::nullopt;
        } else {
            for (; i < n && line->at(i) != QLatin1Char(' '); ++i) {
                if (isReserved(line->at(i)) || isControl(line->at(i)))
                    return std::nullopt;
                argument += line->at(i);
            }
        }
        // Expanded per argument, after unquoting. An argument written as "" arrives here empty and
        // is still added to the list.
        const auto expanded = expandFieldCodes(argument);
        if (!expanded)
            return std::nullopt;
        argv << *expanded;
    }
    // A value that is empty or holds only blanks names no program.
    if (argv.isEmpty())
        return std::nullopt;
    return argv;
}

} // namespace zentrova
