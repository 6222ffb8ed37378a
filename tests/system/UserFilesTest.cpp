/*
 * Tests file operations confined to one user's home, mainly as done by root on that user's behalf.
 * The fixture builds a real account's home in a scratch root and places targets outside it that a
 * link could lead to. The tests set up files, links, pipes or foreign owners, make a call with a
 * path relative to the home, then compare the result, the exact error text and what is on disk.
 * Setting owners needs root; the last test gives up root in a child process to check the same
 * calls for an ordinary user.
 */
#include "system/UserFiles.h"

#include "TestAccount.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zentrova {
namespace {

// The bytes that system calls expect for a path. The result is a temporary, so its constData() may
// be used only within the same full expression.
QByteArray fsName(const QString& path) { return QFile::encodeName(path); }

// Describes a link itself, not its target. A missing path gives mode 0, which matches no kind of
// file.
struct stat lstatOf(const QString& path)
{
    struct stat st {};
    st.st_mode = 0;
    ::lstat(fsName(path).constData(), &st);
    return st;
}

// Counts a link whose target is missing as existing, which QFile::exists would not, as it follows
// links.
bool exists(const QString& path)
{
    struct stat st {};
    return ::lstat(fsName(path).constData(), &st) == 0;
}

// The marker keeps an unreadable file apart from an empty one. Opening follows links, so matching
// contents alone do not prove that the path is a regular file.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Creates the parent folders first: section 0 to -2 of "/a/b/c.txt" is "/a/b". Run as root, it
// leaves the file and new folders owned by root until a test gives them away. A failed ASSERT here
// leaves this helper only, not the test that called it.
void put(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// Takes its arguments in the order of symlink: first what the link points to, then where it
// stands.
void link(const QString& target, const QString& at)
{
    QDir().mkpath(at.section(QLatin1Char('/'), 0, -2));
    ASSERT_EQ(::symlink(fsName(target).constData(), fsName(at).constData()), 0) << at.toStdString();
}

// The files of every case: a real account's home under a scratch root, and
// around it what a planted link could reach: a root folder standing for
// /etc, another user's folder, and the real /etc.
class UserFilesTest : public ::testing::Test {
protected:
    // The secret file and the folder owned by 65534, used here as some other user, are the places
    // outside the home that the tests expect to find unchanged.
    void SetUp() override
    {
        ASSERT_TRUE(account.ok()) << account.error().toStdString();
        home = root.makeHome(account);
        put(root.path("/etc/secret"), "root only");
        QDir().mkpath(root.path("/home/other"));
        ASSERT_EQ(::chown(fsName(root.path("/home/other")).constData(), 65534, 65534), 0);
    }
    // The ids given are the account's, although the process itself runs as root.
    UserFiles files() const { return UserFiles(home, {account.uid(), account.gid()}); }
    // Lists the part files that a write must not leave behind. Their names begin with a dot, so
    // they are listed only with the Hidden flag.
    QStringList leftovers(const QString& folder) const
    {
        return QDir(folder).entryList({QStringLiteral(".zentrova-*")}, QDir::AllEntries | QDir::Hidden | QDir::System);
    }

    test::TestAccount account;
    test::ScratchRoot root;
    QString home;
    // The process id makes the name unlikely to match something already in the real /etc, where
    // one case would put a file if a link were followed.
    const QString probe = QStringLiteral("zentrova-userfiles-probe-%1").arg(::getpid());
};

TEST_F(UserFilesTest, WritesFilesAndFoldersThatBelongToTheUserWhateverTheUmask)
{
    // This mask would cut 0750 down to 0700 and 0640 down to 0600, so the expected modes come out
    // only if they are set explicitly. The mask belongs to the whole process and is put back
    // before the first ASSERT, as leaving the test early would pass it on to the next ones.
    const mode_t oldMask = ::umask(077);
    const UserFileResult made = files().makeFolder("one/two", 0750);
    const UserFileResult written = files().writeFile("one/two/three/file.ini", "[A]\nB=1\n", 0640);
    ::umask(oldMask);
    ASSERT_TRUE(made.ok) << made.error.toStdString();
    ASSERT_TRUE(written.ok) << written.error.toStdString();

    struct Expect {
        const char* path;
        mode_t mode; // with the kind
    };
    // makeFolder gives the requested mode to both folders it creates, "one" as well as "two". The
    // folder "three" was made by writeFile along the way and gets 0755, not the file's 0640.
    const Expect expected[] = {
        {"/one", S_IFDIR | 0750},
        {"/one/two", S_IFDIR | 0750},
        {"/one/two/three", S_IFDIR | 0755},
        {"/one/two/three/file.ini", S_IFREG | 0640},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.path);
        const struct stat st = lstatOf(home + e.path);
        EXPECT_EQ(st.st_mode, e.mode);
        EXPECT_EQ(st.st_uid, account.uid());
        EXPECT_EQ(st.st_gid, account.gid());
    }
    EXPECT_EQ(contents(home + "/one/two/three/file.ini"), "[A]\nB=1\n");

    // A folder that exists keeps its owner and mode; a file is replaced whole.
    QDir().mkpath(home + "/kept");
    ::chmod(fsName(home + "/kept").constData(), 0700);
    // Old file and folder both belong to root here. Afterwards the folder still does, while the
    // file belongs to the account. The old text is longer than the new one, so writing over it
    // without cutting it would leave a visible tail.
    put(home + "/kept/old.txt", "a longer old content");
    ASSERT_TRUE(files().writeFile("./kept//old.txt", "new").ok);
    EXPECT_EQ(lstatOf(home + "/kept").st_mode, S_IFDIR | 0700u);
    EXPECT_EQ(lstatOf(home + "/kept").st_uid, 0u);
    EXPECT_EQ(lstatOf(home + "/kept/old.txt").st_uid, account.uid());
    EXPECT_EQ(contents(home + "/kept/old.txt"), "new");
    EXPECT_EQ(leftovers(home + "/kept"), QStringList());
    // The path is tidied: the "./" and the doubled slash are gone.
    EXPECT_EQ(files().absolutePath("./kept//old.txt"), home + "/kept/old.txt");
}

TEST_F(UserFilesTest, NeverWritesThroughAPlantedLinkNorIntoAFolderNotTheUsers)
{
    struct Case {
        const char* what;
        // Run just before its own case, on a home that all cases share. What earlier cases planted
        // is still there, so a new case needs a name of its own.
        std::function<void()> plant;
        QString path;
        bool ok;
        QString error; // empty when ok
    };
    const QString h = home;
    // The place of the link decides. At the final name it is replaced by a regular file and the
    // write succeeds, with the target untouched; as a folder on the way it is refused, and the
    // message names the folder at fault. Paths that are empty, absolute or contain ".." are
    // refused for their form, with a different message that quotes the path as given.
    const Case cases[] = {
        {"link at the name to a root file",
         [&] { link(root.path("/etc/secret"), h + "/.config/z/user.ini"); },
         ".config/z/user.ini",
         true,
         {}},
        {"folder link to the real /etc", [&] { link("/etc", h + "/.etc"); }, ".etc/" + probe, false,
         "Impossible d'écrire le fichier " + h + "/.etc/" + probe + " : " + h + "/.etc : est un lien symbolique"},
        {"folder link to another user's folder", [&] { link(root.path("/home/other"), h + "/Documents"); },
         "Documents/log.txt", false,
         "Impossible d'écrire le fichier " + h + "/Documents/log.txt : " + h + "/Documents : est un lien symbolique"},
        {"deeper folder link", [&] { link(root.path("/etc"), h + "/a/b"); }, "a/b/c/d.txt", false,
         "Impossible d'écrire le fichier " + h + "/a/b/c/d.txt : " + h + "/a/b : est un lien symbolique"},
        {"another user's folder in the home",
         [&] {
             // Root could write into this folder whatever its owner, so the refusal has to come
             // from comparing owners and not from a permission error.
             QDir().mkpath(h + "/shared");
             ::chown(fsName(h + "/shared").constData(), 65534, 65534);
         },
         "shared/x.txt", false,
         "Impossible d'écrire le fichier " + h + "/shared/x.txt : " + h +
             "/shared : appartient à un autre utilisateur"},
        {"a file where a folder is expected", [&] { put(h + "/plain", "x"); }, "plain/x.txt", false,
         "Impossible d'écrire le fichier " + h + "/plain/x.txt : " + h + "/plain : n'est pas un dossier"},
        {"a folder at the name", [&] { QDir().mkpath(h + "/folder"); }, "folder", false,
         "Impossible d'écrire le fichier " + h + "/folder : est un dossier"},
        {"a pipe at the name", [&] { ::mkfifo(fsName(h + "/pipe").constData(), 0600); }, "pipe", false,
         "Impossible d'écrire le fichier " + h + "/pipe : n'est pas un fichier ordinaire"},
        {"climbing out", [] {}, "a/../../etc/secret", false,
         "Chemin refusé : « a/../../etc/secret » (un chemin sous " + h + ", sans « .. », est attendu)"},
        {"absolute", [] {}, root.path("/etc/secret"), false,
         "Chemin refusé : « " + root.path("/etc/secret") + " » (un chemin sous " + h + ", sans « .. », est attendu)"},
        {"empty", [] {}, "", false, "Chemin refusé : «  » (un chemin sous " + h + ", sans « .. », est attendu)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.plant();
        const UserFileResult r = files().writeFile(c.path, "written");
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.error, c.error);
        if (c.ok) {
            // The kind is read without following links, which shows that the link itself was
            // replaced. The contents check alone would also pass had the text gone through the
            // link.
            const struct stat st = lstatOf(h + "/" + c.path);
            EXPECT_TRUE(S_ISREG(st.st_mode));
            EXPECT_EQ(st.st_uid, account.uid());
            EXPECT_EQ(contents(h + "/" + c.path), "written");
        }
    }
    // Nothing outside the home was touched.
    EXPECT_EQ(contents(root.path("/etc/secret")), "root only");
    // The complete listing is compared, so a folder or file created through the "a/b" link would
    // show up under whatever name.
    EXPECT_EQ(QDir(root.path("/etc")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"secret"});
    EXPECT_TRUE(QDir(root.path("/home/other")).isEmpty(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden));
    // A failed EXPECT does not end the test, so the unlink that follows still clears the probe out
    // of the real /etc.
    EXPECT_FALSE(exists("/etc/" + probe));
    ::unlink(fsName("/etc/" + probe).constData());
    EXPECT_FALSE(exists(h + "/shared/x.txt"));
}

TEST_F(UserFilesTest, AWriteThatFailsLeavesTheOldFileAndNoPart)
{
    put(home + "/log.txt", "old log");
    // A file size limit stands for a full disk.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // Only the soft limit is lowered, so it can be raised again afterwards. The signal is ignored
    // before that because its default action ends the process; once ignored, a write past the
    // limit returns an error instead.
    struct rlimit small = old;
    small.rlim_cur = 16;
    ::setrlimit(RLIMIT_FSIZE, &small);
    // 100 bytes against a limit of 16, so the write cannot complete. Limit and handler are
    // restored before the checks, because the limit holds for all files this process writes, test
    // output sent to a file included.
    const UserFileResult r = files().writeFile("log.txt", QByteArray(100, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "Impossible d'écrire le fichier " + home + "/log.txt : fichier trop grand");
    // The old text, 7 bytes long, is still whole, so the new bytes did not go straight into this
    // file. The next check makes sure that the place they went to was cleared away.
    EXPECT_EQ(contents(home + "/log.txt"), "old log");
    EXPECT_EQ(leftovers(home), QStringList());
}

TEST_F(UserFilesTest, RemovesOnlyTheNameNeverWhatALinkPointsTo)
{
    link(root.path("/etc/secret"), home + "/link-to-secret");
    put(home + "/own.txt", "x");
    link(root.path("/etc"), home + "/etc-link");
    QDir().mkpath(home + "/folder");
    // "gone" is kept apart from "ok" to check the disk as well as the answer. For
    // "etc-link/secret" the existence check passes through the folder link, so "gone" being false
    // means that the secret file itself is still there.
    struct Case {
        const char* path;
        bool ok;
        bool gone;
        QString error;
    };
    // Removing a file that is not there counts as success, even when its folder is missing too, so
    // a removal can be repeated without an error.
    const Case cases[] = {
        {"link-to-secret", true, true, {}},
        {"own.txt", true, true, {}},
        {"never-there.txt", true, true, {}},
        {"no/such/folder.txt", true, true, {}},
        {"etc-link/secret", false, false,
         "Impossible de supprimer le fichier " + home + "/etc-link/secret : " + home +
             "/etc-link : est un lien symbolique"},
        {"folder", false, false, "Impossible de supprimer le fichier " + home + "/folder : est un dossier"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const UserFileResult r = files().removeFile(c.path);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(!exists(home + "/" + c.path), c.gone);
    }
    EXPECT_EQ(contents(root.path("/etc/secret")), "root only");
    EXPECT_TRUE(exists(home + "/etc-link"));
}

TEST_F(UserFilesTest, ReadsOnlyRegularFilesOfTheUserOrRootWithoutFollowingLinks)
{
    // All three files start out owned by root. The chown calls below give one to the account and
    // one to 65534, and "root-made" stays as it is to show that root's files are accepted too.
    put(home + "/.config/user-dirs.dirs", "mine");
    put(home + "/.config/root-made", "root's");
    put(home + "/.config/theirs", "theirs");
    ::chown(fsName(home + "/.config/user-dirs.dirs").constData(), account.uid(), account.gid());
    ::chown(fsName(home + "/.config/theirs").constData(), 65534, 65534);
    link("/etc/shadow", home + "/.config/shadow-link");
    link("/etc", home + "/etc-link");
    ::mkfifo(fsName(home + "/.config/pipe").constData(), 0600);
    // One byte more than the limit of 100 passed to readFile below.
    put(home + "/.config/big", QByteArray(101, 'b'));
    // Two flags, because a missing file is not an error: it gives ok true and found false. A
    // refusal gives false for both, no bytes and a reason.
    struct Case {
        const char* path;
        bool ok, found;
        QByteArray bytes;
        QString error;
    };
    const QString c = home + "/.config/";
    const Case cases[] = {
        {".config/user-dirs.dirs", true, true, "mine", {}},
        {".config/root-made", true, true, "root's", {}},
        {".config/missing", true, false, {}, {}},
        {"missing-folder/file", true, false, {}, {}},
        {".config/theirs",
         false,
         false,
         {},
         "Impossible de lire le fichier " + c + "theirs : appartient à un autre utilisateur"},
        {".config/shadow-link",
         false,
         false,
         {},
         "Impossible de lire le fichier " + c + "shadow-link : est un lien symbolique"},
        {"etc-link/shadow",
         false,
         false,
         {},
         "Impossible de lire le fichier " + home + "/etc-link/shadow : " + home + "/etc-link : est un lien symbolique"},
        {".config/pipe",
         false,
         false,
         {},
         "Impossible de lire le fichier " + c + "pipe : n'est pas un fichier ordinaire"},
        {".config/big",
         false,
         false,
         {},
         "Impossible de lire le fichier " + c + "big : trop volumineux (plus de 100 octets)"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.path);
        // The pipe case has no writer, so a plain blocking open for reading would wait here
        // without end; the call has to come back with a refusal instead.
        const UserFileRead r = files().readFile(k.path, 100);
        EXPECT_EQ(r.ok, k.ok);
        EXPECT_EQ(r.found, k.found);
        EXPECT_EQ(r.bytes, k.bytes);
        EXPECT_EQ(r.error, k.error);
    }
}

// The same operations run by the user for themselves, without root.
TEST_F(UserFilesTest, WorksTheSameForAnOrdinaryUserAsTheOwner)
{
    // The victim belongs to the user, so permissions would not stop a write through the link. Only
    // the handling of the link itself can keep the text.
    put(home + "/victim", "kept");
    ::chown(fsName(home + "/victim").constData(), account.uid(), account.gid());
    // The helper creates the three folders as root, hence the chown calls on each level: the child
    // process could not create files in them otherwise.
    link(home + "/victim", home + "/.local/share/z/param.ini");
    ::chown(fsName(home + "/.local").constData(), account.uid(), account.gid());
    ::chown(fsName(home + "/.local/share").constData(), account.uid(), account.gid());
    ::chown(fsName(home + "/.local/share/z").constData(), account.uid(), account.gid());

    // Giving up root with setuid cannot be undone, so it is done in a child, while the parent
    // stays root for the checks and the cleanup.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The user id goes last, because without root the process could no longer change its
        // groups. Exit code 2 means that this step failed, 1 that one of the file operations did.
        if (::setgroups(0, nullptr) != 0 || ::setgid(account.gid()) != 0 || ::setuid(account.uid()) != 0)
            ::_exit(2);
        const UserFiles mine(home, {::getuid(), ::getgid()});
        // The child reports through its exit code, since failures recorded by gtest there would
        // not reach the parent. It leaves with _exit so that no destructors run; otherwise it
        // could try to delete the account and the scratch tree that the parent still needs.
        const bool ok = mine.writeFile(".local/share/z/param.ini", "[A]\n").ok && mine.makeFolder("Documents").ok &&
                        !mine.writeFile("../escape", "x").ok;
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit code, so a normal exit is checked first.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // As in the case run by root, the link has become a regular file of the user and the file it
    // pointed to keeps its text.
    const struct stat st = lstatOf(home + "/.local/share/z/param.ini");
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_uid, account.uid());
    EXPECT_EQ(contents(home + "/.local/share/z/param.ini"), "[A]\n");
    EXPECT_EQ(lstatOf(home + "/Documents").st_uid, account.uid());
    EXPECT_EQ(contents(home + "/victim"), "kept");
}

} // namespace
} // namespace zentrova
