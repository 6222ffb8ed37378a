/*
 * Runs a program to its end in a child process and hands back its exit code and output; the public
 * helpers differ only in the program, arguments and environment they pass to one blocking
 * function.
 */
#include "ToolRun.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace zentrova::test {

namespace {

ToolRun run(const QString& program, const QStringList& args, const QProcessEnvironment& env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    // Also false when the program cannot start, so that too gives -1 and empty texts.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    // A crash gives -1 as well, but keeps what was printed.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

QString toolProgram() { return QStringLiteral(ZENTROVA_TOOL); }

// The environment is read at each call, so a qputenv made just before reaches the tool.
ToolRun runTool(const QStringList& args) { return run(toolProgram(), args, QProcessEnvironment::systemEnvironment()); }

ToolRun runToolThrough(const QStringList& wrapper, const QStringList& args)
{
    return run(wrapper.value(0), wrapper.mid(1) + QStringList{toolProgram()} + args,
               QProcessEnvironment::systemEnvironment());
}

QProcessEnvironment homeEnvironment(const Scratch& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path("home"));
    // Inherited XDG folders would win over HOME.
    env.insert("XDG_DATA_HOME", home.path("home/.local/share"));
    env.insert("XDG_CACHE_HOME", home.path("home/.cache"));
    env.remove("FIREBIRD_LOCK");
    env.remove("ISC_USER");
    env.remove("ISC_PASSWORD");
    return env;
}

ToolRun runToolAtHome(const Scratch& home, const QStringList& args, const QString& program)
{
    return run(program.isEmpty() ? toolProgram() : program, args, homeEnvironment(home));
}

} // namespace zentrova::test
