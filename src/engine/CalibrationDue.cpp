#include "engine/CalibrationDue.h"

namespace zentrova {

QString CalibrationDue::nextText() const
{
    if (!known())
        return {};
    return QStringLiteral("Prochain étalonnage le ") + due.toString(QStringLiteral("dd/MM/yyyy"));
}

CalibrationDue calibrationDue(const QString& lastCalibration, int validityMonths, const QDate& today)
{
    CalibrationDue d;
    if (validityMonths < 1)
        return d;
    // Two digits each for day and month: a half-typed box ("1 /03/2026")
    // is no date yet.
    const QDate last = QDate::fromString(lastCalibration, QStringLiteral("dd/MM/yyyy"));
    if (!last.isValid())
        return d;
    d.due = last.addMonths(validityMonths);
    d.expired = d.due.isValid() && d.due < today;
    return d;
}

QString calibrationExpiredText() { return QStringLiteral("Étalonnage échu"); }

} // namespace zentrova
