#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace zentrova {

// One outside program run to its end: always an argument list, never a
// shell string, and always with a bound on the wait.
struct SystemCommand {
    QString program; // a name looked up on PATH, or a path
    QStringList arguments;
    // "NAME=value" entries replacing the caller's environment; empty keeps it.
    QStringList environment;
    QString workingDirectory; // empty: the caller's
    QByteArray input;         // written to the program's standard input, then closed
    int timeoutMs = 60'000;
    // Each line of output (either stream) as it comes, without its line end:
    // a long package installation shows its progress in the caller's log.
    std::function<void(const QString& line)> onOutputLine;
};

struct CommandResult {
    QString program;
    bool started = false;
    bool timedOut = false;
    bool crashed = false;
    int exitCode = -1;
    QByteArray output;
    QByteArray errorOutput;
    QString startError; // why it could not be started

    bool succeeded() const { return started && !timedOut && !crashed && exitCode == 0; }
    // The first non-blank line of the error output (else of the output).
    QString firstErrorLine() const;
    // What went wrong, for a log or a message: the program, its exit status
    // (or that it could not start, crashed, or was stopped at the bound) and
    // the first line of its error output. Empty on success.
    QString failureText() const;
};

// Runs the command and waits for it, at most timeoutMs; past the bound the
// program is asked to end, then killed.
CommandResult runCommand(const SystemCommand& command);

} // namespace zentrova
