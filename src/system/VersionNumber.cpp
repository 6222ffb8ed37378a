/*
 * Turns version text into a list of numbers with parseVersion, on which both the comparisons and
 * the short display text rest; text it refuses yields no result rather than version zero.
 */
#include "system/VersionNumber.h"

#include <QRegularExpression>

namespace zentrova {

std::optional<QList<int>> parseVersion(const QString& text)
{
    static const QRegularExpression version(QStringLiteral("^\\s*(?:\\d+:)?(\\d+(?:\\.\\d+)*)"));
    const QRegularExpressionMatch match = version.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    QList<int> numbers;
    for (const QString& part : match.captured(1).split(QLatin1Char('.'))) {
        bool ok = false;
        // toInt fails above 2147483647, and one such part makes the whole text no version.
        const int number = part.toInt(&ok);
        if (!ok) // beyond what any version uses
            return std::nullopt;
        numbers.append(number);
    }
    return numbers;
}

std::optional<int> compareVersions(const QString& a, const QString& b)
{
    const auto left = parseVersion(a);
    const auto right = parseVersion(b);
    if (!left || !right)
        return std::nullopt;
    for (qsizetype i = 0; i < std::max(left->size(), right->size()); ++i) {
        // The shorter list is padded with zeros: "3.0" against "3.0.1" ties at 3 and 0, then 0
        // against 1 gives -1.
        const int x = left->value(i, 0);
        const int y = right->value(i, 0);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

bool versionAtLeast(const QString& version, const QString& minimum)
{
    const auto order = compareVersions(version, minimum);
    return order && *order >= 0;
}

QString versionText(const QString& text)
{
    const auto numbers = parseVersion(text);
    if (!numbers)
        return {};
    // A parsed list holds at least one number, so at(0) is valid; "5" gives "5.0".
    return QStringLiteral("%1.%2").arg(numbers->at(0)).arg(numbers->value(1, 0));
}

} // namespace zentrova
