/*
 * Runs the clock synchronisation against a Python time server on loopback, with a clock that
 * records the times set on it. Most tests go through one helper, which puts that clock into the
 * options, collects the log lines and measures the time taken; what is then compared is the
 * result, the log, the messages shown to the user and the recorded times. Two further tests look
 * at how the system's own time keeper is found and how a 32-bit protocol value becomes a date.
 * Texts are compared in French, exactly as the user sees them.
 */
#include "fetchnew/ClockSync.h"

#include "fetchnew/TimeProtocolClient.h"
#include "support/MessageRecorder.h"
#include "support/RecordingStub.h"
#include "support/ScratchFiles.h"
#include "system/ProcessList.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zentrova {
namespace {

using test::MessageRecorder;

// Seconds from 1900, where the time protocol starts counting, to 1970, where Unix time starts:
// 25567 days of 86400 seconds.
constexpr qint64 k1900To1970 = 2'208'988'800;

// The cast keeps the low 32 bits, as the protocol does. For 1 January 2040 the sum is 4417977600,
// which does not fit and becomes 123010304, a small value that must be read back as belonging to
// the next era.
quint32 protocolValue(const QDateTime& utc) { return quint32(utc.toSecsSinceEpoch() + k1900To1970); }

// A real time server on loopback for one connection.
class TimeServer {
public:
    // The script prints its port as its first line of output, so waiting for that line also means
    // waiting until the server is started. If nothing comes within ten seconds the port stays
    // empty, which callers can test for.
    TimeServer(quint32 value, const QString& how)
    {
        process_.start(QStringLiteral("/usr/bin/python3"),
                       {QStringLiteral(ZENTROVA_TIME_SERVER), QString::number(value), how});
        if (process_.waitForReadyRead(10'000))
            port_ = QString::fromLatin1(process_.readLine().trimmed());
    }
    ~TimeServer()
    {
        // Waiting after the kill reaps the child, so that no server process outlives its test.
        process_.kill();
        process_.waitForFinished(5'000);
    }
    QString port() const { return port_; }

private:
    QProcess process_;
    QString port_;
};

// A loopback port where no one listens.
QString closedPort()
{
    // The port in the address is left 0, so the kernel picks a free one at bind and getsockname
    // reads it back. The socket never listens and is closed at once, so a connection to that port
    // is refused.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
    ::close(fd);
    return QString::number(ntohs(a.sin_port));
}

const QDateTime kStart(QDate(2027, 1, 1), QTime(0, 0), Qt::UTC);
const QString kLoopback = QStringLiteral("127.0.0.1");

// What one synchronisation left behind: its return value, its log lines in order and its duration
// in milliseconds.
struct SyncRun {
    bool result;
    QStringList log;
    qint64 elapsedMs;
};

// The options are taken by value, so setting the clock here does not change the caller's copy. Any
// clock already in them is replaced by the one given as the first argument.
SyncRun synchronise(RecordingClock& clock, const QString& port, ClockSyncOptions options = {})
{
    options.clock = &clock;
    SyncRun run;
    QElapsedTimer timer;
    timer.start();
    // The callback holds a reference to the local run, so it may only be called while this call
    // lasts.
    run.result = Synchro_Horloge(kLoopback, port, options, [&](const QString& l) { run.log << l; });
    run.elapsedMs = timer.elapsed();
    return run;
}

// An unusable answer still returns true and shows no message: the exchange worked, and only the
// last log line tells that the clock was left alone. A usable answer must set the clock exactly
// once, to the expected second.
TEST(ClockSync, SetsTheClockFromTheServerOnlyWhenItsAnswerIsSound)
{
    const QDateTime in2030(QDate(2030, 6, 1), QTime(12, 0), Qt::UTC);
    const QDateTime in2040(QDate(2040, 1, 1), QTime(0, 0), Qt::UTC);
    struct Case {
        const char* name;
        quint32 value;
        const char* how;
        QDateTime expected; // invalid: the clock is left alone
        const char* lastLine;
    };
    // In the late case the server waits two seconds, so half the round trip, one second, is added
    // to the time it sent. A prompt answer on loopback adds nothing. The last case sends Unix time
    // 1000000000, a valid date of 2001 that is refused as too old.
    const QList<Case> cases = {
        {"a normal value", protocolValue(in2030), "0", in2030, " : Réussite de la synchronisation des horloges"},
        {"after 2036, in the protocol's next era", quint32(protocolValue(in2040)), "0", in2040,
         " : Réussite de la synchronisation des horloges"},
        {"two seconds late: half the round trip added", protocolValue(in2030), "2", in2030.addSecs(1),
         " : Réussite de la synchronisation des horloges"},
        {"zero", 0, "0", {}, " : Horloge non réglée : le serveur a répondu 0"},
        {"before the program was built",
         protocolValue(QDateTime(QDate(2001, 9, 9), QTime(1, 46, 40), Qt::UTC)),
         "0",
         {},
         " : Horloge non réglée : l'heure reçue, "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageRecorder recorder;
        TimeServer server(c.value, QString::fromLatin1(c.how));
        ASSERT_FALSE(server.port().isEmpty());
        RecordingClock clock(kStart);
        const SyncRun run = synchronise(clock, server.port());
        EXPECT_TRUE(run.result);
        EXPECT_TRUE(recorder.texts().isEmpty()) << recorder.texts().join('|').toStdString();
        ASSERT_FALSE(run.log.isEmpty());
        EXPECT_EQ(run.log.first(),
                  " : Début de synchronisation des horloges à partir du serveur 127.0.0.1 sur le port " +
                      server.port());
        // Only the start is compared, because the refusal of an old time goes on after the given
        // text.
        EXPECT_TRUE(run.log.last().startsWith(QString::fromUtf8(c.lastLine))) << run.log.last().toStdString();
        if (c.expected.isValid()) {
            EXPECT_EQ(clock.setTimes(), QList<QDateTime>{c.expected});
            const QString shownBefore = kStart.toLocalTime().toString("dd/MM/yyyy HH:mm:ss");
            const QString shownAfter = c.expected.toLocalTime().toString("dd/MM/yyyy HH:mm:ss");
            // Index 1 is the line right after the opening one. Both times are shown in local time,
            // so the expected text is converted too and the test holds in any time zone.
            EXPECT_EQ(run.log.at(1),
                      " : Horloge réglée : ancienne heure " + shownBefore + ", nouvelle heure " + shownAfter);
        } else {
            EXPECT_TRUE(clock.setTimes().isEmpty());
        }
    }
}

// Both ways of failing must return false, leave the clock alone and show a single warning. For the
// closed port the system words the reason, so it only has to be there; for the silent server the
// text is fixed.
TEST(ClockSync, AServerThatGivesNoAnswerFailsWithTheSystemsReason)
{
    struct Case {
        const char* name;
        bool silent;
        const char* reason;
    };
    for (const Case c : {Case{"silent", true, "pas de réponse après 2500 ms"}, Case{"closed port", false, ""}}) {
        SCOPED_TRACE(c.name);
        MessageRecorder recorder;
        // Optional, so that the server is started only for the silent case and then lives until
        // the end of that pass.
        std::optional<TimeServer> server;
        if (c.silent)
            server.emplace(0, QStringLiteral("silent"));
        const QString port = c.silent ? server->port() : closedPort();
        RecordingClock clock(kStart);
        const SyncRun run = synchronise(clock, port);
        EXPECT_FALSE(run.result);
        EXPECT_TRUE(clock.setTimes().isEmpty());
        EXPECT_EQ(run.log.last(), " : Echec de la synchonisation");
        const QString lead = "Echec de la synchronisation des horloges\rConnexion à 127.0.0.1 sur le port " + port +
                             " impossible\rMessage système : ";
        ASSERT_EQ(recorder.texts(MessageRecorder::Kind::Warning).size(), 1);
        const QString warning = recorder.texts().first();
        EXPECT_TRUE(warning.startsWith(lead)) << warning.toStdString();
        EXPECT_GT(warning.size(), lead.size());
        if (c.silent) {
            EXPECT_EQ(warning.mid(lead.size()), QString::fromUtf8(c.reason));
            // The lower bound shows that the full 2500 ms were waited for; the upper one leaves
            // room for a slow machine but catches a wait without end.
            EXPECT_GE(run.elapsedMs, 2'500);
            EXPECT_LT(run.elapsedMs, 9'000);
        }
    }
}

// Each case has one wrong setting: a port that is no number, an empty one, one above 65535, or a
// server name of blanks. These are shown as errors, not as the warning a failed connection gives.
// The call is made directly because the helper fixes the server name.
TEST(ClockSync, WrongSettingsAreToldBeforeAnyConnection)
{
    struct Case {
        const char* server;
        const char* port;
        const char* error;
    };
    const QList<Case> cases = {
        {"127.0.0.1", "3x", "Port de connexion incorrect"},
        {"127.0.0.1", "", "Port de connexion incorrect"},
        {"127.0.0.1", "70000", "Port de connexion incorrect"},
        {"  ", "37", "Nom du serveur de temps incorrect"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        MessageRecorder recorder;
        RecordingClock clock(kStart);
        ClockSyncOptions options;
        options.clock = &clock;
        QStringList log;
        EXPECT_FALSE(Synchro_Horloge(c.server, c.port, options, [&](const QString& l) { log << l; }));
        EXPECT_EQ(recorder.texts(MessageRecorder::Kind::Error), QStringList{QString::fromUtf8(c.error)});
        EXPECT_EQ(log.size(), 1);
        EXPECT_TRUE(clock.setTimes().isEmpty());
    }
}

// The server offers a good time, so the clock can only have been left alone because of the time
// keeper named in the options. This counts as success.
TEST(ClockSync, AClockTheSystemKeepsIsLeftToIt)
{
    TimeServer server(protocolValue(QDateTime(QDate(2030, 6, 1), QTime(12, 0), Qt::UTC)), "0");
    RecordingClock clock(kStart);
    ClockSyncOptions options;
    options.timeKeeper = [] { return QStringLiteral("chronyd"); };
    const SyncRun run = synchronise(clock, server.port(), options);
    EXPECT_TRUE(run.result);
    EXPECT_TRUE(clock.setTimes().isEmpty());
    EXPECT_EQ(run.log.last(), " : Horloge non réglée : l'heure du système est déjà tenue par chronyd");
}

// One recorder spans both attempts, so the final list with a single success message also shows
// that the failed attempt added none.
TEST(ClockSync, TheTesterSaysSuccessOnlyWhenItWorked)
{
    MessageRecorder recorder;
    RecordingClock clock(kStart);
    ClockSyncOptions options;
    options.clock = &clock;
    EXPECT_FALSE(ButtoncheckRTCClick(kLoopback, closedPort(), options, {}));
    EXPECT_FALSE(recorder.texts(MessageRecorder::Kind::Plain).contains("Succès"));
    TimeServer server(protocolValue(QDateTime(QDate(2030, 6, 1), QTime(12, 0), Qt::UTC)), "0");
    EXPECT_TRUE(ButtoncheckRTCClick(kLoopback, server.port(), options, {}));
    EXPECT_EQ(recorder.texts(MessageRecorder::Kind::Plain), QStringList{"Succès"});
}

// Who keeps the time, asked of timedatectl (a script first on PATH) and of
// the running processes (a program named as a time daemon).
TEST(ClockSync, TheSystemsTimeKeeperIsFound)
{
    test::Scratch scratch;
    const QString bin = scratch.path("bin");
    test::PathFirst first(bin);
    test::writeRecordingStub(bin + "/timedatectl", "echo NTPSynchronized=yes");
    EXPECT_EQ(systemTimeKeeper(), "la synchronisation NTP du système");

    test::writeRecordingStub(bin + "/timedatectl", "echo NTPSynchronized=no");
    // With the answer "no", the search goes on to the running processes. A real daemon on this
    // machine would be found as well and hide the one started below, so the test is skipped then.
    if (!systemTimeKeeper().isEmpty())
        GTEST_SKIP() << "a time daemon runs on this machine";
    const QString daemon = scratch.path("ntpd");
    // A copy of sleep under the name ntpd is enough, as the daemon is recognised by its program
    // name. It ends by itself after 30 seconds if it is not killed.
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), daemon));
    QFile::setPermissions(daemon, QFile::ReadOwner | QFile::ExeOwner);
    QProcess running;
    running.start(daemon, {QStringLiteral("30")});
    ASSERT_TRUE(running.waitForStarted());
    EXPECT_EQ(systemTimeKeeper(), "ntpd");
    running.kill();
    running.waitForFinished();
}

// Values from 0x80000000 up count from 1900, and smaller ones from 2^32 seconds later, in February
// 2036. So 0xFFFFFFFF is 06:28:15 and 1 is 06:28:17, the value 0 lying between them. In the last
// line a round trip of 2999 ms, halved, adds one whole second.
TEST(ClockSync, ProtocolValuesWrapIntoTheNextEra)
{
    const QDateTime era0(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC);
    EXPECT_EQ(timeFromAnswer(0x80000000u, 0), era0.addSecs(0x80000000LL));
    EXPECT_EQ(timeFromAnswer(0xFFFFFFFFu, 0), QDateTime(QDate(2036, 2, 7), QTime(6, 28, 15), Qt::UTC));
    EXPECT_EQ(timeFromAnswer(1, 0), QDateTime(QDate(2036, 2, 7), QTime(6, 28, 17), Qt::UTC));
    EXPECT_EQ(timeFromAnswer(0x7FFFFFFFu, 2'999), era0.addSecs((qint64(1) << 32) + 0x7FFFFFFF + 1));
}

} // namespace
} // namespace zentrova
