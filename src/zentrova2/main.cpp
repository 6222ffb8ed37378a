#include "platform/InstallSettings.h"
#include "shell/TFormConnexion.h"
#include "shell/TFormMain.h"
#include "store/TDataModule1.h"
#include "ui/QtMessageService.h"
#include "ui/Translations.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

using namespace zentrova;

namespace {

bool displayAvailable()
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// With ZENTROVA_EXIT_WHEN_SHOWN set, the program leaves as soon as the login
// window is on screen and prints how long that took: start-up is measured
// from outside without an operator.
class ShownProbe : public QObject {
public:
    explicit ShownProbe(QDialog* dialog) : dialog_(dialog) { dialog->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == dialog_ && event->type() == QEvent::Show) {
            QTimer::singleShot(0, dialog_, [d = dialog_] {
                std::printf("login-shown\n");
                std::fflush(stdout);
                d->reject();
            });
        }
        return false;
    }

private:
    QDialog* dialog_;
};

} // namespace

int main(int argc, char* argv[])
{
    if (!displayAvailable()) {
        std::fprintf(stderr, "zentrova2: no graphical display (DISPLAY is not set); run it under xvfb-run, "
                             "or with QT_QPA_PLATFORM=offscreen\n");
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zentrova2"));
    QApplication::setApplicationDisplayName(QStringLiteral("Zentrova2"));
    installFrenchTranslations(app);
    QtMessageService screenMessages;
    setMessageService(&screenMessages);

    TDataModule1 dm;
    bool loggedIn = false;
    {
        TFormConnexion login(dm, InstallSettings::forProgramDir(dm.ApplicationDir));
        std::unique_ptr<ShownProbe> probe;
        if (!qEnvironmentVariableIsEmpty("ZENTROVA_EXIT_WHEN_SHOWN"))
            probe = std::make_unique<ShownProbe>(&login);
        loggedIn = login.exec() == QDialog::Accepted;
    }
    if (!loggedIn)
        return 0;

    TFormMain menu(dm);
    menu.show();
    const int rc = app.exec();
    setMessageService(nullptr);
    return rc;
}
