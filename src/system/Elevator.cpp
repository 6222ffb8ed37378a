#include "system/Elevator.h"

#include "platform/DocumentOpener.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace zentrova {
namespace {

constexpr auto kLookInterval = std::chrono::milliseconds(20);
// The kernel keeps 15 bytes of a program's name for the process.
constexpr qsizetype kCommLength = 15;

QString absoluteProgram(const QString& program)
{
    return program.isEmpty() ? QString() : QFileInfo(program).absoluteFilePath();
}

QString cannotStart(const QString& program, const QString& reason)
{
    return QStringLiteral("Impossible de lancer ") + program + QLatin1Char('\r') + reason;
}

// The reasons the operator already knows from opening documents, chosen by
// what the system said.
QString reasonFor(int error)
{
    switch (error) {
    case ENOENT: return openFailureReason(OpenOutcome::FileNotFound);
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG: return openFailureReason(OpenOutcome::PathNotFound);
    case EACCES:
    case EPERM: return openFailureReason(OpenOutcome::AccessDenied);
    case ENOEXEC:
    case EISDIR: return openFailureReason(OpenOutcome::NotAProgram);
    case ETXTBSY: return openFailureReason(OpenOutcome::SharingViolation);
    case ENOMEM:
    case E2BIG: return openFailureReason(OpenOutcome::OutOfMemory);
    case ELIBBAD: return openFailureReason(OpenOutcome::LibraryMissing);
    default: return openFailureReason(OpenOutcome::StartFailed);
    }
}

// A program file that can be handed to exec: missing ones are told apart
// before pkexec would turn them into its own exit status.
int programError(const QString& program)
{
    if (program.isEmpty())
        return ENOENT;
    const QFileInfo info(program);
    if (!info.exists())
        return ENOENT;
    if (info.isDir())
        return EISDIR;
    return 0;
}

// pkexec hands a program the display only through XAUTHORITY (with the
// action's allow_gui annotation); a desktop that leaves the variable unset
// relies on the default file, which root's program would not look for.
QStringList pkexecEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString home = env.value(QStringLiteral("HOME"));
    if (!env.contains(QStringLiteral("XAUTHORITY")) && !home.isEmpty()) {
        const QString file = home + QStringLiteral("/.Xauthority");
        if (QFileInfo::exists(file))
            env.insert(QStringLiteral("XAUTHORITY"), file);
    }
    return env.toStringList();
}

QStringList ownEnvironment()
{
    QStringList env;
    for (char** e = environ; *e; ++e)
        env << QFile::decodeName(*e);
    return env;
}

struct Spawned {
    pid_t pid = -1;
    int error = 0;
};

// posix_spawn reports a failed exec as its own error, so a program that
// could not be started is known here.
Spawned spawn(const QString& path, const QStringList& arguments, const QStringList& environment, bool ownSession)
{
    std::vector<QByteArray> bytes;
    bytes.push_back(QFile::encodeName(path));
    for (const QString& a : arguments)
        bytes.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> envBytes;
    for (const QString& e : environment)
        envBytes.push_back(e.toLocal8Bit());
    std::vector<char*> envp;
    for (QByteArray& b : envBytes)
        envp.push_back(b.data());
    envp.push_back(nullptr);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Signals the caller ignores or blocks are not the program's business.
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (ownSession)
        flags |= POSIX_SPAWN_SETSID;
    posix_spawnattr_setflags(&attr, flags);
    Spawned s;
    s.error = posix_spawn(&s.pid, argv[0], nullptr, &attr, argv.data(), envp.data());
    posix_spawnattr_destroy(&attr);
    return s;
}

// A started program is not waited for, but its end is still collected, so
// that a caller which lives on keeps no dead process behind.
void collectLater(pid_t pid)
{
    std::thread([pid] {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

QByteArray commOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray comm = f.readAll();
    if (comm.endsWith('\n'))
        comm.chop(1);
    return comm;
}

// pkexec has given way to the program: the process carries another name
// than pkexec's, or it is root's now and our signals no longer reach it.
// Until the kernel has named the new process it still carries the name of
// the thread that started it, which is no sign of anything.
bool becameTheProgram(pid_t pid, const QByteArray& pkexecComm, const QByteArray& starterComm)
{
    const QByteArray comm = commOf(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.isEmpty() && comm != pkexecComm && comm != starterComm)
        return true;
    return ::kill(pid, 0) != 0 && errno == EPERM;
}

bool isRefusal(int exitCode) { return exitCode == 126 || exitCode == 127; }

QString refusalText(const QString& program, int exitCode)
{
    return cannotStart(program,
                       QStringLiteral("les droits d'administrateur n'ont pas été accordés (pkexec : code de sortie %1)")
                           .arg(exitCode));
}

QString noPkexecText(const QString& program)
{
    return cannotStart(
        program, QStringLiteral("pkexec est introuvable : les droits d'administrateur ne peuvent pas être demandés"));
}

} // namespace

bool Elevator::isElevated() const { return options_.elevated ? options_.elevated() : ::geteuid() == 0; }

ElevationResult Elevator::start(const QString& program, const QStringList& arguments) const
{
    ElevationResult result;
    const QString target = absoluteProgram(program);
    if (const int error = programError(target)) {
        result.errorText = cannotStart(target.isEmpty() ? program : target, reasonFor(error));
        return result;
    }

    if (isElevated()) {
        const Spawned s = spawn(target, arguments, ownEnvironment(), true);
        if (s.error) {
            result.errorText = cannotStart(target, reasonFor(s.error));
            return result;
        }
        collectLater(s.pid);
        result.started = true;
        return result;
    }

    const QString pkexec = QStandardPaths::findExecutable(QStringLiteral("pkexec"));
    if (pkexec.isEmpty()) {
        result.errorText = noPkexecText(target);
        return result;
    }
    // pkexec asks for the password on the caller's terminal when no desktop
    // agent answers, so it stays in the caller's session.
    const Spawned s = spawn(pkexec, QStringList{target} + arguments, pkexecEnvironment(), false);
    if (s.error) {
        result.errorText = cannotStart(target, QStringLiteral("pkexec : ") + reasonFor(s.error));
        return result;
    }
    const QByteArray pkexecComm = QFile::encodeName(QFileInfo(pkexec).fileName()).left(kCommLength);
    const QByteArray starterComm = commOf(QStringLiteral("/proc/thread-self/comm"));
    const QDeadlineTimer deadline(options_.authenticationBoundMs);
    for (;;) {
        siginfo_t info{};
        // Looked at without collecting it: an ended process still tells
        // what it had become.
        const bool ended =
            ::waitid(P_PID, id_t(s.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == s.pid;
        const bool program = becameTheProgram(s.pid, pkexecComm, starterComm);
        if (ended) {
            int status = 0;
            ::waitpid(s.pid, &status, 0);
            if (program) {
                result.started = true;
            } else if (WIFEXITED(status) && isRefusal(WEXITSTATUS(status))) {
                result.refused = true;
                result.errorText = refusalText(target, WEXITSTATUS(status));
            } else if (WIFEXITED(status)) {
                result.errorText =
                    cannotStart(target, QStringLiteral("pkexec : code de sortie %1").arg(WEXITSTATUS(status)));
            } else {
                result.errorText = cannotStart(target, QStringLiteral("pkexec : interrompu par un signal"));
            }
            return result;
        }
        if (program) {
            collectLater(s.pid);
            result.started = true;
            return result;
        }
        if (deadline.hasExpired()) {
            ::kill(s.pid, SIGTERM);
            collectLater(s.pid);
            result.errorText = cannotStart(target, QStringLiteral("pas d'authentification dans le délai"));
            return result;
        }
        if (options_.whileWaiting)
            options_.whileWaiting();
        std::this_thread::sleep_for(kLookInterval);
    }
}

ElevatedRun Elevator::runAndWait(const QString& program, const QStringList& arguments, int boundMs) const
{
    ElevatedRun run;
    const QString target = absoluteProgram(program);
    if (const int error = programError(target)) {
        run.elevation.errorText = cannotStart(target.isEmpty() ? program : target, reasonFor(error));
        return run;
    }
    SystemCommand command;
    command.timeoutMs = boundMs;
    const bool direct = isElevated();
    if (direct) {
        command.program = target;
        command.arguments = arguments;
        command.workingDirectory = QFileInfo(target).absolutePath();
    } else {
        command.program = QStandardPaths::findExecutable(QStringLiteral("pkexec"));
        if (command.program.isEmpty()) {
            run.elevation.errorText = noPkexecText(target);
            return run;
        }
        command.arguments = QStringList{target} + arguments;
        command.environment = pkexecEnvironment();
    }
    run.command = runCommand(command);
    const CommandResult& c = run.command;
    run.elevation.refused = !direct && c.started && !c.timedOut && !c.crashed && isRefusal(c.exitCode);
    run.elevation.started = c.started && !run.elevation.refused;
    if (run.elevation.refused)
        run.elevation.errorText = refusalText(target, c.exitCode);
    else if (!c.started)
        run.elevation.errorText = c.failureText();
    return run;
}

RelaunchResult Elevator::relaunchElevated(const QStringList& arguments, const QString& self) const
{
    const QString marker = QString::fromLatin1(kRelaunchMarker);
    RelaunchResult result;
    if (isElevated()) {
        result.outcome = RelaunchResult::Outcome::Elevated;
        result.arguments = arguments;
        result.arguments.removeAll(marker);
        return result;
    }
    result.warning = adminWarning(self);
    if (arguments.contains(marker))
        return result;
    if (start(self, arguments + QStringList{marker}).started)
        result.outcome = RelaunchResult::Outcome::Relaunched;
    return result;
}

QString Elevator::currentProgram() { return QFile::symLinkTarget(QStringLiteral("/proc/self/exe")); }

QString Elevator::adminWarning(const QString& program)
{
    return QStringLiteral("Le système a refusé les droits d'administrateur au programme d'installation.\r"
                          "Vous devriez relancer le programme avec les droits d'administrateur (pkexec).\r"
                          "(dans un terminal : pkexec \"") +
           program + QStringLiteral("\")");
}

} // namespace zentrova
