/*
 * Checks the arguments and the display, tries to relaunch with elevated rights, then runs the
 * window or the unattended installation. The checks come first, so a wrong command line is
 * reported before elevation is attempted.
 */
#include "InstallWindow.h"
#include "UnattendedInstall.h"

#include "install/InstallCommandLine.h"
#include "platform/GraphicalDisplay.h"
#include "platform/StreamMessages.h"
#include "system/Elevator.h"

#include <QCoreApplication>

#include <cstdio>

using namespace zentrova;

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    const UnattendedOptions options = parseInstallArguments(arguments);
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "install: %s\n%s", options.error.toUtf8().constData(), kInstallUsage);
        return 1;
    }
    // Only the window needs a display; an unattended run goes on without one.
    if (!options.unattended && !graphicalDisplayAvailable()) {
        std::fprintf(stderr, "install: no graphical display (DISPLAY is not set)\n%s", kInstallUsage);
        return 1;
    }
    const RelaunchResult elevation = Elevator().relaunchElevated(arguments);
    if (elevation.outcome == RelaunchResult::Outcome::Relaunched)
        return 0;
    if (!options.unattended) {
        // Refused or not: the window opens, and its first page says what
        // is missing when the user asks to install.
        return runInstallWindow();
    }
    if (elevation.outcome == RelaunchResult::Outcome::Refused) {
        printLines(stderr, elevation.warning);
        return 1;
    }
    // Made only on the unattended path, as runInstallWindow creates its own application object.
    // The options are parsed again from the arguments the elevation step returned.
    QCoreApplication app(argc, argv);
    return runUnattendedInstall(parseInstallArguments(elevation.arguments));
}
