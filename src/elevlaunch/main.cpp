#include "elevlaunch/ElevLaunchModel.h"
#include "elevlaunch/TForm1.h"
#include "platform/GraphicalDisplay.h"
#include "system/Elevator.h"
#include "ui/Translations.h"
#include "zentrova2/ShownProbe.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTimer>

#include <cstdio>

using namespace zentrova;

namespace {

void centre(QWidget& window)
{
    if (const QScreen* screen = window.screen())
        window.move(screen->availableGeometry().center() - window.rect().center());
}

} // namespace

int main(int argc, char* argv[])
{
    if (!graphicalDisplayAvailable()) {
        std::fprintf(stderr, "elevlaunch: no graphical display (DISPLAY is not set)\n");
        return 2;
    }
    // Every argument is the program's or its own: Qt is given none of them,
    // so that "-platform", "-style" or "-reverse" reach the program too.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication app(qtArgc, qtArgv);
    QApplication::setApplicationName(QStringLiteral("elevlaunch"));
    installFrenchTranslations(app);
    const std::unique_ptr<ShownProbe> probe = ShownProbe::fromEnvironment(app);

    Elevator::Options options;
    // The window keeps painting while the person answers the prompt; what
    // they click meanwhile waits for the answer.
    options.whileWaiting = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    const Elevator elevator(options);
    ElevLaunchModel model(elevator, QDir::currentPath());
    TForm1 form(model);
    form.FormCreate(arguments);
    form.show();
    centre(form);

    QTimer::singleShot(0, &form, [&model] {
        QString cmdline;
        if (model.Traitement(true, cmdline)) {
            QCoreApplication::exit(0);
            return;
        }
        // Not shown: the window stays open for the lines to be corrected.
        if (!model.lastError().isEmpty())
            std::fprintf(stderr, "elevlaunch: %s\n", qPrintable(QString(model.lastError()).replace('\r', ' ')));
    });
    return app.exec();
}
