/*
 * Turns the text of a field value into the piece of SQL that stands for it, or into no literal at
 * all when the text does not fit its kind. A caller that has the kind only as a name goes through
 * the name table first, and both ways then meet in one switch. Numbers go into the statement
 * without quotes, so they are checked character by character before they are let through.
 */
#include "store/SqlString.h"

namespace zentrova {

namespace {

bool digitsAt(const QString& s, std::initializer_list<int> positions)
{
    // Each position is tested against the length first, so short text is refused and not read past
    // its end. The code limit keeps out digits of other scripts, which isDigit accepts.
    for (int p : positions)
        if (p >= s.size() || !s[p].isDigit() || s[p].unicode() > 127)
            return false;
    return true;
}

} // namespace

bool isPlainNumber(const QString& text)
{
    int i = 0;
    if (i < text.size() && text[i] == QLatin1Char('-'))
        ++i;
    int digits = 0;
    int points = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++digits;
        else if (c == QLatin1Char('.') && ++points <= 1)
            continue;
        else
            return false;
    }
    // At least one digit is required, so "-" and "." fail, while ".5" and "5." pass.
    return digits > 0;
}

namespace {

const std::pair<Literal, const char*> kLiteralNames[] = {
    {Literal::String, "string"},   {Literal::Float, "float"}, {Literal::Currency, "currency"},
    {Literal::Integer, "integer"}, {Literal::Date, "date"},   {Literal::DateTime, "datetime"},
};

} // namespace

QString literalName(Literal kind)
{
    for (const auto& [k, name] : kLiteralNames)
        if (k == kind)
            return QLatin1String(name);
    return {};
}

std::optional<Literal> literalFromName(const QString& typdata)
{
    for (const auto& [k, name] : kLiteralNames)
        if (typdata.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return k;
    return std::nullopt;
}

std::optional<QString> SqlString(const QString& s, const QString& typdata)
{
    const std::optional<Literal> kind = literalFromName(typdata);
    if (!kind)
        return s.isEmpty() ? std::optional<QString>(QStringLiteral("null")) : std::nullopt;
    return SqlString(s, *kind);
}

std::optional<QString> SqlString(const QString& s, Literal kind)
{
    if (s.isEmpty())
        return QStringLiteral("null");

    switch (kind) {
    case Literal::String: {
        QString v = s.trimmed();
        v.replace(QLatin1Char('\''), QLatin1String("''"));
        return QLatin1Char('\'') + v + QLatin1Char('\'');
    }
    case Literal::Float:
    case Literal::Currency: {
        QString v = s.trimmed();
        // "1,5" becomes 1.5, but "1,234.5" becomes "1.234.5" and is refused for its second point.
        v.replace(QLatin1Char(','), QLatin1Char('.'));
        if (!isPlainNumber(v))
            return std::nullopt;
        return v;
    }
    case Literal::Integer: {
        const QString v = s.trimmed();
        if (!isPlainNumber(v))
            return std::nullopt;
        return v;
    }
    case Literal::Date:
        if (s == QLatin1String("  /  /    "))
            return QStringLiteral("null");
        if (!digitsAt(s, {0, 1, 3, 4, 6, 7, 8, 9}))
            return std::nullopt;
        // "05/03/2024" has its year at 6, its month at 3 and its day at 0, giving '2024-03-05'.
        return QLatin1Char('\'') + s.mid(6, 4) + QLatin1Char('-') + s.mid(3, 2) + QLatin1Char('-') + s.mid(0, 2) +
               QLatin1Char('\'');
    case Literal::DateTime:
        if (s == QLatin1String("  /  /       :  "))
            return QStringLiteral("null");
        if (!digitsAt(s, {0, 1, 3, 4, 6, 7, 8, 9, 11, 12, 14, 15}))
            return std::nullopt;
        // "05/03/2024 14:07" gives '2024-03-05 14:07:00'.
        return QLatin1Char('\'') + s.mid(6, 4) + QLatin1Char('-') + s.mid(3, 2) + QLatin1Char('-') + s.mid(0, 2) +
               QLatin1Char(' ') + s.mid(11, 2) + QLatin1Char(':') + s.mid(14, 2) + QLatin1String(":00'");
    }
    return std::nullopt;
}

} // namespace zentrova
