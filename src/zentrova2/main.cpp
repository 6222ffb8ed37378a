#include "admin/TParamImpForm.h"
#include "aircraft/TAircraftForm.h"
#include "platform/GraphicalDisplay.h"
#include "platform/InstallSettings.h"
#include "platform/WorkingFile.h"
#include "shell/OrderlyExit.h"
#include "shell/TFormConnexion.h"
#include "shell/TFormMain.h"
#include "store/TDataModule1.h"
#include "types/TFormSelectTypePesee.h"
#include "ui/QtMessageService.h"
#include "ui/Translations.h"
#include "users/TParamPwdForm.h"
#include "zentrova2/ShownProbe.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace zentrova;

namespace {

// Rolling back and detaching take well under a second on a sound database;
// a server that stopped answering must not keep a stopped program alive.
constexpr std::chrono::seconds kStopDeadline{20};

} // namespace

int main(int argc, char* argv[])
{
    if (!graphicalDisplayAvailable()) {
        std::fprintf(stderr, "zentrova2: no graphical display (DISPLAY is not set); run it under xvfb-run, "
                             "or with QT_QPA_PLATFORM=offscreen\n");
        return 2;
    }
    failWritesPastTheFileSizeLimit();
    QApplication app(argc, argv);
    // No display name: the desktop would append it to every window's
    // caption, and each window shows its own caption and nothing else.
    QApplication::setApplicationName(QStringLiteral("zentrova2"));
    installFrenchTranslations(app);
    const std::unique_ptr<ShownProbe> probe = ShownProbe::fromEnvironment(app);
    QtMessageService screenMessages;
    setMessageService(&screenMessages);

    TDataModule1 dm;
    OrderlyExit orderlyExit(dm);
    orderlyExit.setDeadline(kStopDeadline);
    bool loggedIn = false;
    {
        TFormConnexion login(dm, InstallSettings::forProgramDir(dm.ApplicationDir));
        if (probe)
            probe->watchLogin(&login);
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
