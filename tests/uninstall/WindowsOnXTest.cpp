// The installer's and the uninstaller's windows on a real X server, as an
// administrator goes through them: the real programs, clicks and typing
// through xdotool, a scratch system root and the local Firebird server.
// One workstation installed through the two pages, then removed through
// the uninstaller's two pages: the root is left as it was.

#include "UninstallFixture.h"

#include "platform/IniFile.h"
#include "support/XSession.h"
#include "support/XSessionProgram.h"

namespace zentrova {
namespace {

using test::ShownWindow;
using test::XSession;
using test::XSessionProgram;

class WindowsOnXTest : public InstallThenUninstallTest {
protected:
    static void SetUpTestSuite() { session = std::make_unique<XSession>(); }
    static void TearDownTestSuite() { session.reset(); }

    // One of the programs, elevated already (the tests run as root) and
    // working for the test account, on the scratch root.
    void start(XSessionProgram& program, const QString& path)
    {
        program.setProgram(path);
        program.setEnvironment("ZENTROVA_SYSTEM_ROOT", root_.path());
        program.setEnvironment("PKEXEC_UID", QString::number(account_.uid()));
        ASSERT_TRUE(program.start(session.get())) << path.toStdString();
    }

    // The next window, which must be the one named; a box in its place
    // fails the test with what it says.
    static std::optional<ShownWindow> expectWindow(XSessionProgram& program, const QString& name)
    {
        std::optional<ShownWindow> shown = program.nextShown();
        EXPECT_TRUE(shown) << "no " << name.toStdString() << ": " << program.errors().toStdString();
        if (shown && shown->name != name) {
            ADD_FAILURE() << "expected " << name.toStdString() << ", got " << shown->name.toStdString() << " "
                          << shown->message.toStdString();
            return std::nullopt;
        }
        return shown;
    }

    // The next box, which must say message; its button answer is clicked.
    static void answerBox(XSessionProgram& program, const QString& message, const QString& answer)
    {
        const std::optional<ShownWindow> box = expectWindow(program, "QMessageBox");
        ASSERT_TRUE(box);
        EXPECT_EQ(box->message, message);
        ASSERT_TRUE(box->buttons.contains(answer)) << box->buttons.keys().join(", ").toStdString();
        ASSERT_TRUE(session->click(box->buttons.value(answer).center()));
    }

    static std::unique_ptr<XSession> session;
    test::Scratch runScratch_;
};

std::unique_ptr<XSession> WindowsOnXTest::session;

TEST_F(WindowsOnXTest, OneWorkstationInstalledThenRemovedThroughTheWindows)
{
    ZENTROVA_REQUIRE_XSESSION(session);
    const QString user = "/home/" + account_.name();

    {
        // Page 1: "Mono poste" is chosen already; "Installer".
        XSessionProgram installer(runScratch_.path());
        start(installer, scratch_.path("media/install"));
        const std::optional<ShownWindow> page1 = expectWindow(installer, "TForm1");
        ASSERT_TRUE(page1);
        ASSERT_TRUE(session->waitActiveWindow("Installation de Zentrova 2.0"))
            << session->activeWindowTitle().toStdString();
        ASSERT_TRUE(session->click(page1->center("NextButton")));

        // Page 2: the administrator's password typed, the folders left as
        // offered, "Installer"; then the end is told.
        const std::optional<ShownWindow> page2 = expectWindow(installer, "TFormInstall");
        ASSERT_TRUE(page2);
        ASSERT_TRUE(session->waitActiveWindow("Informations")) << session->activeWindowTitle().toStdString();
        EXPECT_EQ(page2->texts.value("DirectoryListBox1"), root_.path("/opt/"));
        ASSERT_TRUE(session->click(page2->center("EditSysdbapassword")));
        ASSERT_TRUE(session->type(test::FirebirdServer::sysdbaPassword()));
        ASSERT_TRUE(session->click(page2->center("NextButton")));
        answerBox(installer, "Installation terminée", "OK");
        EXPECT_EQ(installer.waitExit(), 0) << installer.describeEnd().toStdString();
    }
    EXPECT_TRUE(QFileInfo(root_.path("/opt/Zentrova2/zentrova2")).isExecutable());
    const IniFile param = IniFile::load(home_ + "/.local/share/zentrova2/param.ini");
    EXPECT_EQ(param.value("DATABASE", "PATH"), home_ + "/zentrova/zentrova.fdb");
    EXPECT_TRUE(QFileInfo(home_ + "/zentrova/zentrova.fdb").isFile());
    EXPECT_TRUE(QFileInfo(home_ + "/log_Zentrova_install.txt").isFile());

    {
        // Page 1: every row found; the database and the software ticked,
        // "Suivant", and the confirmation answered.
        XSessionProgram uninstaller(runScratch_.path());
        start(uninstaller, ZENTROVA_UNINSTALL_PROGRAM);
        const std::optional<ShownWindow> page1 = expectWindow(uninstaller, "MainForm");
        ASSERT_TRUE(page1);
        ASSERT_TRUE(session->waitActiveWindow("Zentrova 2.0 : Désinstallation"))
            << session->activeWindowTitle().toStdString();
        ASSERT_TRUE(session->click(page1->center("CheckBoxDB")));
        ASSERT_TRUE(session->click(page1->center("CheckBoxIHM")));
        ASSERT_TRUE(session->click(page1->center("NextButton")));
        answerBox(uninstaller,
                  "Êtes-vous sur de vouloir désinstaller Zentrova 2.0?\n"
                  "Ceci désinstallera la base de données\n"
                  "Ceci désinstallera le moteur d'accès à la  base de données",
                  "Oui");

        // Page 2: "Désinstaller", then leave.
        const std::optional<ShownWindow> page2 = expectWindow(uninstaller, "FormCaseCoche");
        ASSERT_TRUE(page2);
        ASSERT_TRUE(session->waitActiveWindow("Détail de la désinstallation"))
            << session->activeWindowTitle().toStdString();
        ASSERT_TRUE(session->click(page2->center("ButtonUninstall")));
        const std::optional<ShownWindow> last = expectWindow(uninstaller, "QMessageBox");
        ASSERT_TRUE(last);
        EXPECT_TRUE(last->message.endsWith("Quitter ce programme de dés-installation ?"))
            << last->message.toStdString();
        ASSERT_TRUE(session->click(last->buttons.value("Oui").center()));
        EXPECT_EQ(uninstaller.waitExit(), 0) << uninstaller.describeEnd().toStdString();
    }
    // The logs stay for the administrator to read, and the database's
    // folder, which the installer does not list.
    const QStringList logs = {user + "/log.txt", user + "/log_Zentrova_install.txt", user + "/zentrova 1"};
    EXPECT_EQ(withoutPaths(treeOf(root_.path()), logs), before_);
    EXPECT_TRUE(QString::fromUtf8(test::readFile(home_ + "/log.txt")).contains(" a été supprimé"));
}

} // namespace
} // namespace zentrova
