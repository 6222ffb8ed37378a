/*
 * The uninstaller's entry point reads the command line and runs either an unattended removal on a
 * QCoreApplication or the windowed one on a QApplication. Both ways first go through Elevator: a
 * relaunch ends this process with 0, a refusal with 1. They then build the machine's tools and an
 * UninstallEnvironment pointing into them, and differ in where messages go and in how env.sleep
 * waits between steps.
 */
#include "platform/GraphicalDisplay.h"
#include "platform/StreamMessages.h"
#include "system/Elevator.h"
#include "ui/QtMessageService.h"
#include "ui/Translations.h"
#include "uninstall/UnattendedUninstall.h"
#include "uninstall/UninstallCommandLine.h"
#include "uninstall/form/TMainForm.h"
#include "zentrova2/ShownProbe.h"

#include <QApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <cstdio>

using namespace zentrova;

namespace {

// The pauses between the steps let the window paint the log as it grows;
// the person's clicks wait for the step's end.
void waitPainting(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// The environment only borrows the package and service tools, so they must outlive it and its
// copies: both callers keep them in a local declared before it. The sleep function is left for the
// caller to set.
UninstallEnvironment machineEnvironment(const MachineUninstallTools& tools)
{
    UninstallEnvironment env;
    env.paths = SystemPaths::fromEnvironment();
    env.user = InvokingUser::find(env.paths);
    env.packages = tools.packages.get();
    env.services = tools.services.get();
    env.self = Elevator::currentProgram();
    return env;
}

int runUnattended(const QStringList& arguments)
{
    const RelaunchResult elevation = Elevator().relaunchElevated(arguments);
    if (elevation.outcome == RelaunchResult::Outcome::Relaunched)
        return 0;
    if (elevation.outcome == RelaunchResult::Outcome::Refused) {
        printLines(stderr, elevation.warning);
        return 1;
    }
    const MachineUninstallTools tools = machineUninstallTools(SystemPaths::fromEnvironment());
    UninstallEnvironment env = machineEnvironment(tools);
    env.sleep = [](int ms) { QThread::msleep(ms); };
    return runUnattendedUninstall(parseUninstallArguments(elevation.arguments), std::move(env));
}

int runWindow(const QStringList& arguments)
{
    QtMessageService boxes;
    // Declared after the boxes it points to, so it is destroyed before them; it must be in place
    // before the refusal below is shown.
    const ScopedMessageService inUse(&boxes);

    const RelaunchResult elevation = Elevator().relaunchElevated(arguments);
    if (elevation.outcome == RelaunchResult::Outcome::Relaunched)
        return 0;
    if (elevation.outcome == RelaunchResult::Outcome::Refused) {
        messages().warning(elevation.warning);
        return 1;
    }
    const MachineUninstallTools tools = machineUninstallTools(SystemPaths::fromEnvironment());
    UninstallEnvironment env = machineEnvironment(tools);
    if (!env.user.isValid()) {
        messages().error(env.user.error());
        return 1;
    }
    env.sleep = waitPainting;
    TMainForm form(std::move(env));
    form.show();
    // The window is shown first so that the detection's progress can be seen. Finding nothing to
    // remove is no failure: the event loop is never started and the exit code is 0.
    if (!form.FormCreate())
        return 0;
    return QApplication::exec();
}

} // namespace

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QStringList given = arguments;
    // The relaunch marker is no uninstaller option, so only the parsed copy loses it; Elevator
    // receives the full list.
    given.removeAll(QString::fromLatin1(Elevator::kRelaunchMarker));
    const UninstallOptions options = parseUninstallArguments(given);
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "uninstall: %s\n%s", options.error.toUtf8().constData(), kUninstallUsage);
        return 1;
    }
    // Qt is given none of the arguments: they are the uninstaller's.
    int qtArgc = 1;
    // Qt keeps referring to its argc and argv, so they are locals of main that outlive the
    // application object.
    char name[] = "uninstall";
    char* qtArgv[] = {name, nullptr};
    if (options.unattended) {
        QCoreApplication app(qtArgc, qtArgv);
        return runUnattended(arguments);
    }
    // Tested before QApplication is built, because its constructor aborts the process when it
    // cannot reach a display.
    if (!graphicalDisplayAvailable()) {
        std::fprintf(stderr, "uninstall: aucun affichage graphique (DISPLAY n'est pas défini) ; sans fenêtre : "
                             "uninstall --unattended [--remove software,database,firebird]\n");
        return 2;
    }
    QApplication app(qtArgc, qtArgv);
    installFrenchTranslations(app);
    const std::unique_ptr<ShownProbe> probe = ShownProbe::fromEnvironment(app);
    return runWindow(arguments);
}
