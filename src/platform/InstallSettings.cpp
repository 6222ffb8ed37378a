/*
 * Reads and writes the installation's settings through IniFile. On load, each text setting falls
 * back to its factory constant, while the calibration validity goes through validityMonths, which
 * also replaces unusable values. save writes the number unchecked, so a value out of range turns
 * into the factory one at the next load.
 */
#include "platform/InstallSettings.h"

#include "platform/IniFile.h"
#include "platform/PlatformFolders.h"

namespace zentrova {

namespace {
const QString kLookup = QStringLiteral("LOOKUP");
const QString kSysdba = QStringLiteral("SYSDBA");
const QString kBalance = QStringLiteral("BALANCE");
const QString kValidity = QStringLiteral("VALIDITE_ETALONNAGE_MOIS");
constexpr int kMostValidityMonths = 1200;

const QString kFactoryLookupUser = QStringLiteral("TEST");
const QString kFactoryLookupPassword = QStringLiteral("kolb");
const QString kFactorySysdbaPassword1 = QStringLiteral("plinthou");
const QString kFactorySysdbaPassword2 = QStringLiteral("plinthour");

// A hand-edited file may hold anything; a reminder that never comes, or
// comes at every weighing, would be worse than the usual year.
int validityMonths(const QString& text)
{
    bool ok = false;
    // toInt clears ok for empty text, "12.5", letters or a number too large for int. "1200" is
    // accepted; "0" and "1201" give 12.
    const int months = text.trimmed().toInt(&ok);
    if (!ok || months < 1 || months > kMostValidityMonths)
        return InstallSettings::kFactoryCalibrationValidityMonths;
    return months;
}
} // namespace

InstallSettings InstallSettings::load(const QString& path)
{
    const IniFile ini = IniFile::load(path);
    InstallSettings s;
    s.lookupUser = ini.value(kLookup, QStringLiteral("USER"), kFactoryLookupUser);
    s.lookupPassword = ini.value(kLookup, QStringLiteral("PASSWORD"), kFactoryLookupPassword);
    s.factorySysdbaPassword1 = ini.value(kSysdba, QStringLiteral("FACTORY_PASSWORD_1"), kFactorySysdbaPassword1);
    s.factorySysdbaPassword2 = ini.value(kSysdba, QStringLiteral("FACTORY_PASSWORD_2"), kFactorySysdbaPassword2);
    // No default is passed: a missing key gives empty text, which validityMonths turns into the
    // factory value.
    s.calibrationValidityMonths = validityMonths(ini.value(kBalance, kValidity));
    return s;
}

InstallSettings InstallSettings::forProgramDir(const QString& programDir)
{
    return load(joinPath(programDir, fileName()));
}

bool InstallSettings::save(const QString& path) const
{
    // The existing file is loaded first so that its comments and other keys survive; without one,
    // the INI starts empty.
    IniFile ini = IniFile::load(path);
    ini.setValue(kLookup, QStringLiteral("USER"), lookupUser);
    ini.setValue(kLookup, QStringLiteral("PASSWORD"), lookupPassword);
    ini.setValue(kSysdba, QStringLiteral("FACTORY_PASSWORD_1"), factorySysdbaPassword1);
    ini.setValue(kSysdba, QStringLiteral("FACTORY_PASSWORD_2"), factorySysdbaPassword2);
    ini.setValue(kBalance, kValidity, QString::number(calibrationValidityMonths));
    return ini.save(path);
}

} // namespace zentrova
