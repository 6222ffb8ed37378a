#pragma once

#include "system/SystemCommand.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace zentrova {

// How a start with root's rights ended.
struct ElevationResult {
    // The program runs, or ran, with root's rights.
    bool started = false;
    // pkexec answered 126 or 127 before running the program: the
    // authentication was refused or dismissed, or could not be asked for.
    bool refused = false;
    // Why it did not start, for a log; empty when it started.
    QString errorText;
};

// A program run with root's rights and waited for.
struct ElevatedRun {
    ElevationResult elevation;
    // The run itself: through pkexec when the caller is not root, so its
    // exit status is the program's once the authentication passed.
    CommandResult command;
};

// What a program that needs root does after asking for it.
struct RelaunchResult {
    enum class Outcome {
        Elevated,   // already root: go on with arguments
        Relaunched, // a copy runs as root: this one ends
        Refused,    // no root: show warning and end
    };
    Outcome outcome = Outcome::Refused;
    QStringList arguments;
    // The administrator warning, its lines separated by "\r".
    QString warning;
};

// Starts programs with root's rights: directly when the caller is root,
// otherwise through pkexec (found on PATH) with the program's absolute path
// and its arguments as a list, never through a shell.
//
// pkexec runs the program in its own process once the authentication
// passes, and then ends with the program's own status; it ends with 126 or
// 127 when the authentication is refused or cannot be asked for. So, while
// waiting, start() knows the program runs as soon as the pkexec process is
// no longer pkexec: its name in /proc changed (the program replaced it) or
// it no longer accepts our signals (it became root). It stops waiting
// there, without waiting for the program's end. An answer of 126 or 127
// from a process that never became the program is a refusal; the wait for
// the person to authenticate is bounded, and pkexec is ended at the bound.
class Elevator {
public:
    // Appended by relaunchElevated() to the arguments of the copy it starts,
    // so that a copy which still is not root does not start another.
    static constexpr const char* kRelaunchMarker = "--zentrova-elevated";
    // A person typing a password at the prompt.
    static constexpr int kAuthenticationBoundMs = 300'000;

    struct Options {
        // Whether the caller has root's rights; null: its effective uid is 0.
        std::function<bool()> elevated;
        int authenticationBoundMs = kAuthenticationBoundMs;
        // Called between looks while start() waits for the authentication,
        // so that a window can keep painting.
        std::function<void()> whileWaiting;
    };

    Elevator() = default;
    explicit Elevator(Options options) : options_(std::move(options)) {}

    bool isElevated() const;

    // Starts program (made absolute against the current folder) with
    // arguments and does not wait for its end. When the caller is root the
    // program is started directly, in a session of its own, with the
    // caller's environment and current folder.
    ElevationResult start(const QString& program, const QStringList& arguments) const;

    // Runs program with arguments and waits for its end, at most boundMs:
    // the program's folder is its working folder when started directly.
    // Through pkexec, an exit status of 126 or 127 counts as a refusal.
    ElevatedRun runAndWait(const QString& program, const QStringList& arguments, int boundMs) const;

    // For a program that needs root: when the caller is root, Elevated with
    // arguments (argv without the program) less the marker. Otherwise the
    // program self is started once more through pkexec with the same
    // arguments and the marker: Relaunched when it runs, else Refused with
    // the warning. A copy that carries the marker and still is not root is
    // Refused at once.
    RelaunchResult relaunchElevated(const QStringList& arguments, const QString& self = currentProgram()) const;

    // This process's own program file.
    static QString currentProgram();
    // The warning shown when the administrator rights were not obtained;
    // its last line tells how to run program as root.
    static QString adminWarning(const QString& program);

private:
    Options options_;
};

} // namespace zentrova
