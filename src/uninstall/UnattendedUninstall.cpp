#include "uninstall/UnattendedUninstall.h"

#include "platform/StreamMessages.h"
#include "system/DebianPackageManager.h"
#include "uninstall/Uninstaller.h"

#include <cstdio>

namespace zentrova {

MachineUninstallTools machineUninstallTools(const SystemPaths& paths)
{
    ServiceManagerSettings settings;
    settings.systemdMarker = paths.map(settings.systemdMarker);
    settings.initScriptsFolder = paths.map(settings.initScriptsFolder);
    return {std::make_unique<DebianPackageManager>(), makeServiceManager(settings)};
}

int runUnattendedUninstall(const UninstallOptions& options, UninstallEnvironment env)
{
    // No one is there to answer: warnings and errors go to standard error,
    // and a question is answered No.
    StreamMessages boxes(stderr, false);
    const ScopedMessageService inUse(&boxes);

    if (!env.user.isValid()) {
        printLines(stderr, env.user.error());
        return 1;
    }
    // Nobody follows the log as it goes: no pauses.
    env.sleep = nullptr;
    UninstallFindings found = detectInstallation(env);
    if (found.nothingToUninstall()) {
        printLines(stdout, QString::fromUtf8(kNothingToUninstall));
        return options.choice.software || options.choice.database || options.choice.firebird ? 1 : 0;
    }
    const UninstallChoice asked = options.choice;
    Uninstaller uninstaller(std::move(env), std::move(found));
    int printed = 0;
    uninstaller.log().changed = [&uninstaller, &printed] {
        const QStringList& lines = uninstaller.log().lines();
        for (; printed < lines.size(); ++printed)
            printLines(stdout, lines.at(printed));
    };
    bool ok = uninstaller.Traitement(asked);
    // What was asked for but is not there cannot be removed either.
    const UninstallFindings& seen = uninstaller.findings();
    if ((asked.database && !seen.databaseEnabled()) || (asked.firebird && seen.IB_Install != QLatin1String("OK")) ||
        (asked.software && !seen.softwareEnabled())) {
        printLines(stderr, QStringLiteral("Un élément demandé n'est pas installé"));
        ok = false;
    }
    const LogSaveResult saved = uninstaller.saveLog();
    if (!saved.error.isEmpty())
        printLines(stderr, saved.error);
    return ok ? 0 : 1;
}

} // namespace zentrova
