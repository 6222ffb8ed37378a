/*
 * Lets the uninstaller work on a scratch root for a real account, with scripts in place of the
 * commands that would change the machine. UninstallTest::SetUp() writes the scripts and puts them
 * first on PATH; environment() then builds what an Uninstaller needs from the same root and
 * account. InstallThenUninstallTest adds install media, a served database and a snapshot of the
 * root, and runs the real programs as child processes. treeOf() and withoutPaths() turn the root
 * into comparable lines, so a test can state exactly what may remain.
 */
#pragma once

#include "MediaFixture.h"
#include "ScriptFixtures.h"
#include "ShippedDatabase.h"
#include "TestAccount.h"

#include "support/FirebirdServer.h"
#include "support/ScratchFiles.h"
#include "support/TestEnvironment.h"
#include "system/SystemCommand.h"
#include "uninstall/UnattendedUninstall.h"
#include "uninstall/Uninstaller.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace zentrova {

// Every path under the root with its owner and mode.
inline QStringList treeOf(const QString& root)
{
    QStringList tree;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // lstat() describes a link itself, so a link planted in the tree is listed with its own
        // owner rather than that of its target.
        struct stat st {};
        ::lstat(QFile::encodeName(path).constData(), &st);
        // Cutting off the root leaves lines such as "/home/ann/.local 1000:1000 700". The mask
        // drops the file type and keeps the permission, set-id and sticky bits, printed in octal.
        tree << QStringLiteral("%1 %2:%3 %4")
                    .arg(path.mid(root.size()))
                    .arg(st.st_uid)
                    .arg(st.st_gid)
                    .arg(st.st_mode & 07777, 0, 8);
    }
    // QDirIterator promises no order, and the lists are compared as wholes.
    tree.sort();
    return tree;
}

// Prefixes are matched against the whole line, not path by path. "/home/ann/zentrova/" drops what
// is in the folder but keeps the folder's own line, which goes on with a space and the owner:
// "/home/ann/zentrova 1000:1000 700".
inline QStringList withoutPaths(QStringList tree, const QStringList& prefixes)
{
    tree.removeIf([&prefixes](const QString& line) {
        return std::any_of(prefixes.begin(), prefixes.end(), [&line](const QString& p) { return line.startsWith(p); });
    });
    return tree;
}

// A real account for whom the uninstaller works, a scratch root, and the
// tools that would change the machine (apt-get, systemctl) as scripts
// first on PATH that write down how they were called.
class UninstallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(account_.ok()) << account_.error().toStdString();
        home_ = root_.makeHome(account_);
        // The script reports the service as active whatever was asked before, so a stop appears to
        // have no effect; the test of the bounded wait relies on this.
        test::writeScript(bin("systemctl"), "#!/bin/sh\necho \"$@\" >> " + calls("systemctl") +
                                                "\ncase \"$1\" in show) echo loaded;; is-active) echo active;; "
                                                "esac\nexit 0\n");
        test::writeScript(bin("apt-get"), "#!/bin/sh\necho \"$@\" >> " + calls("apt-get") + "\nexit 0\n");
        // This folder is the conventional sign that systemd is running, here placed under the
        // scratch root.
        QDir().mkpath(root_.path("/run/systemd/system"));
        path_ = std::make_unique<test::FirstOnPath>(scratch_.path("bin"));
        // Checked before a test body runs, because a lookup that found the machine's own commands
        // would let the uninstaller change the machine.
        ASSERT_TRUE(test::resolvesTo("apt-get", scratch_.path("bin")));
        ASSERT_TRUE(test::resolvesTo("systemctl", scratch_.path("bin")));
    }

    QString bin(const QString& name) const { return scratch_.path("bin/" + name); }
    QByteArray calls(const QString& name) const { return scratch_.path("calls-" + name).toUtf8(); }
    QString called(const QString& name) const { return QString::fromUtf8(test::readFile(calls(name))); }

    // The model on this scratch root, with the machine's package database
    // and the service manager of the root (systemctl faked).
    UninstallEnvironment environment(FirebirdLayout layout = {})
    {
        UninstallEnvironment env;
        env.paths = SystemPaths(root_.path());
        env.user = InvokingUser::fromUid(account_.uid(), env.paths);
        // Made once: an environment taken earlier keeps pointing at them.
        if (!tools_.services)
            tools_ = machineUninstallTools(env.paths);
        // These are plain pointers into tools_, which the fixture owns, so the environment must
        // not be used after the fixture is gone.
        env.packages = tools_.packages.get();
        env.services = tools_.services.get();
        env.layout = std::move(layout);
        // Pauses are recorded instead of waited for, which keeps the tests quick and lets them
        // count the waits.
        env.sleep = [this](int ms) { pauses_ << ms; };
        return env;
    }

    // A settings file the application reads, naming a database.
    void writeParamIni(const QString& protocol, const QString& database)
    {
        test::writeFile(home_ + "/.local/share/zentrova2/param.ini",
                        ("[SERVER]\nPROTOCOL=" + protocol + "\n[DATABASE]\nPATH=" + database + "\n").toUtf8());
        // Gives everything below the home to the account, including files a test has just placed
        // there. A test that needs another owner must set it after this call.
        chownTree(home_);
    }
    void chownTree(const QString& folder) const
    {
        // The iterator yields what is below the folder, not the folder itself, and lchown()
        // changes a link rather than its target.
        QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            ASSERT_EQ(::lchown(QFile::encodeName(it.next()).constData(), account_.uid(), account_.gid()), 0);
    }

    test::TestAccount account_;
    test::ScratchRoot root_;
    test::Scratch scratch_;
    // Declared after scratch_, so it is destroyed before the folder it names.
    std::unique_ptr<test::FirstOnPath> path_;
    MachineUninstallTools tools_;
    QString home_;
    QList<int> pauses_;
};

// The real installer, then the real uninstaller, on the scratch root.
class InstallThenUninstallTest : public UninstallTest {
protected:
    void SetUp() override
    {
        ZENTROVA_REQUIRE_SERVER();
        UninstallTest::SetUp();
        lookup_ = test::uniqueLookupName("ZTUNI");
        ASSERT_EQ(test::makeRunnableMedia(scratch_.path("media"), lookup_, ZENTROVA_INSTALL_PROGRAM), "");
        test::writeFile(root_.path("/etc/firebird/3.0/firebird.conf"), "RemoteBindAddress = localhost\n");
        test::writeFile(scratch_.path("sysdba"), test::FirebirdServer::sysdbaPassword().toUtf8() + "\n");
        served_ = test::serveDatabase(servedScratch_);
        ASSERT_EQ(served_.error, "");
        // Taken last, so that the firebird.conf written above belongs to the state an uninstall
        // must restore.
        before_ = treeOf(root_.path());
    }
    void TearDown() override
    {
        // The path is empty when SetUp() ended before a database was served, and then there is no
        // server database through which to drop the user.
        if (!served_.path.isEmpty())
            test::runAsAdmin(test::serverDatabaseName(served_.path), {"DROP USER " + lookup_},
                             test::FirebirdServer::sysdbaPassword());
    }
    CommandResult run(const QString& program, const QStringList& arguments)
    {
        SystemCommand command;
        command.program = program;
        command.arguments = QStringList{"--unattended"} + arguments;
        // Starting from the current environment hands the child the PATH that has the scripts
        // first. The two variables added below direct it to the scratch root and the test account.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZENTROVA_SYSTEM_ROOT", root_.path());
        env.insert("PKEXEC_UID", QString::number(account_.uid()));
        command.environment = env.toStringList();
        command.timeoutMs = 120'000;
        return runCommand(command);
    }
    void install()
    {
        const CommandResult done =
            run(scratch_.path("media/install"), {"--mode", "mono", "--sysdba-password-file", scratch_.path("sysdba")});
        ASSERT_EQ(done.exitCode, 0) << done.output.toStdString() << done.errorOutput.toStdString();
    }
    CommandResult uninstall(const QStringList& arguments) { return run(ZENTROVA_UNINSTALL_PROGRAM, arguments); }

    QString lookup_;
    test::Scratch servedScratch_;
    test::ServedDatabase served_;
    QStringList before_;
};

} // namespace zentrova
