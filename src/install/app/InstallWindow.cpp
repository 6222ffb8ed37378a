/*
 * Runs the installer with its window. The message service is put in place before the machine is
 * examined, so that a failure there can be shown, and the environment is declared before the
 * wizard so that it outlives it.
 */
#include "InstallWindow.h"

#include "MachineEnvironment.h"
#include "install/form/TForm1.h"
#include "platform/MessageService.h"
#include "ui/QtMessageService.h"
#include "ui/Translations.h"
#include "zentrova2/ShownProbe.h"

#include <QApplication>

namespace zentrova {

int runInstallWindow()
{
    // Qt is given none of the arguments: they are the installer's.
    int qtArgc = 1;
    // QApplication keeps using argc and argv, so these locals must last as long as app.
    char name[] = "install";
    char* qtArgv[] = {name, nullptr};
    QApplication app(qtArgc, qtArgv);
    QApplication::setApplicationName(QStringLiteral("install"));
    installFrenchTranslations(app);
    const std::unique_ptr<ShownProbe> probe = ShownProbe::fromEnvironment(app);
    QtMessageService boxes;
    const ScopedMessageService inUse(&boxes);

    MachineEnvironment machine;
    if (!machine.error().isEmpty()) {
        messages().error(machine.error());
        return 1;
    }
    InstallWizard wizard(machine.take());
    TForm1 form(wizard);
    form.show();
    app.exec();
    return form.installed() ? 0 : 1;
}

} // namespace zentrova
