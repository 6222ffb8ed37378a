#include "admin/TParamImpForm.h"
#include "aircraft/TAircraftForm.h"
#include "platform/InstallSettings.h"
#include "shell/OrderlyExit.h"
#include "shell/TFormConnexion.h"
#include "shell/TFormMain.h"
#include "store/TDataModule1.h"
#include "types/TFormSelectTypePesee.h"
#include "ui/QtMessageService.h"
#include "ui/Translations.h"
#include "users/TParamPwdForm.h"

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

// With ZENTROVA_REPORT_SHOWN set, the program prints "login-shown" once the
// login window is on screen, so that a test driving the real program knows
// when it may act on it; with ZENTROVA_EXIT_WHEN_SHOWN it also leaves at
// once, so that start-up is measured from outside without an operator.
class ShownProbe : public QObject {
public:
    ShownProbe(QDialog* dialog, bool leave) : dialog_(dialog), leave_(leave) { dialog->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == dialog_ && event->type() == QEvent::Show) {
            QTimer::singleShot(0, dialog_, [d = dialog_, leave = leave_] {
                std::printf("login-shown\n");
                std::fflush(stdout);
                if (leave)
                    d->reject();
            });
        }
        return false;
    }

private:
    QDialog* dialog_;
    bool leave_;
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
    // No display name: the desktop would append it to every window's
    // caption, and each window shows its own caption and nothing else.
    QApplication::setApplicationName(QStringLiteral("zentrova2"));
    installFrenchTranslations(app);
    QtMessageService screenMessages;
    setMessageService(&screenMessages);

    TDataModule1 dm;
    OrderlyExit orderlyExit(dm);
    bool loggedIn = false;
    {
        TFormConnexion login(dm, InstallSettings::forProgramDir(dm.ApplicationDir));
        std::unique_ptr<ShownProbe> probe;
        const bool leave = !qEnvironmentVariableIsEmpty("ZENTROVA_EXIT_WHEN_SHOWN");
        if (leave || !qEnvironmentVariableIsEmpty("ZENTROVA_REPORT_SHOWN"))
            probe = std::make_unique<ShownProbe>(&login, leave);
        loggedIn = login.exec() == QDialog::Accepted;
    }
    // A stop asked for while the login was open (even as it succeeded) ends
    // the run here rather than opening the menu.
    if (!loggedIn || orderlyExit.requested()) {
        dm.closeConnection();
        setMessageService(nullptr);
        return 0;
    }

    TFormMain menu(dm);
    menu.setScreen(menu.BitBtnUserPassw, [&orderlyExit](TDataModule1& m, QWidget* parent) -> std::unique_ptr<QDialog> {
        return std::make_unique<TParamPwdForm>(
            m, [&orderlyExit] { orderlyExit.stop(); }, parent);
    });
    menu.setScreen(menu.BitBtnAvion, [](TDataModule1& m, QWidget* parent) -> std::unique_ptr<QDialog> {
        return std::make_unique<TAircraftForm>(m, parent);
    });
    menu.setScreen(menu.BitBtnParam, [](TDataModule1& m, QWidget* parent) -> std::unique_ptr<QDialog> {
        return std::make_unique<TParamImpForm>(m, InstallSettings::forProgramDir(m.ApplicationDir), parent);
    });
    menu.setScreen(menu.BitBtnTypepesee, [](TDataModule1& m, QWidget* parent) -> std::unique_ptr<QDialog> {
        return std::make_unique<TFormSelectTypePesee>(m, parent);
    });
    menu.show();
    const int rc = app.exec();
    dm.closeConnection();
    setMessageService(nullptr);
    return rc;
}
