/*
 * Checks how the person behind a privileged run is identified and where that person's folders lie.
 * InvokingUser::find picks a uid from the environment or the process, InvokingUser::fromUid starts
 * from a known one, and the Documents folder depends on user-dirs.dirs and on what exists in the
 * home. The account comes from TestAccount, while its home is built under a ScratchRoot that
 * SystemPaths points at. Files are handed to other owners, so the tests need to run as root.
 */
#include "system/InvokingUser.h"

#include "TestAccount.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace zentrova {
namespace {

// Creates the parent folders, writes the file and then hands it to uid and gid; folders made here
// keep the test process as owner. A failed ASSERT leaves only this function, not the calling test.
void put(const QString& path, const QByteArray& bytes, uid_t uid, gid_t gid)
{
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
    f.close();
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), uid, gid), 0);
}

class InvokingUserTest : public ::testing::Test {
protected:
    // ASSERT needs a function that returns void, so this check cannot sit in a constructor.
    void SetUp() override
    {
        ASSERT_TRUE(account.ok()) << account.error().toStdString();
        home = root.makeHome(account);
    }
    SystemPaths paths() const { return SystemPaths(root.path()); }

    test::TestAccount account;
    test::ScratchRoot root;
    QString home;
};

TEST_F(InvokingUserTest, IsTheUserWhoAskedWhenRunAsRoot)
{
    const QString uid = QString::number(account.uid());
    struct Case {
        const char* what;
        QStringList environment;
        uid_t processUid;
        QString name; // empty: no user
        QString error;
    };
    // "pkexec first" would yield root if SUDO_UID won. The ordinary process must stay itself
    // although PKEXEC_UID names root, because a user can set such a variable at will. 3999999999
    // still fits an unsigned 32-bit uid, at most 4294967295, so it passes as a number and fails
    // only for want of an account.
    const Case cases[] = {
        {"through pkexec", {"PKEXEC_UID=" + uid}, 0, account.name(), {}},
        {"through sudo", {"SUDO_UID=" + uid}, 0, account.name(), {}},
        {"pkexec first", {"PKEXEC_UID=" + uid, "SUDO_UID=0"}, 0, account.name(), {}},
        {"root itself", {}, 0, "root", {}},
        {"empty variables", {"PKEXEC_UID=", "SUDO_UID="}, 0, "root", {}},
        {"an ordinary process ignores them", {"PKEXEC_UID=0"}, account.uid(), account.name(), {}},
        {"not a number", {"PKEXEC_UID=12ab"}, 0, {}, "PKEXEC_UID ne désigne pas un utilisateur : « 12ab »"},
        {"negative", {"SUDO_UID=-1"}, 0, {}, "SUDO_UID ne désigne pas un utilisateur : « -1 »"},
        {"no such account", {"PKEXEC_UID=3999999999"}, 0, {}, "Aucun compte pour l'utilisateur n° 3999999999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QProcessEnvironment env;
        // Splits at the first '=', so "PKEXEC_UID=" is set with an empty value, which must count
        // as absent.
        for (const QString& e : c.environment)
            env.insert(e.section('=', 0, 0), e.section('=', 1));
        const InvokingUser user = InvokingUser::find(paths(), env, c.processUid);
        EXPECT_EQ(user.isValid(), c.error.isEmpty());
        EXPECT_EQ(user.error(), c.error);
        EXPECT_EQ(user.name(), c.name);
    }

    // The process's own identity and environment.
    const test::ScopedEnv pkexec("PKEXEC_UID", uid.toLatin1());
    // Without the last two arguments find uses the process's own environment and uid, so
    // PKEXEC_UID counts only because the test runs as root.
    const InvokingUser user = InvokingUser::find(paths());
    ASSERT_TRUE(user.isValid());
    EXPECT_EQ(user.uid(), account.uid());
    EXPECT_EQ(user.gid(), account.gid());
    EXPECT_EQ(user.home(), home);
    EXPECT_EQ(user.shell(), "/bin/sh");
    EXPECT_EQ(user.programFilesDir(), root.path("/opt"));
    EXPECT_EQ(user.files().base(), home);
    EXPECT_EQ(user.files().owner().uid, account.uid());
}

TEST_F(InvokingUserTest, FindsTheFoldersOfTheUser)
{
    const uid_t u = account.uid();
    const gid_t g = account.gid();
    const QString dirs = home + "/.config/user-dirs.dirs";
    const QString passwdHome = account.passwdHome();
    struct Case {
        const char* what;
        QByteArray userDirs; // null: no file
        bool documentsFolder;
        QString documents; // relative to the home
    };
    // A quoted value inside the home wins even over an existing Documents folder, as "$HOME/"
    // shows. When the file gives nothing usable, an existing Documents folder is taken, and
    // failing that the home itself, written "". The absolute path uses the home from the password
    // entry and must still come out relative to the scratch home.
    const Case cases[] = {
        {"no file, no Documents", {}, false, ""},
        {"no file, Documents", {}, true, "Documents"},
        {"as xdg-user-dirs writes it",
         "# This file is written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Bureau\"\n"
         "XDG_DOCUMENTS_DIR=\"$HOME/Mes documents\"\n",
         true, "Mes documents"},
        {"escaped characters", "XDG_DOCUMENTS_DIR=\"$HOME/Les \\\"papiers\\\" \\$x\\\\y\"\n", false,
         "Les \"papiers\" $x\\y"},
        {"absolute, in the home", "  XDG_DOCUMENTS_DIR = \"" + passwdHome.toUtf8() + "/Écrits\"\n", false, "Écrits"},
        {"the home itself", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n", true, ""},
        {"the last line wins", "XDG_DOCUMENTS_DIR=\"$HOME/A\"\nXDG_DOCUMENTS_DIR=\"$HOME/B\"\n", false, "B"},
        {"outside the home", "XDG_DOCUMENTS_DIR=\"/srv/docs\"\n", true, "Documents"},
        {"climbing out", "XDG_DOCUMENTS_DIR=\"$HOME/../other\"\n", false, ""},
        {"not quoted", "XDG_DOCUMENTS_DIR=$HOME/Plain\n", true, "Documents"},
        {"another variable", "XDG_DOCUMENTS_DIRX=\"$HOME/X\"\nXDG_MUSIC_DIR=\"$HOME/M\"\n", false, ""},
        {"$HOME glued to a name", "XDG_DOCUMENTS_DIR=\"$HOMEX/Docs\"\n", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one home, so whatever the previous case left has to go first.
        QFile::remove(dirs);
        QDir(home + "/Documents").removeRecursively();
        if (!c.userDirs.isNull())
            put(dirs, c.userDirs, u, g);
        if (c.documentsFolder)
            QDir().mkpath(home + "/Documents");
        const InvokingUser user = InvokingUser::fromUid(u, paths());
        EXPECT_EQ(user.folderInHome(UserFolder::Documents), c.documents);
        EXPECT_EQ(user.folder(UserFolder::Documents), c.documents.isEmpty() ? home : home + "/" + c.documents);
    }

    const InvokingUser user = InvokingUser::fromUid(u, paths());
    EXPECT_EQ(user.folder(UserFolder::LocalAppData), home + "/.local/share");
    EXPECT_EQ(user.folder(UserFolder::Config), home + "/.config");
    EXPECT_EQ(user.folder(UserFolder::StartMenuPrograms), home + "/.local/share/applications");
}

// The user's settings file is not read through a link the user planted, nor
// when it belongs to someone else.
TEST_F(InvokingUserTest, ReadsTheUserDirsFileOnlyWhenItIsTheUsersOwn)
{
    const QByteArray elsewhere = "XDG_DOCUMENTS_DIR=\"$HOME/Elsewhere\"\n";
    put(root.path("/etc/planted.dirs"), elsewhere, 0, 0);
    const QString dirs = home + "/.config/user-dirs.dirs";

    QDir().mkpath(home + "/.config");
    ASSERT_EQ(
        ::symlink(QFile::encodeName(root.path("/etc/planted.dirs")).constData(), QFile::encodeName(dirs).constData()),
        0);
    EXPECT_EQ(InvokingUser::fromUid(account.uid(), paths()).folderInHome(UserFolder::Documents), "");

    // Removes the link, not its target. Otherwise put would write through the link.
    QFile::remove(dirs);
    put(dirs, elsewhere, 65534, 65534);
    EXPECT_EQ(InvokingUser::fromUid(account.uid(), paths()).folderInHome(UserFolder::Documents), "");

    ::chown(QFile::encodeName(dirs).constData(), account.uid(), account.gid());
    // The same bytes are accepted once the owner is right, so it was the owner and not the content
    // that was refused before.
    EXPECT_EQ(InvokingUser::fromUid(account.uid(), paths()).folderInHome(UserFolder::Documents), "Elsewhere");
}

} // namespace
} // namespace zentrova
