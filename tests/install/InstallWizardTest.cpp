/*
 * Checks the decisions of InstallWizard without its windows: installPrerequisites, run when page 1
 * is left, and the values openPage2 proposes. FakedMachine supplies an InstallEnvironment whose
 * paths lie under a scratch root, with scripts first on PATH in place of apt-get and systemctl. A
 * test sets the mode, runs the step and compares the outcome, the messages shown and the number of
 * apt-get runs. The network state is the real machine's, so one test runs itself again in a
 * network namespace and another is skipped without an address.
 */
#include "TestAccount.h"

#include "ScriptFixtures.h"
#include "install/InstallWizard.h"
#include "support/MessageRecorder.h"
#include "support/ScratchFiles.h"
#include "system/DebianPackageManager.h"
#include "system/SystemCommand.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace zentrova {
namespace {

using test::MessageRecorder;
using Outcome = InstallWizard::Outcome;

// Set only in the environment of the child process, where it tells the test to do the real checks
// instead of starting another child.
const char* const kChildVariable = "ZENTROVA_WIZARD_NETNS_CHILD";

// Stand-ins for the programs that would change the machine: apt-get counts
// its runs in a file and fails as it does for a package it cannot get;
// systemctl says every service starts.
class FakedMachine {
public:
    FakedMachine()
    {
        QByteArray apt = "#!/bin/sh\necho run >> '@DIR@/apt-runs'\necho 'E: Unable to locate package' >&2\nexit 100\n";
        // The script needs the full scratch path to write its count, whatever folder it is run
        // from.
        apt.replace("@DIR@", QFile::encodeName(scratch_.path()));
        test::writeScript(scratch_.path("bin/apt-get"), apt);
        test::writeScript(scratch_.path("bin/systemctl"), "#!/bin/sh\nexit 0\n");
        QDir().mkpath(scratch_.path("root/run/systemd/system"));
        QDir().mkpath(scratch_.path("root/root"));
        path_ = std::make_unique<test::FirstOnPath>(scratch_.path("bin"));
        SystemPaths paths(scratch_.path("root"));
        ServiceManagerSettings settings;
        // The marker's default path is moved under the scratch root, where the folder made above
        // stands for a running systemd; the host's own init system plays no part.
        settings.systemdMarker = paths.map(settings.systemdMarker);
        services_ = makeServiceManager(settings);
        env_.paths = paths;
        env_.user = InvokingUser::fromUid(0, paths);
        env_.folders = installFolders(scratch_.path("media"), paths, env_.user);
        // env_ keeps plain pointers to this object's members, so the FakedMachine has to outlive
        // every wizard built from it.
        env_.network = &network_;
        env_.packages = &packages_;
        env_.services = services_.get();
        env_.elevated = [] { return true; };
        env_.serviceStartDelayMs = 0;
    }
    // Tells whether both names resolve to the scratch scripts. Tests assert it before they run a
    // wizard, since otherwise the machine's own apt-get could be started.
    bool safe() const
    {
        return test::resolvesTo("apt-get", scratch_.path("bin")) && test::resolvesTo("systemctl", scratch_.path("bin"));
    }
    // The script adds one line for each run. Before the first run there is no file, and the count
    // is 0.
    int aptRuns() const { return test::readFile(scratch_.path("apt-runs")).count("run\n"); }
    QString path(const QString& name) const { return scratch_.path(name); }

    // Public so that a test can change it, for example the rights or the client library's name,
    // before it builds the wizard.
    InstallEnvironment env_;

private:
    test::Scratch scratch_;
    std::unique_ptr<test::FirstOnPath> path_;
    MachineNetworkState network_;
    DebianPackageManager packages_;
    std::unique_ptr<ServiceManager> services_;
};

const QString kNoAddress = QStringLiteral("Cet ordinateur ne dispose pas d'une adresse IP !\rPour réaliser une "
                                          "connection avec un autre PC, il lui en faut une.");

// Inside a network namespace of its own the machine has the loopback alone:
// one workstation needs no address, the two others do.
TEST(InstallWizardNetwork, WithoutAnAddressOnlyOneWorkstationPasses)
{
    if (!qEnvironmentVariableIsSet(kChildVariable)) {
        SystemCommand command;
        command.program = QStringLiteral("unshare");
        // The link /proc/self/exe gives this test program's own path, and the filter limits the
        // child to this one test.
        command.arguments = {"-n", QFile::symLinkTarget("/proc/self/exe"),
                             "--gtest_filter=InstallWizardNetwork.WithoutAnAddressOnlyOneWorkstationPasses"};
        command.environment = QProcessEnvironment::systemEnvironment().toStringList() << QString(kChildVariable) + "=1";
        const CommandResult run = runCommand(command);
        // A failure with no output means the child never started, as when the namespace is
        // refused. Once it starts, the test framework prints something, so a failing child goes on
        // to the checks below.
        if (run.exitCode != 0 && run.output.isEmpty())
            GTEST_SKIP() << "no network namespace here: " << run.failureText().toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        // The exit code is not enough: it is also 0 when the filter matches no test or the test is
        // skipped.
        EXPECT_TRUE(run.output.contains("[  PASSED  ] 1 test")) << run.output.toStdString();
        return;
    }
    FakedMachine machine;
    ASSERT_TRUE(machine.safe());
    MachineNetworkState network;
    ASSERT_EQ(network.firstIPv4Address(), "");
    const struct {
        InstallMode mode;
        Outcome outcome;
        QStringList shown;
    } cases[] = {
        {InstallMode::OneWorkstation, Outcome::NextPage, {}},
        {InstallMode::ServerComponent, Outcome::Stay, {kNoAddress}},
        {InstallMode::ClientOnly, Outcome::Stay, {kNoAddress}},
    };
    for (const auto& c : cases) {
        // A new recorder and wizard for each mode, so that the messages of one case do not count
        // in the next.
        MessageRecorder recorder;
        InstallWizard wizard(machine.env_);
        wizard.mode = c.mode;
        EXPECT_EQ(wizard.installPrerequisites(), c.outcome) << int(c.mode);
        EXPECT_EQ(recorder.texts(), c.shown) << int(c.mode);
    }
    EXPECT_EQ(machine.aptRuns(), 0);
}

TEST(InstallWizardFirebird, ClientSetupThatFailsRunsOnceThenStopsTheInstaller)
{
    FakedMachine machine;
    ASSERT_TRUE(machine.safe());
    if (MachineNetworkState().firstIPv4Address().isEmpty())
        GTEST_SKIP() << "this machine has no address for a client";
    // No library has this name, so the client is taken as absent even on a machine that has it,
    // and the wizard goes on to apt-get, which fails here.
    machine.env_.layout.clientLibrary = QStringLiteral("libzentrova-no-such-client.so.9");
    MessageRecorder recorder;
    InstallWizard wizard(machine.env_);
    wizard.mode = InstallMode::ClientOnly;
    EXPECT_EQ(wizard.installPrerequisites(), Outcome::EndInstaller);
    // Exactly one run: the failure is not tried again before the wizard gives up.
    EXPECT_EQ(machine.aptRuns(), 1);
    EXPECT_EQ(recorder.texts(MessageRecorder::Kind::Warning),
              QStringList{"Le programme d'installation va maintenant lancer l'installation\rde Firebird Client 3.0 qui "
                          "vous permettra d'accéder à la base de données"});
    EXPECT_EQ(recorder.texts(MessageRecorder::Kind::Error),
              QStringList{"FireBird étant indispensable, ce programme d'installation va s'arréter maintenant"});
    // What apt-get wrote on its error output must reach the log, where the reason for the failure
    // can be found.
    EXPECT_TRUE(wizard.log().lines().join('\n').contains("E: Unable to locate package"))
        << wizard.log().lines().join('\n').toStdString();
}

// One slash separates the parts whether or not the chosen folder ends in one: "/" gives
// "/Zentrova2/", not two slashes at the start.
TEST(InstallWizardPage2, ProgramFolderIsTheChosenFoldersZentrova2)
{
    const struct {
        QString chosen;
        QString label;
    } cases[] = {{"/opt", "/opt/Zentrova2/"}, {"/", "/Zentrova2/"}, {"/srv/Apps/", "/srv/Apps/Zentrova2/"}};
    for (const auto& c : cases)
        EXPECT_EQ(InstallWizard::programFolderFor(c.chosen), c.label) << c.chosen.toStdString();
}

// The rights check comes after param.ini was read: without the rights the
// click ends on the warning, and the database folder it names keeps its case.
TEST(InstallWizardPage2, DatabaseFolderProposedFromParamIniOrTheModesDefault)
{
    FakedMachine machine;
    machine.env_.elevated = [] { return false; };
    const QString paramIni = machine.path("root/root/.local/share/zentrova2/param.ini");
    // A PATH in param.ini wins in both modes, and its folder is proposed:
    // "/srv/Shop/Base/zentrova.fdb" gives "/srv/Shop/Base". With no file the mode decides, between
    // zentrova in the home and Firebird's data folder. A file without PATH is a third case: it
    // gives zentrova2 in the home, not zentrova.
    const struct {
        QByteArray paramIni; // empty: none
        InstallMode mode;
        QString folder;
    } cases[] = {
        {"[DATABASE]\nPATH=/srv/Shop/Base/zentrova.fdb\n", InstallMode::OneWorkstation, "/srv/Shop/Base"},
        {"[DATABASE]\nPATH=/srv/Shop/Base/zentrova.fdb\n", InstallMode::ServerComponent, "/srv/Shop/Base"},
        {"", InstallMode::OneWorkstation, machine.path("root/root/zentrova")},
        {"", InstallMode::ServerComponent, machine.path("root/var/lib/firebird/3.0/data/zentrova")},
        {"[SERVER]\nPROTOCOL=LOCAL\n", InstallMode::OneWorkstation, machine.path("root/root/zentrova2")},
    };
    for (const auto& c : cases) {
        // Clears what the previous case left, since an empty text here means that there is no file
        // at all, not an empty one.
        QFile::remove(paramIni);
        if (!c.paramIni.isEmpty())
            test::writeFile(paramIni, c.paramIni);
        MessageRecorder recorder;
        InstallWizard wizard(machine.env_);
        wizard.mode = c.mode;
        EXPECT_EQ(wizard.installPrerequisites(), Outcome::Stay);
        ASSERT_EQ(recorder.texts(MessageRecorder::Kind::Warning).size(), 1);
        EXPECT_TRUE(recorder.texts().first().contains("droits d'administrateur"));
        // Called directly although the step above answered Stay; page 2 is filled from what the
        // wizard had read by then.
        wizard.openPage2();
        EXPECT_EQ(wizard.EditPathbase, c.folder) << c.paramIni.constData();
        EXPECT_EQ(wizard.EditSysdbapassword, "") << "no server was installed by this run";
    }
    EXPECT_EQ(machine.aptRuns(), 0);
}

} // namespace
} // namespace zentrova
