/*
 * Runs one program to its end and gathers its result. While the program runs, a loop reads both
 * output streams in short slices, adds the bytes to the result and passes them through a line
 * splitter to the caller's callback. A program still running at the deadline is stopped, and what
 * is left in the streams is read before the last unfinished lines go out. The texts for messages
 * are then built from the flags and bytes kept in the result.
 */
#include "system/SystemCommand.h"

#include <QDeadlineTimer>
#include <QProcess>

namespace zentrova {
namespace {

// Splits what arrived into whole lines for the caller, keeping the tail of
// an unfinished line for the next read.
class LineSplitter {
public:
    explicit LineSplitter(const std::function<void(const QString&)>& sink) : sink_(sink) {}
    void feed(const QByteArray& bytes)
    {
        if (!sink_)
            return;
        // A read can stop inside a line or a UTF-8 character; bytes wait here until their newline
        // comes, so only whole lines are decoded.
        pending_ += bytes;
        qsizetype start = 0;
        for (qsizetype end = pending_.indexOf('\n'); end >= 0; end = pending_.indexOf('\n', start)) {
            emitLine(pending_.mid(start, end - start));
            start = end + 1;
        }
        pending_.remove(0, start);
    }
    void finish()
    {
        // Last text without a newline still counts as a line.
        if (sink_ && !pending_.isEmpty())
            emitLine(pending_);
        pending_.clear();
    }

private:
    void emitLine(QByteArray line)
    {
        if (line.endsWith('\r'))
            line.chop(1);
        sink_(QString::fromUtf8(line));
    }
    const std::function<void(const QString&)>& sink_;
    QByteArray pending_;
};

} // namespace

QString CommandResult::firstErrorLine() const
{
    for (const QByteArray* stream : {&errorOutput, &output}) {
        for (const QByteArray& line : stream->split('\n')) {
            const QString text = QString::fromUtf8(line).trimmed();
            if (!text.isEmpty())
                return text;
        }
    }
    return {};
}

QString CommandResult::failureText() const
{
    if (succeeded())
        return {};
    QString text;
    // exitCode has no meaning for a program that never ran, so this case comes first.
    if (!started)
        return QStringLiteral("%1 : impossible de lancer le programme (%2)").arg(program, startError);
    if (timedOut)
        text = QStringLiteral("%1 : arrêté, sans réponse dans le délai").arg(program);
    else if (crashed)
        text = QStringLiteral("%1 : interrompu par un signal").arg(program);
    else
        text = QStringLiteral("%1 : code de sortie %2").arg(program).arg(exitCode);
    // For a program "tool" that exits with 2 after printing "bad option", the text is "tool : code
    // de sortie 2 : bad option".
    const QString first = firstErrorLine();
    return first.isEmpty() ? text : text + QStringLiteral(" : ") + first;
}

CommandResult runCommand(const SystemCommand& command)
{
    CommandResult result;
    result.program = command.program;
    QProcess process;
    process.setProgram(command.program);
    process.setArguments(command.arguments);
    if (!command.environment.isEmpty())
        process.setEnvironment(command.environment);
    if (!command.workingDirectory.isEmpty())
        process.setWorkingDirectory(command.workingDirectory);
    // With no input, the program reads end of file at once instead of waiting on an open pipe.
    if (command.input.isEmpty())
        process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(std::min(command.timeoutMs, 30'000))) {
        result.startError = process.errorString();
        return result;
    }
    result.started = true;
    if (!command.input.isEmpty()) {
        process.write(command.input);
        process.closeWriteChannel();
    }

    // One splitter per stream, so that half a line of output is never joined to half a line of
    // errors.
    LineSplitter outLines(command.onOutputLine);
    LineSplitter errLines(command.onOutputLine);
    const auto collect = [&] {
        const QByteArray out = process.readAllStandardOutput();
        const QByteArray err = process.readAllStandardError();
        result.output += out;
        result.errorOutput += err;
        outLines.feed(out);
        errLines.feed(err);
    };
    const QDeadlineTimer deadline(command.timeoutMs);
    while (process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        // This wait watches standard output only; the 200 ms slice lets collect() pass on error
        // lines too while output is silent.
        process.waitForReadyRead(int(std::min<qint64>(deadline.remainingTime(), 200)));
        collect();
    }
    if (process.state() != QProcess::NotRunning) {
        result.timedOut = true;
        process.terminate();
        if (!process.waitForFinished(2'000)) {
            process.kill();
            process.waitForFinished(2'000);
        }
    }
    // Output that arrived between the last slice and the end is still in the buffers.
    collect();
    outLines.finish();
    errLines.finish();
    // A program stopped at the bound may end by a signal; it counts as timed out, not as crashed.
    result.crashed = !result.timedOut && process.exitStatus() == QProcess::CrashExit;
    result.exitCode = process.exitCode();
    return result;
}

} // namespace zentrova
