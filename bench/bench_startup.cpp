// Time from starting zentrova2 to its login window being on screen.
//
// Each run gets a fresh process in a throw-away home folder holding a real
// embedded database and a param.ini pointing at it, so the login form loads
// its user list exactly as on a configured workstation and no warning box
// stops the offscreen run. The program prints "login-shown" and leaves once
// the window is shown (ZENTROVA_EXIT_WHEN_SHOWN).

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

constexpr int kRuns = 15;
constexpr int kBarMs = 300;
// A run that has not shown its window by then is stuck, most likely on a
// modal box.
constexpr int kStuckMs = 20000;

QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

QProcessEnvironment isolatedEnvironment(const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ZENTROVA_EXIT_WHEN_SHOWN"), QStringLiteral("1"));
    // The lock folder must follow the throw-away cache folder, not one the
    // caller happens to use.
    env.remove(QStringLiteral("FIREBIRD_LOCK"));
    return env;
}

// Creates the database and param.ini in the throw-away data folder the way a
// first run on a workstation does.
bool prepareDataFolder(const QProcessEnvironment& env)
{
    QProcess tool;
    tool.setProcessEnvironment(env);
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(QStringLiteral(ZENTROVA_TOOL_PROGRAM), {QStringLiteral("db"), QStringLiteral("init-default")});
    const bool finished = tool.waitForFinished(60000);
    out() << "zentrova-tool db init-default: " << QString::fromLocal8Bit(tool.readAll()).trimmed() << Qt::endl;
    return finished && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

// Milliseconds until the program printed "login-shown", or nothing when it
// ended or got stuck before.
std::optional<double> timeToLogin(const QProcessEnvironment& env)
{
    QProcess program;
    program.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    program.start(QStringLiteral(ZENTROVA2_PROGRAM), {});

    std::optional<double> shownMs;
    QByteArray output;
    while (!shownMs && clock.elapsed() < kStuckMs) {
        if (!program.waitForReadyRead(int(kStuckMs - clock.elapsed())))
            break;
        output += program.readAllStandardOutput();
        if (output.contains("login-shown"))
            shownMs = double(clock.nsecsElapsed()) / 1e6;
    }
    if (!shownMs) {
        program.kill();
        program.waitForFinished();
        QTextStream(stderr) << "zentrova2 did not show its login window within " << kStuckMs << " ms (exit code "
                            << program.exitCode() << ")\nstdout: " << output
                            << "\nstderr: " << program.readAllStandardError() << Qt::endl;
        return std::nullopt;
    }
    program.waitForFinished(kStuckMs);
    return shownMs;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    if (!home.isValid()) {
        QTextStream(stderr) << "cannot create a temporary folder: " << home.errorString() << Qt::endl;
        return 1;
    }
    // Qt wants the runtime folder private to the user.
    const QString runtime = home.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QProcessEnvironment env = isolatedEnvironment(home.path());
    if (!prepareDataFolder(env))
        return 1;

    // One unmeasured run first: the first start also pays for loading the
    // libraries from disk, which the later ones find in the page cache.
    if (!timeToLogin(env))
        return 1;

    std::vector<double> ms;
    for (int i = 0; i < kRuns; ++i) {
        const auto t = timeToLogin(env);
        if (!t)
            return 1;
        ms.push_back(*t);
    }
    std::sort(ms.begin(), ms.end());
    const double median = ms.size() % 2 ? ms[ms.size() / 2] : (ms[ms.size() / 2 - 1] + ms[ms.size() / 2]) / 2;

    out() << "zentrova2 start to login window shown, " << kRuns << " runs (after one warm-up):\n"
          << QStringLiteral("  median %1 ms, min %2 ms, max %3 ms\n")
                 .arg(median, 0, 'f', 1)
                 .arg(ms.front(), 0, 'f', 1)
                 .arg(ms.back(), 0, 'f', 1)
          << "  bar: " << kBarMs << " ms (median " << (median <= kBarMs ? "within" : "over") << " the bar)" << Qt::endl;
    return 0;
}
