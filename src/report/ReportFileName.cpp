/*
 * Turns a typed registration into a PDF file name, and into a path by putting that name behind a
 * folder; an empty folder adds no separator, so the bare name comes back.
 */
#include "report/ReportFileName.h"

namespace zentrova {

QString reportFileName(const QString& registration)
{
    QString name = registration.trimmed();
    if (name.isEmpty())
        return QStringLiteral("pesee.pdf");
    for (QChar& c : name)
        if (!(c.isLetter() || c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('_')))
            c = QLatin1Char('_');
    return name + QStringLiteral(".pdf");
}

QString reportPdfPath(const QString& folder, const QString& registration)
{
    QString path = folder;
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path + reportFileName(registration);
}

} // namespace zentrova
