#include "UnattendedInstall.h"

#include "MachineEnvironment.h"
#include "platform/MessageService.h"

#include <QFile>

#include <cstdio>

namespace zentrova {

namespace {

void printLine(std::FILE* stream, QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    std::fprintf(stream, "%s\n", text.toUtf8().constData());
    std::fflush(stream);
}

// No one is there to answer: information goes with the log, what stops the
// installation to standard error; a question is never asked (the options
// settle them all) and would be answered No.
class StreamMessages final : public MessageService {
public:
    void plain(const QString& text) override { printLine(stdout, text); }
    void information(const QString& text) override { printLine(stdout, text); }
    void warning(const QString& text) override { printLine(stderr, text); }
    void error(const QString& text) override { printLine(stderr, text); }
    bool question(const QString& text, QuestionKind) override
    {
        printLine(stdout, text + QStringLiteral(" Non"));
        return false;
    }
    Answer questionYesNoCancel(const QString& text) override
    {
        printLine(stdout, text);
        return Answer::Cancel;
    }
};

int fail(const QString& message)
{
    printLine(stderr, message);
    return 1;
}

} // namespace

int runUnattendedInstall(const UnattendedOptions& options)
{
    StreamMessages boxes;
    MessageService* previous = setMessageService(&boxes);
    struct Restore {
        MessageService* previous;
        ~Restore() { setMessageService(previous); }
    } restore{previous};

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
            printLine(stdout, lines.at(printed));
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
        printLine(stderr, saved.error);
    return outcome == InstallWizard::Outcome::Installed ? 0 : 1;
}

} // namespace zentrova
