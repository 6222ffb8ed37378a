// The real fetchnew program against the FTP server on loopback, on a
// scratch system root: its command line, unattended runs and their exit
// status, and the road of the menu entry, "elevlaunch fetchnew SETTINGS
// auto", run for a real user under a private X display.

#include "TestAccount.h"
#include "UpdateFixture.h"
#include "fetchnew/FetchnewParameters.h"
#include "fetchnew/SettingsFile.h"
#include "support/RecordingStub.h"
#include "support/XSession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zentrova {
namespace {

using test::UpdateFixture;

// The two versions differ in their bytes, so reading the program file back tells which one is
// installed.
const QByteArray kInstalled = "#!/bin/sh\necho version 1\n";
const QByteArray kNewVersion = "#!/bin/sh\necho version 2\n";

// Prepares what the real program finds on disk: the install folder in the machine-wide store, an
// installed version 1 and a settings file that points at the test server. The program runs as a
// process of its own, so the tests steer it through these files, its arguments and its
// environment, and judge it by what it prints and leaves behind.
class FetchnewProgramTest : public UpdateFixture {
protected:
    // A fatal failure in the base setup only returns from that function, so it is checked here
    // before its store and server are used.
    void SetUp() override
    {
        UpdateFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(store
                        ->write(StoreScope::Machine, QStringLiteral("\\Software\\Zentrova2.0"),
                                QStringLiteral("installdir"), installDir())
                        .ok);
        // Home folder of root inside the scratch root, where the unattended runs leave their log.
        QDir().mkpath(paths.map(QStringLiteral("/root")));
        test::writeFile(program(), kInstalled);
        QDir().mkpath(QFileInfo(settingsPath).path());
        writeSettings(settings(server->port()));
    }

    // The settings are saved as user 0. The assertion needs a function returning void and ends
    // only this helper, not the test that called it.
    void writeSettings(const FetchnewSettings& s)
    {
        ASSERT_TRUE(saveSettings(SettingsFile(settingsPath, InvokingUser::fromUid(0, paths)), s));
    }

    // Starts from the environment of the test run but takes out what would change the outcome: the
    // variables by which pkexec and sudo name the calling user, and those that lead to a display.
    // The launcher test puts back the ones it needs, with its own values.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZENTROVA_SYSTEM_ROOT"), paths.root());
        env.remove(QStringLiteral("PKEXEC_UID"));
        env.remove(QStringLiteral("SUDO_UID"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        return env;
    }

    // The program run to its end; its exit status and standard output.
    int runFetchnew(const QStringList& arguments, QString& output, QString& errors) const
    {
        QProcess fetchnew;
        fetchnew.setProcessEnvironment(environment());
        fetchnew.start(QStringLiteral(FETCHNEW_PROGRAM), arguments);
        // A run that hangs is killed after two minutes and gives -1, which no test expects, so it
        // shows up as a failure. The output texts are then left as they were.
        if (!fetchnew.waitForFinished(120'000)) {
            fetchnew.kill();
            fetchnew.waitForFinished();
            return -1;
        }
        output = QString::fromLocal8Bit(fetchnew.readAllStandardOutput());
        errors = QString::fromLocal8Bit(fetchnew.readAllStandardError());
        // The exit code means something only after a normal end, so a crash gives -1 as well.
        return fetchnew.exitStatus() == QProcess::NormalExit ? fetchnew.exitCode() : -1;
    }

    QString settingsPath = scratch.path(QStringLiteral("etc-shop/fetchnewftp.ini"));
};

// A port on loopback where nothing answers.
int closedPort()
{
    // Binding with port 0 lets the kernel choose a free port. As the socket is closed without ever
    // listening, a connection there is refused, which gives the "server down" case.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), length);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// Unattended runs, as a timer or a deployment tool starts them: the exit
// status says whether the program is up to date, the lines say why, and
// nothing is ever started.
TEST_F(FetchnewProgramTest, UnattendedRunsTellTheirOutcomeByTheirExitStatus)
{
    // What the server offers in a case: the installed version again, a new one with or without its
    // signature, or no server at all.
    enum class Server { UpToDate, NewSigned, NewUnsigned, Down };
    struct Case {
        const char* name;
        QStringList arguments; // "SETTINGS" stands for the settings file
        Server server;
        int exitStatus;
        QByteArray programAfter;
        const char* saying; // a line of the output holds this
    };
    // Status 0 covers both "nothing to do" and "updated"; the bytes of the program tell them
    // apart. In every case with status 1 the installed version must still be there. Two rows only
    // change the order of the arguments and must end like the plain update.
    const Case cases[] = {
        {"up to date",
         {"SETTINGS", "auto", "--unattended"},
         Server::UpToDate,
         0,
         kInstalled,
         "* Fermeture de l'application"},
        {"updated",
         {"SETTINGS", "auto", "--unattended"},
         Server::NewSigned,
         0,
         kNewVersion,
         "Réussite de la Connexion_FTP"},
        {"auto first",
         {"AUTO", "SETTINGS", "--unattended"},
         Server::NewSigned,
         0,
         kNewVersion,
         "* Fermeture de l'application"},
        {"option first",
         {"--unattended", "auto", "SETTINGS"},
         Server::NewSigned,
         0,
         kNewVersion,
         "* Fermeture de l'application"},
        {"unsigned",
         {"SETTINGS", "auto", "--unattended"},
         Server::NewUnsigned,
         1,
         kInstalled,
         "Echec du téléchargement"},
        {"server down",
         {"SETTINGS", "auto", "--unattended"},
         Server::Down,
         1,
         kInstalled,
         "Impossible de se connecter à 127.0.0.1"},
        {"no settings file", {"missing.ini", "auto", "--unattended"}, Server::NewSigned, 1, kInstalled, "introuvable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the program, its backup and the log are put back first.
        // Otherwise the backup left by one update would make the next check of its absence fail.
        test::writeFile(program(), kInstalled);
        QFile::remove(installDir() + QStringLiteral("/old_zentrova2"));
        QFile::remove(paths.map(QStringLiteral("/root/start_zentrova2.log")));
        publish(QStringLiteral("zentrova2"), c.server == Server::UpToDate ? kInstalled : kNewVersion, false,
                c.server != Server::NewUnsigned);
        // Only the port differs when the server is to be down; the test server itself keeps
        // running on its own port.
        FetchnewSettings s = settings(c.server == Server::Down ? closedPort() : server->port());
        writeSettings(s);
        QStringList arguments = c.arguments;
        arguments.replaceInStrings(QStringLiteral("SETTINGS"), settingsPath);
        QString output;
        QString errors;
        EXPECT_EQ(runFetchnew(arguments, output, errors), c.exitStatus) << output.toStdString() << errors.toStdString();
        EXPECT_TRUE(output.contains(QString::fromUtf8(c.saying))) << output.toStdString();
        // The account's password must not turn up in the output, whatever the outcome.
        EXPECT_FALSE(output.contains(QLatin1String(test::FtpTestServer::kPassword)));
        EXPECT_EQ(test::readFile(program()), c.programAfter);
        // A backup exists exactly when the new version was installed, so neither an up-to-date run
        // nor a refused one may leave one.
        EXPECT_EQ(QFile::exists(installDir() + QStringLiteral("/old_zentrova2")), c.programAfter == kNewVersion);
        // The log file is left when the run ends well.
        EXPECT_EQ(QFile::exists(paths.map(QStringLiteral("/root/start_zentrova2.log"))), c.exitStatus == 0);
    }
}

// Without "auto" the run would have to ask somebody, so it ends with status 1 with or without a
// settings file. The reason goes to standard error, unlike the lines of a normal run, and must
// name the missing word.
TEST_F(FetchnewProgramTest, UnattendedWithoutAutoIsRefused)
{
    for (const QStringList& arguments :
         {QStringList{settingsPath, QStringLiteral("--unattended")}, QStringList{QStringLiteral("--unattended")}}) {
        QString output;
        QString errors;
        EXPECT_EQ(runFetchnew(arguments, output, errors), 1);
        EXPECT_TRUE(errors.contains(QStringLiteral("auto"))) << errors.toStdString();
        EXPECT_EQ(test::readFile(program()), kInstalled);
    }
}

// The menu entry's road: the launcher, run by pkexec for a user (root,
// with PKEXEC_UID), starts the fetcher, which asks, installs the update
// and starts the new program as that user, in their home.
TEST_F(FetchnewProgramTest, FromTheLauncherTheUpdateIsInstalledAndStartedAsTheUser)
{
    // Without the X tools the pointer stays null, and the macro below deals with that before the
    // session is used.
    const std::unique_ptr<test::XSession> session =
        test::XSession::missingTools().isEmpty() ? std::make_unique<test::XSession>() : nullptr;
    ZENTROVA_REQUIRE_XSESSION(session);
    test::TestAccount account;
    ASSERT_TRUE(account.ok()) << account.error().toStdString();
    // The new program runs as the test account, which must be able to pass through the scratch
    // folders to reach it.
    scratch.openToAll();
    const QString home = paths.map(account.passwdHome());
    ASSERT_TRUE(QDir().mkpath(home));
    ASSERT_EQ(::chown(QFile::encodeName(home).constData(), account.uid(), account.gid()), 0);
    QDir().mkpath(paths.root());
    // Qt keeps four groups of bits here, for owner, current user, group and others, so 0x7755 is
    // mode 0755. The 0x7777 further down is 0777, which lets the test account write its record
    // into that folder.
    QFile::setPermissions(paths.root(), QFile::Permissions(0x7755));
    QFile::setPermissions(scratch.path(QStringLiteral("opt")), QFile::Permissions(0x7755));
    const QString ranRecord = scratch.path(QStringLiteral("out/ran"));
    QDir().mkpath(scratch.path(QStringLiteral("out")));
    QFile::setPermissions(scratch.path(QStringLiteral("out")), QFile::Permissions(0x7777));
    // The new version stands for zentrova2: it notes who runs it and where.
    const QByteArray recorder = "#!/bin/sh\nprintf '%s\\n%s\\n' \"$(id -u)\" \"$HOME\" > " + ranRecord.toUtf8() +
                                ".tmp && mv " + ranRecord.toUtf8() + ".tmp " + ranRecord.toUtf8() + "\n";
    publish(QStringLiteral("zentrova2"), recorder);
    const QString pkexec = scratch.path(QStringLiteral("bin/pkexec"));
    test::writeRecordingStub(pkexec, QStringLiteral("exec \"$@\""));

    QProcess launcher;
    QProcessEnvironment env = environment();
    // Set by hand, as pkexec would do it, because the launcher is started directly. It names the
    // account the new program must run as.
    env.insert(QStringLiteral("PKEXEC_UID"), QString::number(account.uid()));
    env.insert(QStringLiteral("DISPLAY"), session->display());
    env.insert(QStringLiteral("PATH"), scratch.path(QStringLiteral("bin")) + QLatin1Char(':') + env.value("PATH"));
    launcher.setProcessEnvironment(env);
    launcher.start(QStringLiteral(ELEVLAUNCH_PROGRAM),
                   {QStringLiteral(FETCHNEW_PROGRAM), settingsPath, QStringLiteral("auto")});
    ASSERT_TRUE(launcher.waitForStarted());
    // The key must wait until the question has the focus, or it would be lost. Return accepts the
    // update.
    ASSERT_TRUE(session->waitActiveWindow(QStringLiteral("Description de la mise à jour")));
    ASSERT_TRUE(session->key(QStringLiteral("Return")));

    QDeadlineTimer bound(60'000);
    // The new program is not a child of this test, so its record is polled for. It is written
    // under a .tmp name and then renamed, so once the file exists both of its lines are in it.
    while (!QFile::exists(ranRecord) && !bound.hasExpired())
        QThread::msleep(50);
    // Skipping empty parts drops the one behind the last newline, which leaves the user id and the
    // home folder.
    const QStringList ran = QString::fromUtf8(test::readFile(ranRecord)).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(ran.size(), 2) << "the new program did not run";
    EXPECT_EQ(ran.at(0), QString::number(account.uid()));
    EXPECT_EQ(ran.at(1), home);
    EXPECT_EQ(test::readFile(program()), recorder);
    // The version from before the update must have become the backup.
    EXPECT_EQ(test::readFile(installDir() + QStringLiteral("/old_zentrova2")), kInstalled);
    // Root needs no pkexec; the log is the user's.
    EXPECT_FALSE(QFile::exists(pkexec + QStringLiteral(".record")));
    // This home has no Documents folder, and the log is expected in the home itself, owned by the
    // account although root ran the fetcher.
    const QFileInfo log(home + QStringLiteral("/start_zentrova2.log"));
    EXPECT_TRUE(log.exists());
    EXPECT_EQ(log.ownerId(), account.uid());
    // Gives the launcher time to end before the fixture is taken down; how it ends is not checked.
    launcher.waitForFinished(10'000);
}

} // namespace
} // namespace zentrova
