#pragma once

#include <QDate>

class QLabel;
class QWidget;

namespace zentrova {

class TDataModule1;

// The red "Étalonnage échu" of the sheet's top bar: shown while the stored
// calibration of the scale has run out on the day given, hidden otherwise
// (and on a data module that is not connected, which has no scale to tell
// of). The validity comes from the installation's settings beside the
// programs.
QLabel* makeCalibrationNote(TDataModule1& dm, const QDate& today, QWidget* parent);

} // namespace zentrova
