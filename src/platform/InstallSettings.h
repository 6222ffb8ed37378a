#pragma once

#include <QString>

namespace zentrova {

// Settings of the installation shared by the installer and the application:
// the low-privilege account the login screen lists users through, the
// factory passwords of the server administrator that the login failure
// message suggests on a first run, and how long a calibration of the scale
// holds before the screens remind the operator. They live in one file beside the
// programs ("zentrova-install.ini"); an installation without it, or a file
// without one of the keys, uses the factory values, which are those the
// installer gives the lookup account unless told otherwise.
struct InstallSettings {
    QString lookupUser;
    QString lookupPassword;
    QString factorySysdbaPassword1;
    QString factorySysdbaPassword2;
    // Months; a missing key, or a value that is not a whole number of
    // months from 1 to 1200, reads as the factory 12.
    int calibrationValidityMonths = kFactoryCalibrationValidityMonths;

    static constexpr int kFactoryCalibrationValidityMonths = 12;

    static QString fileName() { return QStringLiteral("zentrova-install.ini"); }
    // Reads the file; a missing file or key reads as its factory value, a
    // key written empty stays empty.
    static InstallSettings load(const QString& path);
    // The settings file of the installation whose programs are in programDir.
    static InstallSettings forProgramDir(const QString& programDir);
    bool save(const QString& path) const;
};

} // namespace zentrova
