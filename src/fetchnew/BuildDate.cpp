/*
 * Reads ZENTROVA_BUILD_DATE, an ISO date string literal, as a UTC instant.
 */
#include "fetchnew/BuildDate.h"

namespace zentrova {

QDateTime programBuildDate()
{
    return QDateTime(QDate::fromString(QStringLiteral(ZENTROVA_BUILD_DATE), Qt::ISODate), QTime(0, 0), Qt::UTC);
}

} // namespace zentrova
