/*
 * Exercises replacing a file in one step, from bytes in memory or by copying another file, on real
 * files in a scratch folder. An empty string from replaceFileWithBytes or replaceFileWithCopy
 * means success, and a text is the reason for the failure. The tests then look at what is on disk:
 * contents, modes, inode numbers and the full list of names. The list shows that no temporary file
 * stays behind, and the inode numbers tell a renamed file from a copied one.
 */
#include "system/AtomicReplace.h"

#include "platform/WorkingFile.h"
#include "support/FileSizeLimit.h"
#include "support/ScratchFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace zentrova {
namespace {

// Hidden and system entries are listed too, so a leftover under a dotted name or a dangling link
// cannot go unnoticed. Sorting by name lets the result be compared with a fixed list.
QStringList listing(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Describes a symbolic link itself unless follow is set, which is needed for /proc/<pid>/exe,
// where the inode of the link's target is wanted. A failed call is marked by inode 0.
struct stat statOf(const QString& path, bool follow = false)
{
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    if ((follow ? ::stat(name.constData(), &st) : ::lstat(name.constData(), &st)) != 0)
        st.st_ino = 0;
    return st;
}

// Keeps the permission bits with setuid, setgid and sticky, and drops the file type: an st_mode of
// 0100755 gives 0755.
mode_t modeOf(const QString& path) { return statOf(path).st_mode & 07777; }

TEST(AtomicReplaceTest, ReplacesWholeAndKeepsThePreviousVersionUnderItsName)
{
    test::Scratch scratch;
    const QString program = scratch.path(QStringLiteral("zentrova2"));
    const QString previous = scratch.path(QStringLiteral("old_zentrova2"));
    // The mode of the new file, then the name in the same folder under which the replaced one is
    // kept.
    const ReplaceOptions keep{0755, QStringLiteral("old_zentrova2")};

    // The first version has nothing to keep.
    ASSERT_EQ(replaceFileWithBytes(program, "version 1", keep), QString());
    EXPECT_EQ(listing(scratch.path()), QStringList{"zentrova2"});
    EXPECT_EQ(modeOf(program), mode_t(0755));
    const ino_t first = statOf(program).st_ino;

    // The second round already finds an old_zentrova2, so it also shows the kept version being
    // replaced: afterwards the program holds version 3 and the kept file version 2.
    for (const char* next : {"version 2", "version 3 longer than the others"}) {
        SCOPED_TRACE(next);
        const QByteArray before = test::readFile(program);
        const ino_t beforeInode = statOf(program).st_ino;
        ASSERT_EQ(replaceFileWithBytes(program, next, keep), QString());
        EXPECT_EQ(test::readFile(program), next);
        EXPECT_EQ(test::readFile(previous), before);
        // The previous version is the very file that was there, not a copy.
        EXPECT_EQ(statOf(previous).st_ino, beforeInode);
        // Both files exist at this moment, so differing inodes prove that the new contents went
        // into a new file and were not written into the old one.
        EXPECT_NE(statOf(program).st_ino, beforeInode);
        EXPECT_EQ(listing(scratch.path()), QStringList({"old_zentrova2", "zentrova2"}));
    }
    // Only one earlier version is kept: version 1 took the old name in the first round and lost it
    // to version 2 in the second.
    EXPECT_NE(statOf(previous).st_ino, first);

    // Without a name for it, the previous version is not kept.
    ASSERT_EQ(replaceFileWithBytes(program, "version 4", {0600, {}}), QString());
    EXPECT_EQ(modeOf(program), mode_t(0600));
    // Version 3 is gone, while the file kept before it is left as it was.
    EXPECT_EQ(test::readFile(previous), "version 2");
}

// A database put in place for its owner: the new file is theirs, and a dated
// backup from before is never replaced, the whole replacement refused.
TEST(AtomicReplaceTest, AnEarlierBackupStaysAndTheNewFileHasTheOwnerAsked)
{
    test::Scratch scratch;
    const QString base = scratch.path(QStringLiteral("zentrova.fdb"));
    const QString backup = scratch.path(QStringLiteral("zentrova.fdb.bak"));
    test::writeFile(base, "in use");
    test::writeFile(backup, "earlier backup");
    ReplaceOptions placing{0660, QStringLiteral("zentrova.fdb.bak")};
    // Makes an existing zentrova.fdb.bak a reason to refuse; without it the kept file is replaced,
    // as in the test above.
    placing.earlierPreviousStays = true;
    const QString why = replaceFileWithBytes(base, "prepared", placing);
    EXPECT_TRUE(why.endsWith(QStringLiteral("zentrova.fdb.bak existe déjà"))) << why.toStdString();
    EXPECT_EQ(test::readFile(base), "in use");
    EXPECT_EQ(test::readFile(backup), "earlier backup");
    EXPECT_EQ(listing(scratch.path()), QStringList({"zentrova.fdb", "zentrova.fdb.bak"}));

    ASSERT_TRUE(QFile::remove(backup));
    // Giving a file to another user takes root, so an owner is asked for, and checked below, only
    // then. Other users run the same replacement without one.
    if (::geteuid() == 0)
        placing.owner = FileOwner{65534, 65534};
    ASSERT_EQ(replaceFileWithBytes(base, "prepared", placing), QString());
    EXPECT_EQ(test::readFile(base), "prepared");
    EXPECT_EQ(test::readFile(backup), "in use");
    EXPECT_EQ(modeOf(base), mode_t(0660));
    if (::geteuid() == 0) {
        EXPECT_EQ(statOf(base).st_uid, uid_t(65534));
        EXPECT_EQ(statOf(base).st_gid, gid_t(65534));
    }
}

TEST(AtomicReplaceTest, CopiesWithTheModeAskedWhateverTheSourceHas)
{
    test::Scratch scratch;
    const QString media = scratch.path(QStringLiteral("media/zentrova.ico"));
    test::writeFile(media, QByteArray(300'000, 'i'));
    // The source is read-only, so a copy that took over its mode would show 0444 here and not the
    // 0644 asked for.
    ASSERT_EQ(::chmod(QFile::encodeName(media).constData(), 0444), 0);
    const QString installed = scratch.path(QStringLiteral("opt/zentrova.ico"));
    ASSERT_TRUE(QDir().mkpath(scratch.path(QStringLiteral("opt"))));
    test::writeFile(installed, "older icon");

    ASSERT_EQ(replaceFileWithCopy(installed, media, {0644, {}}), QString());
    EXPECT_EQ(test::readFile(installed), test::readFile(media));
    EXPECT_EQ(modeOf(installed), mode_t(0644));

    const QString folder = scratch.path(QStringLiteral("media"));
    // A source that cannot be copied, a folder here and a missing file below, must leave the icon
    // installed just before in place.
    const QString why = replaceFileWithCopy(installed, folder, {0644, {}});
    EXPECT_TRUE(why.contains(QStringLiteral("c'est un dossier"))) << why.toStdString();
    EXPECT_EQ(test::readFile(installed), test::readFile(media));
    EXPECT_FALSE(replaceFileWithCopy(installed, scratch.path(QStringLiteral("missing")), {0644, {}}).isEmpty());
    EXPECT_EQ(listing(scratch.path(QStringLiteral("opt"))), QStringList{"zentrova.ico"});
}

TEST(AtomicReplaceTest, RefusesAndLeavesAloneWhatIsNotARegularFile)
{
    test::Scratch scratch;
    const QString outside = scratch.path(QStringLiteral("outside/passwd"));
    test::writeFile(outside, "not to be touched");
    const QString dir = scratch.path(QStringLiteral("opt"));
    test::writeFile(dir + QStringLiteral("/prog"), "current");
    // Both links lead to a file outside the folder, one as the target and one as the name for the
    // kept version. Following either could change that file, so its contents are compared after
    // each case.
    ASSERT_TRUE(QFile::link(outside, dir + QStringLiteral("/linked")));
    ASSERT_TRUE(QFile::link(outside, dir + QStringLiteral("/old_prog")));
    ASSERT_TRUE(QDir().mkpath(dir + QStringLiteral("/folder")));
    const QStringList before = listing(dir);

    struct Case {
        QString name;
        QString keep;
        const char* why;
    };
    // The target is refused when it is a link, a folder or an empty name (the path then ends in a
    // slash). The name to keep is refused when it is a link, leads out of the folder or equals the
    // target's.
    const Case cases[] = {
        {"linked", {}, "c'est un lien symbolique"},
        {"folder", {}, "c'est un dossier"},
        {"prog", "old_prog", "old_prog : c'est un lien symbolique"},
        {"prog", "../prog", "nom de la version précédente incorrect"},
        {"prog", "prog", "nom de la version précédente incorrect"},
        {"", {}, "ce n'est pas un nom de fichier"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString() + " " + c.keep.toStdString());
        const QString why = replaceFileWithBytes(dir + QLatin1Char('/') + c.name, "new", {0755, c.keep});
        EXPECT_TRUE(why.contains(QString::fromUtf8(c.why))) << why.toStdString();
        EXPECT_EQ(listing(dir), before);
        EXPECT_EQ(test::readFile(outside), "not to be touched");
        EXPECT_EQ(test::readFile(dir + QStringLiteral("/prog")), "current");
    }
    EXPECT_FALSE(replaceFileWithBytes(scratch.path(QStringLiteral("no/such/folder/prog")), "x", {}).isEmpty());
}

TEST(AtomicReplaceTest, AFullDiskLeavesTheOldFileAndNoTemporaryFile)
{
    // Going past a file size limit normally raises SIGXFSZ, which ends the process. This comes
    // first so that the write returns an error to the code under test instead.
    failWritesPastTheFileSizeLimit();
    test::Scratch scratch;
    const QString program = scratch.path(QStringLiteral("fetchnew"));
    test::writeFile(program, "the version that works");
    test::writeFile(scratch.path(QStringLiteral("old_fetchnew")), "the one before");
    const QString source = scratch.path(QStringLiteral("download"));
    test::writeFile(source, QByteArray(64 * 1024, 'n'));
    const QStringList before = listing(scratch.path());

    QString fromBytes, fromCopy;
    {
        // The limit holds for this block only: the 64 KiB source had to be written before it. With
        // 4096 bytes allowed and 65536 to write, both replacements run out part way.
        const test::FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.ok());
        fromBytes = replaceFileWithBytes(program, QByteArray(64 * 1024, 'n'), {0755, QStringLiteral("old_fetchnew")});
        fromCopy = replaceFileWithCopy(program, source, {0755, QStringLiteral("old_fetchnew")});
    }
    for (const QString& why : {fromBytes, fromCopy}) {
        EXPECT_TRUE(why.startsWith(QStringLiteral("Impossible de remplacer ") + program)) << why.toStdString();
        EXPECT_TRUE(why.contains(QStringLiteral("écriture"))) << why.toStdString();
    }
    // A failed write must not cost the kept version either, so the old_ file is checked along with
    // the program.
    EXPECT_EQ(listing(scratch.path()), before);
    EXPECT_EQ(test::readFile(program), "the version that works");
    EXPECT_EQ(test::readFile(scratch.path(QStringLiteral("old_fetchnew"))), "the one before");
}

// Renaming over a running program is allowed (writing into it is not), and
// the running process keeps the file it started from.
TEST(AtomicReplaceTest, ARunningProgramIsReplacedAndKeepsRunning)
{
    // Copies of sleep and true serve as the two versions: the first runs long enough to be
    // replaced, the second shows by its output that it is the new one.
    const QString sleepProgram = QStandardPaths::findExecutable(QStringLiteral("sleep"));
    const QString trueProgram = QStandardPaths::findExecutable(QStringLiteral("true"));
    ASSERT_FALSE(sleepProgram.isEmpty());
    ASSERT_FALSE(trueProgram.isEmpty());
    test::Scratch scratch;
    const QString program = scratch.path(QStringLiteral("prog"));
    ASSERT_EQ(replaceFileWithCopy(program, sleepProgram, {0755, {}}), QString());

    QProcess running;
    running.start(program, {QStringLiteral("30")});
    ASSERT_TRUE(running.waitForStarted());
    const ino_t started = statOf(program).st_ino;
    // Followed, this link leads to the file the process is executing, whatever name that file has
    // by then.
    const QString exe = QStringLiteral("/proc/%1/exe").arg(running.processId());
    ASSERT_EQ(statOf(exe, true).st_ino, started);

    EXPECT_EQ(replaceFileWithCopy(program, trueProgram, {0755, QStringLiteral("old_prog")}), QString());
    EXPECT_EQ(running.state(), QProcess::Running);
    EXPECT_EQ(statOf(exe, true).st_ino, started);
    // The file being executed was renamed, not copied, so its inode is now found under the old
    // name.
    EXPECT_EQ(statOf(scratch.path(QStringLiteral("old_prog"))).st_ino, started);
    // The next start runs the new program.
    QProcess next;
    // The true of GNU coreutils answers with its own name although the file is called prog; sleep
    // would print another one.
    next.start(program, {QStringLiteral("--version")});
    ASSERT_TRUE(next.waitForFinished(10'000));
    EXPECT_TRUE(next.readAllStandardOutput().startsWith("true ")) << "not the new program";

    running.kill();
    running.waitForFinished();
}

} // namespace
} // namespace zentrova
