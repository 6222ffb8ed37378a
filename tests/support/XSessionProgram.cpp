/*
 * Runs the program under test as a child process with a home of its own and follows what it
 * reports about its windows on standard output. The setup calls write the settings the next start
 * will find; start then launches it on an X session or offscreen. readReports turns the output
 * into ShownWindow records, and the wait calls hand these out in order, each at most once. Input
 * goes through the XSession, at positions taken from those records.
 */
#include "support/XSessionProgram.h"

#include "platform/InstallSettings.h"
#include "store/ParamIni.h"
#include "support/XSession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace zentrova::test {

namespace {

// The child starts with the three stop signals at their defaults, whatever
// the test runner ignores or blocks, and dies with the test process.
void freshSignals()
{
    // Ignored signals and the blocked mask both survive exec, so each has to be undone here. This
    // runs in the child between fork and exec, where only async-signal-safe calls are allowed: no
    // allocation, no Qt.
    sigset_t stops;
    sigemptyset(&stops);
    for (int signo : {SIGTERM, SIGINT, SIGHUP}) {
        ::signal(signo, SIG_DFL);
        sigaddset(&stops, signo);
    }
    ::sigprocmask(SIG_UNBLOCK, &stops, nullptr);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
}

// "40,60" gives 40 and 60. A lone "-" stands for an empty list; split and converted like the rest
// it would give one 0.
QList<int> numbers(const QByteArray& text)
{
    QList<int> values;
    if (text == "-")
        return values;
    for (const QByteArray& v : text.split(','))
        values << v.toInt();
    return values;
}

// A text the probe wrote on one line, its line breaks and backslashes
// escaped.
QString unescaped(const QByteArray& line)
{
    QByteArray text;
    for (qsizetype i = 0; i < line.size(); ++i) {
        // A backslash that ends the line has nothing to escape and is kept as it is.
        if (line[i] != '\\' || i + 1 == line.size()) {
            text += line[i];
            continue;
        }
        const char next = line[++i];
        // The pair is consumed together, so an escaped backslash followed by the letter n stays a
        // backslash and an n, not a line break.
        text += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return QString::fromUtf8(text);
}

QRect rectAt(const QList<QByteArray>& words, int first)
{
    return QRect(words.value(first).toInt(), words.value(first + 1).toInt(), words.value(first + 2).toInt(),
                 words.value(first + 3).toInt());
}

} // namespace

// Adds up the sizes before the cell: with origin (10, 20), columns 40,60 and rows 15,15, cell(1,
// 1) is at (50, 35), 60 wide and 15 high. An index outside the grid gives a null rectangle.
QRect GridGeometry::cell(int col, int row) const
{
    if (col < 0 || row < 0 || col >= cols.size() || row >= rows.size())
        return {};
    int x = origin.x();
    for (int c = 0; c < col; ++c)
        x += cols[c];
    int y = origin.y();
    for (int r = 0; r < row; ++r)
        y += rows[r];
    return QRect(x, y, cols[col], rows[row]);
}

XSessionProgram::XSessionProgram(const QString& folder)
    : home_(folder + QStringLiteral("/home")), program_(QStringLiteral(ZENTROVA2_PROGRAM)),
      env_(QProcessEnvironment::systemEnvironment())
{
    env_.insert(QStringLiteral("HOME"), home_);
    env_.insert(QStringLiteral("XDG_DATA_HOME"), home_ + QStringLiteral("/.local/share"));
    env_.insert(QStringLiteral("XDG_CACHE_HOME"), home_ + QStringLiteral("/.cache"));
    env_.insert(QStringLiteral("XDG_CONFIG_HOME"), home_ + QStringLiteral("/.config"));
    env_.insert(QStringLiteral("XDG_RUNTIME_DIR"), home_ + QStringLiteral("/runtime"));
    env_.insert(QStringLiteral("ZENTROVA_REPORT_SHOWN"), QStringLiteral("1"));
    // The rest of the environment is inherited, so this one is dropped in case the test run itself
    // carries it.
    env_.remove(QStringLiteral("ZENTROVA_EXIT_WHEN_SHOWN"));
    // One device pixel per pixel: reported positions are where xdotool
    // clicks.
    env_.insert(QStringLiteral("QT_ENABLE_HIGHDPI_SCALING"), QStringLiteral("0"));
    env_.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1"));
    QDir().mkpath(home_ + QStringLiteral("/runtime"));
    // The XDG rules want the runtime folder open to its owner alone, and Qt complains about one
    // that is not.
    QFile::setPermissions(home_ + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

XSessionProgram::~XSessionProgram() { kill(); }

void XSessionProgram::kill()
{
    if (running()) {
        process_.kill();
        process_.waitForFinished(kGenerousMs);
    }
}

bool XSessionProgram::useDatabase(const QString& protocol, const QString& server, const QString& path,
                                  const QString& user)
{
    // Has to match the XDG_DATA_HOME set in the constructor, or the program would not find the
    // file.
    const QString data = home_ + QStringLiteral("/.local/share/zentrova2");
    return QDir().mkpath(data) && ParamIni::write(data, protocol, server, path, user);
}

// Makes the program run from a folder of its own, so that the account is written beside the copy
// and not into the build. A second call keeps the copy and only rewrites the settings. program_
// changes last: after a failure the next start still uses the former program.
bool XSessionProgram::useLookupAccount(const QString& user, const QString& password)
{
    const QFileInfo built(QStringLiteral(ZENTROVA2_PROGRAM));
    const QString folder = home_ + QStringLiteral("/program");
    const QString copy = folder + QStringLiteral("/zentrova2");
    if (!QDir().mkpath(folder))
        return false;
    if (!QFile::exists(copy)) {
        // A hard link when the scratch folder is on the build's file
        // system: the program finds its folder through its own path.
        if (::link(QFile::encodeName(built.filePath()).constData(), QFile::encodeName(copy).constData()) != 0 &&
            !QFile::copy(built.filePath(), copy))
            return false;
        QFile::link(built.absolutePath() + QStringLiteral("/modele"), folder + QStringLiteral("/modele"));
    }
    // Starts from the settings of the build's folder, so only the lookup account differs.
    InstallSettings settings = InstallSettings::forProgramDir(built.absolutePath());
    settings.lookupUser = user;
    settings.lookupPassword = password;
    if (!settings.save(folder + QLatin1Char('/') + InstallSettings::fileName()))
        return false;
    program_ = copy;
    return true;
}

bool XSessionProgram::start(const XSession* session, const QStringList& arguments)
{
    // parsed_ is an offset into out_ and consumed_ an index into reports_, so they are reset
    // together; a leftover offset would skip the beginning of the new run's output.
    out_.clear();
    err_.clear();
    parsed_ = 0;
    partial_.reset();
    reports_.clear();
    consumed_ = 0;
    // A copy, so the platform chosen for this run does not carry over to the next start.
    QProcessEnvironment env = env_;
    if (session) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), session->display());
    } else {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    process_.setProcessEnvironment(env);
    process_.setChildProcessModifier(freshSignals);
    process_.start(program_, arguments);
    return process_.waitForStarted(kGenerousMs);
}

void XSessionProgram::readReports()
{
    out_ += process_.readAllStandardOutput();
    err_ += process_.readAllStandardError();
    // Only whole lines are taken. A line that has arrived in part stays in out_ beyond parsed_
    // until a later read brings its line break.
    for (qsizetype eol = out_.indexOf('\n', parsed_); eol >= 0; eol = out_.indexOf('\n', parsed_)) {
        const QByteArray line = out_.mid(parsed_, eol - parsed_);
        parsed_ = eol + 1;
        const QList<QByteArray> words = line.split(' ');
        const QByteArray& kind = words.value(0);
        if (kind == "shown" && words.size() == 2) {
            partial_ = ShownWindow();
            partial_->name = QString::fromUtf8(words[1]);
        } else if (!partial_) {
            // Outside a "shown" to "end" block there is nothing to fill, so other output of the
            // program is passed over.
            continue;
        } else if (kind == "widget" && words.size() == 6) {
            partial_->widgets.insert(QString::fromUtf8(words[1]), rectAt(words, 2));
        } else if (kind == "grid" && words.size() == 14) {
            // grid NAME cols W rows H origin X Y viewport X Y W H
            GridGeometry g{numbers(words[3]), numbers(words[5]), QPoint(words[7].toInt(), words[8].toInt()),
                           rectAt(words, 10)};
            partial_->grids.insert(QString::fromUtf8(words[1]), g);
        } else if (kind == "text" && words.size() >= 2) {
            // text NAME TEXT, the text running to the end of the line
            partial_->texts.insert(QString::fromUtf8(words[1]), unescaped(line.mid(6 + words[1].size())));
        } else if (kind == "message") {
            partial_->message = unescaped(line.mid(8));
        } else if (kind == "button" && words.size() >= 6) {
            // button X Y W H TEXT, the text running to the end of the line
            qsizetype at = 0;
            // Steps past five spaces: in "button 10 20 80 24 Yes, all" the text starts at offset
            // 19. The split words would not do, as the text may hold spaces itself.
            for (int i = 0; i < 5; ++i)
                at = line.indexOf(' ', at) + 1;
            partial_->buttons.insert(unescaped(line.mid(at)), rectAt(words, 1));
        } else if (kind == "end") {
            // A report joins the list only once it is complete, so a waiting test does not see one
            // half filled.
            reports_ << *partial_;
            partial_.reset();
        }
    }
}

std::optional<ShownWindow> XSessionProgram::waitReport(const std::function<bool(const ShownWindow&)>& wanted,
                                                       int boundMs)
{
    const QDeadlineTimer deadline(boundMs);
    for (;;) {
        // Read after looking: what an ended program wrote last is read too.
        const bool alive = running();
        readReports();
        // A match also uses up the reports before it: with A, B and C pending, waiting for B
        // leaves only C. Without a match consumed_ stays put, and a later wait for another window
        // still finds them.
        for (qsizetype i = consumed_; i < reports_.size(); ++i) {
            if (wanted(reports_[i])) {
                consumed_ = i + 1;
                return reports_[i];
            }
        }
        // Checked after the search, so even a bound of 0 gets one look at what has already
        // arrived.
        if (!alive || deadline.hasExpired())
            return std::nullopt;
        process_.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    }
}

std::optional<ShownWindow> XSessionProgram::waitShown(const QString& name, int boundMs)
{
    return waitReport([&name](const ShownWindow& w) { return w.name == name; }, boundMs);
}

std::optional<ShownWindow> XSessionProgram::nextShown(int boundMs)
{
    return waitReport([](const ShownWindow&) { return true; }, boundMs);
}

// The keys go to whatever has the keyboard focus, so that must be the program's window. The answer
// is the oldest report not yet consumed, so earlier ones have to be waited for first.
std::optional<ShownWindow> XSessionProgram::reportAgain(const XSession& session)
{
    if (!session.key(QStringLiteral("ctrl+shift+F12")))
        return std::nullopt;
    return nextShown();
}

std::optional<ShownWindow> XSessionProgram::logIn(const XSession& session, const ShownWindow& login,
                                                  const QString& password)
{
    // The click gives the password box the focus that the typing relies on. The steps run in this
    // order and the first that fails ends the attempt.
    if (!login.has(QStringLiteral("EditMdp")) || !session.click(login.center(QStringLiteral("EditMdp"))) ||
        !session.type(password) || !session.key(QStringLiteral("Return")))
        return std::nullopt;
    return waitShown(QStringLiteral("FormMain"));
}

// The running check comes first because ::kill with a pid of 0 would signal the test's own process
// group.
bool XSessionProgram::sendSignal(int signo) const { return running() && ::kill(pid_t(pid()), signo) == 0; }

std::optional<int> XSessionProgram::waitExit(int boundMs)
{
    if (running())
        process_.waitForFinished(boundMs);
    // Read after the wait, so the last lines before the end are kept too.
    readReports();
    // No value means still running or ended by a signal; describeEnd() tells the two apart.
    if (running() || process_.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    return process_.exitCode();
}

QString XSessionProgram::describeEnd() const
{
    if (running())
        return QStringLiteral("still running");
    // On Unix QProcess gives the signal number as exit code when the process did not end normally.
    if (process_.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("killed by signal %1").arg(process_.exitCode());
    return QStringLiteral("exited with status %1").arg(process_.exitCode());
}

// Everything written since the last start, the report lines included: parsing moves an offset and
// removes nothing.
QByteArray XSessionProgram::output()
{
    readReports();
    return out_;
}

QByteArray XSessionProgram::errors()
{
    readReports();
    return err_;
}

} // namespace zentrova::test
