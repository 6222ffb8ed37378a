/*
 * Checks that replacing a program file never shows a half-written one to somebody using it, and
 * that the replaced version is kept as a backup. A shell process runs and reads the program in a
 * loop while the test swaps two versions back and forth, and the two talk only through files in
 * the scratch folder. An empty text from the swap means success.
 */
#include "fetchnew/ComponentSwap.h"
#include "support/ScratchFiles.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace zentrova::test {
namespace {

// Two versions of a program long enough that a partial copy would show.
QByteArray version(int n)
{
    // The padding stands behind a # on a single line, so the shell ignores it while a byte
    // comparison does not.
    return "#!/bin/sh\necho version " + QByteArray::number(n) + "\n#" + QByteArray(300'000, char('a' + n)) + "\n";
}

// A user's shell, in a process of its own, runs the program and reads it
// in a loop while it is replaced, and notes anything but a whole version.
const char* kReader = R"(
program=$1; dir=$2; runs=0
while [ ! -e "$dir/stop" ]; do
    out=$("$program" 2>&1); status=$?
    case "$status:$out" in "0:version 0"|"0:version 1") ;; *) echo "ran: $status $out" >> "$dir/seen" ;; esac
    cat "$program" > "$dir/copy"
    cmp -s "$dir/copy" "$dir/v0" || cmp -s "$dir/copy" "$dir/v1" || echo "read no whole version" >> "$dir/seen"
    runs=$((runs + 1))
done
echo $runs > "$dir/runs"
)";

// The reference copies v0 and v1 must exist before the reader starts, since it compares each read
// with them.
TEST(ComponentSwapTest, AProgramInUseIsAlwaysOneWholeVersion)
{
    const Scratch scratch;
    const QString program = scratch.path(QStringLiteral("opt/zentrova2"));
    writeFile(program, version(0));
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
    writeFile(scratch.path(QStringLiteral("v0")), version(0));
    writeFile(scratch.path(QStringLiteral("v1")), version(1));

    QProcess reader;
    reader.start(QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"), QString::fromUtf8(kReader), QStringLiteral("reader"), program, scratch.path()});
    ASSERT_TRUE(reader.waitForStarted(10'000));
    for (int i = 1; i <= 200; ++i) {
        const QString downloaded = scratch.path(QStringLiteral("opt/.staging/zentrova2.tmp"));
        // Pass 1 puts version 1 over version 0, pass 2 goes back, and so on; the backup must then
        // hold the other one, (i + 1) % 2. The downloaded file must be gone afterwards.
        writeFile(downloaded, version(i % 2));
        ASSERT_EQ(swapComponent(downloaded, program, scratch.path(QStringLiteral("opt/old_zentrova2")), 0755),
                  QString());
        ASSERT_FALSE(QFile::exists(downloaded));
        ASSERT_EQ(readFile(scratch.path(QStringLiteral("opt/old_zentrova2"))), version((i + 1) % 2));
    }
    writeFile(scratch.path(QStringLiteral("stop")), {});
    ASSERT_TRUE(reader.waitForFinished(20'000));
    // The reader writes its count only after it has seen the stop file. A count above 0 shows that
    // it really ran, without which an empty list of bad reads would prove nothing.
    EXPECT_GT(readFile(scratch.path(QStringLiteral("runs"))).trimmed().toInt(), 0);
    EXPECT_EQ(readFile(scratch.path(QStringLiteral("seen"))), QByteArray());
}

// The backup path lies one folder above the program. The swap must return an error text and leave
// the program as it was.
TEST(ComponentSwapTest, ABackupOutsideTheProgramsFolderIsRefused)
{
    const Scratch scratch;
    const QString program = scratch.path(QStringLiteral("bin/zentrova2"));
    writeFile(program, version(0));
    writeFile(scratch.path(QStringLiteral("new")), version(1));
    EXPECT_FALSE(
        swapComponent(scratch.path(QStringLiteral("new")), program, scratch.path(QStringLiteral("old_zentrova2")), 0755)
            .isEmpty());
    EXPECT_EQ(readFile(program), version(0));
}

} // namespace
} // namespace zentrova::test
