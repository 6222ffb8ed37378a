/*
 * Starts a program under a given user's identity, detached from the caller, and waits until it has
 * been executed or has failed. The caller prepares arguments, environment and groups, then forks
 * twice: the middle process reports the program's pid and exits, while the inner one resets its
 * inherited state, drops root rights if needed and executes. Both write to one pipe that closes on
 * exec, so a pid followed by the end of the pipe, with no failure record, counts as success. The
 * result holds that pid or a French error text.
 */
#include "system/StartAsUser.h"

#include "system/SystemErrorText.h"
#include "system/UniqueFd.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace zentrova {

namespace {

// What the started processes tell the caller through a pipe closed on exec:
// the program's pid, or the step that failed and its errno.
enum Stage : int { Started, Fork, Groups, Gid, Uid, StillRoot, Exec };
// Smaller than PIPE_BUF, so each write reaches the pipe whole and the records of the two processes
// cannot mix.
struct Record {
    int stage = Started;
    int value = 0; // the pid, for Started
    int error = 0;
};

constexpr int kStartBoundMs = 10'000;

QString stageText(int stage)
{
    switch (stage) {
    case Fork: return QStringLiteral("création du processus");
    case Groups: return QStringLiteral("groupes de l'utilisateur");
    case Gid: return QStringLiteral("groupe de l'utilisateur");
    case Uid: return QStringLiteral("identité de l'utilisateur");
    case StillRoot: return QStringLiteral("les droits d'administrateur n'ont pas pu être quittés");
    default: return QStringLiteral("exécution");
    }
}

// Only what reaches the user's session; everything else of a root process's
// environment stays with it.
bool isSessionVariable(const QString& name)
{
    static const QStringList names = {
        "DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "DBUS_SESSION_BUS_ADDRESS", "LANG", "LANGUAGE"};
    return names.contains(name) || name.startsWith(QLatin1String("LC_"));
}

// The runtime folder is handed on only when it is the user's own: root's
// (/run/user/0) would only give the program errors.
bool belongsTo(const QString& folder, uid_t uid)
{
    struct stat st {};
    return ::stat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid;
}

QStringList environmentFor(const InvokingUser& user, bool drop, const QStringList& extra)
{
    const QProcessEnvironment caller = QProcessEnvironment::systemEnvironment();
    QProcessEnvironment env;
    if (!drop) {
        env = caller;
    } else {
        for (const QString& name : caller.keys()) {
            if (!isSessionVariable(name))
                continue;
            if (name == QLatin1String("XDG_RUNTIME_DIR") && !belongsTo(caller.value(name), user.uid()))
                continue;
            env.insert(name, caller.value(name));
        }
        env.insert(QStringLiteral("HOME"), user.home());
        env.insert(QStringLiteral("USER"), user.name());
        env.insert(QStringLiteral("LOGNAME"), user.name());
        env.insert(QStringLiteral("SHELL"), user.shell());
        env.insert(QStringLiteral("PATH"), QString::fromLatin1(kUserSafePath));
    }
    // Applied last, so an extra entry can replace any value above, PATH included; "A=b=c" sets A
    // to "b=c", and an entry without a name is skipped.
    for (const QString& entry : extra) {
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        if (eq > 0)
            env.insert(entry.left(eq), entry.mid(eq + 1));
    }
    return env.toStringList();
}

QString resolveProgram(const QString& program, bool drop)
{
    // Made absolute now because the child changes folder before it executes. Whether the file
    // exists is not checked here; a missing one shows up as an execve failure.
    if (program.contains(QLatin1Char('/')))
        return QFileInfo(program).absoluteFilePath();
    const QString path = drop ? QString::fromLatin1(kUserSafePath) : qEnvironmentVariable("PATH");
    return QStandardPaths::findExecutable(program, path.split(QLatin1Char(':'), Qt::SkipEmptyParts));
}

void report(int fd, const Record& record)
{
    while (::write(fd, &record, sizeof record) < 0 && errno == EINTR) {
    }
}

// Everything the child needs, made before the fork: between fork and exec a
// process that may have threads can only make system calls.
struct ChildPlan {
    bool drop = false;
    uid_t uid = 0;
    gid_t gid = 0;
    std::vector<gid_t> groups;
    QByteArray program;
    QByteArray home;
    // argv and envp point into the bytes held here, so the storage must stay unchanged once they
    // are filled.
    std::vector<QByteArray> argStorage, envStorage;
    std::vector<char*> argv, envp;
};

[[noreturn]] void fail(int fd, Stage stage, int error)
{
    report(fd, {stage, 0, error});
    ::_exit(127);
}

// The started program: alone in its session, standard streams on /dev/null,
// no other descriptor of the caller, default signals, then the user.
[[noreturn]] void becomeProgram(const ChildPlan& plan, int fd)
{
    // If the caller had a standard stream closed, the pipe may occupy 0 to 2, where dup2 below
    // would overwrite it.
    if (fd <= 2) {
        const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
        if (moved < 0)
            fail(fd, Exec, errno);
        fd = moved;
    }
    // Opened without close-on-exec: if it lands on 0 to 2 itself, it has to survive the exec.
    const int devNull = ::open("/dev/null", O_RDWR);
    if (devNull < 0)
        fail(fd, Exec, errno);
    for (int stream = 0; stream <= 2; ++stream)
        if (::dup2(devNull, stream) < 0)
            fail(fd, Exec, errno);
    // With fd 7 this closes 3 to 6, then 8 and up; with fd 3 there is nothing below it to close.
    if (fd > 3)
        ::close_range(3, unsigned(fd - 1), 0);
    ::close_range(unsigned(fd + 1), ~0u, 0);

    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    // Ignored signals stay ignored across an exec, and so does the blocked mask cleared below.
    // SIGKILL and SIGSTOP refuse the change, so results are not checked.
    for (int s = 1; s < NSIG; ++s)
        ::sigaction(s, &byDefault, nullptr);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);

    if (plan.drop) {
        // The order matters: changing the groups needs the root rights that setuid gives up.
        if (::setgroups(plan.groups.size(), plan.groups.data()) != 0)
            fail(fd, Groups, errno);
        if (::setgid(plan.gid) != 0)
            fail(fd, Gid, errno);
        if (::setuid(plan.uid) != 0)
            fail(fd, Uid, errno);
        if (::getuid() != plan.uid || ::geteuid() != plan.uid || ::getgid() != plan.gid || ::getegid() != plan.gid)
            fail(fd, Uid, EPERM);
        // Taking root back has to fail. The error is 0 because no call failed, and the caller then
        // shows the stage text alone.
        if (plan.uid != 0 && ::setuid(0) != -1)
            fail(fd, StillRoot, 0);
    }
    ::umask(022);
    // Done after the identity change, so home is entered with the user's own rights.
    if (::chdir(plan.home.constData()) != 0 && ::chdir("/") != 0)
        fail(fd, Exec, errno);
    ::execve(plan.program.constData(), plan.argv.data(), plan.envp.data());
    fail(fd, Exec, errno);
}

} // namespace

StartAsUserResult startAsUser(const InvokingUser& user, const QString& program, const QStringList& arguments,
                              const QStringList& extraEnvironment)
{
    StartAsUserResult result;
    const QString lead = QStringLiteral("Impossible de lancer %1 en tant que %2").arg(program, user.name());
    if (!user.isValid()) {
        result.error = QStringLiteral("Impossible de lancer %1 : %2").arg(program, user.error());
        return result;
    }
    const bool drop = ::geteuid() != user.uid();
    // Only root can take another identity; a user starting a program as itself has nothing to
    // drop.
    if (drop && ::geteuid() != 0) {
        result.error = lead + QStringLiteral(" : les droits d'administrateur sont nécessaires");
        return result;
    }

    ChildPlan plan;
    plan.drop = drop;
    plan.uid = user.uid();
    plan.gid = user.gid();
    const QString resolved = resolveProgram(program, drop);
    if (resolved.isEmpty()) {
        result.error = lead + QStringLiteral(" : programme introuvable");
        return result;
    }
    plan.program = QFile::encodeName(resolved);
    plan.home = QFile::encodeName(user.home());
    if (drop) {
        const QByteArray name = user.name().toLocal8Bit();
        int count = 64;
        plan.groups.resize(size_t(count));
        // When the array is too small, getgrouplist returns -1 and puts the needed size in count:
        // a user in 70 groups fails at 64 and succeeds on the second pass.
        while (::getgrouplist(name.constData(), user.gid(), plan.groups.data(), &count) < 0) {
            plan.groups.resize(size_t(count));
        }
        plan.groups.resize(size_t(count));
    }
    // argv[0] keeps the name as the caller gave it; the resolved path goes only to execve.
    plan.argStorage.push_back(QFile::encodeName(program));
    for (const QString& a : arguments)
        plan.argStorage.push_back(a.toLocal8Bit());
    for (const QString& e : environmentFor(user, drop, extraEnvironment))
        plan.envStorage.push_back(e.toLocal8Bit());
    for (QByteArray& a : plan.argStorage)
        plan.argv.push_back(a.data());
    plan.argv.push_back(nullptr);
    for (QByteArray& e : plan.envStorage)
        plan.envp.push_back(e.data());
    plan.envp.push_back(nullptr);

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        result.error = lead + QStringLiteral(" : ") + systemErrorText(errno);
        return result;
    }
    UniqueFd readEnd(fds[0]);
    UniqueFd writeEnd(fds[1]);

    // Twice forked, so that the program is nobody's child here and its end
    // leaves no process behind for the caller to collect.
    const pid_t middle = ::fork();
    if (middle < 0) {
        result.error = lead + QStringLiteral(" : ") + systemErrorText(errno);
        return result;
    }
    if (middle == 0) {
        ::setsid();
        const pid_t program = ::fork();
        if (program < 0)
            fail(writeEnd.get(), Fork, errno);
        if (program == 0)
            becomeProgram(plan, writeEnd.get());
        report(writeEnd.get(), {Started, int(program), 0});
        ::_exit(0);
    }
    // Without this the parent's own copy would keep the pipe open, and a successful start would
    // end as a timeout.
    writeEnd.reset();

    // The two records can arrive in either order, so each has its own place; failure still at
    // stage Started means none came.
    Record started, failure;
    bool timedOut = false;
    const QDeadlineTimer deadline(kStartBoundMs);
    for (;;) {
        struct pollfd p {
            readEnd.get(), POLLIN, 0
        };
        // The deadline covers the whole loop, so interrupted polls do not lengthen the wait.
        const int ready = ::poll(&p, 1, int(deadline.remainingTime()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            timedOut = true;
            break;
        }
        Record r;
        const ssize_t n = ::read(readEnd.get(), &r, sizeof r);
        if (n < 0 && errno == EINTR)
            continue;
        if (n != ssize_t(sizeof r))
            break; // closed by the exec (or by both processes ending)
        (r.stage == Started ? started : failure) = r;
    }
    int status = 0;
    // Collects the middle process, which exits right after its report; the program itself is not
    // this process's child.
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }

    // Looked at before the timeout, so that a reported reason is preferred to the general one.
    if (failure.stage != Started) {
        const QString reason = failure.stage == StillRoot
                                   ? stageText(StillRoot)
                                   : stageText(failure.stage) + QStringLiteral(" : ") + systemErrorText(failure.error);
        result.error = lead + QStringLiteral(" : ") + reason;
        return result;
    }
    if (timedOut) {
        // Killed so that it cannot start after the caller was told it had not. The test matters:
        // kill with pid 0 would signal the caller's whole process group.
        if (started.value > 0)
            ::kill(started.value, SIGKILL);
        result.error = lead + QStringLiteral(" : le programme n'a pas démarré dans le délai");
        return result;
    }
    // The pipe ended with neither a pid nor a failure record.
    if (started.value <= 0) {
        result.error = lead + QStringLiteral(" : ") + stageText(Fork);
        return result;
    }
    result.started = true;
    result.pid = started.value;
    return result;
}

} // namespace zentrova
