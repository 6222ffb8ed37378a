#pragma once

#include <QDate>
#include <QString>

namespace zentrova {

// When the scale falls due for its next calibration, from the date of the
// last one and how many months a calibration holds. Shared by the scale
// parameters screen and the weighing sheet, so that both say the same.
struct CalibrationDue {
    // Invalid when no calibration date is known.
    QDate due;
    // The due date lies behind today. On the due day itself the scale may
    // still be used: a calibration "valid twelve months" holds through the
    // anniversary.
    bool expired = false;

    bool known() const { return due.isValid(); }
    // "Prochain étalonnage le dd/mm/yyyy"; empty when no date is known.
    QString nextText() const;
};

// lastCalibration as the date box and the store give it ("dd/mm/yyyy");
// blank, the empty mask or anything not a real date gives no due date, as
// does a validity under one month. A month past the 31st ends on the last
// day of the shorter month (31/01 + 1 month is 28/02 or 29/02).
CalibrationDue calibrationDue(const QString& lastCalibration, int validityMonths, const QDate& today);

// The red note of both screens while the calibration has run out.
QString calibrationExpiredText();

} // namespace zentrova
