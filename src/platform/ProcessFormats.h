#pragma once

#include <QString>

namespace zentrova {

// The number and date conventions of the whole process: a decimal point
// whatever the user's locale, day/month/year dates, 24-hour times.
namespace formats {
inline const QString date = QStringLiteral("dd/MM/yyyy");
inline const QString shortTime = QStringLiteral("hh:mm");
inline const QString longTime = QStringLiteral("hh:mm:ss");
inline const QString timestamp = QStringLiteral("dd/MM/yyyy hh:mm:ss");
inline constexpr QChar decimalSeparator = QLatin1Char('.');
inline constexpr QChar thousandsSeparator = QLatin1Char(' ');
inline constexpr QChar dateSeparator = QLatin1Char('/');
inline constexpr QChar timeSeparator = QLatin1Char(':');
} // namespace formats

// Makes every locale-dependent conversion of the process (Qt's default
// locale, the C library's numeric conversions) use a decimal point, and
// names the time zone once for the C library.
void installProcessFormats();

} // namespace zentrova
