#include "MediaFixture.h"
#include "ScriptFixtures.h"
#include "ShippedDatabase.h"
#include "TestAccount.h"

#include "platform/IniFile.h"
#include "store/FbDatabase.h"
#include "support/FirebirdServer.h"
#include "support/ScratchFiles.h"
#include "support/TestEnvironment.h"
#include "support/XSession.h"
#include "support/XSessionProgram.h"
#include "system/SystemCommand.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zentrova {
namespace {

using test::FirebirdServer;

struct FileState {
    uid_t uid = uid_t(-1);
    gid_t gid = gid_t(-1);
    mode_t mode = 0;
    ino_t inode = 0;
    bool operator==(const FileState&) const = default;
};
FileState stateOf(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {st.st_uid, st.st_gid, mode_t(st.st_mode & 07777), st.st_ino};
}

// Every path under the root with its owner and mode: what a second
// installation must give again.
QStringList treeOf(const QString& root)
{
    QStringList tree;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const FileState s = stateOf(path);
        tree << QStringLiteral("%1 %2:%3 %4").arg(path.mid(root.size())).arg(s.uid).arg(s.gid).arg(s.mode, 0, 8);
    }
    tree.sort();
    return tree;
}

// The real installer, run from a media the test builds (the shipped
// database, the tree's settings, stand-ins for the other programs) into a
// scratch root, for a real account, against the local server. apt-get and
// systemctl are stand-ins: the test command already installed and started
// Firebird.
class UnattendedInstallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZENTROVA_REQUIRE_SERVER();
        ASSERT_TRUE(account_.ok()) << account_.error().toStdString();
        home_ = root_.makeHome(account_);
        lookup_ = test::uniqueLookupName("ZTWIZ");
        ASSERT_EQ(test::makeRunnableMedia(scratch_.path("media"), lookup_, ZENTROVA_INSTALL_PROGRAM), "");
        test::writeScript(scratch_.path("bin/systemctl"), "#!/bin/sh\nexit 0\n");
        test::writeScript(scratch_.path("bin/apt-get"), "#!/bin/sh\necho 'apt-get must not run' >&2\nexit 100\n");
        QDir().mkpath(root_.path("/run/systemd/system"));
        test::writeFile(root_.path("/etc/firebird/3.0/firebird.conf"), "RemoteBindAddress = localhost\n");
        test::writeFile(scratch_.path("sysdba"), FirebirdServer::sysdbaPassword().toUtf8() + "\n");
        served_ = test::serveDatabase(served_scratch_);
        ASSERT_EQ(served_.error, "");
    }
    void TearDown() override
    {
        if (!served_.path.isEmpty())
            test::runAsAdmin(test::serverDatabaseName(served_.path), {"DROP USER " + lookup_},
                             FirebirdServer::sysdbaPassword());
    }
    CommandResult install(const QStringList& arguments)
    {
        SystemCommand command;
        command.program = scratch_.path("media/install");
        command.arguments = QStringList{"--unattended"} + arguments;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZENTROVA_SYSTEM_ROOT", root_.path());
        env.insert("PKEXEC_UID", QString::number(account_.uid()));
        env.insert("PATH", scratch_.path("bin") + ":" + env.value("PATH"));
        command.environment = env.toStringList();
        command.timeoutMs = 120'000;
        return runCommand(command);
    }
    QStringList withPassword(QStringList arguments) const
    {
        return arguments << "--sysdba-password-file" << scratch_.path("sysdba");
    }
    IniFile paramIni() const { return IniFile::load(home_ + "/.local/share/zentrova2/param.ini"); }

    // The media carries the real application in place of its stand-in, so
    // that what the installation leaves is what a workstation starts.
    void shipRealApplication()
    {
        const QString media = scratch_.path("media/zentrova2");
        QFile::remove(media);
        const QByteArray built = QFile::encodeName(QStringLiteral(ZENTROVA2_PROGRAM));
        if (::link(built.constData(), QFile::encodeName(media).constData()) != 0) {
            ASSERT_TRUE(QFile::copy(QStringLiteral(ZENTROVA2_PROGRAM), media));
        }
    }

    // Starts the installed application as the account's session would (its
    // home, so the param.ini the installer wrote) on a private X display,
    // and logs in as the user param.ini names with real keys. Listing fails
    // with a box before the login shows, and an unlisted user cannot be
    // chosen: reaching the main menu means both the list and the login
    // worked.
    void logsIn(const QString& password)
    {
        ZENTROVA_REQUIRE_XSESSION(session());
        test::XSessionProgram program(runScratch_.path());
        program.setProgram(root_.path("/opt/Zentrova2/zentrova2"));
        program.setEnvironment("HOME", home_);
        program.setEnvironment("XDG_DATA_HOME", home_ + "/.local/share");
        ASSERT_TRUE(program.start(session().get()));
        const auto first = program.nextShown();
        ASSERT_TRUE(first) << program.errors().toStdString();
        ASSERT_EQ(first->name, "FormConnexion") << first->message.toStdString();
        const auto menu = program.logIn(*session(), *first, password);
        EXPECT_TRUE(menu) << program.errors().toStdString();
        program.kill();
    }
    // One display for every test that needs it: starting it is the slow part.
    static std::unique_ptr<test::XSession>& session()
    {
        static std::unique_ptr<test::XSession> shared = std::make_unique<test::XSession>();
        return shared;
    }

    test::TestAccount account_;
    test::ScratchRoot root_;
    test::Scratch scratch_;
    test::Scratch served_scratch_;
    test::Scratch runScratch_;
    test::ServedDatabase served_;
    QString home_;
    QString lookup_;
};

TEST_F(UnattendedInstallTest, OneWorkstationThenAgainKeepingThenOverwritingTheDatabase)
{
    // An earlier param.ini naming no database: its other keys stay.
    test::writeFile(home_ + "/.local/share/zentrova2/param.ini", "[LOGIN]\nLAST=marc\n");
    shipRealApplication();
    const CommandResult first = install(withPassword({"--mode", "mono"}));
    ASSERT_EQ(first.exitCode, 0) << first.output.toStdString() << first.errorOutput.toStdString();
    EXPECT_TRUE(first.output.contains("Installation terminée")) << first.output.toStdString();

    const QString database = home_ + "/zentrova2/zentrova.fdb";
    const FileState installed = stateOf(database);
    EXPECT_EQ(installed.uid, account_.uid());
    EXPECT_EQ(installed.mode, 0600u);
    const FileState program = stateOf(root_.path("/opt/Zentrova2/zentrova2"));
    EXPECT_EQ(program.uid, 0u);
    EXPECT_EQ(program.mode, 0755u);
    EXPECT_EQ(stateOf(home_ + "/.local/share/zentrova2/param.ini").uid, account_.uid());
    IniFile ini = paramIni();
    EXPECT_EQ(ini.value("SERVER", "PROTOCOL"), "LOCAL");
    EXPECT_EQ(ini.value("SERVER", "NAME_OR_IP"), "127.0.0.1");
    EXPECT_EQ(ini.value("DATABASE", "PATH"), database);
    EXPECT_EQ(ini.value("DATABASE", "USER"), "SYSDBA");
    EXPECT_EQ(ini.value("LOGIN", "LAST"), "marc");
    EXPECT_EQ(test::aircraftCount(database), 0) << "the sample aircraft are gone";
    const QByteArray manifest = test::readFile(root_.path("/etc/zentrova2/install-manifest"));
    EXPECT_TRUE(manifest.contains(database.toUtf8()));
    const QStringList tree = treeOf(root_.path());

    // Again: the database in use is kept, param.ini written again.
    IniFile changed = paramIni();
    changed.remove("SERVER", "PROTOCOL");
    changed.save(home_ + "/.local/share/zentrova2/param.ini");
    const CommandResult second = install(withPassword({"--mode", "mono"}));
    ASSERT_EQ(second.exitCode, 0) << second.errorOutput.toStdString();
    EXPECT_EQ(stateOf(database), installed);
    EXPECT_EQ(paramIni().value("SERVER", "PROTOCOL"), "LOCAL");
    EXPECT_EQ(treeOf(root_.path()), tree);

    // Overwritten: the old file is kept beside it and still opens.
    const CommandResult third = install(withPassword({"--mode", "mono", "--overwrite-database"}));
    ASSERT_EQ(third.exitCode, 0) << third.errorOutput.toStdString();
    const QStringList backups = QDir(home_ + "/zentrova2").entryList({"zentrova.fdb.*.bak"});
    ASSERT_EQ(backups.size(), 1);
    const QString backup = home_ + "/zentrova2/" + backups.first();
    EXPECT_EQ(stateOf(backup).inode, installed.inode);
    EXPECT_NE(stateOf(database).inode, installed.inode);
    EXPECT_EQ(test::aircraftCount(backup), 0);
    EXPECT_TRUE(third.output.contains(backups.first().toUtf8())) << "the log names the backup";

    // The embedded engine checks no password: any opens as SYSDBA.
    logsIn("x");
}

TEST_F(UnattendedInstallTest, ServerComponentIsServedAndOpenToTheNetworkThenAClientReachesIt)
{
    shipRealApplication();
    const CommandResult run = install(withPassword({"--mode", "server"}));
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString() << run.errorOutput.toStdString();
    const QString database = root_.path("/var/lib/firebird/3.0/data/zentrova/zentrova.fdb");
    const passwd* firebird = ::getpwnam("firebird");
    ASSERT_NE(firebird, nullptr);
    const FileState state = stateOf(database);
    EXPECT_EQ(state.uid, firebird->pw_uid);
    EXPECT_EQ(state.mode, 0660u);
    const IniFile ini = paramIni();
    EXPECT_EQ(ini.value("SERVER", "PROTOCOL"), "TCP/IP");
    EXPECT_EQ(ini.value("SERVER", "NAME_OR_IP"), "127.0.0.1");
    EXPECT_EQ(ini.value("DATABASE", "PATH"), database);
    // The lookup account reaches the database through the server.
    FbDatabase db;
    db.setDatabaseName(test::serverDatabaseName(database));
    db.setParams(lookup_, "lk9", QString());
    EXPECT_TRUE(db.open()) << db.lastError().toStdString();
    db.close();
    const QByteArray conf = test::readFile(root_.path("/etc/firebird/3.0/firebird.conf"));
    EXPECT_TRUE(conf.contains("RemoteBindAddress =\n")) << conf.constData();
    EXPECT_EQ(QDir(root_.path("/etc/firebird/3.0")).entryList({"firebird.conf.*"}).size(), 1);

    // A member of the application's role, added once the database is
    // served, is listed and logs in with the password the server checks.
    const test::ServerAccount member("ZTINST", database, "ZENTROVA");
    ASSERT_EQ(member.error(), "");
    IniFile chosen = paramIni();
    chosen.setValue("DATABASE", "USER", member.name());
    ASSERT_TRUE(chosen.save(home_ + "/.local/share/zentrova2/param.ini"));
    logsIn(member.password());

    // A client of this server: param.ini points at it, and the application
    // lists that server's users and logs in there.
    const CommandResult client = install({"--mode", "client", "--server", "127.0.0.1"});
    ASSERT_EQ(client.exitCode, 0) << client.output.toStdString() << client.errorOutput.toStdString();
    const IniFile clientIni = paramIni();
    EXPECT_EQ(clientIni.value("SERVER", "PROTOCOL"), "TCP/IP");
    EXPECT_EQ(clientIni.value("SERVER", "NAME_OR_IP"), "127.0.0.1");
    EXPECT_EQ(clientIni.value("DATABASE", "PATH"), database);
    EXPECT_EQ(clientIni.value("DATABASE", "USER"), "SYSDBA");
    logsIn(FirebirdServer::sysdbaPassword());
}

TEST_F(UnattendedInstallTest, ClientOnlyPointsAtTheServerAndCopiesNoDatabase)
{
    const CommandResult run = install({"--mode", "client", "--server", "127.0.0.2"});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString() << run.errorOutput.toStdString();
    const IniFile ini = paramIni();
    EXPECT_EQ(ini.value("SERVER", "PROTOCOL"), "TCP/IP");
    EXPECT_EQ(ini.value("SERVER", "NAME_OR_IP"), "127.0.0.2");
    EXPECT_EQ(ini.value("DATABASE", "PATH"), root_.path("/var/lib/firebird/3.0/data/zentrova/zentrova.fdb"));
    EXPECT_FALSE(QFileInfo::exists(root_.path("/var/lib/firebird/3.0/data/zentrova")));
    EXPECT_EQ(stateOf(root_.path("/opt/Zentrova2/zentrova2")).mode, 0755u);
}

TEST_F(UnattendedInstallTest, FailingStepEndsWithItsMessage)
{
    const struct {
        QStringList arguments;
        QByteArray message;
    } cases[] = {
        {{"--mode", "mono"}, "Mot de passe du SYSDBA manquant"},
        {{"--mode", "bogus"}, "unknown mode: bogus"},
        {{"--mode", "mono", "--server", "h"}, "--server is for --mode client"},
    };
    for (const auto& c : cases) {
        const CommandResult run = install(c.arguments);
        EXPECT_EQ(run.exitCode, 1) << c.message.constData();
        EXPECT_TRUE(run.errorOutput.contains(c.message) || run.output.contains(c.message))
            << run.output.toStdString() << run.errorOutput.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(root_.path("/opt/Zentrova2")));
}

} // namespace
} // namespace zentrova
