#pragma once

#include <QString>

namespace zentrova {

// Settings of the installation shared by the installer and the application:
// the low-privilege account the login screen lists users through, and the
// factory passwords of the server administrator that the login failure
// message suggests on a first run. They live in one file beside the
// programs ("zentrova-install.ini"); an installation without it, or a file
// without one of the keys, uses the factory values, which are those the
// installer gives the lookup account unless told otherwise.
struct InstallSettings {
    QString lookupUser;
    QString lookupPassword;
    QString factorySysdbaPassword1;
    QString factorySysdbaPassword2;

    static QString fileName() { return QStringLiteral("zentrova-install.ini"); }
    // Reads the file; a missing file or key reads as its factory value, a
    // key written empty stays empty.
    static InstallSettings load(const QString& path);
    // The settings file of the installation whose programs are in programDir.
    static InstallSettings forProgramDir(const QString& programDir);
    bool save(const QString& path) const;
};

} // namespace zentrova
