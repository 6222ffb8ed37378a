#include "UnattendedInstall.h"

#include "install/InstallCommandLine.h"
#include "system/Elevator.h"

#include <QCoreApplication>

#include <cstdio>

using namespace zentrova;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);

    const UnattendedOptions options = parseInstallArguments(arguments);
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "install: %s\n%s", options.error.toUtf8().constData(), kInstallUsage);
        return 1;
    }
    if (!options.unattended) {
        std::fprintf(stderr, "%s", kInstallUsage);
        return 1;
    }
    const RelaunchResult elevation = Elevator().relaunchElevated(arguments);
    if (elevation.outcome == RelaunchResult::Outcome::Relaunched)
        return 0;
    if (elevation.outcome == RelaunchResult::Outcome::Refused) {
        std::fprintf(stderr, "%s\n",
                     QString(elevation.warning).replace(QLatin1Char('\r'), QLatin1Char('\n')).toUtf8().constData());
        return 1;
    }
    return runUnattendedInstall(parseInstallArguments(elevation.arguments));
}
