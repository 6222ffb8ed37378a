/*
 * Checks that a program started by root for a user runs with that user's identity, groups, home
 * and session, and with nothing else of root's. The program is a shell script that writes what it
 * sees into a file, and the tests wait for that file and compare its lines by prefix. Each test
 * gets its own account and scratch root. The other tests cover a start as the process's own user
 * and the French error texts.
 */
#include "system/StartAsUser.h"

#include "TestAccount.h"
#include "support/QtPrinters.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zentrova {
namespace {

// Records who it runs as, where, with what arguments, environment and open
// files, into the file named by its first argument.
const QByteArray kRecorder = R"sh(#!/bin/sh
out="$1"
{
  echo "uid=$(id -u)"
  echo "gid=$(id -g)"
  echo "groups=$(id -G)"
  echo "pwd=$(pwd -P)"
  for a in "$@"; do printf 'arg=[%s]\n' "$a"; done
  env | sed 's/^/env:/'
  ls -l /proc/$$/fd | sed 's/^/fd:/'
} > "$out.part"
mv "$out.part" "$out"
)sh";

// Returns an empty path if the file cannot be opened. The mode is set by chmod after writing, so
// the umask has no say in it.
QString writeProgram(const QString& path, const QByteArray& text, mode_t mode)
{
    QDir().mkpath(path.section('/', 0, -2));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(text);
    // Must be closed before anyone runs it: the kernel refuses to execute a file that is open for
    // writing.
    f.close();
    ::chmod(QFile::encodeName(path).constData(), mode);
    return path;
}

// The record, once the program has written it whole (a bounded wait).
QStringList recordOf(const QString& path)
{
    // The script writes to a .part file and renames it at the end, so once the name exists the
    // record is complete. After 15 seconds without it the result is an empty list.
    const QDeadlineTimer deadline(15'000);
    while (!QFile::exists(path) && !deadline.hasExpired())
        QThread::msleep(20);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

QStringList withPrefix(const QStringList& record, const QString& prefix)
{
    QStringList out;
    for (const QString& line : record)
        if (line.startsWith(prefix))
            out << line.mid(prefix.size());
    return out;
}

QString field(const QStringList& record, const QString& prefix)
{
    const QStringList all = withPrefix(record, prefix);
    // The marker keeps a missing line apart from a line whose value is empty.
    return all.isEmpty() ? QStringLiteral("<none>") : all.first();
}

class StartAsUserTest : public ::testing::Test {
protected:
    // The account comes first because the home is made for it. The recorder has mode 0755, since
    // the account must be able to read and run it.
    void SetUp() override
    {
        ASSERT_TRUE(account.ok()) << account.error().toStdString();
        home = root.makeHome(account);
        recorder = writeProgram(root.path("/opt/recorder"), kRecorder, 0755);
    }
    test::TestAccount account{2};
    test::ScratchRoot root;
    QString home;
    QString recorder;
};

TEST_F(StartAsUserTest, RunsTheProgramAsTheUserWithTheirGroupsHomeAndSessionOnly)
{
    // Root's own runtime folder and a file the caller holds open must not
    // reach the program.
    QDir().mkpath(root.path("/run/user/0"));
    // DISPLAY and LC_TIME must turn up in the record. XDG_RUNTIME_DIR and ZENTROVA_CALLER_ONLY
    // must not.
    const test::ScopedEnv display("DISPLAY", ":77");
    const test::ScopedEnv time("LC_TIME", "fr_FR.UTF-8");
    const test::ScopedEnv runtime("XDG_RUNTIME_DIR", QFile::encodeName(root.path("/run/user/0")));
    const test::ScopedEnv secret("ZENTROVA_CALLER_ONLY", "root's");
    // pkexec leaves the caller's uid in this variable, and here it leads InvokingUser::find to the
    // test account.
    const test::ScopedEnv caller("PKEXEC_UID", QByteArray::number(account.uid()));
    const QString held = root.path("/held-open");
    // Opened without O_CLOEXEC, so a plain exec would hand it on to the program.
    const int heldFd = ::open(QFile::encodeName(held).constData(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(heldFd, 0);
    // F_DUPFD gives the lowest free descriptor from 900 up, also without close-on-exec. It catches
    // a start that closes only the low numbers.
    const int heldHigh = ::fcntl(heldFd, F_DUPFD, 900); // above any the start opens
    ASSERT_GE(heldHigh, 900);

    const InvokingUser user = InvokingUser::find(SystemPaths(root.path()));
    ASSERT_TRUE(user.isValid());
    const QString out = home + "/record";
    // A shell would split, expand or run these. The empty one at the end shows that empty
    // arguments are not dropped.
    const QStringList odd = {"a b", "\"q\"", "$HOME", "; rm -rf /", "back\\slash", "Émile ✈", ""};
    const StartAsUserResult r = startAsUser(user, recorder, QStringList{out} + odd, {"ZENTROVA_EXTRA=given"});
    ::close(heldFd);
    ::close(heldHigh);
    ASSERT_TRUE(r.started) << r.error.toStdString();
    EXPECT_GT(r.pid, 0);

    const QStringList record = recordOf(out);
    ASSERT_FALSE(record.isEmpty());
    EXPECT_EQ(field(record, "uid="), QString::number(account.uid()));
    EXPECT_EQ(field(record, "gid="), QString::number(account.gid()));
    // id -G prints the main group along with the supplementary ones. Their order does not matter,
    // so both lists are sorted as text.
    QStringList groups = field(record, "groups=").split(' ');
    QStringList expectedGroups = {QString::number(account.gid())};
    for (gid_t g : account.supplementaryGroups())
        expectedGroups << QString::number(g);
    groups.sort();
    expectedGroups.sort();
    EXPECT_EQ(groups, expectedGroups);
    EXPECT_EQ(field(record, "pwd="), home);
    QStringList expectedArgs;
    // The record's own path comes first, because the script lists all its arguments, including the
    // one it uses itself.
    for (const QString& a : QStringList{out} + odd)
        expectedArgs << "[" + a + "]";
    EXPECT_EQ(withPrefix(record, "arg="), expectedArgs);

    QStringList env = withPrefix(record, "env:");
    // Only these exact entries are removed, so a PWD naming another folder would stay and fail the
    // comparison.
    env.removeAll("PWD=" + home); // the shell's own
    env.removeAll("OLDPWD=");
    env.sort();
    // The complete environment, so a single variable too many fails. PATH is a fixed value, not
    // the caller's.
    QStringList expectedEnv = {"DISPLAY=:77",
                               "HOME=" + home,
                               "LC_TIME=fr_FR.UTF-8",
                               "LOGNAME=" + account.name(),
                               "PATH=/usr/local/bin:/usr/bin:/bin",
                               "SHELL=/bin/sh",
                               "USER=" + account.name(),
                               "ZENTROVA_EXTRA=given"};
    // Session variables are passed on only if the caller has them, so what is expected here
    // depends on where the test runs.
    for (const char* kept : {"LANG", "LANGUAGE", "XAUTHORITY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"})
        if (qEnvironmentVariableIsSet(kept))
            expectedEnv << QString::fromLatin1(kept) + "=" + qEnvironmentVariable(kept);
    for (const QString& name : QProcessEnvironment::systemEnvironment().keys())
        if (name.startsWith("LC_") && name != "LC_TIME")
            expectedEnv << name + "=" + qEnvironmentVariable(name.toLatin1().constData());
    expectedEnv.sort();
    EXPECT_EQ(env, expectedEnv);

    // ls -l shows the target of each descriptor, so the path of the held file would appear if
    // either copy had come through.
    for (const QString& fd : withPrefix(record, "fd:"))
        EXPECT_FALSE(fd.contains(held)) << fd.toStdString();
}

TEST_F(StartAsUserTest, StartsPlainlyWhenTheUserIsTheProcessItself)
{
    QDir().mkpath(root.path("/root"));
    const test::ScopedEnv pkexec("PKEXEC_UID", QByteArray());
    const test::ScopedEnv sudo("SUDO_UID", QByteArray());
    const test::ScopedEnv mark("ZENTROVA_CALLER_ONLY", "kept");
    const InvokingUser user = InvokingUser::find(SystemPaths(root.path()));
    // With neither variable naming a user, the lookup must give root, which is the process itself.
    ASSERT_EQ(user.uid(), 0u);
    const QString out = root.path("/root/record");
    const StartAsUserResult r = startAsUser(user, recorder, {out, "x"}, {"ZENTROVA_EXTRA=given"});
    ASSERT_TRUE(r.started) << r.error.toStdString();
    const QStringList record = recordOf(out);
    EXPECT_EQ(field(record, "uid="), "0");
    EXPECT_EQ(field(record, "pwd="), root.path("/root"));
    EXPECT_EQ(withPrefix(record, "arg="), QStringList({"[" + out + "]", "[x]"}));
    const QStringList env = withPrefix(record, "env:");
    // Unlike a start for another account, this one keeps the caller's variables and adds the extra
    // ones.
    EXPECT_TRUE(env.contains("ZENTROVA_CALLER_ONLY=kept"));
    EXPECT_TRUE(env.contains("ZENTROVA_EXTRA=given"));
}

TEST_F(StartAsUserTest, SaysWhyAProgramCouldNotBeStarted)
{
    const InvokingUser user = InvokingUser::fromUid(account.uid(), SystemPaths(root.path()));
    // Only its owner, root, may run it, so the refusal shows that the execution is tried with the
    // account's rights.
    const QString rootOnly = writeProgram(root.path("/opt/root-only"), kRecorder, 0700);
    const QString lead = "Impossible de lancer %1 en tant que " + account.name() + " : ";
    struct Case {
        QString program;
        QString error;
    };
    // A path goes as far as the execution and gives its error, while a bare name already fails in
    // the search.
    const Case cases[] = {
        {rootOnly, lead.arg(rootOnly) + "exécution : accès refusé"},
        {root.path("/opt/missing"), lead.arg(root.path("/opt/missing")) + "exécution : n'existe pas"},
        {"zentrova-no-such-program", lead.arg("zentrova-no-such-program") + "programme introuvable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program.toStdString());
        const StartAsUserResult r = startAsUser(user, c.program, {home + "/never"});
        EXPECT_FALSE(r.started);
        EXPECT_EQ(r.error, c.error);
    }
    // Larger than a signed 32-bit number can hold, so the text also shows that the uid is printed
    // unsigned.
    const InvokingUser nobody = InvokingUser::fromUid(3999999999u, SystemPaths(root.path()));
    // No account name is known here, so the message leaves out the part that names the user.
    EXPECT_EQ(startAsUser(nobody, recorder, {}).error,
              "Impossible de lancer " + recorder + " : Aucun compte pour l'utilisateur n° 3999999999");
    // The recorder creates the file named by its first argument, so its absence shows that none of
    // the refused programs ran.
    EXPECT_FALSE(QFile::exists(home + "/never"));
}

} // namespace
} // namespace zentrova
