#include "uninstall/UnattendedUninstall.h"

#include "platform/MessageService.h"
#include "system/DebianPackageManager.h"
#include "uninstall/Uninstaller.h"

#include <cstdio>

namespace zentrova {

namespace {

void printLine(std::FILE* stream, QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    std::fprintf(stream, "%s\n", text.toUtf8().constData());
    std::fflush(stream);
}

// No one is there to answer: information goes with the log, warnings and
// errors to standard error, and a question is answered No.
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

} // namespace

MachineUninstallTools machineUninstallTools(const SystemPaths& paths)
{
    ServiceManagerSettings settings;
    settings.systemdMarker = paths.map(settings.systemdMarker);
    settings.initScriptsFolder = paths.map(settings.initScriptsFolder);
    return {std::make_unique<DebianPackageManager>(), makeServiceManager(settings)};
}

int runUnattendedUninstall(const UninstallOptions& options, UninstallEnvironment env)
{
    StreamMessages boxes;
    MessageService* previous = setMessageService(&boxes);
    struct Restore {
        MessageService* previous;
        ~Restore() { setMessageService(previous); }
    } restore{previous};

    if (!env.user.isValid()) {
        printLine(stderr, env.user.error());
        return 1;
    }
    // Nobody follows the log as it goes: no pauses.
    env.sleep = nullptr;
    UninstallFindings found = detectInstallation(env);
    if (found.nothingToUninstall()) {
        printLine(stdout, QString::fromUtf8(kNothingToUninstall));
        return options.choice.software || options.choice.database || options.choice.firebird ? 1 : 0;
    }
    const UninstallChoice asked = options.choice;
    Uninstaller uninstaller(std::move(env), std::move(found));
    int printed = 0;
    uninstaller.log().changed = [&uninstaller, &printed] {
        const QStringList& lines = uninstaller.log().lines();
        for (; printed < lines.size(); ++printed)
            printLine(stdout, lines.at(printed));
    };
    bool ok = uninstaller.Traitement(asked);
    // What was asked for but is not there cannot be removed either.
    const UninstallFindings& seen = uninstaller.findings();
    if ((asked.database && !seen.databaseEnabled()) || (asked.firebird && seen.IB_Install != QLatin1String("OK")) ||
        (asked.software && !seen.softwareEnabled())) {
        printLine(stderr, QStringLiteral("Un élément demandé n'est pas installé"));
        ok = false;
    }
    const UninstallLogSave saved = uninstaller.saveLog();
    if (!saved.error.isEmpty())
        printLine(stderr, saved.error);
    return ok ? 0 : 1;
}

} // namespace zentrova
