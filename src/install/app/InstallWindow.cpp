#include "InstallWindow.h"

#include "MachineEnvironment.h"
#include "install/form/TForm1.h"
#include "platform/MessageService.h"
#include "ui/QtMessageService.h"
#include "ui/Translations.h"

#include <QApplication>

namespace zentrova {

int runInstallWindow()
{
    // Qt is given none of the arguments: they are the installer's.
    int qtArgc = 1;
    char name[] = "install";
    char* qtArgv[] = {name, nullptr};
    QApplication app(qtArgc, qtArgv);
    QApplication::setApplicationName(QStringLiteral("install"));
    QApplication::setApplicationDisplayName(QStringLiteral("Installation de Zentrova 2.0"));
    installFrenchTranslations(app);
    QtMessageService boxes;
    MessageService* previous = setMessageService(&boxes);
    struct Restore {
        MessageService* previous;
        ~Restore() { setMessageService(previous); }
    } restore{previous};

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
