#include "platform/InstallSettings.h"

#include "platform/IniFile.h"
#include "platform/PlatformFolders.h"

namespace zentrova {

namespace {
const QString kLookup = QStringLiteral("LOOKUP");
const QString kSysdba = QStringLiteral("SYSDBA");

const QString kFactoryLookupUser = QStringLiteral("TEST");
const QString kFactoryLookupPassword = QStringLiteral("kolb");
const QString kFactorySysdbaPassword1 = QStringLiteral("plinthou");
const QString kFactorySysdbaPassword2 = QStringLiteral("plinthour");
} // namespace

InstallSettings InstallSettings::load(const QString& path)
{
    const IniFile ini = IniFile::load(path);
    InstallSettings s;
    s.lookupUser = ini.value(kLookup, QStringLiteral("USER"), kFactoryLookupUser);
    s.lookupPassword = ini.value(kLookup, QStringLiteral("PASSWORD"), kFactoryLookupPassword);
    s.factorySysdbaPassword1 = ini.value(kSysdba, QStringLiteral("FACTORY_PASSWORD_1"), kFactorySysdbaPassword1);
    s.factorySysdbaPassword2 = ini.value(kSysdba, QStringLiteral("FACTORY_PASSWORD_2"), kFactorySysdbaPassword2);
    return s;
}

InstallSettings InstallSettings::forProgramDir(const QString& programDir)
{
    return load(joinPath(programDir, fileName()));
}

bool InstallSettings::save(const QString& path) const
{
    IniFile ini = IniFile::load(path);
    ini.setValue(kLookup, QStringLiteral("USER"), lookupUser);
    ini.setValue(kLookup, QStringLiteral("PASSWORD"), lookupPassword);
    ini.setValue(kSysdba, QStringLiteral("FACTORY_PASSWORD_1"), factorySysdbaPassword1);
    ini.setValue(kSysdba, QStringLiteral("FACTORY_PASSWORD_2"), factorySysdbaPassword2);
    return ini.save(path);
}

} // namespace zentrova
