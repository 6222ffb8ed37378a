/*
 * Starts the fetcher either unattended, with its output on stdout, or in a window. main works out
 * the settings path and picks the mode; each mode then builds its setup from a Machine and hands
 * it to a FetchnewRun. The steps go in the order Debut, Traitement, Fin, and an empty ApptoStart
 * after Traitement stops the sequence before Fin. In the window they start by themselves only for
 * an automatic run whose settings file exists.
 */
#include "fetchnew/FetchnewCommandLine.h"
#include "fetchnew/FetchnewRun.h"
#include "fetchnew/LocalInstallation.h"
#include "fetchnew/form/TForm1.h"
#include "platform/GraphicalDisplay.h"
#include "platform/StreamMessages.h"
#include "system/Elevator.h"
#include "system/SystemClock.h"
#include "ui/QtMessageService.h"
#include "ui/Translations.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>

#include <cstdio>
#include <memory>

using namespace zentrova;

namespace {

// The window keeps painting through the Internet check's waits and the
// pause at the end.
void waitPainting(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    // Clicks and keys are held back until a later event loop takes them, so a button cannot start
    // a second pass in the middle of a wait.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// Owns the network state and clocks that the setup points to. It must outlive the run, so both
// modes declare it before the FetchnewRun.
struct Machine {
    MachineNetworkState network;
    MachineClock machineClock;
    RecordingClock scratchClock;
};

// The result holds pointers into the machine passed in. The sleep function is left to the caller,
// since a run with a window must keep painting while it waits.
FetchnewRunSetup machineSetup(Machine& machine)
{
    FetchnewRunSetup setup;
    setup.paths = SystemPaths::fromEnvironment();
    setup.user = InvokingUser::find(setup.paths);
    setup.elevated = runningElevated();
    setup.network = &machine.network;
    // A run on a scratch system root leaves the machine's clock alone.
    setup.clock.clock = setup.paths.isRedirected() ? static_cast<SystemClock*>(&machine.scratchClock)
                                                   : static_cast<SystemClock*>(&machine.machineClock);
    setup.clock.timeKeeper = systemTimeKeeper;
    return setup;
}

// No window, nothing asked, nothing started: 0 when the program is up to
// date or was updated, 1 otherwise.
int runUnattended(int argc, char* argv[], const FetchnewCommandLine& line)
{
    QCoreApplication app(argc, argv);
    // The run was asked to update: every question is answered yes, and what
    // goes wrong is printed with the log lines.
    StreamMessages boxes(stdout, true);
    const ScopedMessageService inUse(&boxes);
    Machine machine;
    FetchnewRunSetup setup = machineSetup(machine);
    setup.sleep = threadSleeper();
    setup.endPauseMs = 0;
    FetchnewLog log;
    log.echoTo(stdout);
    FetchnewReport report;
    report.confirmUpdate = [](const QString&) { return true; };
    FetchnewRun run(setup, log, report);
    run.ftpinifilename = line.settingsPath;
    if (!namesExistingFile(run.ftpinifilename)) {
        messages().warning(QStringLiteral("Fichier ") + run.ftpinifilename + QStringLiteral(" introuvable"));
        return 1;
    }
    run.Debut();
    run.Traitement();
    // An empty ApptoStart means there is no program to hand over, which counts as failure here.
    // Otherwise Fin closes the run and the program is not started.
    if (run.ApptoStart.isEmpty())
        return 1;
    run.Fin();
    return 0;
}

int runWindow(const FetchnewCommandLine& line)
{
    // Qt is given none of the arguments: they are the fetcher's.
    int qtArgc = 1;
    // QApplication keeps references to argc and argv, so these locals are declared before it and
    // live as long as it does.
    char name[] = "fetchnew";
    char* qtArgv[] = {name, nullptr};
    QApplication app(qtArgc, qtArgv);
    QApplication::setApplicationName(QStringLiteral("fetchnew"));
    installFrenchTranslations(app);
    QtMessageService boxes;
    const ScopedMessageService inUse(&boxes);
    Machine machine;
    FetchnewRunSetup setup = machineSetup(machine);
    setup.sleep = waitPainting;
    FetchnewLog log;
    TForm1 form(log);
    FetchnewRun run(setup, log, form.report());
    // The form and the run need each other: the run is built with the form's report, then given
    // back to the form. This must come before anything that uses the form's run.
    form.setRun(&run);
    run.ftpinifilename = line.settingsPath;
    form.EditFtpini->setText(line.settingsPath);
    form.show();

    // Without the settings file the window still opens, showing the path, so that it can be
    // corrected and the search started by hand.
    const bool settingsThere = namesExistingFile(line.settingsPath);
    if (settingsThere)
        form.Debut();
    if (line.automatic && settingsThere) {
        // The zero delay puts the steps off until app.exec() is running. The captured locals stay
        // valid because exec returns before they are destroyed.
        QTimer::singleShot(0, &form, [&] {
            form.Traitement();
            if (run.mustEnd()) {
                form.close();
                return;
            }
            if (run.ApptoStart.isEmpty())
                return;
            run.Fin();
            form.showLog();
            // An empty string means the program was started. On an error the window stays open
            // with its log.
            const QString error = run.startProgram();
            if (!error.isEmpty()) {
                messages().error(error);
                return;
            }
            form.close();
        });
    }
    return app.exec();
}

} // namespace

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QString defaultSettings = QFileInfo(Elevator::currentProgram()).absolutePath() + QStringLiteral("/ftp.ini");
    const FetchnewCommandLine line = parseFetchnewCommandLine(arguments, defaultSettings, namesExistingFile);
    if (!line.error.isEmpty()) {
        std::fprintf(stderr, "fetchnew: %s\n", qPrintable(line.error));
        return 1;
    }
    // Decided before the display test, since the unattended run needs no display.
    if (line.unattended) {
        int qtArgc = 1;
        char name[] = "fetchnew";
        char* qtArgv[] = {name, nullptr};
        return runUnattended(qtArgc, qtArgv, line);
    }
    // QApplication ends the process when it cannot reach a display, so this is tested first. Exit
    // code 2 tells this case from the 1 of a bad command line.
    if (!graphicalDisplayAvailable()) {
        std::fprintf(stderr, "fetchnew: no graphical display (DISPLAY is not set); for a run without one: "
                             "fetchnew SETTINGS auto --unattended\n");
        return 2;
    }
    return runWindow(line);
}
