#include "support/XSession.h"

#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>

namespace zentrova::test {

namespace {

// Big enough for every screen at its own size, the largest included.
const QString kScreen = QStringLiteral("1600x1200x24");
// Between two keys, as a quick typist; xdotool's own default is 12 ms.
constexpr int kKeyDelayMs = 30;

// A session left behind by a test run that crashed would hold a display for
// good: its parts end with the process that started them.
void endWithParent() { ::prctl(PR_SET_PDEATHSIG, SIGTERM); }

void stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(XSession::kGenerousMs)) {
        process.kill();
        process.waitForFinished(XSession::kGenerousMs);
    }
}

} // namespace

QStringList XSession::missingTools()
{
    QStringList missing;
    for (const char* tool : {"Xvfb", "openbox", "xdotool", "xprop", "xwininfo"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            missing << QLatin1String(tool);
    }
    return missing;
}

XSession::XSession()
{
    if (!missingTools().isEmpty()) {
        error_ = QStringLiteral("not installed: ") + missingTools().join(QStringLiteral(", "));
        return;
    }
    if (startServer())
        startWindowManager();
}

XSession::~XSession()
{
    stop(manager_);
    stop(server_);
}

bool XSession::startServer()
{
    server_.setChildProcessModifier(endWithParent);
    // -displayfd: the server takes the first free display and writes its
    // number once it accepts connections.
    server_.start(QStringLiteral("Xvfb"),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                   QStringLiteral("tcp"), QStringLiteral("-noreset"), QStringLiteral("-screen"), QStringLiteral("0"),
                   kScreen});
    QByteArray number;
    const QDeadlineTimer deadline(kGenerousMs);
    while (!number.contains('\n') && server_.waitForReadyRead(int(deadline.remainingTime())))
        number += server_.readAllStandardOutput();
    if (!number.contains('\n')) {
        error_ = QStringLiteral("Xvfb gave no display: ") + QString::fromLocal8Bit(server_.readAllStandardError());
        return false;
    }
    display_ = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    return true;
}

bool XSession::startWindowManager()
{
    // A home of its own: openbox keeps its settings and log there.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    env.insert(QStringLiteral("HOME"), home_.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.path() + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home_.path() + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home_.path() + QStringLiteral("/.local/share"));
    manager_.setProcessEnvironment(env);
    manager_.setChildProcessModifier(endWithParent);
    manager_.setProcessChannelMode(QProcess::MergedChannels);
    manager_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!manager_.waitForStarted(kGenerousMs)) {
        error_ = QStringLiteral("openbox did not start: ") + manager_.errorString();
        return false;
    }
    // A window manager announces itself on the root window once it manages
    // the screen.
    const QDeadlineTimer deadline(kGenerousMs);
    while (!deadline.hasExpired()) {
        QProcess probe;
        probe.setProcessEnvironment(env);
        probe.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
        if (probe.waitForFinished(kGenerousMs) && probe.readAllStandardOutput().contains("window id"))
            return true;
        if (manager_.state() == QProcess::NotRunning) {
            error_ = QStringLiteral("openbox ended: ") + QString::fromLocal8Bit(manager_.readAll());
            return false;
        }
        QThread::msleep(50);
    }
    error_ = QStringLiteral("openbox did not take the screen: ") + QString::fromLocal8Bit(manager_.readAll());
    return false;
}

bool XSession::tool(const QString& program, const QStringList& arguments, QByteArray* output) const
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    tool.setProcessEnvironment(env);
    tool.start(program, arguments);
    if (!tool.waitForFinished(kGenerousMs) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return false;
    if (output)
        *output = tool.readAllStandardOutput();
    return true;
}

bool XSession::xdotool(const QStringList& arguments, QByteArray* output) const
{
    return tool(QStringLiteral("xdotool"), arguments, output);
}

bool XSession::click(const QPoint& at) const
{
    // The server takes the move before the press: they come in that order
    // on one connection. (--sync would wait for a motion that never comes
    // when the pointer already stands there.)
    return xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                    QStringLiteral("click"), QStringLiteral("1")});
}

bool XSession::doubleClick(const QPoint& at) const
{
    return xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                    QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("1")});
}

bool XSession::key(const QString& keys) const
{
    QStringList arguments{QStringLiteral("key"), QStringLiteral("--delay"), QString::number(kKeyDelayMs)};
    arguments += keys.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return xdotool(arguments);
}

bool XSession::type(const QString& text) const
{
    return xdotool(
        {QStringLiteral("type"), QStringLiteral("--delay"), QString::number(kKeyDelayMs), QStringLiteral("--"), text});
}

QString XSession::activeWindowTitle() const
{
    QByteArray title;
    if (!xdotool({QStringLiteral("getactivewindow"), QStringLiteral("getwindowname")}, &title))
        return {};
    return QString::fromUtf8(title).trimmed();
}

bool XSession::waitActiveWindow(const QString& title, int boundMs) const
{
    const QDeadlineTimer deadline(boundMs);
    for (;;) {
        if (activeWindowTitle() == title)
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
}

bool XSession::clickCloseBox() const
{
    QByteArray window;
    if (!xdotool({QStringLiteral("getactivewindow")}, &window))
        return false;
    const QString id = QString::fromLatin1(window.trimmed());
    // Where the window's own area is on the screen (xwininfo: "Absolute
    // upper-left X:  563" and the like).
    QByteArray info;
    if (!tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id}, &info))
        return false;
    const auto field = [&info](const QByteArray& label) {
        const qsizetype at = info.indexOf(label);
        return at < 0 ? -1 : info.mid(at + label.size()).trimmed().split('\n').value(0).toInt();
    };
    const int x = field("Absolute upper-left X:");
    const int y = field("Absolute upper-left Y:");
    const int width = field("Width:");
    // How thick the frame is on each side: "... = left, right, top, bottom".
    QByteArray extents;
    if (!tool(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")}, &extents))
        return false;
    const QList<QByteArray> sides = extents.mid(extents.indexOf('=') + 1).split(',');
    if (x < 0 || y < 0 || width <= 0 || sides.size() != 4)
        return false;
    const int right = sides[1].trimmed().toInt();
    const int top = sides[2].trimmed().toInt();
    // Openbox's title bar ends with the close box, a square about as high
    // as the bar: its middle lies half a bar in from the frame's right edge.
    return click(x + width + right - top / 2, y - top / 2);
}

} // namespace zentrova::test
