/*
 * Checks the real clock's refusals and the recording clock that stands in for it. The real one is
 * asked by a child process without rights, which sends the answer back through a pipe. The
 * recording one must keep the instants in UTC and show the last of them as the present.
 */
#include "system/SystemClock.h"

#include <gtest/gtest.h>

#include "support/QtPrinters.h"

#include <QTimeZone>

#include <grp.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <linux/capability.h>

namespace zentrova {
namespace {

constexpr uid_t kNobody = 65534;

// What the real clock says when a user without the right asks it to move.
// The child gives up every right to the clock before it asks, and asks for
// the time it already shows: the machine's clock is never changed.
QString setAsNobody()
{
    int out[2];
    if (::pipe(out) != 0)
        return QStringLiteral("pipe");
    const pid_t child = ::fork();
    // Giving up root cannot be undone, so a child does it and the test process keeps its rights.
    if (child == 0) {
        ::close(out[0]);
        // The order matters: dropping the capability and changing the groups need rights that
        // setuid takes away, so setuid comes last.
        if (::prctl(PR_CAPBSET_DROP, CAP_SYS_TIME, 0, 0, 0) != 0 || ::setgroups(0, nullptr) != 0 ||
            ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0 || ::geteuid() != kNobody)
            ::_exit(90);
        MachineClock clock;
        const QByteArray why = clock.setUtc(clock.now()).toUtf8();
        const bool written = ::write(out[1], why.constData(), size_t(why.size())) == why.size();
        ::_exit(written ? 0 : 91);
    }
    ::close(out[1]);
    QByteArray said;
    char buffer[256];
    // The read reports the end only when every write end is closed, which is why the parent has
    // closed its own.
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, n);
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The status is the raw one from waitpid: exit code 90 shows as 23040, which is 90 times 256.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("child status %1").arg(status);
    return QString::fromUtf8(said);
}

TEST(SystemClockTest, TheRealClockRefusesAUserWithoutTheRightAndSaysWhy)
{
    ASSERT_EQ(::geteuid(), 0u) << "the child needs root to become another user";
    EXPECT_EQ(setAsNobody(), QStringLiteral("Impossible de régler l'horloge : accès refusé"));
    EXPECT_EQ(MachineClock().setUtc(QDateTime()), QStringLiteral("Impossible de régler l'horloge : heure invalide"));
}

TEST(SystemClockTest, TheRecordingClockKeepsTheInstantsAskedFor)
{
    const QDateTime start(QDate(2011, 3, 1), QTime(8, 0), Qt::UTC);
    RecordingClock clock(start);
    EXPECT_EQ(clock.now(), start);
    const QDateTime paris(QDate(2011, 7, 14), QTime(12, 0), QTimeZone("Europe/Paris"));
    EXPECT_EQ(clock.setUtc(paris), QString());
    // An invalid time gives an error text and is not recorded, so the list below holds one entry.
    EXPECT_FALSE(clock.setUtc(QDateTime()).isEmpty());
    ASSERT_EQ(clock.setTimes().size(), 1);
    // Paris is two hours ahead of UTC in July, so 12:00 there is 10:00 UTC.
    EXPECT_EQ(clock.setTimes().first(), QDateTime(QDate(2011, 7, 14), QTime(10, 0), Qt::UTC));
    EXPECT_EQ(clock.now(), clock.setTimes().first());
}

} // namespace
} // namespace zentrova
