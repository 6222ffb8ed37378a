#include "UnattendedInstall.h"

#include "MachineEnvironment.h"
#include "platform/StreamMessages.h"

#include <QFile>

#include <cstdio>

namespace zentrova {

namespace {

int fail(const QString& message)
{
    printLines(stderr, message);
    return 1;
}

} // namespace

int runUnattendedInstall(const UnattendedOptions& options)
{
    // No one is there to answer: what stops the installation goes to
    // standard error; a question is never asked (the options settle them
    // all) and would be answered No.
    StreamMessages boxes(stderr, false);
    const ScopedMessageService inUse(&boxes);

    MachineEnvironment machine;
    if (!machine.error().isEmpty())
        return fail(machine.error());
    InstallWizard wizard(machine.take());
    wizard.mode = options.mode;
    int printed = 0;
    wizard.log().changed = [&wizard, &printed] {
        const QStringList& lines = wizard.log().lines();
        // A new installation clears the log and takes the earlier lines in
        // again: they were printed already.
        if (lines.size() < printed)
            printed = std::min<int>(int(lines.size()), wizard.prerequisiteLineCount());
        for (; printed < lines.size(); ++printed)
            printLines(stdout, lines.at(printed));
    };
    if (wizard.installPrerequisites() != InstallWizard::Outcome::NextPage)
        return 1;
    wizard.openPage2();
    if (!options.sysdbaPasswordFile.isEmpty()) {
        QFile file(options.sysdbaPasswordFile);
        if (!file.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("Impossible de lire le fichier du mot de passe ") + options.sysdbaPasswordFile +
                        QStringLiteral(" : ") + file.errorString());
        wizard.EditSysdbapassword = passwordFromFile(file.readAll());
    }
    if (!options.programFolder.isEmpty())
        wizard.chosenFolder = options.programFolder;
    if (!options.databaseFolder.isEmpty())
        wizard.EditPathbase = options.databaseFolder;
    if (!options.server.isEmpty())
        wizard.serverHost = options.server;
    wizard.overwriteDatabase = options.overwriteDatabase;

    const InstallWizard::Outcome outcome = wizard.installOnPage2();
    const LogSaveResult saved = saveInstallLog(wizard.log(), wizard.environment().user);
    if (!saved.error.isEmpty())
        printLines(stderr, saved.error);
    return outcome == InstallWizard::Outcome::Installed ? 0 : 1;
}

} // namespace zentrova
