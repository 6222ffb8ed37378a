/*
 * Builds the label that warns of an expired calibration and decides once, when it is made, whether
 * it shows. Without a connection or a stored date it stays hidden.
 */
#include "weighing/form/CalibrationNote.h"

#include "engine/CalibrationDue.h"
#include "platform/InstallSettings.h"
#include "store/TDataModule1.h"

#include <QLabel>

namespace zentrova {

QLabel* makeCalibrationNote(TDataModule1& dm, const QDate& today, QWidget* parent)
{
    auto* note = new QLabel(calibrationExpiredText(), parent);
    note->setObjectName(QStringLiteral("LabelEtalonnageEchu"));
    note->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    bool expired = false;
    if (dm.IBDatabase.connected()) {
        const std::optional<QString> last = dm.GetDateEtalonnage(true);
        const int months = InstallSettings::forProgramDir(dm.ApplicationDir).calibrationValidityMonths;
        expired = last && calibrationDue(*last, months, today).expired;
    }
    // With a null parent, a label made visible would open as a window of its own.
    note->setVisible(expired);
    return note;
}

} // namespace zentrova
