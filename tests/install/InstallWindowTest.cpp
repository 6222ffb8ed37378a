// The installer's window as a person uses it, offscreen: keys to the
// focused widget, boxes kept by the recorder, a scratch system root with a
// real account as the user who asked, the local server, apt-get and
// systemctl stood in for.

#include "MediaFixture.h"
#include "ScriptFixtures.h"
#include "ShippedDatabase.h"
#include "TestAccount.h"

#include "install/InstallWizard.h"
#include "install/form/TForm1.h"
#include "install/form/TFormInstall.h"
#include "platform/IniFile.h"
#include "platform/InstallSettings.h"
#include "support/FirebirdServer.h"
#include "support/Keyboard.h"
#include "support/MessageRecorder.h"
#include "support/ScratchFiles.h"
#include "support/TestEnvironment.h"
#include "system/DebianPackageManager.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace zentrova {
namespace {

using test::FirebirdServer;
using test::MessageRecorder;

class InstallWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZENTROVA_REQUIRE_SERVER();
        ASSERT_TRUE(account_.ok()) << account_.error().toStdString();
        home_ = root_.makeHome(account_);
        media_ = scratch_.path("media");
        lookup_ = test::uniqueLookupName("ZTWIN");
        ASSERT_EQ(test::makeRunnableMedia(media_, lookup_), "");
        test::writeScript(scratch_.path("bin/systemctl"), "#!/bin/sh\nexit 0\n");
        test::writeScript(scratch_.path("bin/apt-get"), "#!/bin/sh\necho 'apt-get must not run' >&2\nexit 100\n");
        path_ = std::make_unique<test::FirstOnPath>(scratch_.path("bin"));
        ASSERT_TRUE(test::resolvesTo("apt-get", scratch_.path("bin")));
        ASSERT_TRUE(test::resolvesTo("systemctl", scratch_.path("bin")));
        QDir().mkpath(root_.path("/run/systemd/system"));
        served_ = test::serveDatabase(served_scratch_);
        ASSERT_EQ(served_.error, "");

        const SystemPaths paths(root_.path());
        ServiceManagerSettings settings;
        settings.systemdMarker = paths.map(settings.systemdMarker);
        services_ = makeServiceManager(settings);
        env_.paths = paths;
        env_.user = InvokingUser::fromUid(account_.uid(), paths);
        env_.folders = installFolders(media_ + "/", paths, env_.user);
        env_.table = Init_Tab_List_Files(env_.folders);
        env_.network = &network_;
        env_.packages = &packages_;
        env_.services = services_.get();
        env_.elevated = [] { return true; };
        env_.serviceStartDelayMs = 0;
    }
    void TearDown() override
    {
        if (!served_.path.isEmpty())
            test::runAsAdmin(test::serverDatabaseName(served_.path), {"DROP USER " + lookup_},
                             FirebirdServer::sysdbaPassword());
    }

    // Page 1 shown, its mode chosen with the arrow keys from "Mono poste",
    // "Installer" reached with Tab and pressed; page2 runs while page 2 is
    // open, modal.
    void choosePage2(TForm1& form, int downs, const std::function<void(TFormInstall&)>& page2)
    {
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(form.RadioButtonMono));
        for (int i = 0; i < downs; ++i)
            test::pressKey(Qt::Key_Down);
        focusOn("NextButton");
        // The button clicks on the key's release, which may come after a
        // pass through the event loop, and page 1's checks come first: look
        // for page 2 for as long as the click runs, however slow the machine.
        bool reached = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // The page counts once it is active with the focus inside it:
            // the focus lands a moment after the page shows.
            auto* page = dynamic_cast<TFormInstall*>(QApplication::activeModalWidget());
            const QWidget* focus = QApplication::focusWidget();
            if (!page || QApplication::activeWindow() != page || !focus || focus->window() != page)
                return;
            poll.stop();
            reached = true;
            page2(*page);
            if (page->isVisible())
                test::pressKey(Qt::Key_Escape);
        });
        poll.start(10);
        test::pressKey(Qt::Key_Space);
        poll.stop();
        EXPECT_TRUE(reached) << "page 2 did not open: " << recorder_.texts().join(" | ").toStdString();
    }
    // Tab until the widget named has the focus.
    static void focusOn(const QString& name)
    {
        for (int i = 0; i < 12 && QApplication::focusWidget()->objectName() != name; ++i)
            test::pressKey(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget()->objectName(), name);
    }
    // Tab to the button named, then Space.
    static void pressOn(const QString& button)
    {
        focusOn(button);
        test::pressKey(Qt::Key_Space);
    }

    test::TestAccount account_;
    test::ScratchRoot root_;
    test::Scratch scratch_;
    test::Scratch served_scratch_;
    test::ServedDatabase served_;
    std::unique_ptr<test::FirstOnPath> path_;
    MachineNetworkState network_;
    DebianPackageManager packages_;
    std::unique_ptr<ServiceManager> services_;
    InstallEnvironment env_;
    MessageRecorder recorder_;
    QString home_;
    QString media_;
    QString lookup_;
};

// What page 2 asks follows the mode chosen on page 1; the program folder
// follows what is typed.
TEST_F(InstallWindowTest, PageTwoAsksWhatTheModeNeeds)
{
    if (network_.firstIPv4Address().isEmpty())
        GTEST_SKIP() << "this machine has no address for the workstations of a server";
    const struct {
        int downs;
        InstallMode mode;
        bool asksDatabase;
    } cases[] = {
        {0, InstallMode::OneWorkstation, true},
        {1, InstallMode::ServerComponent, true},
        {2, InstallMode::ClientOnly, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.downs);
        InstallWizard wizard(env_);
        TForm1 form(wizard);
        choosePage2(form, c.downs, [&](TFormInstall& page) {
            EXPECT_EQ(wizard.mode, c.mode);
            EXPECT_EQ(page.GroupBoxSysdba->isVisible(), c.asksDatabase);
            EXPECT_EQ(page.GroupBoxBase->isVisible(), c.asksDatabase);
            EXPECT_TRUE(page.GroupBoxProgramme->isVisible());
            EXPECT_EQ(page.EditSysdbapassword->echoMode(), QLineEdit::Password);
            page.DirectoryListBox1->setFocus();
            test::pressKey(Qt::Key_A, Qt::ControlModifier);
            test::typeKeys("/opt");
            EXPECT_EQ(page.LabelChemin->text(), "/opt/Zentrova2/");
        });
        EXPECT_TRUE(form.isVisible()) << "page 1 is back once page 2 closes";
    }
    EXPECT_TRUE(recorder_.texts().isEmpty()) << recorder_.texts().join(" | ").toStdString();
}

TEST_F(InstallWindowTest, CheckingAnEmptyPasswordSaysWhatToTry)
{
    InstallWizard wizard(env_);
    TForm1 form(wizard);
    choosePage2(form, 0, [&](TFormInstall&) {
        ASSERT_EQ(QApplication::focusWidget()->objectName(), "EditSysdbapassword");
        pressOn("ButtonCheckPassword");
    });
    const InstallSettings settings = InstallSettings::load(media_ + "/zentrova-install.ini");
    ASSERT_EQ(recorder_.texts().size(), 1);
    const QString shown = recorder_.texts().first();
    EXPECT_TRUE(shown.startsWith("Mot de passe du SYSDBA manquant\rSi vous n'avez jamais modifié ce mot de passe"));
    EXPECT_TRUE(shown.contains(settings.factorySysdbaPassword1) && shown.contains(settings.factorySysdbaPassword2))
        << shown.toStdString();
}

// A client asks no password and copies no database, and still writes
// param.ini; the page's log is saved when it closes.
TEST_F(InstallWindowTest, ClientOnlyInstallsWithoutDatabase)
{
    if (network_.firstIPv4Address().isEmpty())
        GTEST_SKIP() << "this machine has no address for a client";
    InstallWizard wizard(env_);
    TForm1 form(wizard);
    choosePage2(form, 2, [&](TFormInstall&) { pressOn("NextButton"); });
    EXPECT_TRUE(form.installed()) << recorder_.texts().join(" | ").toStdString();
    EXPECT_FALSE(form.isVisible()) << "the installer ends";
    EXPECT_EQ(recorder_.texts(), QStringList{"Installation terminée"});
    EXPECT_FALSE(QFileInfo::exists(root_.path("/var/lib/firebird/3.0/data/zentrova")));
    EXPECT_TRUE(QFileInfo::exists(home_ + "/.local/share/zentrova2/param.ini"));
    EXPECT_TRUE(QFileInfo(root_.path("/opt/Zentrova2/zentrova2")).isExecutable());
}

TEST_F(InstallWindowTest, OneWorkstationInstalledThroughTheWindow)
{
    InstallWizard wizard(env_);
    TForm1 form(wizard);
    QStringList memo;
    choosePage2(form, 0, [&](TFormInstall& page) {
        test::typeKeys(FirebirdServer::sysdbaPassword());
        QObject::connect(page.Memo1, &QPlainTextEdit::textChanged,
                         [&] { memo = page.Memo1->toPlainText().split('\n'); });
        pressOn("NextButton");
        EXPECT_EQ(page.ProgressBar1->value(), InstallLog::kMaximum);
    });
    ASSERT_TRUE(form.installed()) << recorder_.texts().join(" | ").toStdString();
    EXPECT_EQ(recorder_.texts(), QStringList{"Installation terminée"});
    // The memo follows the log while the page is open; a line that carries
    // a carriage return shows as two.
    QString shown = wizard.log().lines().join('\n');
    shown.replace('\r', '\n');
    EXPECT_TRUE(memo.contains("Copie des fichiers"));
    EXPECT_TRUE(memo.contains("Préparation terminée"));
    EXPECT_TRUE(shown.startsWith(memo.join('\n'))) << memo.join('|').toStdString();
    const QString database = home_ + "/zentrova/zentrova.fdb";
    EXPECT_EQ(test::aircraftCount(database), 0) << "copied and prepared";
    EXPECT_EQ(IniFile::load(home_ + "/.local/share/zentrova2/param.ini").value("DATABASE", "PATH"), database);
    QStringList logs;
    for (QDirIterator it(home_, {"log_Zentrova_install.txt"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        logs << it.next();
    ASSERT_EQ(logs.size(), 1) << "the log is kept when the page closes";
    EXPECT_TRUE(test::readFile(logs.first()).contains("Copie des fichiers"));
}

} // namespace
} // namespace zentrova
