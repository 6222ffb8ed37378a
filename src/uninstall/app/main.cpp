#include "system/Elevator.h"
#include "uninstall/UnattendedUninstall.h"
#include "uninstall/UninstallCommandLine.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

using namespace zentrova;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    QStringList given = arguments;
    given.removeAll(QString::fromLatin1(Elevator::kRelaunchMarker));
    const UninstallOptions first = parseUninstallArguments(given);
    if (!first.error.isEmpty()) {
        std::fprintf(stderr, "uninstall: %s\n%s", first.error.toUtf8().constData(), kUninstallUsage);
        return 1;
    }
    if (!first.unattended) {
        std::fprintf(stderr, "%s", kUninstallUsage);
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
    UninstallEnvironment env;
    env.paths = SystemPaths::fromEnvironment();
    env.user = InvokingUser::find(env.paths);
    const MachineUninstallTools tools = machineUninstallTools(env.paths);
    env.packages = tools.packages.get();
    env.services = tools.services.get();
    env.self = Elevator::currentProgram();
    env.sleep = [](int ms) { QThread::msleep(ms); };
    return runUnattendedUninstall(parseUninstallArguments(elevation.arguments), std::move(env));
}
